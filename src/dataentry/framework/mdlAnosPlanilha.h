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

// The print copy: the rows of the yearly summary (R1-R2) whose monthly row
// is hidden (a product, an expense, a loan the plan does not use) hide too.
bool EscResumoLinhas(bv::sheet::Workbook& wb, int planilha);
// A sheet whose years run down its rows: the rows labelled "Ano II" to
// "Ano V" in column 1 show within the planning period and hide beyond it.
bool EscAnoLinhas(bv::sheet::Workbook& wb, int planilha, int periodo);

// Title rows 1 and 2 of a sheet hidden or shown (detailed / simplified).
bool EscTitVis(bv::sheet::Workbook& wb, int planilha, bool esconde);
bool SimpEscTitVis(bv::sheet::Workbook& wb, int planilha, bool esconde);

// 0 for an empty or blank value; the value itself otherwise.
QVariant ValorOuZero(const QVariant& valor);

// The detailed family's sheet lists: A (screen and print by period), B
// (print without years), C (print without months).
const QStringList& ListaAnosA();
const QStringList& ListaAnosB();
const QStringList& ListaAnosC();
// Detailed sheets whose year columns have no yearly summary to go to: on
// screen and printed by period they keep the years within the period.
const QStringList& ListaAnosSemResumo();
// Detailed sheets whose years run down the rows (EscAnoLinhas).
const QStringList& ListaAnosLinhas();
// The simplified family's sheets with year columns.
const QStringList& ListaAnosSimplificado();
