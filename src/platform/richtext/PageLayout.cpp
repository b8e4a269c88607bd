#include "platform/richtext/PageLayout.h"

#include "platform/richtext/PageSetup.h"
#include "platform/richtext/Units.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace bv::richtext {

struct PageLayout::Run {
    std::unique_ptr<QTextDocument> doc;
    int start = 0; // position (in the document with its paragraphs cut) of the run's first character
    int firstPage = 1;
    int pages = 1;
    std::vector<int> rules; // positions of the run's paragraphs that carry a rule
};

namespace {

// How far down Qt's layout coordinates (26.6 fixed point) still hold, with
// room left for the paragraph that crosses it.
constexpr double kLayoutRange = 30000000.0;

// Pictures are resources of the document they were read into.
void copyImages(const QTextDocument& from, QTextDocument& to)
{
    for (QTextBlock b = from.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                const QUrl url(f.toImageFormat().name());
                to.addResource(QTextDocument::ImageResource, url,
                               from.resource(QTextDocument::ImageResource, url));
            }
        }
}

std::unique_ptr<QTextDocument> copy(const QTextDocument& doc)
{
    std::unique_ptr<QTextDocument> c(doc.clone());
    c->setParent(nullptr);
    copyImages(doc, *c);
    return c;
}

// A cut that falls inside a character of two units or before a combining
// mark moves to the end of that character.
int onCharacter(const QString& text, int cut)
{
    while (cut < text.size() && (text.at(cut).isLowSurrogate() || text.at(cut).isMark()))
        ++cut;
    return cut;
}

// Where the runs of `text` longer than kUnbrokenRun that hold no place to
// break a line are cut: every kUnbrokenRun characters or so. Qt, laying out
// a line, looks ahead to the next place it may break at before it breaks a
// word anywhere, so each line of such a run would cost the rest of the run.
// Offsets in the paragraph, ascending.
std::vector<int> unbrokenCuts(const QString& text)
{
    std::vector<int> cuts;
    const int n = static_cast<int>(text.size());
    int runStart = 0;
    for (int i = 0; i <= n; ++i) {
        if (i < n && !text.at(i).isSpace())
            continue;
        if (i - runStart > PageLayout::kUnbrokenRun) {
            // No space in it; it may still hold places to break (after a
            // hyphen, between ideographs), which a line may use.
            const QString run = text.mid(runStart, i - runStart);
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, run);
            int last = 0;
            auto cutGap = [&](int to) {
                for (int at = last + PageLayout::kUnbrokenRun; at < to - PageLayout::kUnbrokenRun / 10;
                     at += PageLayout::kUnbrokenRun) {
                    const int cut = onCharacter(text, runStart + at);
                    if (cut < runStart + to)
                        cuts.push_back(cut);
                    at = cut - runStart;
                }
            };
            for (qsizetype b = breaks.toNextBoundary(); b > 0; b = breaks.toNextBoundary()) {
                if (b - last > PageLayout::kUnbrokenRun)
                    cutGap(static_cast<int>(b));
                last = static_cast<int>(b);
            }
            if (run.size() - last > PageLayout::kUnbrokenRun)
                cutGap(static_cast<int>(run.size()));
        }
        runStart = i + 1;
    }
    return cuts;
}

// Where a paragraph of `text` is cut: in its long unbroken runs
// (unbrokenCuts), and, in a paragraph longer than kLongParagraph, after a
// space near every part's length (anywhere where no space is near), never
// leaving a part shorter than half of it. Offsets in the paragraph,
// ascending.
std::vector<int> cutsIn(const QString& text)
{
    const std::vector<int> runs = unbrokenCuts(text);
    if (text.size() <= PageLayout::kLongParagraph)
        return runs;
    std::vector<int> cuts;
    const int n = static_cast<int>(text.size());
    int from = 0;
    auto next = runs.begin();
    while (true) {
        const int nextRun = next == runs.end() ? n : *next;
        if (nextRun - from <= PageLayout::kParagraphPart + PageLayout::kParagraphPart / 2) {
            if (next == runs.end())
                break;
            cuts.push_back(nextRun);
            from = nextRun;
            ++next;
            continue;
        }
        int cut = from + PageLayout::kParagraphPart;
        for (int i = cut; i > cut - 200; --i)
            if (text.at(i - 1) == QLatin1Char(' ')) {
                cut = i;
                break;
            }
        cut = onCharacter(text, cut);
        cuts.push_back(cut);
        from = cut;
    }
    return cuts;
}

