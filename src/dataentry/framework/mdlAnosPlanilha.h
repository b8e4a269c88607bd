#pragma once
// Year and month columns of the projection sheets. The control sheet
// "Esconde Colunas" of the plan workbook says, sheet by sheet, which rows and
// year columns follow the planning period (rows 3 to 50; column 1 the
// sheet's name, 3-4 M1-M2, 5-6 Y1-Y2, 7-8 R1-R2, 10 B, 11 H, 12 F). Each
// routine shapes one sheet; a failure of the workbook (a missing sheet, a
// bad cell) is reported and ends that sheet's work. Each answers false
// after a reported failure.
#include "platform/sheet/Workbook.h"

#include <QStringList>
#include <QVariant>

// The screen: rows R1-R2 hidden, years beyond the period hidden, the
// first-year header "TOTAL" (period 0) or "Ano I", the total column shown
// only when later years exist.
bool EscAnoVisu(bv::sheet::Workbook& wb, int planilha, int periodo);
// The print copy by planning period: the year columns go, the yearly
// summary rows come, and its period block moves to end at column B.
bool EscAnoVisuPerPlan(bv::sheet::Workbook& wb, int planilha, int periodo);
// The print copy without the later years.
bool EscAnoImpressao(bv::sheet::Workbook& wb, int planilha, int periodo);
// The print copy without the months (the period is not used).
bool EscAnoVisuMeses(bv::sheet::Workbook& wb, int planilha, int periodo);

// Title rows 1 and 2 of a sheet hidden or shown (detailed / simplified).
bool EscTitVis(bv::sheet::Workbook& wb, int planilha, bool esconde);
bool SimpEscTitVis(bv::sheet::Workbook& wb, int planilha, bool esconde);

// 0 for an empty or blank value; the value itself otherwise.
QVariant ValorOuZero(const QVariant& valor);

// The detailed family's sheet lists: A (screen and print by period), B
// (print without years), C (print without months).
const QStringList& ListaAnosA();
// The sheets shaped for the screen: list A and "Investimentos", whose
// blocks of acquisitions and depreciation have years of their own.
const QStringList& ListaAnosVisualizacao();
const QStringList& ListaAnosB();
const QStringList& ListaAnosC();
// The simplified family's projection sheets with year columns.
const QStringList& ListaAnosSimplificado();
