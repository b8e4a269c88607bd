#pragma once
// Clearing of the stored values of "EntradaDados" (and of the loan series of
// "ED - Emprestimos") that lie in the year columns beyond the planning
// period. With a topic key only that topic's block is cleared; without one
// every block is. Without a key, and with the capital-structure key
// "ESTCAP", the loan schedules are then recomputed from the stored loans
// (detailed family; the simplified store has no loan count, so its series
// rows are only zeroed). A failure is
// reported ("EDUniversal"/"ZeraEDsPerPlan", "EDSimplificado"/
// "SimpZeraEDsPerPlan") and ends the routine; the answer is then false.
#include "platform/sheet/Workbook.h"

#include <QString>

bool ZeraEDsPerPlan(bv::sheet::Workbook& plano, int periodo, const QString& chave = QString());
bool SimpZeraEDsPerPlan(bv::sheet::Workbook& plano, int periodo, const QString& chave = QString());