// Cuts the paragraphs that are too long, or hold too long an unbroken run,
// into parts; answers the positions (of the document as it was) where a
// paragraph break went in.
std::vector<int> cutLongParagraphs(QTextDocument& doc)
{
    struct Cut {
        int position;
        QTextBlockFormat before, after; // the parts ending and starting there
    };
    std::vector<Cut> cuts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.length() <= PageLayout::kUnbrokenRun)
            continue;
        const std::vector<int> at = cutsIn(b.text());
        if (at.empty())
            continue;
        const QTextBlockFormat whole = b.blockFormat();
        QTextBlockFormat inner = whole;
        inner.setTopMargin(0);
        inner.setBottomMargin(0);
        inner.setTextIndent(0);
        inner.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        if (const QTextList* list = b.textList()) {
            // The parts after the first are no items of their own: they go
            // on where the item's text stands.
            inner.clearProperty(QTextFormat::ObjectIndex);
            inner.setIndent(whole.indent() + list->format().indent());
        }
        QTextBlockFormat first = whole;
        first.setBottomMargin(0);
        first.setPageBreakPolicy(whole.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        QTextBlockFormat last = inner;
        last.setBottomMargin(whole.bottomMargin());
        last.setPageBreakPolicy(whole.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter);
        for (size_t i = 0; i < at.size(); ++i)
            cuts.push_back({b.position() + at[i], i == 0 ? first : inner, i + 1 == at.size() ? last : inner});
    }
    if (cuts.empty())
        return {};
    // From the end, so that each position is still the document's own; in
    // one edit, so that nothing is laid out in between.
    QTextCursor c(&doc);
    c.beginEditBlock();
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        c.setPosition(it->position);
        const QTextCharFormat chars = c.charFormat();
        c.insertBlock(it->after, chars);
        c.movePosition(QTextCursor::PreviousBlock);
        c.setBlockFormat(it->before);
    }
    c.endEditBlock();
    std::vector<int> positions;
    positions.reserve(cuts.size());
    for (const Cut& cut : cuts)
        positions.push_back(cut.position);
    return positions;
}

// Qt's layout scales a paragraph's list indent, its space above and below
// and its tab stops to the device it lays out for, but takes the
// paragraph's left and right indents and its first-line indent as lengths
// of the device: on a printer they would shrink to nothing (a hanging
// indent's wrapped lines at the margin). They are scaled here, once, so
// that the page shows the indents the editor shows.
void scaleIndents(QTextDocument& doc, double scale)
{
    if (std::abs(scale - 1.0) < 1e-9)
        return;
    QTextCursor c(&doc);
    c.beginEditBlock();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (f.leftMargin() == 0 && f.rightMargin() == 0 && f.textIndent() == 0)
            continue;
        f.setLeftMargin(f.leftMargin() * scale);
        f.setRightMargin(f.rightMargin() * scale);
        f.setTextIndent(f.textIndent() * scale);
        c.setPosition(b.position());
        c.setBlockFormat(f);
    }
    c.endEditBlock();
}

std::vector<int> rulesOf(const QTextDocument& doc)
{
    std::vector<int> rules;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        if (f.intProperty(kRuleAboveProperty) > 0 || f.intProperty(kRuleBelowProperty) > 0)
            rules.push_back(b.position());
    }
    return rules;
}

// Whether a paragraph gives a reader nothing: no text but spaces, no
// picture, not in a table (an empty cell is drawn), no shading or rule.
bool blank(const QTextBlock& b)
{
    if (!b.text().trimmed().isEmpty() || QTextCursor(b).currentTable())
        return false;
    const QTextBlockFormat f = b.blockFormat();
    return f.background().style() == Qt::NoBrush && f.intProperty(kRuleAboveProperty) <= 0 &&
           f.intProperty(kRuleBelowProperty) <= 0;
}

// The last page of a laid-out document that holds something to read (0 when
// nothing does): the pages after it hold only empty paragraphs, such as the
// space closing a text whose table ends at the foot of a page.
int lastPageWithContent(const QTextDocument& doc, double pageHeight)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = doc.lastBlock(); b.isValid(); b = b.previous()) {
        if (blank(b))
            continue;
        double y = layout->blockBoundingRect(b).top();
        if (const QTextLayout* lines = b.layout(); lines && lines->lineCount() > 0)
            y += lines->lineAt(lines->lineCount() - 1).y();
        return static_cast<int>(y / pageHeight) + 1;
    }
    return 0;
}

} // namespace

