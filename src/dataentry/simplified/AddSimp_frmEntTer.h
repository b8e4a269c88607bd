#pragma once
// Outsourced roles and service providers of a simplified plan (topic key
// AUTONOMOS): up to five roles with the monthly average cost of year I and
// the cost of years I to V, and their per-year totals.
//
// Store ("EntradaDados", see data/planilhas/Simplificado.md): roles in rows
// 50 to 54 (columns 1 name, 2 monthly average, 3 year I, 4-7 years II-V),
// the mode letter in B60.
#include "dataentry/simplified/AddSimp_TelaAnual.h"

class TotaisSimp;

class AddSimp_frmEntTer : public AddSimp_TelaAnual {
    Q_OBJECT
public:
    explicit AddSimp_frmEntTer(QWidget* parent = nullptr);

    static constexpr int LinhaFuncao1 = 50;
    static constexpr int Funcoes = 5;
    static constexpr int LinhaModo = 60;

    // The total label of year i + 1 (0 to 4).
    QLabel* ltotGer(int i) const;

protected:
    void AtualizaTotais() override;

private:
    TotaisSimp* m_totais;
};
