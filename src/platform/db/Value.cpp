#include "platform/db/Value.h"

#include "platform/db/Error.h"

#include <cmath>
#include <limits>

namespace bv::db {

namespace {

double numero(const QVariant& v)
{
    if (isNull(v))
        throw Error(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    switch (detail::kindOf(v)) {
    case detail::Kind::Bool:
        return v.toBool() ? -1.0 : 0.0; // the classic True is -1
    case detail::Kind::Integer:
        return static_cast<double>(v.toLongLong());
    case detail::Kind::Real:
        return v.toDouble();
    default: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
        return d;
    }
    }
}

template <typename T> T inteiro(const QVariant& v)
{
    const double d = std::nearbyint(numero(v)); // default rounding: half to even
    if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max()))
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<T>(d);
}

} // namespace

QString asText(const QVariant& v)
{
    if (isNull(v))
        return QString();
    switch (detail::kindOf(v)) {
    case detail::Kind::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case detail::Kind::Real: {
        const double d = v.toDouble();
        if (std::trunc(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qlonglong>(d));
        return QString::number(d, 'g', 15);
    }
    case detail::Kind::Bytes:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

std::int32_t asLong(const QVariant& v)
{
    return inteiro<std::int32_t>(v);
}
std::int16_t asInteger(const QVariant& v)
{
    return inteiro<std::int16_t>(v);
}
std::uint8_t asByte(const QVariant& v)
{
    return inteiro<std::uint8_t>(v);
}

bool asBool(const QVariant& v)
{
    if (!isNull(v) && detail::kindOf(v) == detail::Kind::Bool)
        return v.toBool();
    if (!isNull(v) && v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return numero(v) != 0.0;
}

} // namespace bv::db
