#pragma once
// What the text editor pane does beyond typing and formatting: its content
// through the RTF layer, the fixed tab stops, the body style of an empty
// topic, the edit commands and the find and replace dialogs.
#include "app/IJanelasPlano.h"

#include <QByteArray>
#include <QString>

class QTextEdit;
class QTextDocument;
struct EstiloTexto;

namespace OperacoesTexto {

void Carrega(QTextEdit& editor, const QByteArray& rtf);
QByteArray Le(const QTextEdit& editor);
// A read-only pane's text (guidance, example): RTF or plain text.
void Exibe(QTextEdit& editor, const QByteArray& texto);
// Tab stops every 1134 twips (2 cm), seven of them.
void Regua(QTextEdit& editor);
// An empty topic: the plan's body-text style (`corpo`) over the whole text,
// so that typing starts in it.
void AplicaEstiloCorpo(QTextEdit& editor, const EstiloTexto& corpo);
// The font of what has none of its own (text typed after a picture or a
// table, new table cells): the body-text style's, on screen and in the RTF.
void DefineFonteCorpo(QTextEdit& editor, const EstiloTexto& corpo);
// Deletes the selection; the clipboard is left alone.
void Limpar(QTextEdit& editor);
// Finds the next occurrence after the cursor (wrapping round once); true
// when found, and it becomes the selection.
bool LocalizaProxima(QTextEdit& editor, const QString& texto);
// Replaces every occurrence (letter case ignored) as one undo step;
// answers how many.
int SubstituiTodos(QTextEdit& editor, const QString& texto, const QString& novo);
void AbreLocalizar(QTextEdit& editor, bool substituir);
// The edit commands on a text, the topic's or the notes': the clipboard,
// undo and redo, clear, select all, find and replace. False for bold,
// italic and underline, which each pane toggles its own way.
bool Edita(QTextEdit& editor, ComandoEdicao comando);

} // namespace OperacoesTexto
