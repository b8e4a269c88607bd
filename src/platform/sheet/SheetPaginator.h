#pragma once
// Splits a sheet's print area into pages with its page set-up and paints
// any page into any painter. Page breaks depend only on the set-up (paper,
// orientation, margins, scale or fit) and the sheet's sizes, so the count
// is the same for a printer, a PDF file and a preview window, and equals
// the pages that paintPage draws.
//
// Pages read on their own: every page after the first repeats the title
// rows and columns, and a page that starts inside a table repeats the
// heading row of that table (printHeadingRows); a table that fits on a
// page is not split when it would start near the foot of one, nor a block
// of columns between two spacer columns (narrow and empty) when it fits
// across one; the pages across share the width evenly, so that none is
// left with a few lone columns; and empty rows or columns at the end of the
// area never make a page of their own.
//
// Every cell lands on one page, but for the columns of a page across where
// a band of rows shows only zeros (a page of dashes beside pages of
// figures), which is left out. A page across prints the rows that show
// something in its own columns, with their labels, and the headings and
// block labels over them; a row that shows only its labels (a note, the
// label of an empty block) prints on the first page across, where the
// labels are the page's own columns.
//
// No page ends with a band that belongs to the rows after it: a heading
// row, or a row that shows only its label (a block's title, "Entradas")
// with rows under it, goes to the next page with its first row. No page
// holds titles, headings and labels alone: a page never opens with rows
// that show nothing, a table is not sent to a page of its own when the
// page before would keep no figures, and a table that goes on over a page
// carries a few of its rows with it, never its last row alone. Each band
// of rows down is split across by its own columns: a table of a few
// columns (a yearly summary under a monthly table) takes the pages across
// its columns need, not the pages of the widest table, so no page across
// holds labels and headings without figures.
#include "platform/sheet/HeaderFooter.h"
#include "platform/sheet/SheetAccess.h"

#include <QPageLayout>
#include <QPainter>
#include <optional>

namespace bv::sheet {

class SheetPaginator {
public:
    explicit SheetPaginator(const SheetAccess& sheet);
    SheetPaginator(const SheetAccess& sheet, const PrintSetup& setup);

    int pageCount() const;
    // The grid of the pages: pages across (the most column bands of any
    // band of rows) and down (the bands of rows).
    int pagesAcross() const;
    int pagesDown() const { return int(m_rowBands.size()); }
    const PrintSetup& setup() const { return m_setup; }
    QSizeF paperSize() const { return m_paper; } // points, in the sheet's orientation
    QPageLayout pageLayout() const;              // the paper, no margins
    double scale() const { return m_scale; }     // 1 = 100 %
    // Page breaks that fall inside a table (between a heading row and the
    // next, or between two spacer columns): fewer at a smaller scale.
    int brokenTables() const { return m_brokenRows + m_brokenCols; }

    // Sheet rows and columns printed on a page (1-based page), titles first.
    QList<int> pageRows(int page) const;
    QList<int> pageColumns(int page) const;

    // The bands of rows down the sheet (from 0, pagesDown() of them): each
    // band's own rows, without the titles and the heading repeated above
    // it, and that heading (0 when none). A band's first row is where a
    // page down starts.
    QList<int> bandRows(int band) const;
    int bandHeading(int band) const;
    // The columns of each page across a band of rows, without the title
    // columns repeated on them (a page where none of the band's rows shows
    // anything is left out of the pages).
    QList<QList<int>> bandColumns(int band) const;

    // Paints page n (1-based) into target, which stands for the whole
    // paper; a target of another shape gets the page centred in it at the
    // largest size that keeps the page's aspect.
    void paintPage(int page, QPainter& painter, const QRectF& target,
                   const HeaderFooterContext& context = {}) const;

    // The area printed when the set-up names none or a bad one: the used
    // range, at least A1.
    static QRect printArea(const SheetAccess& sheet, const PrintSetup& setup);

private:
    struct Band {
        QList<int> items; // sheet rows or columns
        int heading = 0;  // the heading row repeated above the band's rows
    };
    // What one direction is split from: the visible rows or columns of the
    // area with their sizes, the titles repeated on later pages and the
    // index of the last item that shows anything.
    struct Line {
        QList<int> items;
        QList<double> sizes;
        QList<int> titles;
        double titleSize = 0;
        qsizetype lastShown = -1;
        QList<bool> spacer;  // columns: narrow and empty, between two tables
        QList<bool> keep;    // rows: a heading or a label that keeps with the row after it
        QList<bool> shown;   // rows: shows anything
        QList<bool> figures; // rows: shows something beyond its labels
    };
    void layout();
    QList<Band> splitRows(const Line& rows, double available, int* broken) const;
    QList<Band> splitColumns(const Line& cols, double available, int* broken) const;
    // The columns of one band of rows: what its own rows show decides the
    // last column and the spacers.
    Line columnsFor(const Line& all, const QList<int>& rows) const;
    // Whether a row of a band (not a title nor a heading) shows, in the
    // columns of a page across (not the title columns), anything but a
    // zero.
    bool showsNonZero(const Band& band, const Band& across) const;
    // The rows one page prints (titles and repeated heading first); with
    // holdsRows, only whether any of them shows something of its own there
    // (and no rows): the layout asks that of every page, the rows are
    // listed when a page is printed.
    QList<int> rowsOnPage(const Line& rows, const Band& band, const Band& across, bool* holdsRows) const;
    const Band& rowBandOf(int page) const { return m_rowBands[m_pages[page - 1].first]; }
    const Band& colBandOf(int page) const
    {
        return m_colBands[m_pages[page - 1].first][m_pages[page - 1].second];
    }

    const SheetAccess& m_sheet;
    PrintSetup m_setup;
    QSizeF m_paper;
    QRectF m_body; // printable body in points
    double m_scale = 1.0;
    QList<int> m_titleRows, m_titleCols;
    QList<int> m_headingRows; // visible heading rows of the area, in order
    QList<Band> m_rowBands;
    QList<QList<Band>> m_colBands;  // the column bands of each band of rows
    QList<QPair<int, int>> m_pages; // (band of rows, band of columns), across then down
    Line m_rows;                    // the rows the area splits into
    int m_brokenRows = 0, m_brokenCols = 0;
};

// Page size of a paper in points, in the given orientation.
QSizeF paperPoints(QPageSize::PageSizeId paper, bool landscape);

} // namespace bv::sheet
