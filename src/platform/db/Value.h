#pragma once
// Conversions of column values in the spirit of the classic runtime: a Null
// read as text is the empty text, a Null read as a number fails.
#include <QString>
#include <QVariant>
#include <cstdint>

namespace bv::db {

// Null (absent) column value.
inline bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Text form; Null gives the empty text. Whole numbers have no grouping.
QString asText(const QVariant& v);

// Required conversions: Null fails with err::InvalidUseOfNull, a value
// that is not a number with err::TypeMismatch, one out of range with
// err::Overflow. Fractions round half to even, as the classic runtime does.
std::int32_t asLong(const QVariant& v);    // signed 32-bit
std::int16_t asInteger(const QVariant& v); // signed 16-bit
std::uint8_t asByte(const QVariant& v);    // unsigned 8-bit
bool asBool(const QVariant& v);            // Yes/No: any non-zero number is True

} // namespace bv::db
