#pragma once
// The navigator module's caption of a topic's node. The caption is markup:
// a concluded topic (StatusTopico::Concluido) a bold green run, an ignored
// one (StatusTopico::Ignorado) a red struck-through run, any other status
// the plain title; the title itself is
// escaped, so a title is never taken for markup.
//
// This is the one place that decides how a status looks: the navigator
// pane draws every node from this markup (frmNavegador::DefineMarcacao),
// so a colour changed here changes the tree. The pane only chooses the
// shade it paints for a colour name.
#include "foundation/Objetos.h"

#include <QString>

QString FormataNoNavegador(StatusTopico statusEdicao, const QString& titulo);
