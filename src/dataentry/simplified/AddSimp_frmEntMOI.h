#pragma once
// Own staff of a simplified plan (topic keys ENTMOD, ENTMOI, ENTPROD): up to
// twenty roles with the monthly average cost of year I and the cost of
// years I to V, and one rate of social charges on the whole staff. The
// per-year totals are shown with the charges.
//
// Store ("EntradaDados", see data/planilhas/Simplificado.md): roles in rows
// 26 to 45 (columns 1 name, 2 monthly average, 3 year I, 4-7 years II-V),
// the mode letter in B46, the charges as a fraction in B47.
#include "dataentry/simplified/AddSimp_TelaAnual.h"

class QLineEdit;
class TotaisSimp;

class AddSimp_frmEntMOI : public AddSimp_TelaAnual {
    Q_OBJECT
public:
    explicit AddSimp_frmEntMOI(QWidget* parent = nullptr);

    static constexpr int LinhaCargo1 = 26;
    static constexpr int Cargos = 20;
    static constexpr int LinhaModo = 46;
    static constexpr int LinhaEncargos = 47;

    QLineEdit* tEncargos() const { return m_encargos; }
    // The per-year total label i (0 year I .. 4 year V): its caption shows
    // the total with charges, its "tag" property the plain total.
    QLabel* ltotGer(int i) const;

protected:
    void LeCampos(const ArmazemED& armazem) override;
    void EscreveCampos(ArmazemED& armazem) override;
    bool VerificaCampos(TInconsistencia* lista) override;
    void AtualizaTotais() override;

private:
    void totaisComEncargos();

    QLineEdit* m_encargos;
    TotaisSimp* m_totais;
};
