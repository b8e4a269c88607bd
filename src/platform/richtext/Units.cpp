#include "platform/richtext/Units.h"

#include <QtGui/qtguiglobal.h>
#include <cmath>

// Exported by QtGui; the text layout scales format lengths with it.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace bv::richtext {

int layoutDpi()
{
    const int dpi = qt_defaultDpiY();
    return dpi > 0 ? dpi : 96;
}

double twipsToLayout(double twips)
{
    return twips * layoutDpi() / 1440.0;
}

int layoutToTwips(double units)
{
    const double t = units * 1440.0 / layoutDpi();
    if (!std::isfinite(t))
        return 0;
    if (t > 2.0e9)
        return 2000000000;
    if (t < -2.0e9)
        return -2000000000;
    return static_cast<int>(std::lround(t));
}

} // namespace bv::richtext
