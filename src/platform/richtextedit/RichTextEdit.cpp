/*
 * Routes copy, paste and drops through the rich-text clipboard helpers while the editor accepts
 * rich text, and hands them to QTextEdit's own handling when it does not or when the helpers take
 * nothing.
 */
#include "platform/richtextedit/RichTextEdit.h"

#include "platform/richtext/Clipboard.h"

#include <QApplication>
#include <QMimeData>
#include <QTextCursor>

namespace bv::richtext {

RichTextEdit::RichTextEdit(QWidget* parent) : QTextEdit(parent) {}

QMimeData* RichTextEdit::createMimeDataFromSelection() const
{
    if (!acceptRichText())
        return QTextEdit::createMimeDataFromSelection();
    return mimeDataFromSelection(textCursor());
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    if (source && acceptRichText() && canInsertMimeData(*source))
        return true;
    return QTextEdit::canInsertFromMimeData(source);
}

void RichTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || isReadOnly())
        return;
    if (!acceptRichText()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor c = textCursor();
    // When the helpers insert nothing, QTextEdit gets its turn; an unchanged document revision
    // afterwards means neither inserted anything, and the beep reports that.
    if (!insertMimeData(c, *source)) {
        // What nothing here reads is not lost in silence.
        const int before = document()->revision();
        QTextEdit::insertFromMimeData(source);
        if (document()->revision() == before)
            QApplication::beep();
        return;
    }
    // The insertion may have moved c, so it becomes the editor's cursor before scrolling to it.
    setTextCursor(c);
    ensureCursorVisible();
}

} // namespace bv::richtext
