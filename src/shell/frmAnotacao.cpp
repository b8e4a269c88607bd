#include "shell/frmAnotacao.h"

#include "platform/richtextedit/RichTextEdit.h"
#include "shell/IAplicacao.h"
#include "shell/TextoRtf.h"

#include <QTextEdit>
#include <QVBoxLayout>

frmAnotacao::frmAnotacao(IAplicacao* aplicacao, QWidget* parent)
    : QWidget(parent), m_aplicacao(aplicacao), m_texto(new bv::richtext::RichTextEdit(this))
{
    setObjectName(QStringLiteral("frmAnotacao"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_texto);
    m_texto->setObjectName(QStringLiteral("tTexto"));
    m_texto->setAcceptRichText(true);
    m_texto->setPlaceholderText(QStringLiteral("Anotações sobre este plano"));
    connect(m_texto, &QTextEdit::textChanged, this, &frmAnotacao::GravaAnotacao);
    Carrega();
}

void frmAnotacao::Carrega()
{
    m_carregando = true;
    m_texto->clear();
    if (m_aplicacao && m_aplicacao->PlanoAberto())
        CarregaTextoRTF(m_texto, m_aplicacao->AnotacaoTexto());
    m_texto->document()->setModified(false);
    m_texto->document()->clearUndoRedoStacks();
    m_carregando = false;
}

void frmAnotacao::Ativa()
{
    m_texto->setFocus(Qt::OtherFocusReason);
}

void frmAnotacao::GravaAnotacao()
{
    if (m_carregando || !m_aplicacao || !m_aplicacao->PlanoAberto())
        return;
    m_aplicacao->DefineAnotacaoTexto(m_texto->toPlainText().isEmpty() ? QString() : LeSelecaoRTF(m_texto));
    m_aplicacao->MarcaPlanoModificado();
}
