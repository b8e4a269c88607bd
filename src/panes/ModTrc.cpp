/*
 * Shows the open plan's template in a read-only field, next to a second field that starts with the
 * same template. The "..." button runs the template choice. On acceptance it puts the chosen
 * template's description and name into the second field and its record into F_Modelo. OK accepts
 * only when the second field's text differs from the first. Each field keeps the template name in
 * its "tag" property beside the description it shows.
 */
#include "panes/ModTrc.h"

#include "foundation/ServicoMensagens.h"
#include "panes/BotoesDialogo.h"
#include "panes/Wizard.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ModTrc::ModTrc(bv::db::Database& bdBravento, const QString& nomeAtual, const QString& descricaoAtual,
               QWidget* parent)
    : QDialog(parent), m_bd(bdBravento)
{
    setObjectName(QStringLiteral("ModTrc"));
    setWindowTitle(QStringLiteral("Troca de Roteiro"));
    // There is no close button in the title bar, so the dialog ends through OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Roteiro atualmente usado pelo Projeto:"), this));
    tModAtu = new QLineEdit(this);
    tModAtu->setObjectName(QStringLiteral("tModAtu"));
    tModAtu->setReadOnly(true);
    raiz->addWidget(tModAtu);
    raiz->addWidget(
        new QLabel(QStringLiteral("Clique no botão \"...\" para trocar o roteiro do Projeto:"), this));
    auto* h = new QHBoxLayout;
    TModNeW = new QLineEdit(this);
    TModNeW->setObjectName(QStringLiteral("TModNeW"));
    TModNeW->setReadOnly(true);
    QFont negrito = TModNeW->font();
    negrito.setBold(true);
    TModNeW->setFont(negrito);
    bModTrC = new QPushButton(QStringLiteral("..."), this);
    bModTrC->setObjectName(QStringLiteral("bModTrC"));
    // The button is not auto-default, so Enter in the dialog does not open the template choice.
    bModTrC->setAutoDefault(false);
    h->addWidget(TModNeW, 1);
    h->addWidget(bModTrC);
    raiz->addLayout(h);
    auto* aviso =
        new QLabel(QStringLiteral("Importante:  ao se efetuar a troca de roteiros, alguns dados (textos e "
                                  "informações financeiras) podem ser perdidos, uma vez que os roteiros "
                                  "não são 100% compatíveis entre si."),
                   this);
    aviso->setWordWrap(true);
    raiz->addWidget(aviso);
    const BotoesOkCancelar botoes = CriaBotoesOkCancelar(this);
    bOk = botoes.ok;
    bcancela = botoes.cancela;
    raiz->addLayout(botoes.linha);
    resize(520, sizeHint().height());

    // Both fields start out equal, so pressing OK before choosing a new template brings up the
    // "same template" message.
    for (QLineEdit* e : {tModAtu, TModNeW}) {
        e->setText(descricaoAtual);
        e->setProperty("tag", nomeAtual);
        e->setCursorPosition(0);
    }
    connect(bModTrC, &QPushButton::clicked, this, &ModTrc::TrocaModelo);
    connect(bOk, &QPushButton::clicked, this, &ModTrc::Ok);
    connect(bcancela, &QPushButton::clicked, this, [this] {
        F_Resultado = Cancelado;
        reject();
    });
}

void ModTrc::TrocaModelo()
{
    Wizard w(m_bd, this);
    if (ExecutaWizard)
        ExecutaWizard(w);
    else
        w.exec();
    // A cancelled choice, or one that yields no template, leaves the fields and F_Modelo as they
    // were.
    if (w.F_Resultado != Wizard::Aceito)
        return;
    const auto escolhido = w.Escolhido();
    if (!escolhido)
        return;
    F_Modelo = escolhido;
    TModNeW->setText(escolhido->DescricaoResumida);
    TModNeW->setProperty("tag", escolhido->Nome);
    TModNeW->setCursorPosition(0);
}

void ModTrc::Ok()
{
    // Templates are compared by the description shown, not by tag. Choosing the current template
    // again is refused, and the dialog stays open.
    if (TModNeW->text() == tModAtu->text()) {
        MsgBox(QStringLiteral("O roteiro escolhido é igual ao atual."), Botoes::Ok, Icone::Informacao,
               QStringLiteral("Atenção"));
        return;
    }
    F_Resultado = Aceito;
    accept();
}
