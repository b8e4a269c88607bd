#pragma once
// Cell styles: number format, font, fill, borders, alignment, protection.
// A workbook keeps each distinct style once; cells refer to it by index.
#include <QString>
#include <cstdint>

namespace bv::sheet {

enum class BorderStyle : std::uint8_t { None, Thin, Medium, Thick, Dashed, Dotted, Double };
enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterAcross };
enum class VAlign : std::uint8_t { Top, Center, Bottom };

struct Font {
    QString name = QStringLiteral("Liberation Sans");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString color = QStringLiteral("#000000");
    bool operator==(const Font&) const = default;
};

struct Borders {
    BorderStyle left = BorderStyle::None;
    BorderStyle right = BorderStyle::None;
    BorderStyle top = BorderStyle::None;
    BorderStyle bottom = BorderStyle::None;
    QString color = QStringLiteral("#000000");
    bool operator==(const Borders&) const = default;
};

struct Style {
    QString numFmt = QStringLiteral("General");
    Font font;
    QString fill; // "#RRGGBB", empty for none
    Borders border;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    int indent = 0;
    bool locked = true;
    // A figure stored as typed (a count) shows the fraction a whole-number
    // format would round away: 1,5 never reads as 2 beside its total.
    bool keepFraction = false;
    bool operator==(const Style&) const = default;
};

std::size_t qHash(const Style& s, std::size_t seed = 0) noexcept;

QString borderStyleName(BorderStyle b);
bool borderStyleFromName(const QString& n, BorderStyle& out);
QString hAlignName(HAlign a);
bool hAlignFromName(const QString& n, HAlign& out);
QString vAlignName(VAlign a);
bool vAlignFromName(const QString& n, VAlign& out);

} // namespace bv::sheet
