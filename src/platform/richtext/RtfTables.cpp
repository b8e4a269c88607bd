/*
 * Turns RTF table control words into row and cell definitions, lays rows of cells out on one
 * shared column grid, and builds Qt cell formats from those definitions. RowDefinition::word takes
 * control words one at a time; border words act on whichever target the last \parabrdr or \clbrdr
 * picked, and \cellx closes the cell being defined and appends it to the row. layOutTable then
 * takes the finished rows, applies merges, and records placed cells that point back into those
 * rows. cellFormat is built per placed cell, resolving colours through the colour table.
 */
#include "platform/richtext/RtfTables.h"

#include "platform/richtext/PageSetup.h"
#include "platform/richtext/RtfDestinations.h"
#include "platform/richtext/Units.h"

#include <QBrush>
#include <algorithm>

namespace bv::richtext::rtfread {

// Returns true when the word was a row, cell or paragraph-border word and was applied, false so
// the caller handles it; value is the word's variant index (a side or style), param its numeric
// argument.
bool RowDefinition::word(Kw k, int value, int param, ParaState& para)
{
    switch (k) {
    // Picking a paragraph side clears its rule so a following width sets it; any other side only
    // becomes the target, so later border words don't land on the previous one.
    case K_parabrdr:
        if (value == 0) {
            target_ = Target::ParaTop;
            para.ruleAbove = 0;
        } else if (value == 1) {
            target_ = Target::ParaBottom;
            para.ruleBelow = 0;
        } else {
            target_ = Target::ParaOther;
        }
        break;
    // Sides run 0 left, 1 top, 2 right, 3 bottom, the order cellFormat applies them in;
    // out-of-range values clamp to the nearest side.
    case K_clbrdr:
        target_ = Target::Cell;
        side_ = std::clamp(value, 0, 3);
        cell_.border[side_] = 0;
        cell_.borderStyle[side_] = QTextFrameFormat::BorderStyle_Solid;
        cell_.borderColor[side_] = 0;
        break;
    case K_brdrstyle:
        setBorder(10, para); // the width when none follows
        if (target_ == Target::Cell)
            cell_.borderStyle[side_] = QTextFrameFormat::BorderStyle(value);
        break;
    case K_brdrcf:
        if (target_ == Target::Cell)
            cell_.borderColor[side_] = std::max(0, param);
        break;
    case K_brdrw:
        setBorder(param, para);
        break;
    case K_brdrnone:
        setBorder(0, para);
        break;
    case K_trowd:
        row_ = RowDef{};
        cell_ = CellDef{};
        target_ = Target::None;
        break;
    case K_trgaph:
        row_.gap = onePageRoom(param);
        break;
    case K_trleft:
        row_.left = std::clamp(param, -kLargestPage, kLargestPage);
        break;
    case K_trpadd:
        row_.pad[std::clamp(value, 0, 3)] = onePageRoom(param);
        break;
    // The right edge ends the cell's definition: it is copied into the row (at most 1000 cells,
    // further ones dropped) and the next cell starts from defaults.
    case K_cellx:
        cell_.right = std::clamp(param, -kLargestPage, kLargestPage);
        if (row_.cells.size() < 1000)
            row_.cells.push_back(cell_);
        cell_ = CellDef{};
        target_ = Target::None;
        break;
    case K_clcbpat:
        cell_.bg = param;
        break;
    case K_clpad:
        cell_.pad[std::clamp(value, 0, 3)] = onePageRoom(param);
        break;
    case K_clvertal:
        cell_.valign = value;
        break;
    case K_clmgf:
        cell_.hFirst = true;
        break;
    case K_clmrg:
        cell_.hMerge = true;
        break;
    case K_clvmgf:
        cell_.vFirst = true;
        break;
    case K_clvmrg:
        cell_.vMerge = true;
        break;
    default:
        return false;
    }
    return true;
}

// With no target picked the width is dropped.
void RowDefinition::setBorder(int width, ParaState& para)
{
    width = std::clamp(width, 0, 10000);
    switch (target_) {
    case Target::ParaTop:
        para.ruleAbove = width;
        break;
    case Target::ParaBottom:
        para.ruleBelow = width;
        break;
    case Target::Cell:
        cell_.border[side_] = width;
        break;
    default:
        break;
    }
}

// Returns fits false and no placed cells when rows times columns exceed budget or columns exceed
// 1000. Placed cells hold pointers into rows, so rows must not be resized or freed while the grid
// is used.
TableGrid layOutTable(std::vector<Row>& rows, qint64 budget)
{
    TableGrid grid;
    if (rows.empty())
        return grid;
    // The column grid is the union of all cell boundaries.
    std::vector<int>& edges = grid.edges;
    int left = rows.front().def.left;
    for (auto& r : rows) {
        left = std::min(left, r.def.left);
        int prev = r.def.left;
        // Rows without definitions get one column per cell of 1440 twips.
        if (r.def.cells.size() < r.cells.size()) {
            // Example: left 0, one defined cell ending at 2000 and three cells of content gains
            // edges 3440 and 4880.
            int x = r.def.cells.empty() ? r.def.left : r.def.cells.back().right;
            while (r.def.cells.size() < r.cells.size()) {
                x += 1440;
                CellDef d;
                d.right = x;
                r.def.cells.push_back(d);
            }
        }
        for (auto& c : r.def.cells) {
            // Example: edges 1000, 800 in a row starting at 0 become 1000, 1001.
            if (c.right <= prev)
                c.right = prev + 1; // keep boundaries increasing
            prev = c.right;
            edges.push_back(c.right);
        }
    }
    // The leftmost row start is the first edge, so column c lies between edges[c] and edges[c+1].
    edges.push_back(left);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    grid.left = left;
    const int ncols = grid.cols = std::max<int>(1, int(edges.size()) - 1);
    const int nrows = grid.rows = int(rows.size());
    if (qint64(nrows) * ncols > budget || ncols > 1000)
        return grid;
    grid.fits = true;

    // Every boundary is in edges, so lower_bound finds its exact column. Example: edges 0, 1440,
    // 2880 and a cell from 0 to 2880 give c0 0 and c1 2, a two-column span.
    auto colOf = [&](int x) { return int(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin()); };
    std::vector<TableGrid::Cell>& placed = grid.cells;
    // owner maps each grid slot to the index in placed of the cell covering it, -1 when empty;
    // vertical merges look up the row above through it.
    std::vector<std::vector<int>> owner(std::size_t(nrows), std::vector<int>(std::size_t(ncols), -1));
    for (int r = 0; r < nrows; ++r) {
        Row& row = rows[std::size_t(r)];
        int prevEdge = row.def.left;
        for (std::size_t ci = 0; ci < row.def.cells.size(); ++ci) {
            const CellDef& d = row.def.cells[ci];
            const int c0 = std::min(colOf(prevEdge), ncols - 1);
            const int c1 = std::max(c0 + 1, std::min(colOf(d.right), ncols));
            prevEdge = d.right;
            std::vector<Para>* content = ci < row.cells.size() ? &row.cells[ci] : nullptr;
            // A horizontally merged cell widens the last cell placed in this row; its own content
            // is dropped.
            if (d.hMerge && !placed.empty() && placed.back().row == r) {
                TableGrid::Cell& p = placed.back();
                p.colSpan = c1 - p.col;
                for (int c = c0; c < c1; ++c)
                    owner[r][c] = int(placed.size()) - 1;
                continue;
            }
            // A vertical merge only extends a cell starting at the same column and ending exactly
            // at the row above; otherwise it becomes a cell of its own.
            if (d.vMerge && r > 0 && owner[r - 1][c0] >= 0) {
                TableGrid::Cell& p = placed[owner[r - 1][c0]];
                if (p.col == c0 && p.row + p.rowSpan == r) {
                    p.rowSpan += 1;
                    const int idx = owner[r - 1][c0];
                    for (int c = c0; c < p.col + p.colSpan; ++c)
                        owner[r][c] = idx;
                    continue;
                }
            }
            // The pointers refer to row.def.cells, which the first loop finished growing, so they
            // hold while rows is unchanged.
            placed.push_back({r, c0, 1, c1 - c0, &d, &row.def, content});
            for (int c = c0; c < c1; ++c)
                owner[r][c] = int(placed.size()) - 1;
        }
    }
    return grid;
}

QTextTableCellFormat cellFormat(const CellDef& d, const RowDef& row, const ColorTable& colors)
{
    QTextTableCellFormat f;
    if (const QColor bg = colors.at(d.bg); bg.isValid())
        f.setBackground(bg);
    // Negative widths count as no border, and a zero-width side gets no style, so a style without
    // a width draws nothing.
    const int widths[4] = {std::max(0, d.border[0]), std::max(0, d.border[1]), std::max(0, d.border[2]),
                           std::max(0, d.border[3])};
    f.setLeftBorder(twipsToLayout(widths[0]));
    f.setTopBorder(twipsToLayout(widths[1]));
    f.setRightBorder(twipsToLayout(widths[2]));
    f.setBottomBorder(twipsToLayout(widths[3]));
    const auto style = [&](int s) {
        return widths[s] > 0 ? d.borderStyle[s] : QTextFrameFormat::BorderStyle_None;
    };
    f.setLeftBorderStyle(style(0));
    f.setTopBorderStyle(style(1));
    f.setRightBorderStyle(style(2));
    f.setBottomBorderStyle(style(3));
    const auto brush = [&](int s) {
        const QColor c = colors.at(d.borderColor[s]);
        // A colour index the table doesn't resolve draws in black.
        return QBrush(c.isValid() ? c : QColor(Qt::black));
    };
    f.setLeftBorderBrush(brush(0));
    f.setTopBorderBrush(brush(1));
    f.setRightBorderBrush(brush(2));
    f.setBottomBorderBrush(brush(3));
    int pad[4];
    // Negative padding counts as unset: a side falls back to the row's padding, then left and
    // right take the row gap and top and bottom 0. Example: cell -1, row -1, gap 108 gives left
    // padding 108.
    for (int s = 0; s < 4; ++s) {
        int v = d.pad[s];
        if (v < 0)
            v = row.pad[s];
        if (v < 0)
            v = (s == 0 || s == 2) ? std::max(0, row.gap) : 0;
        pad[s] = v;
    }
    f.setLeftPadding(twipsToLayout(pad[0]));
    f.setTopPadding(twipsToLayout(pad[1]));
    f.setRightPadding(twipsToLayout(pad[2]));
    f.setBottomPadding(twipsToLayout(pad[3]));
    // valign 1 is middle, 2 bottom, any other value top.
    f.setVerticalAlignment(d.valign == 1   ? QTextCharFormat::AlignMiddle
                           : d.valign == 2 ? QTextCharFormat::AlignBottom
                                           : QTextCharFormat::AlignTop);
    return f;
}

} // namespace bv::richtext::rtfread
