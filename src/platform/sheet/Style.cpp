/*
 * Hashes cell styles and maps the border and alignment enums to and from their names. qHash mixes
 * every field that operator== compares, so equal styles always hash equally. Flags are packed into
 * one word and the enums into 4-bit fields. The name tables are indexed by enum value, so their
 * order must follow the enum declarations.
 */
#include "platform/sheet/Style.h"

#include <QHashFunctions>

namespace bv::sheet {

std::size_t qHash(const Style& s, std::size_t seed) noexcept
{
    QtPrivate::QHashCombine h;
    seed = h(seed, s.numFmt);
    seed = h(seed, s.font.name);
    seed = h(seed, s.font.size);
    seed = h(seed, int(s.font.bold) | int(s.font.italic) << 1 | int(s.font.underline) << 2 |
                       int(s.wrap) << 3 | int(s.locked) << 4 | int(s.keepFraction) << 5);
    seed = h(seed, s.font.color);
    seed = h(seed, s.fill);
    // Each enum gets 4 bits; every declared value is below 16, so the fields cannot overlap.
    seed = h(seed, int(s.border.left) | int(s.border.right) << 4 | int(s.border.top) << 8 |
                       int(s.border.bottom) << 12 | int(s.hAlign) << 16 | int(s.vAlign) << 20);
    seed = h(seed, s.border.color);
    seed = h(seed, s.indent);
    return seed;
}

namespace {
const char* kBorders[] = {"none", "thin", "medium", "thick", "dashed", "dotted", "double"};
const char* kHAlign[] = {"general", "left", "center", "right", "fill", "justify", "centerAcross"};
const char* kVAlign[] = {"top", "center", "bottom"};

template <typename E, std::size_t N>
bool fromName(const char* const (&names)[N], const QString& n, E& out)
{
    for (std::size_t i = 0; i < N; ++i)
        if (n == QLatin1String(names[i])) {
            // A name's position in its table is its enum value; matching is exact and
            // case-sensitive, and an unknown name leaves out unchanged and answers false.
            out = E(i);
            return true;
        }
    return false;
}
} // namespace

// Expects a declared enum value, since the value indexes the table directly.
QString borderStyleName(BorderStyle b) { return QString::fromLatin1(kBorders[int(b)]); }
bool borderStyleFromName(const QString& n, BorderStyle& out) { return fromName(kBorders, n, out); }
QString hAlignName(HAlign a) { return QString::fromLatin1(kHAlign[int(a)]); }
bool hAlignFromName(const QString& n, HAlign& out) { return fromName(kHAlign, n, out); }
QString vAlignName(VAlign a) { return QString::fromLatin1(kVAlign[int(a)]); }
bool vAlignFromName(const QString& n, VAlign& out) { return fromName(kVAlign, n, out); }

} // namespace bv::sheet
