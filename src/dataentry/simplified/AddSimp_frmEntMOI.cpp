#include "dataentry/simplified/AddSimp_frmEntMOI.h"

#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "dataentry/simplified/TotaisSimp.h"
#include "dataentry/simplified/mdlSimp.h"
#include "foundation/mdlRegional.h"
#include "model/TInconsistencia.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString Prefixo = QStringLiteral("Equipe Própria - ");
} // namespace

AddSimp_frmEntMOI::AddSimp_frmEntMOI(QWidget* parent)
    : AddSimp_TelaAnual(QStringLiteral("AddSimp_frmEntMOI"),
                        {"EntEquipe", QStringLiteral("ENTMOD"), QStringLiteral("Equipe Própria"),
                         QStringLiteral("Equipe Própria"), QStringLiteral("Equipe Própria"),
                         QStringLiteral("Cargos ou profissionais que fazem parte da Equipe Própria do emprendimento, "
                                        "remuneração e encargos"),
                         QStringLiteral("Para cada cargo/função, informe o gasto mensal médio no primeiro ano."),
                         Cargos, LinhaCargo1, LinhaModo, false},
                        7335, 11850, parent)
{
    // The totals under "Ano I" to "Ano V" are yearly figures.
    m_totais = new TotaisSimp(F1Valores(), QStringLiteral("Total Equipe Própria c/ Encargos (ano):"),
                              {2, 3, 4, 5, 6}, QStringLiteral("ltotGer"), this);
    m_totais->setObjectName(QStringLiteral("ltotEnc"));
    ColunaValores()->addWidget(m_totais);

    auto* rotulo = new QLabel(QStringLiteral("Encargos sociais sobre equipe própria:"), this);
    rotulo->setObjectName(QStringLiteral("lEnc"));
    // Per cent over the pay, stored as a fraction, shown with two decimals
    // as typed and as read (the detailed screen's charges too); a blank
    // stays blank (the check asks for it).
    m_encargos = campoed::Prepara(new QLineEdit(this), NumeroED::Acrescimo, campoed::Formato{2, false, false, 100},
                                  [] { NotificaAlteracaoED(); });
    m_encargos->setObjectName(QStringLiteral("tEncargos"));
    m_encargos->setAlignment(Qt::AlignRight);
    m_encargos->setMaximumWidth(90);
    rotulo->setBuddy(m_encargos);
    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(m_encargos);
    linha->addWidget(new QLabel(QStringLiteral("%"), this));
    linha->addStretch(1);
    Rodape()->addLayout(linha);

    connect(m_encargos, &QLineEdit::textChanged, this, [this] { totaisComEncargos(); });
    connect(m_encargos, &QLineEdit::textEdited, this, [this] { AlteracaoDoUsuario(); });
}

QLabel* AddSimp_frmEntMOI::ltotGer(int i) const
{
    return m_totais->Rotulo(i);
}

void AddSimp_frmEntMOI::LeCampos(const ArmazemED& armazem)
{
    campoed::Mostra(m_encargos, armazem.Valor(LinhaEncargos, 2));
}

void AddSimp_frmEntMOI::EscreveCampos(ArmazemED& armazem)
{
    PreparaCelulaED(armazem.Pasta(), LinhaEncargos, 2);
    // what the user did not change goes back as it was read; not a number:
    // 0, which the check reports
    simp::DefineNumero(armazem, LinhaEncargos, 2, campoed::ValorArmazem(m_encargos));
}

bool AddSimp_frmEntMOI::VerificaCampos(TInconsistencia* lista)
{
    const QStringList achados = simp::VerificaNumero(
        m_encargos->text(),
        {QStringLiteral("Informe o valor dos encargos sociais."),
         QStringLiteral("O valor dos encargos sociais está incorreto. Verifique."),
         QStringLiteral("O valor dos encargos sociais deve ser maior ou igual a ZERO. Verifique.")});
    if (lista)
        for (const QString& m : achados)
            lista->AddInconsistencia(Prefixo + m);
    return achados.isEmpty();
}

void AddSimp_frmEntMOI::AtualizaTotais()
{
    for (int i = 0; i < 5; ++i)
        ltotGer(i)->setProperty("tag", FormataNumero(Par().TotalValores(ParAnualSimp::ColunaAno1 + i), 2, true));
    totaisComEncargos();
}

void AddSimp_frmEntMOI::totaisComEncargos()
{
    // The charges the store takes, never what the field would refuse.
    bool encargosOk = false;
    const double encargos = campoed::ValorArmazem(m_encargos, &encargosOk);
    for (int i = 0; i < 5; ++i) {
        const double total = Par().TotalValores(ParAnualSimp::ColunaAno1 + i);
        ltotGer(i)->setText(encargosOk ? FormataNumero(total * (encargos + 1), 2, true)
                                       : QStringLiteral("-"));
    }
}
