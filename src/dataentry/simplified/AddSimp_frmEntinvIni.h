#pragma once
// Initial investments of a simplified plan (topic key ENTINVINI): up to
// twenty items, each a description and a value, all made in year I, and
// their total.
//
// Store ("EntradaDados", see data/planilhas/Simplificado.md): item k in row
// k + 2 (rows 3 to 22), column 1 the description, column 2 the value.
#include "dataentry/framework/FormularioED.h"

class GradeED;
class QLabel;
class TotaisSimp;

class AddSimp_frmEntinvIni : public FormularioED {
    Q_OBJECT
public:
    explicit AddSimp_frmEntinvIni(QWidget* parent = nullptr);

    bool LeDadosPlanilha() override;
    bool EscreveDadosPlanilha() override;
    bool ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia) override;

    static constexpr int LinhaItem1 = 3;
    static constexpr int Itens = 20;

    GradeED* F1Investimentos() const { return m_grade; }
    QLabel* lTotInvIni() const;

private:
    void atualizaTotal();

    GradeED* m_grade;
    TotaisSimp* m_total;
};
