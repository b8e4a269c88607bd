#pragma once
// The keys of the main window across an act that takes them for a while: a
// question, a dialog, the window disabled while a long task runs, a pick in
// a toolbar box. Whoever had them when the first guard began (a field, a
// cell's editor, the text, the notes) gets them back when the last one
// ends, its entry, text and caret as they were, so that the next key goes
// on after the last. A place that went away meanwhile, or a toolbar box,
// gives way to the editor place the window remembers; an act that
// succeeded may name another target (a plan closed: the navigator).
// Guards overlap freely (a question inside a long task): one place is
// kept for all of them.
#include <QPointer>
#include <QWidget>

class GuardaTeclado {
public:
    GuardaTeclado();
    ~GuardaTeclado();
    GuardaTeclado(const GuardaTeclado&) = delete;
    GuardaTeclado& operator=(const GuardaTeclado&) = delete;

    // Once the act succeeded: the keys go to `alvo` instead.
    static void Destino(QWidget* alvo);
};

// The control that holds the place of `foco`: the grid of a cell's editor,
// which closes with its entry while the grid stays; else `foco` itself.
QWidget* DonoDoLugar(QWidget* foco);
