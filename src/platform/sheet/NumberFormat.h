#pragma once
// Number format codes ("#,##0.00", "0%", "dd/mm/yyyy", sections
// "pos;neg;zero;text", colours, padding) rendered with Brazilian separators.
#include "platform/sheet/Value.h"

#include <QString>
#include <cstdint>

namespace bv::sheet {

struct FormattedValue {
    QString text;
    bool hasColor = false;
    std::uint32_t color = 0; // 0xRRGGBB when hasColor
};

// General format: up to `significant` significant digits, decimal comma,
// scientific notation for very large or very small magnitudes.
QString formatGeneral(double d, int significant = 10);

// A number turned into text inside a formula ("x"&A1, CONCATENATE, LEN):
// up to 15 significant digits with a decimal comma, plain unless the
// magnitude is 1E+15 or more or below 1E-9 ("123456789012",
// "0,333333333333333", "1,23456789012346E+15").
QString numberToText(double d);

// Renders a value with a format code. `widthChars` > 0 lets "*x" fill the
// cell width, at least once however full the cell; otherwise fills are left
// out. A negative number that the
// code shows with no digit but zeros (-0,000008 under "#,##0.00") shows as
// 0 does, never as a red "-0,00".
FormattedValue formatValue(const Value& v, const QString& code, int widthChars = -1);

// True when the code shows dates or times (its first section).
bool isDateFormat(const QString& code);

// Whether a number has a fraction that two decimals show (1,5; not
// 2,0000001 left by a sum).
bool hasFraction(double d);

// The decimal places that show every digit of a figure as it was typed
// (0,004: 3; 6,8: 1), up to six; what a sum leaves beyond them (2,0000001)
// does not count.
int decimalPlaces(double d);

// The number whose decimal digits are those of `d` (its shortest form that
// reads back as `d`, the digits a user typed) with the decimal point moved
// `places` to the right, or to the left when negative: a rate typed as 1,1
// (per cent) moved -2 is the double nearest to 0,011, where 1.1 / 100
// leaves binary noise (0.011000000000000001). Zero, infinities and NaN
// come back as they are.
double shiftDecimalPoint(double d, int places);

// The code a number with a fraction is shown with where a cell keeps it
// (Style::keepFraction): each section of whole numbers gets up to two
// decimals ("#,##0;[Red]-#,##0" → "#,##0.0#;[Red]-#,##0.0#"); sections that
// show decimals, dates, texts or fractions already stay as they are.
QString fractionFormat(const QString& code);

// The code of a cell for its value. Where the cell keeps what was typed
// (Style::keepFraction): fractionFormat for a number with a fraction, and
// sections that show decimals show those of the number beyond them, up to
// six (0,004 under "#,##0.00": "#,##0.00#", "0,004"). Else the cell's own.
QString cellFormat(const QString& code, bool keepFraction, const Value& v);

} // namespace bv::sheet
