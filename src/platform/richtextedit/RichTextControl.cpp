/*
 * Wraps one QTextDocument, either owned by the control or taken from a QTextEdit, and exposes text
 * and selection access, RTF and plain-text load and save, character and paragraph formats, page
 * set-up, tables and pictures. Every editing method copies the current cursor with cursor(), works
 * on the copy, then stores it back through apply(), so with an editor the editor's own caret and
 * selection are the shared state. Lengths cross the interface in twips and are converted to layout
 * units with the helpers from Units.h. Tables are addressed by integer ids handed out by idOf()
 * and kept in tables_, and rows and columns are numbered from 1.
 */
#include "platform/richtextedit/RichTextControl.h"

#include "platform/richtext/Formats.h"
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/PageLayout.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/Units.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace bv::richtext {

namespace {

// Character formats of the fragments that the selection covers; the format at
// the input position when nothing is selected.
QList<QTextCharFormat> selectedFormats(const QTextCursor& c)
{
    // With no selection the list holds exactly one format, so callers may always take first().
    QList<QTextCharFormat> out;
    if (!c.hasSelection()) {
        out << c.charFormat();
        return out;
    }
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    const QTextDocument* doc = c.document();
    // Walks from the block holding the selection start and stops at the first block that begins at
    // or after its end.
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A fragment is kept only if it overlaps the half-open range [start, end); with
            // selection 5..10, a fragment at 0 of length 5 ends at 5 and is skipped.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            out << f.charFormat();
        }
    }
    // When no fragment overlaps, the input position's format is used so the list is still never
    // empty.
    if (out.isEmpty())
        out << c.charFormat();
    return out;
}

// Every block from the one holding the selection start through the one holding its end, inclusive;
// at least one block whenever the cursor has a document.
QList<QTextBlock> selectedBlocks(const QTextCursor& c)
{
    QList<QTextBlock> out;
    const QTextDocument* doc = c.document();
    // While the editor rebuilds its document (setPlainText over a table) its
    // cursor is detached, with no document and position -1: no block then.
    if (!doc)
        return out;
    // std::max guards against a position of -1, and an invalid block falls back to the first
    // block.
    QTextBlock b = doc->findBlock(std::max(0, c.selectionStart()));
    if (!b.isValid())
        b = doc->begin();
    QTextBlock last = doc->findBlock(std::max(0, c.selectionEnd()));
    // If the end's block cannot be found or lies before the start's, only the start block is
    // returned.
    if (!last.isValid() || last.blockNumber() < b.blockNumber())
        last = b;
    for (; b.isValid(); b = b.next()) {
        out << b;
        if (b == last)
            break;
    }
    return out;
}

// Decimal tabs map to Qt's delimiter tab, and any kind not listed becomes a left tab; fromQt below
// is the inverse.
QTextOption::TabType toQt(TabKind k)
{
    switch (k) {
    case TabKind::Right:
        return QTextOption::RightTab;
    case TabKind::Center:
        return QTextOption::CenterTab;
    case TabKind::Decimal:
        return QTextOption::DelimiterTab;
    default:
        return QTextOption::LeftTab;
    }
}

TabKind fromQt(QTextOption::TabType t)
{
    switch (t) {
    case QTextOption::RightTab:
        return TabKind::Right;
    case QTextOption::CenterTab:
        return TabKind::Center;
    case QTextOption::DelimiterTab:
        return TabKind::Decimal;
    default:
        return TabKind::Left;
    }
}

} // namespace

// The default control owns its document and keeps its cursor in cursor_.
RichTextControl::RichTextControl() : own_(std::make_unique<QTextDocument>())
{
    doc_ = own_.get();
    cursor_ = QTextCursor(doc_);
}

// The editor keeps ownership of its document; cursor_ is left unused here because cursor() and
// apply() go to the editor.
RichTextControl::RichTextControl(QTextEdit* editor) : editor_(editor)
{
    doc_ = editor->document();
    cursor_ = editor->textCursor();
}

RichTextControl::~RichTextControl() = default;

QTextDocument& RichTextControl::document() const
{
    return *doc_;
}

// Returns a copy: moving it does not move the caret until the copy is passed to apply().
QTextCursor RichTextControl::cursor() const
{
    if (editor_)
        return editor_->textCursor();
    return cursor_;
}

void RichTextControl::setCursor(const QTextCursor& c)
{
    apply(c);
}

