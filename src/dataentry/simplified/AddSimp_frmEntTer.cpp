/*
 * Builds the annual entry screen for outsourced roles. The base screen gets five role rows
 * starting at store row 50, the mode row 60 and its texts. A TotaisSimp row over the value grid's
 * columns 2 to 6 sits below it, and AtualizaTotais copies the pair's five yearly totals into those
 * labels.
 */
#include "dataentry/simplified/AddSimp_frmEntTer.h"

#include "dataentry/simplified/TotaisSimp.h"
#include "foundation/mdlRegional.h"

#include <QLabel>
#include <QVBoxLayout>

AddSimp_frmEntTer::AddSimp_frmEntTer(QWidget* parent)
    : AddSimp_TelaAnual(QStringLiteral("AddSimp_frmEntTer"),
                        {"EntTerceiros", QStringLiteral("AUTONOMOS"), QStringLiteral("Terceiros"),
                         QStringLiteral("Terceiros"), QStringLiteral("Prestadores de Serviço"),
                         QStringLiteral("Funções ou profissionais que serão terceirizados"),
                         QStringLiteral("Para cada cargo/função, informe o gasto mensal médio no primeiro ano."),
                         Funcoes, LinhaFuncao1, LinhaModo, false},
                        3840, 11640, parent)
{
    m_totais = new TotaisSimp(F1Valores(), QStringLiteral("Totais:"), {2, 3, 4, 5, 6}, QStringLiteral("ltotGer"), this);
    ColunaValores()->addWidget(m_totais);
}

QLabel* AddSimp_frmEntTer::ltotGer(int i) const
{
    return m_totais->Rotulo(i);
}

void AddSimp_frmEntTer::AtualizaTotais()
{
    // Label i takes column ColunaAno1 + i, so i = 4 shows the total of year V.
    for (int i = 0; i < 5; ++i)
        ltotGer(i)->setText(FormataNumero(Par().TotalValores(ParAnualSimp::ColunaAno1 + i), 2, true));
}
