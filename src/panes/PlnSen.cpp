/*
 * Prompts for a plan password with hidden echo and checks it against F_Senha, which the caller
 * must set before running the dialog. A match sets Aceito and accepts. A miss shows a message and
 * keeps the dialog open for another try. Cancel sets Cancelado.
 */
#include "panes/PlnSen.h"

#include "foundation/ServicoMensagens.h"
#include "model/SenhaPlano.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A modal tool window whose title bar has no close button.
PlnSen::PlnSen(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_senha(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
    , m_cancela(new QPushButton(QStringLiteral("&Cancelar"), this))
{
    setObjectName(QStringLiteral("PlnSen"));
    setWindowTitle(QStringLiteral("Controle de Acesso"));
    setModal(true);
    m_senha->setObjectName(QStringLiteral("tsen"));
    m_senha->setEchoMode(QLineEdit::Password);
    m_senha->setMaxLength(TamanhoMaximo);
    m_ok->setDefault(true);
    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("O acesso a este documento é protegido por senha."), this), 0, 0, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Senha:"), this), 1, 0);
    l->addWidget(m_senha, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancela);
    l->addLayout(botoes, 2, 0, 1, 2);
    connect(m_ok, &QPushButton::clicked, this, &PlnSen::confere);
    connect(m_cancela, &QPushButton::clicked, this, [this] {
        F_Resultado = Resultado::Cancelado;
        reject();
    });
    // Fixed at its natural size, so the user cannot resize it.
    setFixedSize(sizeHint());
}

void PlnSen::confere()
{
    if (SenhaPlano::Confere(m_senha->text(), F_Senha)) {
        F_Resultado = Resultado::Aceito;
        accept();
        return;
    }
    MsgBox(QStringLiteral("Senha incorreta."), Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção"));
    // The wrong entry is cleared and the field refocused for the next attempt.
    m_senha->clear();
    m_senha->setFocus();
}
