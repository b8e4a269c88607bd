#pragma once
// The periods of a data-entry store ("EntradaDados") whose series follow a
// constant/variable mode ("CONSTANTES" / "VARIÁVEIS"), in both families.
//
// A later period of such a series either follows the period before it or
// holds what the user typed there, whatever the value. The store says
// which, so that nothing is judged by comparing values:
//  - following: the formula naming the period before it (`Formula`), which
//    the projections read as that period's figure; a blank cell whose
//    period before shows 0 is one too (both read as 0);
//  - typed: its value, a 0 included; a blank cell whose period before shows
//    something else is a typed 0 (the screens leave a 0 typed there blank,
//    and clear the years beyond the planning period);
//  - any other formula (a revenue series derived from the prices, read as
//    the measure typed once the plan's revenue basis changed) reads by its
//    value, as every value of an older store does (below).
//
// Stores written before this rule hold values only and lack the version
// mark (`Versao` in row `LinhaVersao`, column `ColunaVersao`). They are read
// once by the rule of their time, a period showing what the period before
// it shows follows it (`Atualiza`), and carry the mark from then on.
//
// Detailed layout (data/planilhas/Detalhado.md): the rows in the month
// layout, months 2 to 12 in columns 3 to 13 and years II to V in 14 to 17,
// year II following "Total Ano I" (the sum of the months, never stored):
// fixed costs 88-105, staff 112-131, food and transport 133-134,
// contractors 140-144, partners 150-154, the revenue series typed (turnover
// 180-189 or quantities 191-200) and other revenue 201; and the tax rates of
// years II to V (columns 3 to 6) of rows 162 and 164-173.
// Simplified layout (data/planilhas/Simplificado.md): years II to V in
// columns 4 to 7, year II following year I in 3, of staff 26-45,
// contractors 50-54 and fixed costs 66-78; the revenue series typed of rows
// 101-110, turnover 5 to 8 after 4 or quantities 11 to 14 after 10.
#include "platform/sheet/Value.h"

#include <QString>
#include <vector>

namespace bv::sheet {
class Workbook;
}

namespace periodos {

inline constexpr int LinhaVersao = 1;
inline constexpr int ColunaVersao = 20;
inline constexpr int Versao = 2;

// Columns primeira..ultima of rows linha1..linha2: each a later period
// following the column on its left.
struct Serie {
    int linha1, linha2, primeira, ultima;
};
std::vector<Serie> Series(bool simplificado, bool porFaturamento);

// The formula (without "=") of a store cell that follows the period before
// it: that cell, or the sum of the months for a detailed year II.
QString Formula(bool simplificado, int linha, int coluna);
// A formula as the one written for a period (spaces and case aside).
bool MesmaFormula(const QString& a, const QString& b);

// Two values a period shows alike: numbers (a blank is 0) equal up to the
// rounding of the sums that make the years, or the same text.
bool MostraOMesmo(const bv::sheet::Value& a, const bv::sheet::Value& b);
// A period before that a blank cell follows: it shows 0.
bool MostraZero(const bv::sheet::Value& v);

// What the period before a store cell shows (sheet `folha`).
bv::sheet::Value Anterior(const bv::sheet::Workbook& wb, int folha, bool simplificado, int linha, int coluna);
// Whether a later period of the store follows the period before it, by the
// rule above.
bool Segue(const bv::sheet::Workbook& wb, int folha, bool simplificado, int linha, int coluna);

// Whether a store holds the version mark of this rule.
bool Atual(const bv::sheet::Workbook& wb, int folha);
void MarcaVersao(bv::sheet::Workbook& wb, int folha);
// The rule of stores of values only: each period of a series that shows
// what the period before it shows becomes the formula following it (a
// blank stays blank). Formulas are left as they are.
void SegueIguais(bv::sheet::Workbook& wb, int folha, bool simplificado, bool porFaturamento);
// A store without the mark read once by the older rule, then marked; a
// store with it is left as it is. True when it changed the store.
bool Atualiza(bv::sheet::Workbook& wb, int folha, bool simplificado, bool porFaturamento);

} // namespace periodos
