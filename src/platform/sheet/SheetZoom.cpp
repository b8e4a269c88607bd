/*
 * Works out the print zoom: visibleAreaTwips sums the widths and heights of visible columns and
 * rows into an area, pageSizeForSheet turns the printer page to the sheet's orientation, and
 * fitZoom picks the zoom at which that area fits the page.
 */
#include "platform/sheet/SheetZoom.h"

#include "platform/sheet/SheetUnits.h"

#include <algorithm>
#include <cmath>

namespace bv::sheet {

QSizeF pageSizeForSheet(QSizeF printerSize, bool printerLandscape, bool sheetLandscape)
{
    if (printerLandscape == sheetLandscape)
        return printerSize;
    return printerSize.transposed();
}

int fitZoom(double areaWidth, double areaHeight, QSizeF page, int minimumZoom)
{
    const int minimum = std::clamp(minimumZoom, 1, 100);
    if (!(areaWidth > 0) || !(areaHeight > 0) || !(page.width() > 0) || !(page.height() > 0))
        return 100;
    int z = 0;
    for (int b = 1;; ++b) {
        // Example: area 30000 by 10000 on a page 15000 by 15000 gives, for b = 1, fit = min(1.5,
        // 0.5) = 0.5 and zoom 89 × 0.5 = 44.5, which rounds to 44; with minimum 50, b = 2 gives
        // fit 1.0 and zoom 89.
        const double fit = std::min(page.height() / (areaHeight / b), page.width() / (areaWidth / b));
        // Banker's rounding, as the rounding of the original arithmetic.
        z = static_cast<int>(std::nearbyint(89.0 * fit));
        if (z >= minimum)
            break;
    }
    return std::max(std::min(89, z), minimum);
}

QSizeF visibleAreaTwips(const SheetAccess& sheet, int lastCol, int lastRow)
{
    double w = 0, h = 0;
    for (int c = 1; c <= lastCol; ++c)
        if (!sheet.isColumnHidden(c))
            w += units::columnPoints(sheet.columnWidth(c)) * 20.0;
    for (int r = 1; r <= lastRow; ++r)
        if (!sheet.isRowHidden(r))
            h += sheet.rowHeight(r) * 20.0;
    return QSizeF(w, h);
}

} // namespace bv::sheet
