/*
 * Shows the open plan's annotation in a rich-text editor and writes every change back to the
 * application as RTF. Carrega fills the editor with m_carregando set, so the textChanged signals
 * that loading raises neither write back nor mark the plan modified; afterwards the document is
 * marked unmodified and its undo history cleared. Edita tries the shared text operations first,
 * then toggles bold, italic or underline through the member pointers chosen by estilo, and Marcado
 * reads the same pointers for the toolbar's check marks.
 */
#include "shell/frmAnotacao.h"

#include "app/IAplicacao.h"
#include "panes/OperacoesTexto.h"
#include "platform/richtextedit/RichTextControl.h"
#include "platform/richtextedit/RichTextEdit.h"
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

// Maps a command to the pair of RichTextControl members that read and set its style; any other
// command yields null pointers, which Edita and Marcado take as no style.
EstiloCaractere estilo(ComandoEdicao comando)
{
    switch (comando) {
    case ComandoEdicao::Negrito:
        return {&RichTextControl::bold, &RichTextControl::setBold};
    case ComandoEdicao::Italico:
        return {&RichTextControl::italic, &RichTextControl::setItalic};
    case ComandoEdicao::Sublinhado:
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
    // Without clearing, Undo right after loading would take the loaded notes out of the editor.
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

void frmAnotacao::Edita(ComandoEdicao comando)
{
    if (OperacoesTexto::Edita(*m_texto, comando))
        return;
    const EstiloCaractere e = estilo(comando);
    if (!e.define)
        return;
    // As in the topic: off turns on; on and a mixed selection turn off.
    RichTextControl controle(m_texto);
    (controle.*e.define)((controle.*e.le)() == bv::richtext::Off);
    emit formatoMudou();
}

bool frmAnotacao::Marcado(ComandoEdicao qual) const
{
    const EstiloCaractere e = estilo(qual);
    if (!e.le)
        return false;
    const RichTextControl controle(m_texto);
    // Only On counts as marked; Off and any other state leave the toolbar mark off.
    return (controle.*e.le)() == bv::richtext::On;
}

void frmAnotacao::GravaAnotacao()
{
    if (m_carregando || !m_aplicacao || !m_aplicacao->PlanoAberto())
        return;
    // An editor with no characters stores an empty string instead of the RTF of an empty document.
    m_aplicacao->DefineAnotacaoTexto(m_texto->toPlainText().isEmpty() ? QString() : LeSelecaoRTF(m_texto));
    m_aplicacao->MarcaPlanoModificado();
}
