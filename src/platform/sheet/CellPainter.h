#pragma once
// Draws cells as spreadsheet programs do: fill, text through the number
// format with its colour, alignment, wrap, overflow of text into empty
// neighbours, "###" for numbers that do not fit (on paper, a smaller font),
// and borders. Shared by the grid and the sheet printer so that screen and
// paper agree.
#include "platform/sheet/SheetAccess.h"

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <functional>

namespace bv::sheet {

struct CellPaintOptions {
    // Multiplies every font size: 1 on screen; on a device whose painter
    // works in points, 72 / the device's dpi.
    double fontScale = 1.0;
    // Inner padding of the text, in painter units.
    double padding = 2.0;
    // Width of a thin border line, in painter units (0 is cosmetic).
    double lineUnit = 0.0;
    // On paper a number that does not fit its cell is drawn in a smaller
    // font, whole: a reader cannot widen the column to see it.
    bool shrinkNumbers = false;
};

QFont fontFor(const CellStyle& style, double fontScale);

// Background fill of a cell (nothing when the style has no fill).
void paintCellFill(QPainter& p, const QRectF& rect, const CellStyle& style);

// The text of a cell laid out in textRect (the cell's own rectangle, or the
// wider run of cells it overflows into), drawn clipped to clipRect.
void paintCellText(QPainter& p, const QRectF& textRect, const QRectF& clipRect, const CellData& data,
                   const CellStyle& style, const CellPaintOptions& options);

// The four border lines of a cell, over its edges.
void paintCellBorders(QPainter& p, const QRectF& rect, const CellStyle& style,
                      const CellPaintOptions& options);

// True when a cell's text may run into the empty cells on its right: text
// (or a value shown as text) aligned left or general, without wrap.
bool overflowsRight(const CellData& data, const CellStyle& style);

// Width the text of a cell needs when drawn on a device (nullptr: the screen).
double textWidth(const CellData& data, const CellStyle& style, const CellPaintOptions& options,
                 QPaintDevice* device);

} // namespace bv::sheet

namespace bv::sheet {

// Where the cells around a painted cell lie, for overflowing text and
// shared border edges. Column and row numbers are the sheet's; 0 means none.
struct CellNeighbourhood {
    std::function<int(int col)> nextColumn; // next visible column in the painted area
    std::function<int(int col)> previousColumn;
    std::function<int(int row)> nextRow;
    std::function<int(int row)> previousRow;
    std::function<QRectF(int row, int col)> cellRect; // in painter units
};

struct SheetPaintOptions : CellPaintOptions {
    bool gridlines = true;
    QColor gridColor = QColor(0xD4, 0xD4, 0xD4);
    QColor background = Qt::white; // invalid: leave the background alone
    int overflowReach = 16;        // columns searched leftwards for overflowing text
};

// Paints one cell of a sheet in rect: background, gridlines (right and
// bottom edges, hidden under overflowing text), its own text or the part of
// a left neighbour's text that runs over it (a heading centred across a
// selection: the part of it over this cell), and the borders on its edges
// (its own, and its right and lower neighbours' left and top ones, so that
// a shared edge is drawn once).
void paintSheetCell(QPainter& p, const SheetAccess& sheet, int row, int col, const QRectF& rect,
                    const CellNeighbourhood& around, const SheetPaintOptions& options);

} // namespace bv::sheet