PageLayout::PageLayout(const QTextDocument& doc, QPaintDevice* device, const std::function<bool()>& proceed)
    : device_(device)
{
    PageSetup s = pageSetup(doc);
    // A page without room for text (no height, margins that meet) would
    // paginate without end: it is taken as one page as long as the text.
    if (s.width <= s.marginLeft + s.marginRight)
        s.width = s.marginLeft + s.marginRight + 1440;
    if (s.height <= s.marginTop + s.marginBottom)
        s.height = s.marginTop + s.marginBottom + 14400000;
    pageWidth_ = s.width * device->logicalDpiX() / 1440.0;
    pageHeight_ = s.height * device->logicalDpiY() / 1440.0;
    marginLeft_ = s.marginLeft;
    marginRight_ = s.marginRight;
    marginTop_ = s.marginTop;
    marginBottom_ = s.marginBottom;
    std::unique_ptr<QTextDocument> whole = copy(doc);
    scaleIndents(*whole, device->logicalDpiX() / double(layoutDpi()));
    cuts_ = cutLongParagraphs(*whole);
    setUp(*whole);
    addRuns(std::move(whole), proceed);
    // Counting the pages of a layout stopped half-way would finish it.
    if (complete_)
        number();
}

PageLayout::~PageLayout() = default;

void PageLayout::setUp(QTextDocument& doc) const
{
    doc.documentLayout()->setPaintDevice(device_);
    // Frame margins are format lengths, which the layout scales to the device.
    QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    ff.setMargin(0);
    ff.setPadding(0);
    ff.setBorder(0);
    ff.setLeftMargin(twipsToLayout(marginLeft_));
    ff.setRightMargin(twipsToLayout(marginRight_));
    ff.setTopMargin(twipsToLayout(marginTop_));
    ff.setBottomMargin(twipsToLayout(marginBottom_));
    doc.rootFrame()->setFrameFormat(ff);
    doc.setPageSize(QSizeF(pageWidth_, pageHeight_));
}

