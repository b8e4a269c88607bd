#pragma once
// Splits a sheet's print area into pages with its page set-up and paints
// any page into any painter. Page breaks depend only on the set-up (paper,
// orientation, margins, scale or fit) and the sheet's sizes, so the count
// is the same for a printer, a PDF file and a preview window, and equals
// the pages that paintPage draws.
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
    const PrintSetup& setup() const { return m_setup; }
    QSizeF paperSize() const { return m_paper; } // points, in the sheet's orientation
    QPageLayout pageLayout() const;              // the paper, no margins
    double scale() const { return m_scale; }     // 1 = 100 %

    // Sheet rows and columns printed on a page (1-based page), titles first.
    QList<int> pageRows(int page) const;
    QList<int> pageColumns(int page) const;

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
    };
    void layout();
    QList<Band> split(const QList<int>& items, const QList<double>& sizes, double available,
                      const QList<int>& titles, double titleSize) const;

    const SheetAccess& m_sheet;
    PrintSetup m_setup;
    QSizeF m_paper;
    QRectF m_body; // printable body in points
    double m_scale = 1.0;
    QList<int> m_titleRows, m_titleCols;
    QList<Band> m_rowBands, m_colBands;
};

// Page size of a paper in points, in the given orientation.
QSizeF paperPoints(QPageSize::PageSizeId paper, bool landscape);

} // namespace bv::sheet
