/*
 * Turns what a user types into a cell into an Entry, following Brazilian conventions: ',' as the
 * decimal separator, '.' between thousands groups, the "R$" currency and day/month/year dates.
 * parseEntry tries, in order, a formula, forced text, a percentage, a number, a date, the English
 * and Portuguese boolean words and an error value, and otherwise keeps the text. parseLocalNumber
 * rewrites a local number into invariant form for parseInvariantNumber.
 */
#include "platform/sheet/EntryParser.h"

#include "platform/sheet/DateSerial.h"

#include <cmath>

namespace bv::sheet {

bool parseLocalNumber(const QString& text0, double& out)
{
    QString t = text0.trimmed();
    bool negative = false;
    // A '-' inside the parentheses flips the sign back, so "(-5)" reads as 5.
    if (t.startsWith(u'(') && t.endsWith(u')')) { // accounting negative
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.startsWith(u'-')) {
        negative = !negative;
        t = t.mid(1).trimmed();
    } else if (t.startsWith(u'+')) {
        t = t.mid(1).trimmed();
    }
    // The currency sign may follow a sign or precede one. "-R$ 5" and "R$ -5" are both negative,
    // while "-R$ -5" is positive.
    if (t.startsWith(QLatin1String("R$"))) {
        t = t.mid(2).trimmed();
        if (t.startsWith(u'-')) {
            negative = !negative;
            t = t.mid(1);
        }
    }
    // Text that is empty after removing signs, or longer than 60 characters, is rejected.
    if (t.isEmpty() || t.size() > 60)
        return false;
    QString digits;
    int i = 0;
    const int n = int(t.size());
    int groupLen = -1; // digits since the last '.', -1 before any
    int intDigits = 0;
    while (i < n) {
        const QChar c = t[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            digits += c;
            ++intDigits;
            if (groupLen >= 0)
                ++groupLen;
            ++i;
        } else if (c == u'.') {
            // intDigits counts every digit before the comma, groups included. "1.234.567" passes,
            // while "1234.567" fails because four digits come before the first dot, and ".5" fails
            // because no digit precedes the dot.
            if (intDigits == 0 || (groupLen >= 0 && groupLen != 3) || (groupLen < 0 && intDigits > 3))
                return false;
            groupLen = 0;
            ++i;
        } else {
            break;
        }
    }
    // The last group must also have three digits, so "1.23" is rejected rather than read as a
    // decimal.
    if (groupLen >= 0 && groupLen != 3)
        return false;
    bool anyDigit = intDigits > 0;
    if (i < n && t[i] == u',') {
        digits += u'.';
        ++i;
        while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            digits += t[i++];
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return false;
    // "1,5E3" gives "1.5e3", which is 1500. An exponent with no digits, such as "1E", rejects the
    // whole text.
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        QString exp = QStringLiteral("e");
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            exp += t[i++];
        int ed = 0;
        while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            exp += t[i++];
            ++ed;
        }
        if (!ed)
            return false;
        digits += exp;
    }
    // Any character left over, as in "12abc", means the text is not a number.
    if (i != n)
        return false;
    if (digits.startsWith(u'.'))
        digits.prepend(u'0');
    double d;
    if (!parseInvariantNumber(digits, d))
        return false;
    out = negative ? -d : d;
    return true;
}

namespace {

// Reads day/month/year with one to four digits per part. Two-digit years below 30 fall in the
// 2000s and the rest in the 1900s, so "15/3/31" is the year 1931. 29/02/1900 is let through to
// serialFromParts even though daysInMonth rejects it.
bool parseDate(const QString& t, double& serial)
{
    const QStringList parts = t.split(u'/');
    if (parts.size() != 3)
        return false;
    int v[3];
    for (int k = 0; k < 3; ++k) {
        const QString& p = parts[k];
        if (p.isEmpty() || p.size() > 4)
            return false;
        for (QChar c : p)
            if (c.unicode() < '0' || c.unicode() > '9')
                return false;
        v[k] = p.toInt();
    }
    int day = v[0], month = v[1], year = v[2];
    // A year written with one or two digits, such as "5", becomes 2005. A year of three digits is
    // rejected.
    if (parts[2].size() <= 2)
        year += year < 30 ? 2000 : 1900; // two-digit years, as the common programs read them
    else if (parts[2].size() != 4)
        return false;
    if (month < 1 || month > 12 || day < 1 || year < 1900 || year > 9999)
        return false;
    if (day > daysInMonth(year, month) && !(year == 1900 && month == 2 && day == 29))
        return false;
    return serialFromParts(year, month, day, serial);
}

} // namespace

Entry parseEntry(const QString& text)
{
    Entry e;
    if (text.isEmpty())
        return e;
    // A lone "=" is not a formula and ends up as text.
    if (text.startsWith(u'=') && text.size() > 1) {
        e.kind = Entry::Formula;
        e.formula = text.mid(1);
        return e;
    }
    // The leading apostrophe forces text, and the rest is kept as typed, spaces included.
    if (text.startsWith(u'\'')) {
        e.value = Value::fromText(text.mid(1));
        return e;
    }
    // Only the tests use the trimmed text; the final text fallback keeps the original with its
    // spaces.
    const QString t = text.trimmed();
    double d;
    // "12,5%" gives 0.125 with format "0.00%" because a comma is present, while "50%" gives 0.5
    // with format "0%".
    if (t.endsWith(u'%') && parseLocalNumber(t.left(t.size() - 1), d)) {
        e.value = Value::fromNumber(d / 100);
        e.impliedFormat = t.contains(u',') ? QStringLiteral("0.00%") : QStringLiteral("0%");
        return e;
    }
    if (parseLocalNumber(t, d)) {
        e.value = Value::fromNumber(d);
        // An amount typed with "R$" suggests a currency format with two decimals and thousands
        // grouping.
        if (t.contains(QLatin1String("R$")))
            e.impliedFormat = QStringLiteral("\"R$ \"#,##0.00");
        return e;
    }
    if (parseDate(t, d)) {
        e.value = Value::fromNumber(d);
        e.impliedFormat = QStringLiteral("dd/mm/yyyy");
        return e;
    }
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("VERDADEIRO"), Qt::CaseInsensitive) == 0) {
        e.value = Value::fromBool(true);
        return e;
    }
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("FALSO"), Qt::CaseInsensitive) == 0) {
        e.value = Value::fromBool(false);
        return e;
    }
    // Error values are recognised by their text, such as "#VALUE!", which maps through
    // errorFromText.
    const ErrorCode err = errorFromText(t);
    if (err != ErrorCode::None) {
        e.value = Value::fromError(err);
        return e;
    }
    e.value = Value::fromText(text);
    return e;
}

} // namespace bv::sheet
