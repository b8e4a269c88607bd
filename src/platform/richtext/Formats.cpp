/*
 * Turns Qt text formats into the values they take in effect: font family and point size, falling
 * back to the document's default font; boldness; a numeric alignment code and back; and a table
 * cell's border style and colour, falling back to the table's and then to solid black. Generic
 * family names are resolved to the font the system picked, through a per-thread cache. That cache
 * is the only shared state, and the functions may be called in any order.
 */
#include "platform/richtext/Formats.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace bv::richtext {

namespace {

// Qt's and fontconfig's generic families ("Sans Serif" is QFont's default on
// Linux) name no font that another program knows: they stand for the font
// the system chose for them.
QString realFamily(const QString& family)
{
    static const QStringList generic = {
        QStringLiteral("sans serif"), QStringLiteral("sans-serif"), QStringLiteral("sans"),
        QStringLiteral("serif"),      QStringLiteral("monospace"),  QStringLiteral("mono"),
    };
    // QFont and QFontInfo need a QGuiApplication, so in a console application, or with none, the
    // generic name is answered unchanged.
    if (!generic.contains(family.toLower()) || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return family;
    // Keyed by the name as given, so "Sans" and "sans" are cached apart; an empty answer caches
    // the name itself.
    thread_local QHash<QString, QString> resolved;
    auto it = resolved.find(family);
    if (it == resolved.end()) {
        const QString chosen = QFontInfo(QFont(family)).family();
        it = resolved.insert(family, chosen.isEmpty() ? family : chosen);
    }
    return *it;
}

} // namespace

QString fontFamilyOf(const QTextCharFormat& fmt, const QTextDocument& doc)
{
    if (fmt.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList l = fmt.property(QTextFormat::FontFamilies).toStringList();
        // An empty first family falls through to the document's default font.
        if (!l.isEmpty() && !l.first().isEmpty())
            return realFamily(l.first());
    }
    const QStringList fam = doc.defaultFont().families();
    if (!fam.isEmpty())
        return realFamily(fam.first());
    return realFamily(doc.defaultFont().family());
}

double pointSizeOf(const QTextCharFormat& fmt, const QTextDocument& doc)
{
    if (fmt.hasProperty(QTextFormat::FontPointSize) && fmt.fontPointSize() > 0)
        return fmt.fontPointSize();
    // pointSizeF is -1 for a font sized in pixels, hence the 12-point fallback.
    double d = doc.defaultFont().pointSizeF();
    if (d <= 0)
        d = 12.0;
    if (fmt.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // HTML headings and <big>/<small>: the steps Qt scales fonts by.
        static const double factors[7] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
        // Adjustments -2..4 map to indices 0..6, others are clamped. Example: an 11-point default
        // with adjustment 1 gives step 3, and 11 × 1.2 = 13.2 rounds to the nearest half point,
        // 13.0.
        const int step = std::clamp(fmt.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, 6);
        d = std::round(d * factors[step] * 2.0) / 2.0;
    }
    return d;
}

QTextFrameFormat::BorderStyle cellBorderStyle(const QTextTableCellFormat& cell,
                                              const QTextTableFormat& table, int side)
{
    static const QTextFormat::Property props[4] = {
        QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellTopBorderStyle,
        QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellBottomBorderStyle};
    // An out-of-range side is clamped: -1 reads left, 7 reads bottom.
    const QTextFormat::Property p = props[std::clamp(side, 0, 3)];
    if (cell.hasProperty(p))
        return QTextFrameFormat::BorderStyle(cell.intProperty(p));
    if (table.hasProperty(QTextFormat::FrameBorderStyle))
        return table.borderStyle();
    return QTextFrameFormat::BorderStyle_Solid;
}

QColor cellBorderColor(const QTextTableCellFormat& cell, const QTextTableFormat& table, int side)
{
    static const QTextFormat::Property props[4] = {
        QTextFormat::TableCellLeftBorderBrush, QTextFormat::TableCellTopBorderBrush,
        QTextFormat::TableCellRightBorderBrush, QTextFormat::TableCellBottomBorderBrush};
    const QTextFormat::Property p = props[std::clamp(side, 0, 3)];
    // A cell brush of NoBrush counts as unset.
    if (cell.hasProperty(p) && cell.brushProperty(p).style() != Qt::NoBrush)
        return cell.brushProperty(p).color();
    if (table.borderBrush().style() != Qt::NoBrush)
        return table.borderBrush().color();
    return QColor(Qt::black);
}

bool isBold(const QTextCharFormat& fmt)
{
    // An unset weight is not bold even when the default font is; DemiBold and heavier count.
    return fmt.hasProperty(QTextFormat::FontWeight) && fmt.fontWeight() >= QFont::DemiBold;
}

int alignmentCode(Qt::Alignment a)
{
    const Qt::Alignment h = a & Qt::AlignHorizontal_Mask;
    // Justify is tested first, then centre; leading or absolute-left alignment yields 0, and
    // trailing counts as right whatever the text direction.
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
    // Any unknown code reads as left.
    default:
        return Qt::AlignLeft;
    }
}

} // namespace bv::richtext
