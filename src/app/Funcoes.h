#pragma once
// Plan-wide routines that run through the template's data-entry contract.
// Module tag "Funcoes".

class IFormularioED;
class TMain;
class TItemSumario;

// Applies the open plan's planning period to its workbook: the stored values
// beyond the period are cleared and the year columns hidden or shown. Each
// step reports its own failures and the next still runs; anything else is
// reported ("Funcoes"/"AtualPerPlan") and skips the rest. The answer is
// false after any reported failure.
bool AtualPerPlan(TMain& principal);

// Creates the screen of every data-entry topic of the summary, in summary
// order, so that each exists (hidden) before the user reaches it. False,
// after a report ("Funcoes"/"InicializaFormED"), when making one failed.
bool InicializaFormED(TMain& principal);

// The screen of a data-entry topic, read from the store the first time the
// summary line shows it (its LoadForm then becomes true). Null when the
// family has no screen for the line's key. Failures reach the caller.
IFormularioED* MostraFormED(TMain& principal, TItemSumario& linha);
// Writes the line's screen back into the store; false when it has none or
// its write reported a failure. Failures reach the caller.
bool GravaFormED(TMain& principal, TItemSumario& linha);
