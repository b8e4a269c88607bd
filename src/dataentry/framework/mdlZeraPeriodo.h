#pragma once
// Clearing of the stored values of "EntradaDados" (and of the loan series of
// "ED - Emprestimos") that lie in the year columns beyond the planning
// period. With a topic key only that topic's block is cleared; without one
// every block is, and the loan schedules are recomputed. A failure is
// reported ("EDUniversal"/"ZeraEDsPerPlan", "EDSimplificado"/
// "SimpZeraEDsPerPlan") and ends the routine; the answer is then false.
#include "platform/sheet/Workbook.h"

#include <QString>
#include <functional>

bool ZeraEDsPerPlan(bv::sheet::Workbook& plano, int periodo, const QString& chave = QString());
bool SimpZeraEDsPerPlan(bv::sheet::Workbook& plano, int periodo, const QString& chave = QString());

// Recomputes the loan schedules from the stored loans after a clearing of
// every block (installed by the loan-schedule workbook; none by default).
using RecalculoFinanciamentos = std::function<void()>;
void DefineRecalculoFinanciamentos(RecalculoFinanciamentos recalculo);
