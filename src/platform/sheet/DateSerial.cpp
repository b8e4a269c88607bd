/*
 * Maps between QDate and 1900-system serials as offsets of Julian day numbers from a fixed base.
 * Dates before March 1900 move down by one so that serial 60 is left for the phantom 1900-02-29.
 * serialFromParts builds on dateToSerial, and datePartOfSerial builds on serialToDate, which also
 * reports when serial 60 was asked for.
 */
#include "platform/sheet/DateSerial.h"

#include <cmath>

namespace bv::sheet {

namespace {
// From this base, 1900-03-01 is already 61, so only earlier dates need shifting.
const qint64 kBase = QDate(1899, 12, 30).toJulianDay(); // serial 0 for dates after 1900-02-28
}

double dateToSerial(const QDate& d)
{
    qint64 s = d.toJulianDay() - kBase;
    // 1900-01-01 lies 2 days after the base and becomes serial 1; 1900-02-28 lies 60 after it and
    // becomes 59.
    if (s < 61)
        s -= 1; // before the phantom 1900-02-29
    return double(s);
}

QDate serialToDate(double serial, bool* leapBug)
{
    if (leapBug)
        *leapBug = false;
    if (!std::isfinite(serial) || serial < 1 || serial >= 2958466)
        return {};
    qint64 s = qint64(std::floor(serial));
    if (s == 60) {
        if (leapBug)
            *leapBug = true;
        return QDate(1900, 2, 28);
    }
    // Undoes the shift of dateToSerial: serial 1 becomes base + 2, which is 1900-01-01.
    if (s < 60)
        s += 1;
    return QDate::fromJulianDay(kBase + s);
}

// The month must be 1..12 for QDate(year, month, 1) to be a valid date.
int daysInMonth(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

bool datePartOfSerial(double serial, DatePart part, int& out)
{
    if (serial == 0) {
        out = part == DatePart::Year ? 1900 : part == DatePart::Month ? 1 : 0;
        return true;
    }
    bool leap = false;
    const QDate d = serialToDate(serial, &leap);
    if (!d.isValid())
        return false;
    out = part == DatePart::Year ? d.year() : part == DatePart::Month ? d.month() : leap ? 29 : d.day();
    return true;
}

bool serialFromParts(double year, double month, double day, double& serial)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(day))
        return false;
    long long y = (long long)std::trunc(year);
    long long m = (long long)std::trunc(month);
    long long d = (long long)std::trunc(day);
    if (y < 0 || y > 9999)
        return false;
    // So DATE(99, 1, 1) means 1999.
    if (y < 1900)
        y += 1900;
    // These caps keep the carrying arithmetic far from overflow; anything larger could never land
    // inside 1900..9999 or the serial range anyway.
    if (std::llabs(m) > 120000 || std::llabs(d) > 3000000)
        return false;
    // carry months into years
    long long m0 = m - 1;
    // Floor division for negative months: month 0 gives m0 = -1, so y goes down by (11 + 1) / 12 =
    // 1 and m0 becomes 11, December of the year before.
    y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    if (y < 1900 || y > 9999)
        return false;
    const QDate first(int(y), int(m0 + 1), 1);
    // serials are linear in days, the phantom 1900-02-29 included
    const double s = dateToSerial(first) + double(d - 1);
    if (s < 0 || s > 2958465)
        return false;
    serial = s;
    return true;
}

} // namespace bv::sheet
