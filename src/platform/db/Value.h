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

namespace detail {

// What a value holds, as a column stores it and a conversion reads it.
enum class Kind { Bool, Integer, Real, Bytes, Date, DateTime, Other };
inline Kind kindOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::QByteArray:
        return Kind::Bytes;
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    default:
        return Kind::Other;
    }
}

} // namespace detail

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