void PageLayout::addRuns(std::unique_ptr<QTextDocument> doc, const std::function<bool()>& proceed)
{
    int start = 0;
    // A run ends before the first paragraph that starts on the first page
    // beyond the layout's range.
    const double limit = std::floor(kLayoutRange / pageHeight_) * pageHeight_;
    while (true) {
        int cut = -1;
        if (limit >= pageHeight_) {
            QAbstractTextDocumentLayout* layout = doc->documentLayout();
            // Asking where each paragraph lies lays the text out up to it.
            for (QTextFrame::iterator it = doc->rootFrame()->begin(); !it.atEnd(); ++it) {
                const QTextBlock b = it.currentBlock();
                if (!b.isValid())
                    continue; // a table: runs never start inside one
                if (proceed && !proceed()) {
                    complete_ = false;
                    runs_.push_back(Run{std::move(doc), start, 1, 1, {}});
                    return;
                }
                if (layout->blockBoundingRect(b).top() >= limit) {
                    cut = b.position();
                    break;
                }
            }
        }
        if (cut <= 0) {
            runs_.push_back(Run{std::move(doc), start, 1, 1, {}});
            break;
        }
        std::unique_ptr<QTextDocument> rest = copy(*doc);
        {
            // The rest, from the paragraph on, which keeps its own format.
            const QTextBlock first = rest->findBlock(cut);
            const QTextBlockFormat format = first.blockFormat();
            const QTextCharFormat chars = first.charFormat();
            QTextCursor c(rest.get());
            c.setPosition(cut, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            c.setBlockFormat(format);
            c.setBlockCharFormat(chars);
        }
        {
            QTextCursor c(doc.get());
            c.setPosition(cut - 1);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
        setUp(*rest);
        runs_.push_back(Run{std::move(doc), start, 1, 1, {}});
        start += cut;
        doc = std::move(rest);
    }
    for (Run& run : runs_)
        run.rules = rulesOf(*run.doc);
}

void PageLayout::number()
{
    int page = 1;
    for (Run& run : runs_) {
        run.firstPage = page;
        run.pages = std::max(1, run.doc->pageCount());
        page += run.pages;
    }
    // No page is printed blank at the end.
    Run& last = runs_.back();
    if (const int content = lastPageWithContent(*last.doc, pageHeight_); content >= 1 && content < last.pages)
        last.pages = content;
}

int PageLayout::layoutPosition(int position) const
{
    const auto before = std::upper_bound(cuts_.begin(), cuts_.end(), position);
    return position + static_cast<int>(before - cuts_.begin());
}

size_t PageLayout::runAtPosition(int layoutPosition) const
{
    const auto it = std::upper_bound(runs_.begin(), runs_.end(), layoutPosition,
                                     [](int p, const Run& r) { return p < r.start; });
    return it == runs_.begin() ? 0 : static_cast<size_t>(it - runs_.begin()) - 1;
}

void PageLayout::change(int position, const std::function<void(QTextDocument&, int)>& edit)
{
    const int at = layoutPosition(position);
    Run& run = runs_[runAtPosition(at)];
    edit(*run.doc, std::clamp(at - run.start, 0, std::max(0, run.doc->characterCount() - 1)));
    run.rules = rulesOf(*run.doc);
    number();
}

int PageLayout::pageCount() const
{
    return runs_.back().firstPage + runs_.back().pages - 1;
}

int PageLayout::pageOf(int position) const
{
    const int at = layoutPosition(std::max(0, position));
    const Run& run = runs_[runAtPosition(at)];
    const QTextDocument& doc = *run.doc;
    const int local = std::clamp(at - run.start, 0, std::max(0, doc.characterCount() - 1));
    const QTextBlock block = doc.findBlock(local);
    if (!block.isValid())
        return run.firstPage + run.pages - 1;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    double y = layout->blockBoundingRect(block).top();
    if (const QTextLayout* lines = block.layout(); lines && lines->lineCount() > 0) {
        const QTextLine line = lines->lineForTextPosition(local - block.position());
        if (line.isValid())
            y += line.y();
    }
    const int page = static_cast<int>(y / pageHeight_) + 1;
    return run.firstPage + std::clamp(page, 1, run.pages) - 1;
}

void PageLayout::paintPage(int page, QPainter& painter) const
{
    if (page < 1 || page > pageCount())
        return;
    const auto it = std::upper_bound(runs_.begin(), runs_.end(), page,
                                     [](int p, const Run& r) { return p < r.firstPage; });
    const Run& run = *(it - 1);
    page -= run.firstPage - 1;
    const QRectF view(0, (page - 1) * pageHeight_, pageWidth_, pageHeight_);
    painter.save();
    painter.translate(0, -(page - 1) * pageHeight_);
    painter.setClipRect(view, Qt::IntersectClip);
    QAbstractTextDocumentLayout* layout = run.doc->documentLayout();
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = view;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    layout->draw(&painter, ctx);

    // Paragraph rules, which the text layout does not draw.
    const double dpiY = device_->logicalDpiY();
    for (const int position : run.rules) {
        const QTextBlock b = run.doc->findBlock(position);
        const QTextBlockFormat f = b.blockFormat();
        const int above = f.intProperty(kRuleAboveProperty);
        const int below = f.intProperty(kRuleBelowProperty);
        if (above <= 0 && below <= 0)
            continue;
        const QRectF r = layout->blockBoundingRect(b);
        if (!r.intersects(view))
            continue;
        // The indents are the device's already (scaleIndents).
        const double left = r.left() + f.leftMargin();
        const double right = r.right() - f.rightMargin();
        auto line = [&](double y, int widthTwips) {
            const double w = widthTwips * dpiY / 1440.0;
            painter.fillRect(QRectF(left, y - w / 2, right - left, w), Qt::black);
        };
        if (above > 0)
            line(r.top(), above);
        if (below > 0)
            line(r.bottom(), below);
    }
    closeBrokenTables(run, page, painter);
    painter.restore();
}

// A table that goes on over the next page has the row before the break
// stretched to the foot of the page, its cells open at the bottom: the
// stretch is wiped out and the row closed by its own bottom border.
void PageLayout::closeBrokenTables(const Run& run, int page, QPainter& painter) const
{
    QAbstractTextDocumentLayout* layout = run.doc->documentLayout();
    const double scale = device_->logicalDpiY() / double(layoutDpi());
    const double pageEnd = page * pageHeight_;
    auto pageAt = [this](double y) { return static_cast<int>(y / pageHeight_) + 1; };
    for (QTextFrame* f : run.doc->rootFrame()->childFrames()) {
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
