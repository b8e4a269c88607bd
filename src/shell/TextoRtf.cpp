/*
 * Loads a string into a text control at its cursor, parsed as RTF when its UTF-8 bytes look like
 * RTF and inserted as plain text otherwise, and reads the whole document back as RTF.
 */
#include "shell/TextoRtf.h"

#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QTextCursor>
#include <QTextEdit>

void CarregaTextoRTF(QTextEdit* controle, const QString& rtf)
{
    if (!controle || rtf.isEmpty())
        return;
    QTextCursor cursor = controle->textCursor();
    const QByteArray bytes = rtf.toUtf8();
    if (bv::richtext::looksLikeRtf(bytes))
        bv::richtext::insertRtf(cursor, bytes);
    else
        cursor.insertText(rtf);
}

QString LeSelecaoRTF(const QTextEdit* controle)
{
    return controle ? QString::fromLatin1(bv::richtext::writeRtf(*controle->document())) : QString();
}
