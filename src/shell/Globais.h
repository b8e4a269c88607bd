#pragma once
// Run-wide switches shared by the main window, the interface controller and
// the plan properties dialog.

// Auto-save switch of the run. The plan's own interval (TPlano.Minutos >= 1)
// decides whether a plan is saved automatically; this switch can only turn
// that off. It starts on, so a plan that asks for automatic saving is
// auto-saved as soon as it is opened, and the plan properties dialog sets it
// to the state of its auto-save box on every confirmation.
//
// A long operation (the print layout, an export) stops when the user closes
// the wait box: it reads the box's cancel request through
// IJanelasPlano::CancelamentoPedido after each step, so no run-wide flag is
// kept for that.
extern bool AutoGravacaoAtiva;

// Whether the user is answering a question: a message box, the error dialog
// or another modal dialog is open. What a timer would start then (the
// on-the-fly check, the automatic save) waits for the answer, so that
// nothing touches a screen behind a question it asked.
bool UsuarioRespondendo();
