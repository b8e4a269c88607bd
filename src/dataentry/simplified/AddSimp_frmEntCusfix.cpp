#include "dataentry/simplified/AddSimp_frmEntCusfix.h"

#include "dataentry/simplified/TotaisSimp.h"
#include "foundation/mdlRegional.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// What a new screen shows before its first reading; the template's store
// carries the same names.
const char* const ItensPadrao[] = {"Manutenção & Conservação",     "Seguros",
                                   "Água, Luz e Telefone",         "Aluguéis, Condomínios e IPTU",
                                   "Marketing & Publicidade",      "Internet",
                                   "Material de Escritório",       "Treinamentos e Viagens"};
} // namespace

AddSimp_frmEntCusfix::AddSimp_frmEntCusfix(QWidget* parent)
    : AddSimp_TelaAnual(QStringLiteral("AddSimp_frmEntCusfix"),
                        {"EntCusFix", QStringLiteral("ENTCUSFIX"), QStringLiteral("Despesas Administrativas"),
                         QStringLiteral("Item de Despesa"), QStringLiteral("Despesas Administrativas"),
                         QStringLiteral("Custos fixos e demais despesas administrativas."),
                         QStringLiteral("Indique quais são os principais itens de despesa e o gasto mensal médio no "
                                        "primeiro ano."),
                         Itens, LinhaItem1, LinhaModo, true},
                        5730, 11820, parent)
{
    m_totaisItens =
        new TotaisSimp(F1Cargos(), QStringLiteral("Totais:"), {2, 3}, QStringLiteral("lbltotalMedia"), this);
    ColunaItens()->addWidget(m_totaisItens);
    m_totaisValores =
        new TotaisSimp(F1Valores(), QStringLiteral("Totais:"), {2, 3, 4, 5, 6}, QStringLiteral("lblTotal"), this);
    ColunaValores()->addWidget(m_totaisValores);

    int r = 1;
    for (const char* nome : ItensPadrao)
        F1Cargos()->DefineTexto(r++, 1, QString::fromUtf8(nome), 1);
    Par().CopiaPrimeiroAno();
}

QLabel* AddSimp_frmEntCusfix::lbltotalMedia(int i) const
{
    return m_totaisItens->Rotulo(i);
}

QLabel* AddSimp_frmEntCusfix::lblTotal(int i) const
{
    return m_totaisValores->Rotulo(i);
}

bool AddSimp_frmEntCusfix::VerificaGrades(bool silencioso, TInconsistencia* lista)
{
    const bool completas = VerificaLinhasCompletas(silencioso, lista);
    const bool medias = VerificaMediasNumericas(silencioso, lista);
    const bool seguidas = VerificaSemLinhasEmBranco(silencioso, lista);
    if (!completas || !medias || !seguidas)
        return false;
    return VerificaAnosNumericos(silencioso, lista);
}

void AddSimp_frmEntCusfix::AtualizaTotais()
{
    for (int i = 0; i < 2; ++i)
        lbltotalMedia(i)->setText(FormataNumero(Par().TotalItens(Par().ColunaMedia() + i), 2, true));
    for (int i = 0; i < 5; ++i)
        lblTotal(i)->setText(FormataNumero(Par().TotalValores(ParAnualSimp::ColunaAno1 + i), 2, true));
}
