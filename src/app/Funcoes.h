#pragma once
// Plan-wide routines that run through the template's data-entry contract.
// Module tag "Funcoes".

class TMain;

// Applies the open plan's planning period to its workbook: the stored values
// beyond the period are cleared and the year columns hidden or shown. Each
// step reports its own failures and the next still runs; anything else is
// reported ("Funcoes"/"AtualPerPlan") and skips the rest. The answer is
// false after any reported failure.
bool AtualPerPlan(TMain& principal);
