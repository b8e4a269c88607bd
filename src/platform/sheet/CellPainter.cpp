/*
 * Paints one spreadsheet cell in layers: an optional background, the cell's fill, its text,
 * gridlines and borders. paintSheetCell drives the layers; it reads cell values and styles through
 * SheetAccess and finds the cells beside it on the page or view through the CellNeighbourhood
 * callbacks. Through these, text can run into blank neighbours on the right, a heading can be
 * centred across a run of cells, and each edge shared by two cells falls to one of them.
 * paintCellText and paintCellBorders save and restore the painter's state around their work.
 */
#include "platform/sheet/CellPainter.h"

#include <QFontMetricsF>
#include <QPen>
#include <QTextOption>

namespace bv::sheet {

QFont fontFor(const CellStyle& style, double fontScale)
{
    QFont f(style.fontName);
    // Sizes below one point are raised to one before scaling, so a zero or negative size still
    // gives a usable font; e.g. 10 pt at fontScale 1.5 becomes 15 pt.
    f.setPointSizeF(std::max(1.0, style.fontSize) * fontScale);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    return f;
}

void paintCellFill(QPainter& p, const QRectF& rect, const CellStyle& style)
{
    // An invalid fill colour means no fill, leaving whatever was painted underneath.
    if (style.fill.isValid())
        p.fillRect(rect, style.fill);
}

namespace {

TextAlign effectiveAlign(const CellData& data, const CellStyle& style)
{
    // General alignment follows the value's type: numbers right, booleans and errors centred, text
    // and every other type left.
    if (style.hAlign != TextAlign::General)
        return style.hAlign;
    switch (data.type) {
    case CellType::Number:
        return TextAlign::Right;
    case CellType::Boolean:
    case CellType::Error:
        return TextAlign::Center;
    default:
        return TextAlign::Left;
    }
}

QPen borderPen(BorderLine line, const QColor& color, double unit)
{
    QPen pen(color);
    pen.setCapStyle(Qt::SquareCap);
    // u turns a zero or negative unit into 1 for the medium and thick widths; the one-unit lines
    // get width 0 then, which QPen draws as a cosmetic line one device pixel wide.
    const double u = unit > 0 ? unit : 1.0;
    switch (line) {
    case BorderLine::Thin:
        pen.setWidthF(unit > 0 ? u : 0);
        break;
    case BorderLine::Medium:
        pen.setWidthF(2 * u);
        break;
    case BorderLine::Thick:
        pen.setWidthF(3 * u);
        break;
    case BorderLine::Dashed:
        pen.setWidthF(unit > 0 ? u : 0);
        pen.setStyle(Qt::DashLine);
        break;
    case BorderLine::Dotted:
        pen.setWidthF(unit > 0 ? u : 0);
        pen.setStyle(Qt::DotLine);
        break;
    case BorderLine::Double:
        pen.setWidthF(unit > 0 ? u : 0);
        break;
    case BorderLine::None:
        break;
    }
    return pen;
}

void drawEdge(QPainter& p, QPointF a, QPointF b, BorderLine line, const QColor& color, double unit,
              QPointF inward)
{
    if (line == BorderLine::None)
        return;
    p.setPen(borderPen(line, color, unit));
    p.drawLine(a, b);
    // The second line of a double border has the same width and lies 2 units further inward; e.g.
    // with unit 1 a left edge at x 100 gets its second line at x 102.
    if (line == BorderLine::Double) {
        const double gap = 2 * (unit > 0 ? unit : 1.0);
        p.drawLine(a + inward * gap, b + inward * gap);
    }
}

} // namespace

bool overflowsRight(const CellData& data, const CellStyle& style)
{
    // Only non-empty, non-wrapping text cells aligned left or General spill into the cells to
    // their right; numbers, booleans and errors stay within their own cell.
    if (style.wrap || data.display.isEmpty())
        return false;
    if (data.type != CellType::Text)
        return false;
    return style.hAlign == TextAlign::General || style.hAlign == TextAlign::Left;
}

double textWidth(const CellData& data, const CellStyle& style, const CellPaintOptions& options,
                 QPaintDevice* device)
{
    const QFont font = fontFor(style, options.fontScale);
    const QFontMetricsF fm = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    // Text width plus padding on both sides plus three average character widths per indent level,
    // the same amounts paintCellText takes off the rectangle.
    return fm.horizontalAdvance(data.display) + 2 * options.padding +
           style.indent * fm.averageCharWidth() * 3;
}

void paintCellText(QPainter& p, const QRectF& textRect, const QRectF& clipRect, const CellData& data,
                   const CellStyle& style, const CellPaintOptions& options)
{
    if (data.display.isEmpty())
        return;
    QFont font = fontFor(style, options.fontScale);
    // Metrics come from the painter's device when there is one, so widths match the resolution
    // being drawn on.
    QFontMetricsF fm = p.device() ? QFontMetricsF(font, p.device()) : QFontMetricsF(font);
    QRectF inner = textRect.adjusted(options.padding, 0, -options.padding, 0);
    const TextAlign align = effectiveAlign(data, style);
    if (style.indent > 0) {
        // Each indent level is three average character widths, taken from the right edge for
        // right-aligned text and from the left otherwise.
        const double indent = style.indent * fm.averageCharWidth() * 3;
        if (align == TextAlign::Right)
            inner.setRight(inner.right() - indent);
        else
            inner.setLeft(inner.left() + indent);
    }

    QString text = data.display;
    if (data.type == CellType::Number && !style.wrap && options.shrinkNumbers && inner.width() > 0) {
        // Hinted sizes do not shrink in proportion: a few steps at most.
        for (int step = 0; step < 4 && fm.horizontalAdvance(text) > inner.width() + 0.5; ++step) {
            // Each step scales the size by room over width and then 3% less; e.g. text 120 wide in
            // room of 100 takes 12 pt to 12 * 100 / 120 * 0.97 = 9.7 pt. The 0.5 tolerance stops
            // the loop over rounding noise.
            font.setPointSizeF(font.pointSizeF() * inner.width() / fm.horizontalAdvance(text) * 0.97);
            fm = p.device() ? QFontMetricsF(font, p.device()) : QFontMetricsF(font);
        }
    }
    if (data.type == CellType::Number && !style.wrap && fm.horizontalAdvance(text) > inner.width() + 0.5) {
        // A number that does not fit is never cut: it shows as ###.
        const double hash = fm.horizontalAdvance(QLatin1Char('#'));
        // As many hashes as fit, at least one; e.g. room of 50 with a hash 7 wide gives 7 hashes.
        const int n = hash > 0 ? std::max(1, static_cast<int>(inner.width() / hash)) : 1;
        text = QString(n, QLatin1Char('#'));
    }
    // Fill alignment repeats the text as many whole times as fit, at least once.
    if (align == TextAlign::Fill && !text.isEmpty()) {
        const double w = fm.horizontalAdvance(text);
        if (w > 0) {
            const int times = std::max(1, static_cast<int>(inner.width() / w));
            text = text.repeated(times);
        }
    }

    Qt::Alignment flags;
    switch (align) {
    case TextAlign::Right:
        flags = Qt::AlignRight;
        break;
    case TextAlign::Center:
    // CenterAcross centres within whatever rectangle it is given; paintAcross widens that
    // rectangle to the visible part of the run.
    case TextAlign::CenterAcross:
        flags = Qt::AlignHCenter;
        break;
    case TextAlign::Justify:
        flags = Qt::AlignJustify;
        break;
    default:
        flags = Qt::AlignLeft;
        break;
    }
    switch (style.vAlign) {
    case VerticalAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VerticalAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case VerticalAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    // Bottom-aligned text is lifted by half the padding off the cell's lower edge.
    if (style.vAlign == VerticalAlign::Bottom)
        inner.setBottom(inner.bottom() - options.padding / 2);

    p.save();
    // The text may be laid out in a rectangle wider than the cell, but it shows only within
    // clipRect, intersected with any clip already set.
    p.setClipRect(clipRect, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(data.displayColor.isValid() ? data.displayColor : style.fontColor);
    if (style.wrap) {
        QTextOption opt(flags);
        opt.setWrapMode(QTextOption::WordWrap);
        p.drawText(inner, text, opt);
    } else {
        // TextDontClip lets single-line text run past inner; the clip rectangle set above bounds
        // it instead.
        p.drawText(inner, int(flags) | Qt::TextSingleLine | Qt::TextDontClip, text);
    }
    p.restore();
}

void paintCellBorders(QPainter& p, const QRectF& r, const CellStyle& s, const CellPaintOptions& o)
{
    if (s.left == BorderLine::None && s.right == BorderLine::None && s.top == BorderLine::None &&
        s.bottom == BorderLine::None)
        return;
    p.save();
    const QColor c = s.borderColor.isValid() ? s.borderColor : QColor(Qt::black);
    // Each inward vector points into the cell and gives the direction in which a double line's
    // second stroke moves.
    drawEdge(p, r.topLeft(), r.bottomLeft(), s.left, c, o.lineUnit, {1, 0});
    drawEdge(p, r.topRight(), r.bottomRight(), s.right, c, o.lineUnit, {-1, 0});
    drawEdge(p, r.topLeft(), r.topRight(), s.top, c, o.lineUnit, {0, 1});
    drawEdge(p, r.bottomLeft(), r.bottomRight(), s.bottom, c, o.lineUnit, {0, -1});
    p.restore();
}

} // namespace bv::sheet

namespace bv::sheet {

namespace {

bool isBlank(const CellData& d)
{
    // A cell of any type whose display is empty counts as blank, so text can run over it.
    return d.type == CellType::Empty || d.display.isEmpty();
}

// Cells searched for the ends of a heading centred across a selection.
constexpr int kAcrossReach = 64;

// A cell centred across a selection (a group heading): the text of the
// run's first cell is centred over the whole run, the empty cells after it
// that are centred across too. The part of the run painted here (the
// visible columns of the page or view) takes the text, so that a group
// keeps its heading when its first columns are hidden or on another page.
// Answers whether the run goes on past this cell.
bool paintAcross(QPainter& p, const SheetAccess& sheet, int row, int col, const QRectF& rect,
                 const CellNeighbourhood& around, const SheetPaintOptions& o)
{
    auto across = [&](int c) { return sheet.style(row, c).hAlign == TextAlign::CenterAcross; };
    // A blank cell looks left, through at most 63 cells that are themselves centred across, for
    // the run's first non-blank cell; meeting a cell not centred across, or column 1, without
    // finding one leaves nothing to paint.
    int first = col;
    if (isBlank(sheet.cell(row, col))) {
        first = 0;
        for (int c = col - 1; c >= 1 && c > col - kAcrossReach && across(c); --c)
            if (!isBlank(sheet.cell(row, c))) {
                first = c;
                break;
            }
        if (!first)
            return false;
    }
    int last = first;
    // The run extends right over blank cells centred across, to at most 64 columns past first.
    while (last - first < kAcrossReach && across(last + 1) && isBlank(sheet.cell(row, last + 1)))
        ++last;
    int left = col, right = col;
    // left and right become the outermost columns of the run that the neighbourhood places beside
    // this one, walking previousColumn and nextColumn until they leave the run or return 0.
    if (around.previousColumn)
        for (int c = around.previousColumn(col); c >= first && c > 0; c = around.previousColumn(c))
            left = c;
    if (around.nextColumn)
        for (int c = around.nextColumn(col); c > 0 && c <= last; c = around.nextColumn(c))
            right = c;
    // Without cellRect the text centres over this cell alone.
    QRectF textRect = rect;
    if (around.cellRect) {
        textRect.setLeft(around.cellRect(row, left).left());
        textRect.setRight(around.cellRect(row, right).right());
    }
    // The text spans the whole visible run but is clipped to this cell, so each cell of the run
    // paints its own slice of the same centred text, using the first cell's value and style.
    paintCellText(p, textRect, rect, sheet.cell(row, first), sheet.style(row, first), o);
    const int next = around.nextColumn ? around.nextColumn(col) : 0;
    // True while the next painted column still belongs to the run, so the caller leaves out the
    // gridline between them.
    return next > 0 && next <= last;
}

} // namespace

void paintSheetCell(QPainter& p, const SheetAccess& sheet, int row, int col, const QRectF& rect,
                    const CellNeighbourhood& around, const SheetPaintOptions& o)
{
    const CellData data = sheet.cell(row, col);
    const CellStyle style = sheet.style(row, col);

    if (o.background.isValid())
        p.fillRect(rect, o.background);
    paintCellFill(p, rect, style);

    // Text: the cell's own, or what a left neighbour runs over it.
    bool textRunsOn = false;
    // 0 stands for no next column, both here and in nextBlank.
    const int next = around.nextColumn ? around.nextColumn(col) : 0;
    auto nextBlank = [&] { return next > 0 && isBlank(sheet.cell(row, next)); };
    if (style.hAlign == TextAlign::CenterAcross) {
        textRunsOn = paintAcross(p, sheet, row, col, rect, around, o);
    } else if (!isBlank(data)) {
        QRectF textRect = rect;
        if (overflowsRight(data, style)) {
            const double need = textWidth(data, style, o, p.device());
            // textRect grows to the text's width while the clip stays this cell, so only this
            // cell's part shows here; a blank neighbour paints the rest itself by looking back.
            if (need > rect.width()) {
                textRect.setWidth(need);
                textRunsOn = nextBlank();
            }
        }
        paintCellText(p, textRect, rect, data, style, o);
    } else if (around.previousColumn && around.cellRect) {
        int c = around.previousColumn(col);
        for (int steps = 0; c > 0 && steps < o.overflowReach; ++steps, c = around.previousColumn(c)) {
            const CellData src = sheet.cell(row, c);
            if (isBlank(src))
                continue;
            const CellStyle srcStyle = sheet.style(row, c);
            if (overflowsRight(src, srcStyle)) {
                const QRectF srcRect = around.cellRect(row, c);
                const double need = textWidth(src, srcStyle, o, p.device());
                // Example: a source starting at x 0 that needs 150 reaches a cell starting at 100,
                // so its text is laid out from 0 with width 150 and clipped to this cell.
                if (srcRect.left() + need > rect.left()) {
                    const QRectF textRect(srcRect.left(), rect.top(), std::max(need, srcRect.width()),
                                          rect.height());
                    paintCellText(p, textRect, rect, src, srcStyle, o);
                    // The text runs on only if it passes this cell's right edge and the next cell
                    // is blank as well.
                    textRunsOn = textRect.right() > rect.right() && nextBlank();
                }
            }
            break;
        }
    }

    const double px = o.lineUnit > 0 ? o.lineUnit : 1.0;
    if (o.gridlines) {
        p.save();
        p.setPen(QPen(o.gridColor, o.lineUnit));
        // Gridlines sit half a line width inside the right and bottom edges, so they stay within
        // the cell; the left and top gridlines come from the neighbours' right and bottom ones.
        const double x = rect.right() - px / 2, y = rect.bottom() - px / 2;
        if (!textRunsOn)
            p.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
        p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
        p.restore();
    }

    // Borders: right and bottom edges carry this cell's own line or the
    // neighbour's opposite one; left and top only where no neighbour
    // painted before us would draw them.
    CellStyle edges = style;
    // A missing right border takes the next cell's left border and, when that one is set, its
    // colour, so a line set on either side of the edge is drawn here.
    if (edges.right == BorderLine::None && next > 0) {
        const CellStyle ns = sheet.style(row, next);
        edges.right = ns.left;
        if (ns.left != BorderLine::None)
            edges.borderColor = ns.borderColor;
    }
    const int below = around.nextRow ? around.nextRow(row) : 0;
    // The bottom edge takes the top border of the cell below in the same way.
    if (edges.bottom == BorderLine::None && below > 0) {
        const CellStyle bs = sheet.style(below, col);
        edges.bottom = bs.top;
        if (bs.top != BorderLine::None)
            edges.borderColor = bs.borderColor;
    }
    if (around.previousColumn && around.previousColumn(col) > 0)
        edges.left = BorderLine::None;
    if (around.previousRow && around.previousRow(row) > 0)
        edges.top = BorderLine::None;
    // The border rectangle is shrunk by one line width and moved half a width, so every edge lies
    // half a width inside the cell, like the gridlines; e.g. a cell from x 0 to 100 with px 1 gets
    // its lines at x 0.5 and 99.5.
    const QRectF inner(rect.left(), rect.top(), rect.width() - px, rect.height() - px);
    paintCellBorders(p, inner.adjusted(px / 2, px / 2, px / 2, px / 2), edges, o);
}

} // namespace bv::sheet
