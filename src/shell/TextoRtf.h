#pragma once
// The one bridge between the notes pane and rich text: loading an RTF string
// into a text document and reading it back. Until the rich-text layer is in
// the build, a plain-text RTF is written and read (paragraphs, with \uN for
// non-ASCII characters), which keeps the notes' words across a save.
#include <QString>

class QTextEdit;

// Inserts the rich text at the control's cursor; an empty text changes nothing.
void CarregaTextoRTF(QTextEdit* controle, const QString& rtf);
// The control's whole content as an RTF string.
QString LeSelecaoRTF(const QTextEdit* controle);
