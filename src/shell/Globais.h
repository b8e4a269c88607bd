#pragma once
// Run-wide switches shared by the main window, the wait box, the plan
// properties dialog and the print layout.

// Auto-save switch of the run. The plan's own interval (TPlano.Minutos >= 1)
// decides whether a plan is saved automatically; this switch can only turn
// that off. It starts on, so a plan that asks for automatic saving is
// auto-saved as soon as it is opened, and the plan properties dialog sets it
// to the state of its auto-save box on every confirmation.
extern bool AutoGravacaoAtiva;

// True while a long operation (the print layout) may go on; closing the
// wait box clears it.
extern bool ContinuarProcesso;

// Whether the user is answering a question: a message box, the error dialog
// or another modal dialog is open. What a timer would start then (the
// on-the-fly check, the automatic save) waits for the answer, so that
// nothing touches a screen behind a question it asked.
bool UsuarioRespondendo();

// The same two switches under the names the printing code uses.
inline bool& AutoSalvamentoAtivo = AutoGravacaoAtiva;
inline bool& ContinuaProcessamento = ContinuarProcesso;
