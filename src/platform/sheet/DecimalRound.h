#pragma once
// Rounding to decimal places as the spreadsheet programs do it: on the
// decimal value a user sees (the number to 15 significant digits), so that
// 2,675 rounds to 2,68 although the nearest double lies just below it.
// Pure arithmetic: no text conversion on the common magnitudes.
namespace bv::sheet {

enum class RoundMode { Nearest, Up, Down }; // halves and "up" go away from zero

// x rounded at `digits` places after the decimal point (before it when
// negative). The result is the double nearest the rounded decimal; it may
// be infinite when a negative `digits` rounds up past the double range.
double roundDecimal(double x, long long digits, RoundMode mode);

} // namespace bv::sheet
