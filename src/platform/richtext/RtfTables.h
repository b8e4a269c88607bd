#pragma once
// Tables in RTF: the row definitions (\trowd ... \cellx) with the borders of
// cells and paragraphs, and the grid that rows of differing cell edges make
// together, with merged cells.
#include "platform/richtext/RtfKeywords.h"
#include "platform/richtext/RtfReaderState.h"

#include <QTextFormat>
#include <array>
#include <vector>

namespace bv::richtext::rtfread {

class ColorTable;

struct CellDef {
    int right = 0;
    int bg = 0;
    std::array<int, 4> border{-1, -1, -1, -1}; // left, top, right, bottom (twips)
    std::array<QTextFrameFormat::BorderStyle, 4> borderStyle{
        QTextFrameFormat::BorderStyle_Solid, QTextFrameFormat::BorderStyle_Solid,
        QTextFrameFormat::BorderStyle_Solid, QTextFrameFormat::BorderStyle_Solid};
    std::array<int, 4> borderColor{}; // colour table index, 0 automatic
    std::array<int, 4> pad{-1, -1, -1, -1};
    int valign = 0;
    bool hFirst = false, hMerge = false, vFirst = false, vMerge = false;
};

struct RowDef {
    int left = 0;
    int gap = -1;
    std::array<int, 4> pad{-1, -1, -1, -1};
    std::vector<CellDef> cells;
};

// A row as read: its definition and the paragraphs of each cell.
struct Row {
    RowDef def;
    std::vector<std::vector<Para>> cells;
};

// Reads the definition of the current row and the borders: a border word
// (\brdrs, \brdrw...) applies to the side last named, of a cell or of the
// paragraph.
class RowDefinition {
public:
    // Answers false for a word that is not about rows, cells or borders.
    bool word(Kw k, int value, int param, ParaState& para);
    // \pard: paragraph borders named before no longer take border words.
    void endParagraphBorders() { target_ = Target::None; }
    const RowDef& row() const { return row_; }

private:
    enum class Target { None, ParaTop, ParaBottom, ParaOther, Cell };
    void setBorder(int width, ParaState& para);

    RowDef row_;
    CellDef cell_;
    Target target_ = Target::None;
    int side_ = 0; // of the cell, when the target is one
};

// Where the cells of a run of rows go in one grid: the columns are the
// union of all cell edges; merged cells span.
struct TableGrid {
    struct Cell {
        int row, col, rowSpan, colSpan;
        const CellDef* def;
        const RowDef* rowDef;
        std::vector<Para>* paras;
    };
    std::vector<int> edges; // column edges, twips
    int left = 0;
    int rows = 0, cols = 0;
    bool fits = false; // false: too large a grid, and no cells placed
    std::vector<Cell> cells;
};

// Fills in the definitions rows lack and places their cells in one grid,
// unless it would be larger than `budget` cells or 1000 columns: too large a
// grid to be a table anyone made.
TableGrid layOutTable(std::vector<Row>& rows, qint64 budget);

// A cell's format: background, borders, paddings (the row's when the cell
// gives none) and vertical alignment.
QTextTableCellFormat cellFormat(const CellDef& d, const RowDef& row, const ColorTable& colors);

} // namespace bv::richtext::rtfread
