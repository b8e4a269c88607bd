// The functions of dates: dates from their parts, their parts, and dates
// some months away. Dates are serial numbers of days (DateSerial).
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/FunctionArgs.h"

#include <QDate>
#include <algorithm>

namespace bv::sheet::fn {

namespace {

// #NUM! for a serial outside 0..2958465, the last serial serialToDate gives a date for; 0 is
// allowed because the date functions read it as 1900-01-00.
Operand dateResult(double serial)
{
    if (serial < 0 || serial > 2958465)
        return Operand::error(ErrorCode::Num);
    return Operand::number(serial);
}

Operand fnDate(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double y, m, d;
    if (!g.number(0, y) || !g.number(1, m) || !g.number(2, d))
        return g.fail();
    double s;
    if (!serialFromParts(y, m, d, s))
        return Operand::error(ErrorCode::Num);
    return dateResult(s);
}

// Serial 0 gives an invalid QDate with leap false, which monthShift reads as 1900-01-00. Serial 60
// gives 1900-02-28 with leap set. A serial with no date puts #NUM! in g.err and fails.
bool dateArg(Args& g, int i, QDate& out, bool& leap)
{
    double s;
    if (!g.number(i, s))
        return false;
    if (s == 0) { // serial 0 reads as 1900-01-00
        out = QDate();
        leap = false;
        return true;
    }
    out = serialToDate(s, &leap);
    if (!out.isValid()) {
        g.err = ErrorCode::Num;
        return false;
    }
    return true;
}

Operand datePart(const EvalContext& ctx, Operand* a, int n, DatePart p)
{
    Args g{ctx, a, n};
    // Only the whole part of the serial counts: the date comes from serialToDate, which takes the
    // floor.
    double s;
    if (!g.number(0, s))
        return g.fail();
    int part;
    if (!datePartOfSerial(s, p, part))
        return Operand::error(ErrorCode::Num);
    return Operand::number(part);
}
Operand fnYear(const EvalContext& c, Operand* a, int n)
{
    return datePart(c, a, n, DatePart::Year);
}
Operand fnMonth(const EvalContext& c, Operand* a, int n)
{
    return datePart(c, a, n, DatePart::Month);
}
Operand fnDay(const EvalContext& c, Operand* a, int n)
{
    return datePart(c, a, n, DatePart::Day);
}

Operand monthShift(const EvalContext& ctx, Operand* a, int n, bool endOfMonth)
{
    Args g{ctx, a, n};
    QDate d;
    bool leap;
    long long months;
    if (!dateArg(g, 0, d, leap) || !g.integer(1, months))
        return g.fail();
    // These defaults stand for serial 0, read as 1900-01-00 with day 0.
    int y = 1900, m = 1, day = 0;
    if (d.isValid()) {
        y = d.year();
        m = d.month();
        // The phantom 1900-02-29 keeps day 29, so shifting it by one month lands on 1900-03-29.
        day = leap ? 29 : d.day();
    }
    // Counting months from year 0 lets any shift carry into years: for 2024-11 plus 3, 2024 * 12 +
    // 10 + 3 = 24301, which is year 2025 and month 1 + 1 = 2, so February 2025.
    long long total = (long long)y * 12 + (m - 1) + months;
    // Only results from January 1900 to December 9999 are kept.
    if (total < 1900 * 12 || total > 9999 * 12 + 11)
        return Operand::error(ErrorCode::Num);
    const int ny = int(total / 12), nm = int(total % 12) + 1;
    const int dim = daysInMonth(ny, nm);
    // EDATE keeps the day but clamps it to the length of the target month, so January 31 plus one
    // month gives the 28th or 29th; the day 0 of serial 0 is raised to 1. EOMONTH always takes the
    // last day of the month.
    const int nd = endOfMonth ? dim : std::min(std::max(day, 1), dim);
    if (!endOfMonth && day == 0 && !d.isValid())
        return dateResult(0 + 0.0); // EDATE(0, 0)
    double s;
    if (!serialFromParts(ny, nm, nd, s))
        return Operand::error(ErrorCode::Num);
    return dateResult(s);
}
Operand fnEdate(const EvalContext& c, Operand* a, int n)
{
    return monthShift(c, a, n, false);
}
Operand fnEomonth(const EvalContext& c, Operand* a, int n)
{
    return monthShift(c, a, n, true);
}

const FunctionInfo kDateFunctions[] = {
    {"DATE", 3, 3, fnDate},       {"DAY", 1, 1, fnDay},     {"EDATE", 2, 2, fnEdate},
    {"EOMONTH", 2, 2, fnEomonth}, {"MONTH", 1, 1, fnMonth}, {"YEAR", 1, 1, fnYear},
};

} // namespace

// The table is a namespace-scope array, so the span stays valid for the whole run.
std::span<const FunctionInfo> dateFunctions()
{
    return kDateFunctions;
}

} // namespace bv::sheet::fn
