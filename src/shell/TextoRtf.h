#pragma once
// The one bridge between the notes pane and rich text: loading an RTF string
// into a text control and reading the control back as RTF.
#include <QString>

class QTextEdit;

// Inserts the rich text at the control's cursor; an empty text changes nothing.
void CarregaTextoRTF(QTextEdit* controle, const QString& rtf);
// The control's whole content as an RTF string (7-bit).
QString LeSelecaoRTF(const QTextEdit* controle);
