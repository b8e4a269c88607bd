#include "platform/sheet/TextWidths.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace bv::sheet {

namespace {

// Characters summed from their own advances: the printable ones of Latin-1
// (not the soft hyphen, which shows only at a line's end). Controls and
// everything else are shaped whole.
bool summable(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF && c != 0xAD);
}

} // namespace

struct TextWidths::Font {
    explicit Font(const QFontMetricsF& metrics) : fm(metrics), averageCharWidth(metrics.averageCharWidth())
    {
        alone.fill(std::numeric_limits<double>::quiet_NaN());
    }

    // A text's advance as the font's metrics shape it.
    double advance(const QString& text)
    {
        const qsizetype n = text.size();
        double sum = 0;
        char16_t before = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text.at(i).unicode();
            if (!summable(c))
                return whole(text);
            double& a = alone[c];
            if (std::isnan(a))
                a = fm.horizontalAdvance(QString(QChar(c)));
            if (i > 0 && !apart(before, c))
                return whole(text);
            sum += a;
            before = c;
        }
        return sum;
    }

    // Whether two neighbours shape as each alone.
    bool apart(char16_t a, char16_t b)
    {
        if (pairs.empty())
            pairs.assign(256 * 256, 0);
        signed char& p = pairs[std::size_t(a) * 256 + b];
        if (p == 0) {
            const QChar both[] = {QChar(a), QChar(b)};
            p = fm.horizontalAdvance(QString(both, 2)) == alone[a] + alone[b] ? 1 : -1;
        }
        return p > 0;
    }

    double whole(const QString& text)
    {
        auto it = shaped.constFind(text);
        if (it != shaped.cend())
            return *it;
        // Kept within bounds over a long session.
        if (shaped.size() >= 4096)
            shaped.clear();
        const double w = fm.horizontalAdvance(text);
        shaped.insert(text, w);
        return w;
    }

    QFontMetricsF fm;
    double averageCharWidth;
    std::array<double, 256> alone;  // NaN: not measured yet
    std::vector<signed char> pairs; // by first * 256 + second: 1 apart, -1 not, 0 not seen
    QHash<QString, double> shaped;  // texts shaped whole
};

TextWidths::TextWidths() = default;
TextWidths::~TextWidths() = default;

void TextWidths::setDevice(QPaintDevice* device)
{
    const int dpiX = device ? device->logicalDpiX() : 0, dpiY = device ? device->logicalDpiY() : 0;
    if (device != m_device || dpiX != m_dpiX || dpiY != m_dpiY)
        m_fonts.clear();
    m_device = device;
    m_dpiX = dpiX;
    m_dpiY = dpiY;
}

TextWidths::Font& TextWidths::font(const CellStyle& style, const CellPaintOptions& options)
{
    // What fontFor() makes the font of.
    Key key{style.fontName, std::max(1.0, style.fontSize) * options.fontScale, style.bold, style.italic,
            style.underline};
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        const QFont f = fontFor(style, options.fontScale);
        it = m_fonts
                 .emplace(std::move(key),
                          std::make_unique<Font>(m_device ? QFontMetricsF(f, m_device) : QFontMetricsF(f)))
                 .first;
    }
    return *it->second;
}

double TextWidths::width(const CellData& data, const CellStyle& style, const CellPaintOptions& options)
{
    // As textWidth() adds it up.
    Font& f = font(style, options);
    return f.advance(data.display) + 2 * options.padding + style.indent * f.averageCharWidth * 3;
}

} // namespace bv::sheet
