/*
 * Prepares the tables directly in a document's root frame for paged output. fitTablesToPage scales
 * fixed column widths down to the page's text width, and repeatTableHeaders makes each first row a
 * header row. keepTableHeadersWithRows reads a PageLayout of the document to find tables whose
 * header and first row are left at the foot of a page, and gives each a page break before it in
 * both the document and the layout. Each such break is passed to the layout through change before
 * the next table is looked at, so later tables are judged on pages that already follow earlier
 * moves.
 */
#include "platform/richtext/PagedTables.h"

#include "platform/richtext/PageLayout.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/Units.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <vector>

namespace bv::richtext {

namespace {

std::vector<QTextTable*> topLevelTables(QTextDocument& doc)
{
    std::vector<QTextTable*> tables;
    // childFrames lists only frames lying directly in the root frame, so tables nested in cells
    // are never returned.
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            tables.push_back(t);
    return tables;
}

// The position of the first cell that starts in row r (a cell spanning
// from a row above belongs to that row).
int rowPosition(const QTextTable& t, int r)
{
    for (int c = 0; c < t.columns(); ++c) {
        const QTextTableCell cell = t.cellAt(r, c);
        // A cell spanning down from a row above answers a smaller row(), so it is skipped; the
        // result is -1 when spans from above cover the whole row.
        if (cell.isValid() && cell.row() == r)
            return cell.firstPosition();
    }
    return -1;
}

// The tables of the top level, each with the position of the last
// character before it (-1 when it opens the document).
std::vector<std::pair<QTextTable*, int>> tablesWithPositionBefore(QTextDocument& doc)
{
    std::vector<std::pair<QTextTable*, int>> tables;
    int before = -1;
    // Walks the root frame's children in document order, so `before` always holds the end of
    // whatever came just before the current frame.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* f = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(f))
                tables.emplace_back(t, before);
            before = f->lastPosition();
        } else if (it.currentBlock().isValid()) {
            // The position of the block's end: a block at 10 of length 5 gives 14. The max keeps a
            // zero-length block at its own position.
            before = it.currentBlock().position() + std::max(0, it.currentBlock().length() - 1);
        }
    }
    return tables;
}

} // namespace

int fitTablesToPage(QTextDocument& doc)
{
    const PageSetup s = pageSetup(doc);
    // Text width in layout units, never taken under 1440 twips, so margins wider than the paper
    // still leave a positive width to fit to.
    const double available = twipsToLayout(std::max(1440, s.width - s.marginLeft - s.marginRight));
    int changed = 0;
    for (QTextTable* t : topLevelTables(doc)) {
        QTextTableFormat tf = t->format();
        QList<QTextLength> widths = tf.columnWidthConstraints();
        // A table whose constraints do not cover each column is left as it is.
        if (widths.size() != t->columns())
            continue;
        double columns = 0;
        bool fixed = true;
        for (const QTextLength& w : widths) {
            fixed = fixed && w.type() == QTextLength::FixedLength;
            columns += w.rawValue();
        }
        // Proportional and free columns follow the page by themselves.
        if (!fixed || columns <= 0)
            continue;
        // The widest left or right border of any cell, counted below on both sides of the table.
        double cellBorders = 0;
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCellFormat f = t->cellAt(r, c).format().toTableCellFormat();
                cellBorders = std::max({cellBorders, f.leftBorder(), f.rightBorder()});
            }
        // Example: 3 columns, border 1, spacing 2, widest cell border 0.5 give 2 + 8 + 1 = 11.
        const double frame = 2 * tf.border() + (t->columns() + 1) * tf.cellSpacing() + 2 * cellBorders;
        const double indent = tf.leftMargin() + tf.rightMargin();
        // The half unit of slack keeps rounding from narrowing a table that already fits.
        if (indent + columns + frame <= available + 0.5)
            continue;
        // The left margin is dropped (set to 0 below), so only a positive right margin and the
        // frame are taken from the width.
        const double room = available - std::max(0.0, tf.rightMargin()) - frame;
        if (room <= 0)
            continue;
        // Example: available 600, right margin 0, frame 12 give room 588; columns summing to 700
        // give factor 0.84, so a column of 200 becomes 168.
        const double factor = room / columns;
        for (QTextLength& w : widths)
            w = QTextLength(QTextLength::FixedLength, w.rawValue() * factor);
        tf.setColumnWidthConstraints(widths);
        tf.setLeftMargin(0);
        t->setFormat(tf);
        ++changed;
    }
    return changed;
}

void repeatTableHeaders(QTextDocument& doc)
{
    for (QTextTable* t : topLevelTables(doc)) {
        QTextTableFormat tf = t->format();
        // A single row has nothing to repeat, and a header count already set is kept.
        if (t->rows() < 2 || tf.headerRowCount() > 0)
            continue;
        tf.setHeaderRowCount(1);
        t->setFormat(tf);
    }
}

namespace {

// Starts the top-level table whose first cell is at `position` on a new page.
void startTableOnNewPage(QTextDocument& doc, int position)
{
    QTextCursor c(&doc);
    c.setPosition(position);
    // Climbs from the innermost table at the position to the one in the root frame, so a position
    // inside a nested table moves the outer table.
    for (QTextTable* t = c.currentTable(); t; t = qobject_cast<QTextTable*>(t->parentFrame()))
        if (t->parentFrame() == doc.rootFrame()) {
            QTextTableFormat tf = t->format();
            tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            t->setFormat(tf);
            return;
        }
}

} // namespace

void startParagraphOnNewPage(QTextDocument& doc, int position)
{
    QTextCursor c(&doc);
    c.setPosition(position);
    QTextBlockFormat f = c.blockFormat();
    // The OR keeps any other break policy the paragraph already had.
    f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(f);
}

bool keepTableHeadersWithRows(QTextDocument& doc, PageLayout& pages)
{
    bool moved = false;
    for (const auto& [t, before] : tablesWithPositionBefore(doc)) {
        QTextTableFormat tf = t->format();
        // A table that already starts a page would gain nothing by moving.
        if (tf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            continue;
        const int header = rowPosition(*t, 0);
        const int first = t->rows() > 1 ? rowPosition(*t, 1) : -1;
        if (header < 0 || first < 0)
            continue;
        const int page = pages.pageOf(header);
        const int second = t->rows() > 2 ? rowPosition(*t, 2) : -1;
        // Example: header and first row on page 3, second row on page 4 makes the table alone; so
        // does a first row already on page 4.
        const bool alone = pages.pageOf(first) > page || (second >= 0 && pages.pageOf(second) > page);
        // What comes before the table on its page goes on without it; a
        // table that opens its page would only move the problem along.
        if (!alone || before < 0 || pages.pageOf(before) != page)
            continue;
        // Only formats change, inserting no characters, so the positions found before the loop
        // stay valid for the tables after this one.
        const int position = t->firstPosition();
        startTableOnNewPage(doc, position);
        // The layout's copy gets the same break, and its pages are laid out again from this table
        // on before the next table is asked about.
        pages.change(position, [](QTextDocument& copy, int at) { startTableOnNewPage(copy, at); });
        moved = true;
    }
    return moved;
}

} // namespace bv::richtext
