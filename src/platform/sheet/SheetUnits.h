#pragma once
// Size conversions between a sheet's units and the screen and the page.
// Column widths are counted in characters of the standard font (7 pixels at
// 96 dpi, plus 5 pixels of padding, as spreadsheet programs do); row heights
// in points.
#include <cmath>

namespace bv::sheet::units {

constexpr double kScreenDpi = 96.0;

// The widest column a sheet holds, in characters (as spreadsheet programs):
// a width measured from a figure or a room is kept to it.
constexpr double kMaxColumnChars = 255.0;

inline int columnPixels(double chars)
{
    if (!(chars > 0))
        return 0;
    return static_cast<int>(std::lround(chars * 7.0)) + 5;
}

inline double columnPoints(double chars)
{
    return columnPixels(chars) * 72.0 / kScreenDpi;
}

inline int rowPixels(double points)
{
    if (!(points > 0))
        return 0;
    return static_cast<int>(std::lround(points * kScreenDpi / 72.0));
}

inline double pixelsToChars(int pixels)
{
    return pixels <= 5 ? 0.0 : (pixels - 5) / 7.0;
}
inline double pixelsToPoints(int pixels)
{
    return pixels * 72.0 / kScreenDpi;
}

} // namespace bv::sheet::units
