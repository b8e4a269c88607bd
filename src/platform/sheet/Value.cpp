/*
 * Converts error codes to and from text, compares values, caps text length, and writes and reads
 * numbers without a locale. errorText and errorFromText share one table, so a code becomes its
 * text and reads back, with reading ignoring case; a code outside the table gives empty text and
 * unknown text gives None. invariantNumber and parseInvariantNumber rely on std::to_chars and
 * std::from_chars, which ignore the locale, so a finite number written by one reads back exactly
 * through the other.
 */
#include "platform/sheet/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace bv::sheet {

namespace {
struct ErrorName {
    ErrorCode code;
    const char* text;
};
constexpr ErrorName kErrors[] = {
    {ErrorCode::Null, "#NULL!"}, {ErrorCode::Div0, "#DIV/0!"}, {ErrorCode::Value, "#VALUE!"},
    {ErrorCode::Ref, "#REF!"},   {ErrorCode::Name, "#NAME?"},  {ErrorCode::Num, "#NUM!"},
    {ErrorCode::NA, "#N/A"},
};
} // namespace

QString errorText(ErrorCode e)
{
    for (const auto& n : kErrors)
        if (n.code == e)
            return QString::fromLatin1(n.text);
    return {};
}

ErrorCode errorFromText(const QString& text)
{
    for (const auto& n : kErrors)
        if (text.compare(QLatin1String(n.text), Qt::CaseInsensitive) == 0)
            return n.code;
    return ErrorCode::None;
}

bool isBlankText(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

bool Value::operator==(const Value& o) const
{
    if (type != o.type)
        return false;
    switch (type) {
    case ValueType::Empty:
        return true;
    case ValueType::Number:
        // NaN is not equal to itself under ==, so it is checked apart so that two NaN numbers
        // compare equal.
        return number == o.number || (std::isnan(number) && std::isnan(o.number));
    case ValueType::Text:
        return text == o.text;
    case ValueType::Boolean:
        return boolean == o.boolean;
    case ValueType::Error:
        return error == o.error;
    }
    return false;
}

Value capped(const Value& v)
{
    if (!v.isText() || v.text.size() <= kMaxTextLength)
        return v;
    qsizetype n = kMaxTextLength;
    // A cut that falls inside a surrogate pair would leave half a character, so the high surrogate
    // is dropped too, leaving kMaxTextLength - 1 units.
    if (v.text.at(n - 1).isHighSurrogate())
        --n;
    return Value::fromText(v.text.left(n));
}

QString invariantNumber(double d)
{
    if (d == 0)
        return QStringLiteral("0"); // no "-0"
    // shortest digits that read back exactly; plain notation unless long
    char buf[400];
    const double a = std::fabs(d);
    // Example: 0.00001 and 123.5 print in plain notation, while 1e16 prints as "1e+16" and
    // 0.000001 as "1e-06".
    const auto fmt = (a >= 1e-5 && a < 1e16) ? std::chars_format::fixed : std::chars_format::scientific;
    const auto res = std::to_chars(buf, buf + sizeof buf, d, fmt);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

bool parseInvariantNumber(const QString& s, double& out)
{
    // At most 60 characters so they fit the 64-byte buffer; only digits, signs, point and exponent
    // letters pass, so "inf", "nan" and spaces fail.
    if (s.isEmpty() || s.size() > 60)
        return false;
    char buf[64];
    int n = 0;
    for (QChar ch : s) {
        char16_t u = ch.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E'))
            return false;
        buf[n++] = char(u);
    }
    const char* b = buf;
    // from_chars does not accept a leading '+', so one is skipped.
    if (*b == '+')
        ++b;
    double d = 0;
    auto res = std::from_chars(b, buf + n, d);
    // The parse must use every character, so a text like "1e", where only "1" is read, fails.
    if (res.ec != std::errc() || res.ptr != buf + n || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

} // namespace bv::sheet
