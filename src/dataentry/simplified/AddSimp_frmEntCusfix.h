#pragma once
// Fixed costs and administrative expenses of a simplified plan (topic key
// ENTCUSFIX): up to thirteen expense items with the monthly average of year
// I and the amounts of years I to V, and their totals. The template's store
// comes with eight usual items named.
//
// Store ("EntradaDados", see data/planilhas/Simplificado.md): items in rows
// 66 to 78 (columns 1 name, 2 monthly average, 3 year I, 4-7 years II-V),
// the mode letter in B79.
#include "dataentry/simplified/AddSimp_TelaAnual.h"

class TotaisSimp;

class AddSimp_frmEntCusfix : public AddSimp_TelaAnual {
    Q_OBJECT
public:
    explicit AddSimp_frmEntCusfix(QWidget* parent = nullptr);

    static constexpr int LinhaItem1 = 66;
    static constexpr int Itens = 13;
    static constexpr int LinhaModo = 79;

    // Sums of "Média Mensal" (0) and "Total Ano I" (1) under the items grid.
    QLabel* lbltotalMedia(int i) const;
    // Sums of "Ano I" to "Ano V" (0 to 4) under the values grid.
    QLabel* lblTotal(int i) const;

protected:
    // The values grid is checked only once the items grid passed.
    bool VerificaGrades(bool silencioso, TInconsistencia* lista) override;
    void AtualizaTotais() override;

private:
    TotaisSimp* m_totaisItens;
    TotaisSimp* m_totaisValores;
};
