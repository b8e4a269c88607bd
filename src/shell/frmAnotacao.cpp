#include "shell/frmAnotacao.h"

#include "foundation/Comando.h"
#include "panes/OperacoesTexto.h"
#include "platform/richtextedit/RichTextControl.h"
#include "platform/richtextedit/RichTextEdit.h"
#include "shell/IAplicacao.h"
#include "shell/TextoRtf.h"

#include <QApplication>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using bv::richtext::RichTextControl;
using bv::richtext::Tristate;

// The reading and setting of one of the three character styles of the
// toolbar; none for any other command.
struct EstiloCaractere {
    Tristate (RichTextControl::*le)() const = nullptr;
    void (RichTextControl::*define)(bool) = nullptr;
};

EstiloCaractere estilo(int comando)
{
    switch (comando) {
    case Comando::Negrito:
        return {&RichTextControl::bold, &RichTextControl::setBold};
    case Comando::Italico:
        return {&RichTextControl::italic, &RichTextControl::setItalic};
    case Comando::Sublinhado:
        return {&RichTextControl::underline, &RichTextControl::setUnderline};
    default:
        return {};
    }
}

} // namespace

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
    connect(m_texto, &QTextEdit::currentCharFormatChanged, this, &frmAnotacao::formatoMudou);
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

bool frmAnotacao::TemFoco() const
{
    QWidget* foco = QApplication::focusWidget();
    return foco && (foco == m_texto || m_texto->isAncestorOf(foco));
}

bool frmAnotacao::Executa(int comando)
{
    switch (comando) {
    case Comando::Desfazer:
        m_texto->undo();
        return true;
    case Comando::Repetir:
        m_texto->redo();
        return true;
    case Comando::Recortar:
        m_texto->cut();
        return true;
    case Comando::Copiar:
        m_texto->copy();
        return true;
    case Comando::Colar:
        m_texto->paste();
        return true;
    case Comando::Limpar:
        OperacoesTexto::Limpar(*m_texto);
        return true;
    case Comando::SelecionarTudo:
        m_texto->selectAll();
        return true;
    case Comando::Localizar:
    case Comando::Substituir:
        OperacoesTexto::AbreLocalizar(*m_texto, comando == Comando::Substituir);
        return true;
    default:
        break;
    }
    const EstiloCaractere e = estilo(comando);
    if (!e.define)
        return false;
    // As in the topic: off turns on; on and a mixed selection turn off.
    RichTextControl controle(m_texto);
    (controle.*e.define)((controle.*e.le)() == bv::richtext::Off);
    emit formatoMudou();
    return true;
}

bool frmAnotacao::Marcado(int comando) const
{
    const EstiloCaractere e = estilo(comando);
    if (!e.le)
        return false;
    const RichTextControl controle(m_texto);
    return (controle.*e.le)() == bv::richtext::On;
}

void frmAnotacao::GravaAnotacao()
{
    if (m_carregando || !m_aplicacao || !m_aplicacao->PlanoAberto())
        return;
    m_aplicacao->DefineAnotacaoTexto(m_texto->toPlainText().isEmpty() ? QString() : LeSelecaoRTF(m_texto));
    m_aplicacao->MarcaPlanoModificado();
}
