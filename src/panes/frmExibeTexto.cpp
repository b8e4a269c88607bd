/*
 * Builds a read-only rich-text view and fills it on demand. The constructor sets up a selectable
 * but not editable editor with Arial as its default font, and each call to Define clears it, hands
 * the bytes to OperacoesTexto::Exibe and scrolls back to the top-left corner.
 */
#include "panes/frmExibeTexto.h"

#include "panes/OperacoesTexto.h"
#include "platform/richtextedit/RichTextEdit.h"

#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

frmExibeTexto::frmExibeTexto(const QString& nome, QWidget* parent)
    : QWidget(parent), m_texto(new bv::richtext::RichTextEdit(this))
{
    setObjectName(nome);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(1, 1, 1, 1);
    m_texto->setObjectName(QStringLiteral("tTexto"));
    m_texto->setReadOnly(true);
    // Text can still be selected and copied with mouse or keyboard, although it cannot be edited.
    m_texto->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_texto->setLineWrapMode(QTextEdit::WidgetWidth);
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    m_texto->document()->setDefaultFont(arial);
    l->addWidget(m_texto);
}

void frmExibeTexto::Define(const QByteArray& texto)
{
    m_texto->clear();
    OperacoesTexto::Exibe(*m_texto, texto);
    // The pane always opens a new text at its top-left corner.
    m_texto->verticalScrollBar()->setValue(0);
    m_texto->horizontalScrollBar()->setValue(0);
}
