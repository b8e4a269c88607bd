#pragma once
// The widths textWidth() gives, for the many cells of a sheet measured on
// one device: each font's metrics are taken once, and a text is the sum of
// its characters' advances where every two neighbours in it were seen to
// shape as the two apart (no kerning or ligature between them); any other
// text is shaped whole, once. Exactly what textWidth() answers, at a small
// part of its cost.
#include "platform/sheet/CellPainter.h"

#include <map>
#include <memory>
#include <tuple>

class QPaintDevice;

namespace bv::sheet {

class TextWidths {
public:
    TextWidths();
    ~TextWidths();
    TextWidths(const TextWidths&) = delete;
    TextWidths& operator=(const TextWidths&) = delete;

    // The device measured on (nullptr: the screen); what was measured on
    // another, or at another resolution, is forgotten.
    void setDevice(QPaintDevice* device);
    double width(const CellData& data, const CellStyle& style, const CellPaintOptions& options);

private:
    struct Font;
    using Key = std::tuple<QString, double, bool, bool, bool>;

    Font& font(const CellStyle& style, const CellPaintOptions& options);

    QPaintDevice* m_device = nullptr;
    int m_dpiX = 0, m_dpiY = 0;
    std::map<Key, std::unique_ptr<Font>> m_fonts;
};

} // namespace bv::sheet
