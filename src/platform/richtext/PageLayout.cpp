#include "platform/richtext/PageLayout.h"

#include "platform/richtext/PageSetup.h"
#include "platform/richtext/Units.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>

namespace bv::richtext {

PageLayout::PageLayout(const QTextDocument& doc, QPaintDevice* device) : device_(device)
{
    doc_.reset(doc.clone());
    // Pictures are resources of the original document.
    doc_->setParent(nullptr);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QString name = f.toImageFormat().name();
                const QUrl url(name);
                doc_->addResource(QTextDocument::ImageResource, url,
                                  doc.resource(QTextDocument::ImageResource, url));
            }
        }
    PageSetup s = pageSetup(doc);
    // A page without room for text (no height, margins that meet) would
    // paginate without end: it is taken as one page as long as the text.
    if (s.width <= s.marginLeft + s.marginRight)
        s.width = s.marginLeft + s.marginRight + 1440;
    if (s.height <= s.marginTop + s.marginBottom)
        s.height = s.marginTop + s.marginBottom + 14400000;
    const double dpiX = device->logicalDpiX();
    const double dpiY = device->logicalDpiY();
    pageWidth_ = s.width * dpiX / 1440.0;
    pageHeight_ = s.height * dpiY / 1440.0;
    doc_->documentLayout()->setPaintDevice(device);
    // Frame margins are format lengths, which the layout scales to the device.
    QTextFrameFormat ff = doc_->rootFrame()->frameFormat();
    ff.setMargin(0);
    ff.setPadding(0);
    ff.setBorder(0);
    ff.setLeftMargin(twipsToLayout(s.marginLeft));
    ff.setRightMargin(twipsToLayout(s.marginRight));
    ff.setTopMargin(twipsToLayout(s.marginTop));
    ff.setBottomMargin(twipsToLayout(s.marginBottom));
    doc_->rootFrame()->setFrameFormat(ff);
    doc_->setPageSize(QSizeF(pageWidth_, pageHeight_));
}

PageLayout::~PageLayout() = default;

void PageLayout::change(const std::function<void(QTextDocument&)>& edit)
{
    edit(*doc_);
}

int PageLayout::pageCount() const
{
    return std::max(1, doc_->pageCount());
}

int PageLayout::pageOf(int position) const
{
    const int last = std::max(0, doc_->characterCount() - 1);
    const QTextBlock block = doc_->findBlock(std::clamp(position, 0, last));
    if (!block.isValid())
        return pageCount();
    QAbstractTextDocumentLayout* layout = doc_->documentLayout();
    double y = layout->blockBoundingRect(block).top();
    if (const QTextLayout* lines = block.layout(); lines && lines->lineCount() > 0) {
        const QTextLine line = lines->lineForTextPosition(position - block.position());
        if (line.isValid())
            y += line.y();
    }
    const int page = static_cast<int>(y / pageHeight_) + 1;
    return std::clamp(page, 1, pageCount());
}

void PageLayout::paintPage(int page, QPainter& painter) const
{
    if (page < 1 || page > pageCount())
        return;
    const QRectF view(0, (page - 1) * pageHeight_, pageWidth_, pageHeight_);
    painter.save();
    painter.translate(0, -(page - 1) * pageHeight_);
    painter.setClipRect(view, Qt::IntersectClip);
    QAbstractTextDocumentLayout* layout = doc_->documentLayout();
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = view;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    layout->draw(&painter, ctx);

    // Paragraph rules, which the text layout does not draw.
    const double dpiY = device_->logicalDpiY();
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const int above = f.intProperty(kRuleAboveProperty);
        const int below = f.intProperty(kRuleBelowProperty);
        if (above <= 0 && below <= 0)
            continue;
        const QRectF r = layout->blockBoundingRect(b);
        if (!r.intersects(view))
            continue;
        const double left =
            r.left() + layout->paintDevice()->logicalDpiX() * layoutToTwips(f.leftMargin()) / 1440.0;
        const double right =
            r.right() - layout->paintDevice()->logicalDpiX() * layoutToTwips(f.rightMargin()) / 1440.0;
        auto line = [&](double y, int widthTwips) {
            const double w = widthTwips * dpiY / 1440.0;
            painter.fillRect(QRectF(left, y - w / 2, right - left, w), Qt::black);
        };
        if (above > 0)
            line(r.top(), above);
        if (below > 0)
            line(r.bottom(), below);
    }
    closeBrokenTables(page, painter);
    painter.restore();
}

// A table that goes on over the next page has the row before the break
// stretched to the foot of the page, its cells open at the bottom: the
// stretch is wiped out and the row closed by its own bottom border.
void PageLayout::closeBrokenTables(int page, QPainter& painter) const
{
    QAbstractTextDocumentLayout* layout = doc_->documentLayout();
    const double scale = device_->logicalDpiY() / double(layoutDpi());
    const double pageEnd = page * pageHeight_;
    auto pageAt = [this](double y) { return static_cast<int>(y / pageHeight_) + 1; };
    for (QTextFrame* f : doc_->rootFrame()->childFrames()) {
        auto* t = qobject_cast<QTextTable*>(f);
        if (!t)
            continue;
        const QRectF frame = layout->frameBoundingRect(t);
        if (pageAt(frame.top()) > page || pageAt(frame.bottom()) <= page)
            continue;
        // The top of each row: its cells' first lines.
        auto rowTop = [&](int r) {
            double top = -1;
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (cell.isValid() && cell.row() == r) {
                    const double y = layout->blockBoundingRect(cell.firstCursorPosition().block()).top();
                    top = top < 0 ? y : std::min(top, y);
                }
            }
            return top;
        };
        for (int r = t->format().headerRowCount(); r + 1 < t->rows(); ++r) {
            const double top = rowTop(r), next = rowTop(r + 1);
            if (top < 0 || next < 0 || pageAt(top) != page || pageAt(next) <= page)
                continue;
            double bottom = top;
            double border = 0;
            double left = frame.right(), right = frame.left();
            QBrush ink(Qt::black);
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.rowSpan() > 1)
                    continue;
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                const double end = layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom();
                bottom = std::max(bottom, end + cf.bottomPadding() * scale);
                // The cell's box: its text, its padding and its borders.
                const QRectF text = layout->blockBoundingRect(cell.firstCursorPosition().block());
                left = std::min(left, text.left() - (cf.leftPadding() + cf.leftBorder()) * scale);
                right = std::max(right, text.right() + (cf.rightPadding() + cf.rightBorder()) * scale);
                border = std::max(border, cf.bottomBorder() * scale);
                if (cf.bottomBorderBrush().style() != Qt::NoBrush)
                    ink = cf.bottomBorderBrush();
            }
            if (border <= 0 || bottom >= pageEnd || right <= left)
                break;
            painter.fillRect(
                QRectF(left - border, bottom + border / 2, right - left + 2 * border, pageEnd - bottom),
                Qt::white);
            painter.fillRect(QRectF(left - border / 2, bottom - border / 2, right - left + border, border),
                             ink);
            break;
        }
    }
}

int pageCount(const QTextDocument& doc, QPaintDevice* device)
{
    return PageLayout(doc, device).pageCount();
}

} // namespace bv::richtext
