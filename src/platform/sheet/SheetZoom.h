#pragma once
// Zoom at which a print area fits the page, as the print set-up asks for it.
#include "platform/sheet/SheetAccess.h"

#include <QSizeF>

namespace bv::sheet {

// The printable page size in the sheet's own orientation. The printer reports
// its size in its orientation; a sheet that prints the other way round gets
// width and height swapped.
QSizeF pageSizeForSheet(QSizeF printerSize, bool printerLandscape, bool sheetLandscape);

// Zoom in per cent at which an area of the given size (any unit, the same as
// the page) prints. For b = 1, 2, 3... the zoom is 89 % of the scale at which
// the area would fill b pages in each direction, rounded half to even; the
// first b whose zoom reaches the minimum wins, and the result is at most 89.
// The minimum is honoured up to 100 (a result below it is raised to it), and
// an area without width or height is one blank page at 100 %.
int fitZoom(double areaWidth, double areaHeight, QSizeF page, int minimumZoom);

// Width and height in twips (1/1440 inch) of columns 1 to lastCol and rows
// 1 to lastRow of a sheet, hidden ones left out: the area fitZoom weighs.
QSizeF visibleAreaTwips(const SheetAccess& sheet, int lastCol, int lastRow);

} // namespace bv::sheet