// With an editor this sets the editor's visible caret and selection; otherwise it replaces the
// stored cursor.
void RichTextControl::apply(const QTextCursor& c)
{
    if (editor_)
        editor_->setTextCursor(c);
    else
        cursor_ = c;
}

QString RichTextControl::text() const
{
    return doc_->toPlainText();
}

void RichTextControl::setText(const QString& text)
{
    // The whole document is selected and replaced by the new text, and the caret then goes to the
    // start.
    QTextCursor c(doc_);
    c.select(QTextCursor::Document);
    c.insertText(text);
    c.movePosition(QTextCursor::Start);
    apply(c);
}

int RichTextControl::textLength() const
{
    // characterCount() counts the final paragraph separator, so an empty document (count 1) gives
    // 0.
    return std::max(0, doc_->characterCount() - 1);
}

int RichTextControl::selStart() const
{
    return cursor().selectionStart();
}

int RichTextControl::selLength() const
{
    const QTextCursor c = cursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextControl::setSelStart(int start)
{
    QTextCursor c = cursor();
    // Collapses any selection to a caret at the clamped position; 500 in a 120-character text
    // becomes 120.
    c.setPosition(std::clamp(start, 0, textLength()));
    apply(c);
}

void RichTextControl::setSelLength(int length)
{
    QTextCursor c = cursor();
    const int start = c.selectionStart();
    // A negative length runs to the end of the text; otherwise the end stays between start and the
    // text length, so start 10, length 5 in a 12-character text ends at 12.
    const int end = length < 0 ? textLength() : std::clamp(start + length, start, textLength());
    // The anchor is set at the start first, so the selection always runs forward from it.
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    apply(c);
}

QString RichTextControl::selText() const
{
    QString s = cursor().selectedText();
    // selectedText() marks paragraph breaks with U+2029; callers get CR LF instead.
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return s;
}

void RichTextControl::setSelText(const QString& text)
{
    QTextCursor c = cursor();
    QString t = text;
    // CR LF is folded first so it does not turn into two breaks; each remaining newline becomes a
    // paragraph break when inserted.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(t);
    apply(c);
}

QByteArray RichTextControl::selectionRtf() const
{
    // With no selection the writer emits the whole document.
    return writeRtf(cursor());
}

void RichTextControl::insertRtf(const QByteArray& rtf)
{
    QTextCursor c = cursor();
    // Qualified so that the free function is called rather than this member of the same name.
    richtext::insertRtf(c, rtf);
    apply(c);
}

QByteArray RichTextControl::documentRtf() const
{
    return writeRtf(*doc_);
}

void RichTextControl::loadRtf(const QByteArray& rtf)
{
    // Old ids are dropped before reading; nextTableId_ keeps counting, so ids issued after the
    // load never repeat old ones.
    tables_.clear();
    readRtf(rtf, *doc_);
    // The caret is reset to the start of the newly read document.
    apply(QTextCursor(doc_));
}

bool RichTextControl::saveRtfFile(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target only when commit() succeeds, so
    // a failed save leaves the old file in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(documentRtf());
    return f.commit();
}

bool RichTextControl::loadRtfFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Returns true once the file opens, whatever the reader made of its contents.
    loadRtf(f.readAll());
    return true;
}

QByteArray RichTextControl::contents(int format, bool selectionOnly) const
{
    QTextCursor c = cursor();
    // Whole-document output is produced by selecting the entire document.
    if (!selectionOnly || !c.hasSelection()) {
        c = QTextCursor(doc_);
        c.select(QTextCursor::Document);
    }
    if (format == FormatPlainText) {
        QString s = c.selection().toPlainText();
        // Plain text is returned with CR LF line ends, encoded as UTF-8.
        s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return s.toUtf8();
    }
    // Selecting an empty document gives no selection; the document writer is used then.
    if (!c.hasSelection())
        return writeRtf(*doc_);
    return writeRtf(c);
}

void RichTextControl::load(const QByteArray& text, int format, bool selectionOnly)
{
    // Empty input clears the document when loading it whole and does nothing for a selection.
    if (text.isEmpty()) {
        if (!selectionOnly)
            setText(QString());
        return;
    }
    // RTF is assumed only when the caller did not ask for plain text and the data passes the
    // looksLikeRtf check; anything else is read as UTF-8 text.
    const bool rtf = format != FormatPlainText && looksLikeRtf(text);
    if (!selectionOnly) {
        if (rtf) {
            loadRtf(text);
        } else {
            setText(QString::fromUtf8(text));
        }
        return;
    }
    if (rtf)
        insertRtf(text);
    else
        setSelText(QString::fromUtf8(text));
}

