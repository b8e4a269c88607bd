/*
 * Draws a ruler above a QTextEdit and keeps it in step: the constructor repaints on scrolling,
 * cursor moves and content changes, and each paint reads the document's page setup afresh. Every x
 * position comes from pageLeftX, which maps the viewport's left edge into ruler coordinates;
 * xOfTwips adds a page position to it, and the margin and indent getters build on xOfTwips. The
 * public getters return 0 once the editor is gone.
 */
#include "platform/richtextedit/TextRuler.h"

#include "platform/richtext/PageSetup.h"
#include "platform/richtext/Units.h"

#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

namespace bv::richtext {

namespace {
// 1440 twips per inch over 2.54 cm per inch, about 566.9 twips per centimetre.
constexpr double kTwipsPerCm = 1440.0 / 2.54;
} // namespace

TextRuler::TextRuler(QTextEdit* editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    // paintEvent fills its whole rectangle before drawing anything, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The cursor signal moves the indent marker; contentsChanged covers edits that need not move
    // the cursor.
    const auto repaint = [this] { update(); };
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(editor->horizontalScrollBar(), &QScrollBar::rangeChanged, this, repaint);
    connect(editor, &QTextEdit::cursorPositionChanged, this, repaint);
    connect(editor->document(), &QTextDocument::contentsChanged, this, repaint);
}

QSize TextRuler::sizeHint() const
{
    // Font height plus 12: paintEvent keeps 3 px free at the top and bottom, and the scale numbers
    // use a smaller font.
    return {200, fontMetrics().height() + 12};
}

int TextRuler::pageLeftX() const
{
    if (!editor_)
        return 0;
    // The document's left edge at scroll position 0 is the viewport's left
    // edge; the page's left margin is the document margin.
    const QWidget* top = window();
    const int viewportX = editor_->viewport()->mapTo(top, QPoint(0, 0)).x();
    const int rulerX = mapTo(top, QPoint(0, 0)).x();
    // documentMargin is where the text starts in the viewport; taking away the page's left margin
    // in layout units steps back to the paper's left edge, so when the two are equal the paper
    // edge sits on the viewport edge.
    const double margin =
        editor_->document()->documentMargin() - twipsToLayout(pageSetup(*editor_->document()).marginLeft);
    // The result is negative when the paper's left edge is scrolled out of view.
    return viewportX - rulerX - editor_->horizontalScrollBar()->value() + int(std::lround(margin));
}

int TextRuler::xOfTwips(double twips) const
{
    return pageLeftX() + int(std::lround(twipsToLayout(twips)));
}

int TextRuler::marginLeftX() const
{
    return editor_ ? xOfTwips(pageSetup(*editor_->document()).marginLeft) : 0;
}

int TextRuler::marginRightX() const
{
    if (!editor_)
        return 0;
    const PageSetup s = pageSetup(*editor_->document());
    return xOfTwips(s.width - s.marginRight);
}

int TextRuler::indentX() const
{
    if (!editor_)
        return 0;
    // The block's left margin is added to the margin's x without conversion, as both are in layout
    // units.
    const double indent = editor_->textCursor().block().blockFormat().leftMargin();
    return marginLeftX() + int(std::lround(indent));
}

void TextRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    if (!editor_)
        return;

    const PageSetup s = pageSetup(*editor_->document());
    const int top = 3;
    const int bottom = height() - 3;
    const int pageL = pageLeftX();
    const int pageR = xOfTwips(s.width);
    const int textL = marginLeftX();
    const int textR = marginRightX();

    // The page: margins shaded, the text area white.
    const QRect pagina(pageL, top, pageR - pageL, bottom - top);
    p.fillRect(pagina, pal.color(QPalette::Mid));
    p.fillRect(QRect(textL, top, textR - textL, bottom - top), pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Dark));
    // Shrunk by one pixel so the outline's right and bottom lines fall inside the filled page.
    p.drawRect(pagina.adjusted(0, 0, -1, -1));

    // The scale: a tick every quarter centimetre, numbered every centimetre,
    // counted from the left margin in both directions.
    p.setPen(pal.color(QPalette::Text));
    QFont f = font();
    f.setPointSizeF(std::max(6.0, f.pointSizeF() * 0.8));
    p.setFont(f);
    const int meio = (top + bottom) / 2;
    // Quarter-centimetre steps q from the paper's left edge (negative) to its right edge, counted
    // from the left margin. Example: marginLeft 1440 twips is 2.54 cm, so primeiro = floor(-10.16)
    // = -11; a width of 11906 gives ultimo = ceil(10466 / 566.9 * 4) = ceil(73.8) = 74.
    const int primeiro = int(std::floor(-s.marginLeft / kTwipsPerCm * 4));
    const int ultimo = int(std::ceil((s.width - s.marginLeft) / kTwipsPerCm * 4));
    for (int q = primeiro; q <= ultimo; ++q) {
        const int x = xOfTwips(s.marginLeft + q * kTwipsPerCm / 4);
        // Steps outside the widget are skipped, and q 0, the margin itself, gets neither number
        // nor tick.
        if (x < 0 || x > width() || q == 0)
            continue;
        // Every fourth step is a whole centimetre; its number is shown without sign, so the scale
        // counts up in both directions from the margin.
        if (q % 4 == 0) {
            const QString n = QString::number(std::abs(q / 4));
            const QRect r(x - 10, top, 20, bottom - top);
            p.drawText(r, Qt::AlignCenter, n);
        } else {
            // Half centimetres get a tick reaching 4 px each side of the middle, quarter
            // centimetres 2 px.
            const int h = q % 2 == 0 ? 4 : 2;
            p.drawLine(x, meio - h, x, meio + h);
        }
    }

    // The left indent of the paragraph at the input position.
    const int xi = indentX();
    QPolygon marca;
    marca << QPoint(xi - 4, bottom) << QPoint(xi + 4, bottom) << QPoint(xi, bottom - 5);
    p.setPen(pal.color(QPalette::Dark));
    p.setBrush(pal.color(QPalette::Button));
    p.drawPolygon(marca);
}

} // namespace bv::richtext
