#include "platform/richtext/Formats.h"

#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace bv::richtext {

QString fontFamilyOf(const QTextCharFormat& fmt, const QTextDocument& doc)
{
    if (fmt.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList l = fmt.property(QTextFormat::FontFamilies).toStringList();
        if (!l.isEmpty() && !l.first().isEmpty())
            return l.first();
    }
    const QStringList fam = doc.defaultFont().families();
    if (!fam.isEmpty())
        return fam.first();
    return doc.defaultFont().family();
}

double pointSizeOf(const QTextCharFormat& fmt, const QTextDocument& doc)
{
    if (fmt.hasProperty(QTextFormat::FontPointSize) && fmt.fontPointSize() > 0)
        return fmt.fontPointSize();
    double d = doc.defaultFont().pointSizeF();
    if (d <= 0)
        d = 12.0;
    if (fmt.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // HTML headings and <big>/<small>: the steps Qt scales fonts by.
        static const double factors[7] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
        const int step = std::clamp(fmt.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, 6);
        d = std::round(d * factors[step] * 2.0) / 2.0;
    }
    return d;
}

bool isBold(const QTextCharFormat& fmt)
{
    return fmt.hasProperty(QTextFormat::FontWeight) && fmt.fontWeight() >= QFont::DemiBold;
}

int alignmentCode(Qt::Alignment a)
{
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignJustify)
        return 3;
    if (h & Qt::AlignHCenter)
        return 2;
    if (h & (Qt::AlignRight | Qt::AlignTrailing))
        return 1;
    return 0;
}

Qt::Alignment alignmentFromCode(int code)
{
    switch (code) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace bv::richtext