// Character formats -------------------------------------------------------

QString RichTextControl::fontName() const
{
    // An empty name means the covered fragments use more than one font family.
    const auto formats = selectedFormats(cursor());
    const QString first = fontFamilyOf(formats.first(), *doc_);
    for (const auto& f : formats)
        if (fontFamilyOf(f, *doc_) != first)
            return QString();
    return first;
}

void RichTextControl::setFontName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return; // "no font" leaves the font as it is
    // Only the family is set, so the merge leaves size, weight and other properties alone.
    QTextCharFormat f;
    f.setFontFamilies({name});
    mergeChar(f);
}

double RichTextControl::fontSize() const
{
    const auto formats = selectedFormats(cursor());
    // Returns 0 when the sizes differ; the comparison is exact on the double values.
    const double first = pointSizeOf(formats.first(), *doc_);
    for (const auto& f : formats)
        if (pointSizeOf(f, *doc_) != first)
            return 0;
    return first;
}

void RichTextControl::setFontSize(double points)
{
    // Zero and negative sizes are ignored.
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeChar(f);
}

// Captureless lambdas convert to this function pointer; one disagreeing fragment makes the result
// Mixed.
Tristate RichTextControl::charTristate(bool (*test)(const QTextCharFormat&)) const
{
    const auto formats = selectedFormats(cursor());
    const bool first = test(formats.first());
    for (const auto& f : formats)
        if (test(f) != first)
            return Mixed;
    return first ? On : Off;
}

Tristate RichTextControl::bold() const
{
    return charTristate(&isBold);
}

void RichTextControl::setBold(bool on)
{
    QTextCharFormat f;
    // Turning bold off sets normal weight explicitly rather than removing the weight.
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeChar(f);
}

Tristate RichTextControl::italic() const
{
    return charTristate([](const QTextCharFormat& f) { return f.fontItalic(); });
}

void RichTextControl::setItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeChar(f);
}

Tristate RichTextControl::underline() const
{
    return charTristate([](const QTextCharFormat& f) { return f.fontUnderline(); });
}

void RichTextControl::setUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeChar(f);
}

