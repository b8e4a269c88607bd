#pragma once
// Dates as serial numbers on the 1900 system of the common spreadsheet
// programs: 1 is 1900-01-01, and the nonexistent 1900-02-29 keeps its
// serial 60 so that every later serial matches theirs.
#include <QDate>

namespace bv::sheet {

// The serial of a date (whole days).
double dateToSerial(const QDate& d);
// The date of a serial's whole part; invalid below 1 or beyond 9999-12-31.
// Serial 60 answers 1900-02-28 with `leapBug` set.
QDate serialToDate(double serial, bool* leapBug = nullptr);
// DATE(year, month, day) with the spreadsheet's carrying of months and days;
// years 0..1899 count from 1900. Returns false when out of range.
bool serialFromParts(double year, double month, double day, double& serial);
// Days of a month (1..12) in a year.
int daysInMonth(int year, int month);

enum class DatePart { Year, Month, Day };
// YEAR, MONTH and DAY of a serial: serial 0 reads as 1900-01-00 and 60 as
// the phantom 1900-02-29. False (#NUM!) for a serial with no date.
bool datePartOfSerial(double serial, DatePart part, int& out);

} // namespace bv::sheet