Tristate RichTextControl::strikethrough() const
{
    return charTristate([](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}

void RichTextControl::setStrikethrough(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeChar(f);
}

QColor RichTextControl::textColor() const
{
    const auto formats = selectedFormats(cursor());
    // No brush means the automatic colour, reported as an invalid QColor; a mixed selection also
    // gives an invalid QColor.
    auto colorOf = [](const QTextCharFormat& f) {
        return f.foreground().style() == Qt::NoBrush ? QColor() : f.foreground().color();
    };
    const QColor first = colorOf(formats.first());
    for (const auto& f : formats)
        if (colorOf(f) != first)
            return QColor();
    return first;
}

void RichTextControl::setTextColor(const QColor& color)
{
    if (color.isValid()) {
        QTextCharFormat f;
        f.setForeground(color);
        mergeChar(f);
        return;
    }
    // Back to the automatic colour: the property is removed, which a merge
    // cannot do.
    QTextCursor c = cursor();
    if (!c.hasSelection()) {
        // With no selection the foreground is cleared from the input format, so the next typed
        // text uses the automatic colour.
        QTextCharFormat cf = c.charFormat();
        cf.clearForeground();
        c.setCharFormat(cf);
        apply(c);
        return;
    }
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    // All per-fragment changes form one edit block, so they are undone in one step.
    c.beginEditBlock();
    for (QTextBlock b = doc_->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // The fragment is clipped to the selection; selection 5..10 and a fragment at 8 of
            // length 6 give 8..10.
            const int a = std::max(start, fr.position());
            const int z = std::min(end, fr.position() + fr.length());
            if (a >= z)
                continue;
            // Each fragment keeps its own format minus the foreground, so font and other
            // properties are not flattened across the selection.
            QTextCharFormat cf = fr.charFormat();
            cf.clearForeground();
            // A separate cursor is used so the caller's cursor and selection stay as they were.
            QTextCursor fc(doc_);
            fc.setPosition(a);
            fc.setPosition(z, QTextCursor::KeepAnchor);
            fc.setCharFormat(cf);
        }
    }
    c.endEditBlock();
    apply(c);
}

void RichTextControl::mergeChar(const QTextCharFormat& f)
{
    QTextCursor c = cursor();
    c.mergeCharFormat(f);
    // A block of length 1 holds only its separator, which makes the paragraph empty.
    if (!c.hasSelection() && c.block().length() <= 1)
        c.mergeBlockCharFormat(f); // typing in the empty paragraph takes it
    apply(c);
}

// Paragraph formats -------------------------------------------------------

void RichTextControl::mergeBlock(const std::function<void(QTextBlockFormat&)>& change)
{
    // Each selected block gets its own format changed in place, all inside one edit block for a
    // single undo step.
    QTextCursor c = cursor();
    c.beginEditBlock();
    for (const QTextBlock& b : selectedBlocks(c)) {
        QTextCursor bc(b);
        QTextBlockFormat f = b.blockFormat();
        change(f);
        bc.setBlockFormat(f);
    }
    c.endEditBlock();
    apply(c);
}

int RichTextControl::alignment() const
{
    const auto blocks = selectedBlocks(cursor());
    if (blocks.isEmpty())
        return 0;
    // Returns -1 when the selected paragraphs differ and 0 when there are none.
    const int first = alignmentCode(blocks.first().blockFormat().alignment());
    for (const auto& b : blocks)
        if (alignmentCode(b.blockFormat().alignment()) != first)
            return -1;
    return first;
}

void RichTextControl::setAlignment(int code)
{
    mergeBlock([code](QTextBlockFormat& f) { f.setAlignment(alignmentFromCode(code)); });
}

int RichTextControl::leftIndent() const
{
    const auto blocks = selectedBlocks(cursor());
    if (blocks.isEmpty())
        return 0;
    // Indents are compared after rounding to twips, so layout values that differ only below a twip
    // still count as equal.
    const int first = layoutToTwips(blocks.first().blockFormat().leftMargin());
    for (const auto& b : blocks)
        if (layoutToTwips(b.blockFormat().leftMargin()) != first)
            return kMixedIndent;
    return first;
}

void RichTextControl::setLeftIndent(int twips)
{
    // Negative indents are clamped to 0; at 96 dpi 1440 twips become 96 layout units.
    const double v = twipsToLayout(std::max(0, twips));
    mergeBlock([v](QTextBlockFormat& f) { f.setLeftMargin(v); });
}

int RichTextControl::lineSpacing() const
{
    // Only the paragraph at the cursor is read; proportional heights are returned as a percentage
    // and every other height type as 100.
    const QTextBlockFormat f = cursor().blockFormat();
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        return int(std::lround(f.lineHeight()));
    return 100;
}

void RichTextControl::setLineSpacing(int percent)
{
    // Below single spacing the lines of a paragraph, and a one-line paragraph
    // and the next, would be drawn over each other: such values give single
    // spacing.
    mergeBlock([percent](QTextBlockFormat& f) {
        // 100 % itself also takes the single-height type.
        if (percent <= 100)
            f.setLineHeight(0, QTextBlockFormat::SingleHeight);
        else
            f.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    });
}

QList<TabStop> RichTextControl::tabStops() const
{
    QList<TabStop> out;
    // Tab stops are read from the paragraph at the cursor only.
    for (const auto& t : cursor().blockFormat().tabPositions())
        out << TabStop{layoutToTwips(t.position), fromQt(t.type)};
    return out;
}

void RichTextControl::setTabStops(const QList<TabStop>& tabs)
{
    QList<QTextOption::Tab> qt;
    for (const TabStop& t : tabs) {
        // Stops past kMaxTabStops are dropped before sorting, so the first ones given are kept,
        // not the leftmost.
        if (qt.size() >= kMaxTabStops)
            break;
        qt << QTextOption::Tab(twipsToLayout(std::max(0, t.position)), toQt(t.kind));
    }
    // Stops are sorted by position so the order of the input list does not matter.
    std::sort(qt.begin(), qt.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    mergeBlock([qt](QTextBlockFormat& f) { f.setTabPositions(qt); });
}

int RichTextControl::frameStyle() const
{
    // Only the paragraph at the cursor is read, and rule widths are not reported.
    const QTextBlockFormat f = cursor().blockFormat();
    int bits = 0;
    if (f.intProperty(kRuleAboveProperty) > 0)
        bits |= FrameTop;
    if (f.intProperty(kRuleBelowProperty) > 0)
        bits |= FrameBottom;
    return bits;
}

void RichTextControl::setFrameStyle(int lines, int widthTwips)
{
    // Widths are clamped to 1..1440 twips; 0 becomes 1 and 5000 becomes 1440.
    const int w = std::clamp(widthTwips, 1, 1440);
    mergeBlock([lines, w](QTextBlockFormat& f) {
        // A side whose bit is unset has its property removed, which removes that rule.
        if (lines & FrameTop)
            f.setProperty(kRuleAboveProperty, w);
        else
            f.clearProperty(kRuleAboveProperty);
        if (lines & FrameBottom)
            f.setProperty(kRuleBelowProperty, w);
        else
            f.clearProperty(kRuleBelowProperty);
    });
}

// Page --------------------------------------------------------------------

PageSetup RichTextControl::pageSetup() const
{
    return richtext::pageSetup(*doc_);
}

void RichTextControl::setPageSetup(const PageSetup& s)
{
    richtext::setPageSetup(*doc_, s);
}

// Each expansion defines a getter and setter for one page field; the setter reads the whole
// set-up, clamps negatives to 0 and writes the whole set-up back.
#define BV_PAGE_FIELD(get, set, field)                                                                       \
    int RichTextControl::get() const                                                                         \
    {                                                                                                        \
        return pageSetup().field;                                                                            \
    }                                                                                                        \
    void RichTextControl::set(int twips)                                                                     \
    {                                                                                                        \
        PageSetup s = pageSetup();                                                                           \
        s.field = std::max(0, twips);                                                                        \
        setPageSetup(s);                                                                                     \
    }
BV_PAGE_FIELD(pageWidth, setPageWidth, width)
BV_PAGE_FIELD(pageHeight, setPageHeight, height)
BV_PAGE_FIELD(pageMarginL, setPageMarginL, marginLeft)
BV_PAGE_FIELD(pageMarginR, setPageMarginR, marginRight)
BV_PAGE_FIELD(pageMarginT, setPageMarginT, marginTop)
BV_PAGE_FIELD(pageMarginB, setPageMarginB, marginBottom)
#undef BV_PAGE_FIELD

int RichTextControl::zoom() const
{
    return zoom_;
}

void RichTextControl::setZoom(int percent)
{
    // 5 becomes 10 and 1000 becomes 400.
    zoom_ = std::clamp(percent, 10, 400);
}

int RichTextControl::pageCount(QPaintDevice* device) const
{
    // A new PageLayout is built from the document and device on each call.
    return PageLayout(*doc_, device).pageCount();
}

void RichTextControl::printPage(int page, QPainter& painter, QPaintDevice* device) const
{
    PageLayout(*doc_, device).paintPage(page, painter);
}

// Tables ------------------------------------------------------------------

int RichTextControl::idOf(QTextTable* t) const
{
    // 0 stands for no table throughout the table methods.
    if (!t)
        return 0;
    for (const auto& [id, p] : tables_)
        if (p == t)
            return id;
    // Only on a miss are entries whose table was deleted pruned, before the new table is appended
    // with the next id.
    tables_.removeIf([](const auto& e) { return e.second.isNull(); });
    // Ids only grow, so an id is never reused even after its table is gone.
    tables_.append({++nextTableId_, QPointer<QTextTable>(t)});
    return nextTableId_;
}

QTextTable* RichTextControl::table(int id) const
{
    // Null for an unknown id and for a table that has been deleted since its id was issued.
    for (const auto& [tid, p] : tables_)
        if (tid == id)
            return p.data();
    return nullptr;
}

int RichTextControl::insertTable(int rows, int columns)
{
    // Out-of-range sizes give 0 and insert nothing.
    if (rows <= 0 || columns <= 0 || rows > 10000 || columns > 63)
        return 0;
    const PageSetup s = pageSetup();
    // With a 12240-twip page and 1800-twip margins the text width is 8640, and 3 columns get 2880
    // twips each; a remainder from the division is dropped.
    const int textWidth = std::max(1440, s.width - s.marginLeft - s.marginRight);
    QTextTableFormat tf;
    // The table itself has no border, spacing or padding, so the grid comes only from the cell
    // borders.
    tf.setBorder(0);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(0);
    QList<QTextLength> widths;
    for (int c = 0; c < columns; ++c)
        widths << QTextLength(QTextLength::FixedLength, twipsToLayout(textWidth / columns));
    tf.setColumnWidthConstraints(widths);
    QTextCursor c = cursor();
    c.beginEditBlock();
    QTextTable* t = c.insertTable(rows, columns, tf);
    QTextTableCellFormat cf;
    // Each side of every cell gets a 15-twip border through member-function pointers, with 60
    // twips of padding.
    for (auto side : {&QTextTableCellFormat::setLeftBorder, &QTextTableCellFormat::setTopBorder,
                      &QTextTableCellFormat::setRightBorder, &QTextTableCellFormat::setBottomBorder})
        (cf.*side)(twipsToLayout(15));
    cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    cf.setBorderBrush(QBrush(Qt::black));
    cf.setPadding(twipsToLayout(60));
    cf.setVerticalAlignment(QTextCharFormat::AlignTop);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k)
            t->cellAt(r, k).setFormat(cf);
    c.endEditBlock();
    // The caret is put in the first cell.
    apply(t->cellAt(0, 0).firstCursorPosition());
    return idOf(t);
}

int RichTextControl::tableAtInputPos() const
{
    return idOf(cursor().currentTable());
}

int RichTextControl::tableRowAtInputPos() const
{
    const QTextCursor c = cursor();
    QTextTable* t = c.currentTable();
    // Row and column numbers are 1-based, and 0 means the cursor is outside a table.
    return t ? t->cellAt(c).row() + 1 : 0;
}

int RichTextControl::tableColAtInputPos() const
{
    const QTextCursor c = cursor();
    QTextTable* t = c.currentTable();
    return t ? t->cellAt(c).column() + 1 : 0;
}

int RichTextControl::tableColumns(int id) const
{
    QTextTable* t = table(id);
    return t ? t->columns() : 0;
}

int RichTextControl::tableRows(int id) const
{
    QTextTable* t = table(id);
    return t ? t->rows() : 0;
}

bool RichTextControl::insertRows(int id, int beforeRow, int count)
{
    QTextTable* t = table(id);
    if (!t || count <= 0 || beforeRow < 1 || beforeRow > t->rows() + 1)
        return false;
    // The model row is the one at the insertion point, or the last row when appending after it.
    const int model = std::min(beforeRow - 1, t->rows() - 1);
    t->insertRows(beforeRow - 1, count);
    // New cells take the formats of the row they were added beside.
    const int src = beforeRow - 1 <= model ? model + count : model;
    for (int r = beforeRow - 1; r < beforeRow - 1 + count; ++r)
        for (int c = 0; c < t->columns(); ++c) {
            QTextTableCell cell = t->cellAt(r, c);
            // Positions covered by a span return the spanning cell, whose own row or column
            // differs; those are skipped.
            if (cell.row() == r && cell.column() == c)
                cell.setFormat(t->cellAt(src, c).format());
        }
    return true;
}

bool RichTextControl::removeRows(int id, int row, int count)
{
    QTextTable* t = table(id);
    if (!t || count <= 0 || row < 1 || row > t->rows())
        return false;
    // The count is cut to the rows left from that row onward.
    count = std::min(count, t->rows() - row + 1);
    // Removing every row deletes the table as a whole, selected from one position before its first
    // cell to one after its last.
    if (count >= t->rows()) {
        QTextCursor c(t->firstCursorPosition());
        c.setPosition(t->firstPosition() - 1);
        c.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        return true;
    }
    t->removeRows(row - 1, count);
    return true;
}

bool RichTextControl::insertColumns(int id, int beforeColumn, int count)
{
    QTextTable* t = table(id);
    // Tables are kept to 63 columns.
    if (!t || count <= 0 || beforeColumn < 1 || beforeColumn > t->columns() + 1 || t->columns() + count > 63)
        return false;
    QTextTableFormat tf = t->format();
    QList<QTextLength> widths = tf.columnWidthConstraints();
    const int model = std::min(beforeColumn - 1, t->columns() - 1);
    // The new columns copy the model column's width, or 1440 twips when the constraints do not
    // reach it.
    const QTextLength w =
        model < widths.size() ? widths[model] : QTextLength(QTextLength::FixedLength, twipsToLayout(1440));
    t->insertColumns(beforeColumn - 1, count);
    for (int i = 0; i < count; ++i)
        widths.insert(std::min<qsizetype>(beforeColumn - 1, widths.size()), w);
    // The format is read again after the insert so only the widths are replaced and the rest of
    // the updated format is kept.
    tf = t->format();
    tf.setColumnWidthConstraints(widths);
    t->setFormat(tf);
    // As with rows, the model column shifts right by count when the new columns go before it.
    const int src = beforeColumn - 1 <= model ? model + count : model;
    for (int r = 0; r < t->rows(); ++r)
        for (int c = beforeColumn - 1; c < beforeColumn - 1 + count; ++c) {
            QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                cell.setFormat(t->cellAt(r, src).format());
        }
    return true;
}

bool RichTextControl::removeColumns(int id, int column, int count)
{
    QTextTable* t = table(id);
    if (!t || count <= 0 || column < 1 || column > t->columns())
        return false;
    count = std::min(count, t->columns() - column + 1);
    // Removing every column removes the whole table through removeRows.
    if (count >= t->columns())
        return removeRows(id, 1, t->rows());
    QTextTableFormat tf = t->format();
    QList<QTextLength> widths = tf.columnWidthConstraints();
    t->removeColumns(column - 1, count);
    // Widths are removed only when the constraint list covers those columns.
    if (widths.size() >= column - 1 + count)
        widths.remove(column - 1, count);
    tf = t->format();
    tf.setColumnWidthConstraints(widths);
    t->setFormat(tf);
    return true;
}

bool RichTextControl::insertRowAtInputPos(bool below)
{
    const int id = tableAtInputPos();
    const int row = tableRowAtInputPos();
    // The short-circuit skips insertion when the cursor is outside a table; below inserts after
    // the current row.
    return id && insertRows(id, below ? row + 1 : row);
}

bool RichTextControl::removeRowAtInputPos()
{
    const int id = tableAtInputPos();
    return id && removeRows(id, tableRowAtInputPos());
}

bool RichTextControl::insertColumnAtInputPos(bool right)
{
    const int id = tableAtInputPos();
    const int col = tableColAtInputPos();
    return id && insertColumns(id, right ? col + 1 : col);
}

bool RichTextControl::removeColumnAtInputPos()
{
    const int id = tableAtInputPos();
    return id && removeColumns(id, tableColAtInputPos());
}

namespace {

// Property(0) marks attributes that are not border widths or padding.
QTextFormat::Property cellProperty(int attribute)
{
    switch (attribute) {
    case CellBorderLeft:
        return QTextFormat::TableCellLeftBorder;
    case CellBorderTop:
        return QTextFormat::TableCellTopBorder;
    case CellBorderRight:
        return QTextFormat::TableCellRightBorder;
    case CellBorderBottom:
        return QTextFormat::TableCellBottomBorder;
    case CellPaddingLeft:
        return QTextFormat::TableCellLeftPadding;
    case CellPaddingTop:
        return QTextFormat::TableCellTopPadding;
    case CellPaddingRight:
        return QTextFormat::TableCellRightPadding;
    case CellPaddingBottom:
        return QTextFormat::TableCellBottomPadding;
    default:
        return QTextFormat::Property(0);
    }
}

// Any attribute that is not left, top or right falls to the bottom style; callers pass only border
// attributes.
QTextFormat::Property borderStyleProperty(int attribute)
{
    switch (attribute) {
    case CellBorderLeft:
        return QTextFormat::TableCellLeftBorderStyle;
    case CellBorderTop:
        return QTextFormat::TableCellTopBorderStyle;
    case CellBorderRight:
        return QTextFormat::TableCellRightBorderStyle;
    default:
        return QTextFormat::TableCellBottomBorderStyle;
    }
}

} // namespace

int RichTextControl::tableCellAttribute(int id, int row, int column, int attribute) const
{
    QTextTable* t = table(id);
    // Row 0 is accepted and read from the first row here, while in the setter it means the whole
    // column.
    if (!t || column < 1 || column > t->columns() || row < 0 || row > t->rows())
        return 0;
    const QTextTableCell cell = t->cellAt(std::max(row, 1) - 1, column - 1);
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    switch (attribute) {
    case CellWidth: {
        const auto widths = t->format().columnWidthConstraints();
        // Only fixed-length column widths are reported; other kinds give 0.
        if (column - 1 < widths.size() && widths[column - 1].type() == QTextLength::FixedLength)
            return layoutToTwips(widths[column - 1].rawValue());
        return 0;
    }
    case CellBackground:
        // -1 for no background, otherwise the colour as 0xRRGGBB without alpha.
        return f.background().style() == Qt::NoBrush ? -1 : int(f.background().color().rgb() & 0xFFFFFF);
    case CellVerticalAlign: {
        const auto va = f.verticalAlignment();
        // 0 top, 1 middle, 2 bottom.
        return va == QTextCharFormat::AlignMiddle ? 1 : va == QTextCharFormat::AlignBottom ? 2 : 0;
    }
    default:
        if (const auto p = cellProperty(attribute); p != QTextFormat::Property(0))
            return layoutToTwips(f.doubleProperty(p));
        return 0;
    }
}

bool RichTextControl::setTableCellAttribute(int id, int row, int column, int attribute, int value)
{
    QTextTable* t = table(id);
    if (!t || column < 1 || column > t->columns() || row < 0 || row > t->rows())
        return false;
    if (attribute == CellWidth) {
        // Width applies to the whole column whatever the row, and non-positive widths are refused.
        if (value <= 0)
            return false;
        QTextTableFormat tf = t->format();
        QList<QTextLength> widths = tf.columnWidthConstraints();
        // Missing constraints are padded with 1440-twip columns so the target index exists.
        while (widths.size() < t->columns())
            widths << QTextLength(QTextLength::FixedLength, twipsToLayout(1440));
        widths[column - 1] = QTextLength(QTextLength::FixedLength, twipsToLayout(value));
        tf.setColumnWidthConstraints(widths);
        t->setFormat(tf);
        return true;
    }
    // Row 0 covers every row of the column; otherwise just the given row.
    const int firstRow = row == 0 ? 0 : row - 1;
    const int lastRow = row == 0 ? t->rows() - 1 : row - 1;
    QTextCursor edit(doc_);
    edit.beginEditBlock();
    bool done = false;
    for (int r = firstRow; r <= lastRow; ++r) {
        QTextTableCell cell = t->cellAt(r, column - 1);
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        switch (attribute) {
        case CellBackground:
            if (value < 0)
                f.clearBackground();
            else
                f.setBackground(QColor::fromRgb(QRgb(0xFF000000u | unsigned(value))));
            break;
        case CellVerticalAlign:
            f.setVerticalAlignment(value == 1   ? QTextCharFormat::AlignMiddle
                                   : value == 2 ? QTextCharFormat::AlignBottom
                                                : QTextCharFormat::AlignTop);
            break;
        case CellBorderLeft:
        case CellBorderTop:
        case CellBorderRight:
        case CellBorderBottom:
            f.setProperty(cellProperty(attribute), twipsToLayout(std::max(0, value)));
            // A positive width draws a solid line and zero removes the line.
            f.setProperty(borderStyleProperty(attribute), value > 0 ? QTextFrameFormat::BorderStyle_Solid
                                                                    : QTextFrameFormat::BorderStyle_None);
            // A black brush is set only when the cell has none yet, checked on the left side.
            if (!f.hasProperty(QTextFormat::TableCellLeftBorderBrush))
                f.setBorderBrush(QBrush(Qt::black));
            break;
        case CellPaddingLeft:
        case CellPaddingTop:
        case CellPaddingRight:
        case CellPaddingBottom:
            f.setProperty(cellProperty(attribute), twipsToLayout(std::max(0, value)));
            break;
        default:
            // An unknown attribute stops at the first row, before any cell has been changed.
            edit.endEditBlock();
            return false;
        }
        cell.setFormat(f);
        done = true;
    }
    edit.endEditBlock();
    return done;
}

bool RichTextControl::setTableCellText(int id, int row, int column, const QString& text)
{
    QTextTable* t = table(id);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns())
        return false;
    QTextTableCell cell = t->cellAt(row - 1, column - 1);
    QTextCursor c = cell.firstCursorPosition();
    // The cell's whole contents are selected and replaced by the new text.
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    c.insertText(text);
    return true;
}

int RichTextControl::tableCellStart(int id, int row, int column) const
{
    QTextTable* t = table(id);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns())
        return -1;
    // -1 for an unknown table or a cell outside it.
    return t->cellAt(row - 1, column - 1).firstPosition();
}

// Pictures ----------------------------------------------------------------

bool RichTextControl::insertPicture(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // 100 %: the picture's own resolution, 96 dpi when it has none; a
    // larger picture than the page fits it, as it would when read again.
    QTextImageFormat fmt = addPicture(*doc_, f.readAll());
    // An empty image name means the data could not be stored as a picture.
    if (fmt.name().isEmpty())
        return false;
    fitToPage(fmt, *doc_);
    QTextCursor c = cursor();
    c.insertImage(fmt);
    apply(c);
    return true;
}

} // namespace bv::richtext
