/*
 * Turns a QTextDocument, or a selection copied into a scratch document, into RTF bytes.
 * Writer::run first calls collect to register fonts, colours, lists and the first paragraph of
 * each heading level. It then writes the body into a separate buffer, and after that the style
 * sheet, because both can still add fonts and colours. The header tables go out last, before both.
 * fontIndex and colorIndex hold the shared state: each \f, \cf, \highlight, \clcbpat and \brdrcf
 * number in the body is a position in those tables. writeFrame walks the frame tree and hands
 * tables to writeTable, which calls writeBlock for each cell paragraph; writeBlock writes the
 * paragraph's properties and then one group per run of equal character format.
 */
#include "platform/richtext/RtfWriter.h"

#include "platform/richtext/Cp1252.h"
#include "platform/richtext/Formats.h"
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/Units.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

namespace bv::richtext {

namespace {

// How far a list paragraph's first line (its marker) hangs to the left of its
// text. The list levels say the same, so that word processors put the marker
// where this program draws it.
constexpr int kListHang = 360;

// Writes the control word and its decimal value with no delimiter, e.g. ("fs", 24) gives \fs24; a
// caller must follow it with a backslash, brace or space, or the next letters or digits would join
// the word.
void appendInt(QByteArray& out, const char* word, qint64 value)
{
    out.append('\\');
    out.append(word);
    out.append(QByteArray::number(value));
}

// The font table's family class, which lets a reader that lacks the font
// choose a like one.
const char* familyClass(const QString& family)
{
    // Matching is by lowercase substring, and the first list that matches wins, so "DejaVu Sans
    // Mono" becomes \fmodern through "mono" even though it also contains "sans".
    const QString f = family.toLower();
    const auto has = [&f](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&f](const char* w) { return f.contains(QLatin1String(w)); });
    };
    if (has({"symbol", "wingdings", "webdings", "dingbat"}))
        return "\\ftech";
    // QFontDatabase is asked only when a QGuiApplication exists; without one, only the name
    // decides whether a font is fixed pitch.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (has({"mono", "courier", "consol", "typewriter", "fixed"}) || (gui && QFontDatabase::isFixedPitch(family)))
        return "\\fmodern";
    if (has({"sans", "arial", "helvetica", "verdana", "tahoma", "calibri", "segoe", "trebuchet", "gothic",
             "lucida", "frutiger", "univers", "ubuntu", "candara", "futura", "myriad"}))
        return "\\fswiss";
    if (has({"serif", "times", "roman", "georgia", "garamond", "cambria", "palatino", "book", "century",
             "baskerville", "caslon"}))
        return "\\froman";
    if (has({"script", "brush", "comic", "hand"}))
        return "\\fscript";
    return "\\fnil";
}

// Solid, None and any other style all give \brdrs, so a caller must handle None itself, as
// writeTable does with \brdrnone.
const char* borderStyleWord(QTextFrameFormat::BorderStyle s)
{
    switch (s) {
    case QTextFrameFormat::BorderStyle_Dotted:
        return "\\brdrdot";
    case QTextFrameFormat::BorderStyle_Dashed:
        return "\\brdrdash";
    case QTextFrameFormat::BorderStyle_DotDash:
        return "\\brdrdashd";
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return "\\brdrdashdd";
    case QTextFrameFormat::BorderStyle_Double:
        return "\\brdrdb";
    case QTextFrameFormat::BorderStyle_Groove:
        return "\\brdrengrave";
    case QTextFrameFormat::BorderStyle_Ridge:
        return "\\brdremboss";
    case QTextFrameFormat::BorderStyle_Inset:
        return "\\brdrinset";
    case QTextFrameFormat::BorderStyle_Outset:
        return "\\brdroutset";
    default:
        return "\\brdrs";
    }
}

// Collects its tables while it writes, so its output is complete only once run has written the
// body first and the header after it.
class Writer {
public:
    // A whole document ends its last paragraph with \par when that paragraph
    // is empty, as word processors expect (they drop an unterminated empty
    // one); a selection leaves it open, so that a paste joins the text after.
    Writer(const QTextDocument& doc, const QTextDocument& resources, bool wholeDocument)
        : doc_(doc), res_(resources), wholeDocument_(wholeDocument)
    {
    }

    QByteArray run();

private:
    void collect();
    int fontIndex(const QString& family);
    int colorIndex(const QColor& c);
    void writeText(const QString& s);
    void writeCharFormat(QByteArray& out, const QTextCharFormat& f, bool plain, bool vertical);
    void writeStyleSheet();
    void writeBlock(const QTextBlock& b, bool inTable);
    void writeImage(const QTextImageFormat& f);
    void writeFrame(QTextFrame* frame);
    void writeTable(QTextTable* t);
    int twips(double layout) const { return layoutToTwips(layout); }

    const QTextDocument& doc_;
    const QTextDocument& res_;
    QByteArray out_;
    // Font table in order of first use; a family's position is its \f number. Lookup is by the
    // exact string, so families that differ only in case get two entries.
    QStringList fonts_;
    QHash<QString, int> fontIdx_;
    // Entries of \colortbl from 1 on, since entry 0 is the empty automatic one; keyed by RGB
    // without alpha, so colours that differ only in alpha share one entry.
    QList<QColor> colors_;
    QHash<QRgb, int> colorIdx_;
    // Each distinct list in order of first paragraph; position + 1 is both its \listid and its
    // \ls.
    QList<QTextList*> lists_;
    // try_emplace in collect keeps the first paragraph of each level only; writeStyleSheet takes
    // that paragraph's look for the style.
    std::map<int, QTextBlock> headings_; // heading level -> its first paragraph
    // The document's last block, the only one writeFrame may leave without \par.
    QTextBlock last_;
    bool wholeDocument_ = true;
    // Together with markWritten_, lets writeBlock skip a paragraph-mark format equal to the one
    // already in force; \pard resets paragraph properties only, not these.
    QByteArray mark_; // the character state outside run groups
    bool markWritten_ = false;
};

int Writer::fontIndex(const QString& family)
{
    auto it = fontIdx_.find(family);
    if (it != fontIdx_.end())
        return *it;
    // Appending before inserting gives the new family the index the table will give it: the third
    // family met gets \f2.
    const int i = int(fonts_.size());
    fonts_ << family;
    fontIdx_.insert(family, i);
    return i;
}

int Writer::colorIndex(const QColor& c)
{
    // Dropping alpha makes the key match the colour written: both semi-transparent and opaque red
    // map to one \red255\green0\blue0 entry.
    const QRgb key = c.rgb() & 0xFFFFFF;
    auto it = colorIdx_.find(key);
    if (it != colorIdx_.end())
        return *it;
    colors_ << QColor::fromRgb(key);
    // Read after the append, so the first colour met gets 1, the entry after the automatic one.
    const int i = int(colors_.size()); // index 0 is the automatic colour
    colorIdx_.insert(key, i);
    return i;
}

void Writer::collect()
{
    // The default font is registered first, so it gets index 0 and matches the \deff0 in the
    // header.
    fontIndex(fontFamilyOf(QTextCharFormat(), doc_));
    auto charFmt = [&](const QTextCharFormat& f) {
        fontIndex(fontFamilyOf(f, doc_));
        if (f.foreground().style() != Qt::NoBrush)
            colorIndex(f.foreground().color());
        if (f.background().style() != Qt::NoBrush)
            colorIndex(f.background().color());
    };
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        charFmt(b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it)
            charFmt(it.fragment().charFormat());
        // Kept in first-seen order, which fixes each list's \ls number for the whole output.
        if (QTextList* l = b.textList(); l && !lists_.contains(l))
            lists_ << l;
        // Only levels 1 to 9 count, the same range writeBlock accepts, so every \s a paragraph
        // writes has a style.
        if (const int level = b.blockFormat().headingLevel(); level >= 1 && level <= 9)
            headings_.try_emplace(level, b);
    }
    // Table and cell formats are not reached by walking blocks, so they are taken from the
    // document's format list.
    for (const QTextFormat& f : doc_.allFormats()) {
        if (f.isTableCellFormat() && f.background().style() != Qt::NoBrush)
            colorIndex(f.background().color());
        if (f.isTableFormat() || f.isTableCellFormat()) {
            for (auto p : {QTextFormat::TableCellLeftBorderBrush, QTextFormat::TableCellTopBorderBrush,
                           QTextFormat::TableCellRightBorderBrush, QTextFormat::TableCellBottomBorderBrush,
                           QTextFormat::FrameBorderBrush})
                if (f.hasProperty(p) && f.brushProperty(p).style() != Qt::NoBrush &&
                    f.brushProperty(p).color() != QColor(Qt::black))
                    colorIndex(f.brushProperty(p).color());
        }
    }
}

// The text with every character no reader takes as the replacement
// character: a surrogate not in a pair, and the code points Unicode keeps
// out of texts (U+FDD0..U+FDEF and the last two of every plane).
QString validText(const QString& s)
{
    // Sets pair when i starts a high-low surrogate pair and then tests the combined code point;
    // otherwise a lone surrogate or a noncharacter in the basic plane is bad.
    auto invalid = [&s](qsizetype i, bool& pair) {
        pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        return pair ? QChar::isNonCharacter(QChar::surrogateToUcs4(s[i], s[i + 1]))
                    : s[i].isSurrogate() || s[i].isNonCharacter();
    };
    QString out;
    bool changed = false;
    // No copy is made until the first bad character: out then takes everything before it, and each
    // later unit is appended. For "a", U+FFFE, "b" the result is "a", U+FFFD, "b"; with nothing
    // bad, s is returned as is.
    for (qsizetype i = 0; i < s.size(); ++i) {
        bool pair = false;
        const bool bad = invalid(i, pair);
        if (bad && !changed) {
            out = s.left(i);
            changed = true;
        }
        if (changed)
            out += bad ? QString(QChar(QChar::ReplacementCharacter)) : s.mid(i, pair ? 2 : 1);
        // Skips the low half, which was already copied with its high half.
        if (pair)
            ++i;
    }
    return changed ? out : s;
}

void Writer::writeText(const QString& text)
{
    // Every file written opens in any reader.
    const QString s = validText(text);
    for (const QChar qc : s) {
        const char16_t u = qc.unicode();
        switch (u) {
        case '\\':
            out_.append("\\\\");
            continue;
        case '{':
            out_.append("\\{");
            continue;
        case '}':
            out_.append("\\}");
            continue;
        case '\t':
            out_.append("\\tab ");
            continue;
        case 0x2028:
        case 0x000B: // a manual line break as a word processor pastes it
            out_.append("\\line ");
            continue;
        case 0x00A0:
            out_.append("\\~");
            continue;
        // Object replacement characters are dropped because writeBlock writes images from their
        // fragments; paragraph separators and line ends are dropped because paragraphs end with
        // \par elsewhere.
        case 0xFFFC:
        case 0x2029:
        case '\n':
        case '\r':
            continue;
        default:
            break;
        }
        if (u >= 0x20 && u < 0x7F) {
            out_.append(char(u));
            continue;
        }
        // Any other control character is dropped.
        if (u < 0x20)
            continue;
        appendInt(out_, "u", qint16(u));
        const int b = toCp1252(u);
        if (b) {
            static const char hex[] = "0123456789abcdef";
            out_.append("\\'");
            out_.append(hex[b >> 4]);
            out_.append(hex[b & 15]);
        } else {
            out_.append('?');
        }
    }
}

// Character properties. Superscript and subscript are written only inside a
// run's own group: LibreOffice loses the text after a \super that \plain or
// \par ends instead of a closing brace.
void Writer::writeCharFormat(QByteArray& out, const QTextCharFormat& f, bool plain, bool vertical)
{
    // With plain, \plain resets every character property first, so anything not written afterwards
    // is at its default.
    if (plain)
        out.append("\\plain");
    appendInt(out, "f", fontIndex(fontFamilyOf(f, doc_)));
    // Font size goes out in half points: 10.5 pt gives \fs21.
    appendInt(out, "fs", std::lround(pointSizeOf(f, doc_) * 2));
    if (isBold(f))
        out.append("\\b");
    if (f.fontItalic())
        out.append("\\i");
    if (f.fontUnderline())
        out.append("\\ul");
    if (f.fontStrikeOut())
        out.append("\\strike");
    // Colours are written only when a brush is set; otherwise the reader keeps its automatic
    // colour.
    if (f.foreground().style() != Qt::NoBrush)
        appendInt(out, "cf", colorIndex(f.foreground().color()));
    if (f.background().style() != Qt::NoBrush)
        appendInt(out, "highlight", colorIndex(f.background().color()));
    if (vertical && f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out.append("\\super");
    else if (vertical && f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out.append("\\sub");
}

// "Normal" and a "heading N" style per heading level in use, with its outline
// level, so that word processors list the headings in their navigators and
// tables of contents. A heading style looks like the first heading of its
// level; every paragraph still carries its own formatting.
void Writer::writeStyleSheet()
{
    // With no headings, no style sheet is written, and no paragraph carries an \s.
    if (headings_.empty())
        return;
    out_.append("{\\stylesheet{\\s0\\snext0");
    writeCharFormat(out_, QTextCharFormat(), false, false);
    out_.append(" Normal;}");
    for (const auto& [level, block] : headings_) {
        out_.append('{');
        appendInt(out_, "s", level);
        out_.append("\\sbasedon0\\snext0");
        // Outline levels count from zero: heading 1 gets \outlinelevel0.
        appendInt(out_, "outlinelevel", level - 1);
        const QTextBlockFormat bf = block.blockFormat();
        static const char* aligns[4] = {"\\ql", "\\qr", "\\qc", "\\qj"};
        // alignmentCode must give 0 to 3, the indexes of this table.
        out_.append(aligns[alignmentCode(bf.alignment())]);
        appendInt(out_, "sb", twips(bf.topMargin()));
        appendInt(out_, "sa", twips(bf.bottomMargin()));
        const auto first = block.begin();
        // An empty heading has no fragment, so the block's own character format stands in.
        writeCharFormat(out_, first.atEnd() ? block.charFormat() : first.fragment().charFormat(), false, false);
        out_.append(" heading ");
        out_.append(QByteArray::number(level));
        out_.append(";}");
    }
    out_.append("}\n");
}

void Writer::writeImage(const QTextImageFormat& f)
{
    const EncodedImage img = encodedImage(res_, f.name());
    if (img.bytes.isEmpty())
        return;
    // An invalid pixel size falls back to 1 by 1, which keeps the divisions below from taking a
    // zero width.
    const QSize px = img.pixels.isValid() ? img.pixels : QSize(1, 1);
    // Without a width in the format, each pixel is 15 twips (1440 per inch at 96 per inch).
    int wtw = f.hasProperty(QTextFormat::ImageWidth) && f.width() > 0 ? twips(f.width()) : px.width() * 15;
    int htw = f.hasProperty(QTextFormat::ImageHeight) && f.height() > 0 ? twips(f.height()) : -1;
    if (htw < 0)
        htw = px.width() > 0 ? int(qint64(wtw) * px.height() / px.width()) : px.height() * 15;
    out_.append(img.jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip");
    appendInt(out_, "picw", px.width());
    appendInt(out_, "pich", px.height());
    appendInt(out_, "picwgoal", wtw);
    appendInt(out_, "pichgoal", htw);
    out_.append('\n');
    static const char hex[] = "0123456789abcdef";
    const int n = img.bytes.size();
    out_.reserve(out_.size() + n * 2 + n / 64 + 4);
    // Hex digits with a line break after every 64 bytes; reserve above sizes the buffer for these
    // digits and breaks.
    for (int i = 0; i < n; ++i) {
        const uchar c = uchar(img.bytes[i]);
        out_.append(hex[c >> 4]);
        out_.append(hex[c & 15]);
        if ((i & 63) == 63)
            out_.append('\n');
    }
    out_.append("}");
}

void Writer::writeBlock(const QTextBlock& b, bool inTable)
{
    const QTextBlockFormat bf = b.blockFormat();
    // \pard resets the paragraph properties, so nothing from the paragraph before carries into
    // this one.
    out_.append("\\pard");
    // The break is the paragraph's own: a \page here would still belong to
    // the paragraph before, and a word processor would keep this one in that
    // one's list.
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out_.append("\\pagebb");
    // A heading repeats its spacing: the word processor's heading style would
    // otherwise fill in its own.
    const int heading = bf.headingLevel() >= 1 && bf.headingLevel() <= 9 ? bf.headingLevel() : 0;
    if (heading) {
        appendInt(out_, "s", heading);
        appendInt(out_, "outlinelevel", heading - 1);
    }
    if (inTable)
        out_.append("\\intbl");
    static const char* aligns[4] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    out_.append(aligns[alignmentCode(bf.alignment())]);
    double left = bf.leftMargin();
    QTextList* list = b.textList();
    if (list)
        left += doc_.indentWidth() * list->format().indent();
    if (const int v = twips(left))
        appendInt(out_, "li", v);
    if (const int v = twips(bf.rightMargin()))
        appendInt(out_, "ri", v);
    if (list)
        appendInt(out_, "fi", twips(bf.textIndent()) - kListHang);
    else if (const int v = twips(bf.textIndent()))
        appendInt(out_, "fi", v);
    // A heading always writes its spacing, even 0, so the reader's heading style does not supply
    // its own.
    if (const int v = twips(bf.topMargin()); v || heading)
        appendInt(out_, "sb", v);
    if (const int v = twips(bf.bottomMargin()); v || heading)
        appendInt(out_, "sa", v);
    if (bf.hasProperty(QTextFormat::LineHeightType)) {
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // A proportional height in percent becomes 240ths of a line: 150% gives
            // \sl360\slmult1.
            appendInt(out_, "sl", std::lround(bf.lineHeight() * 240.0 / 100.0));
            out_.append("\\slmult1");
            break;
        case QTextBlockFormat::FixedHeight:
            // A negative \sl means exactly that height, a positive one at least that height.
            appendInt(out_, "sl", -twips(bf.lineHeight()));
            out_.append("\\slmult0");
            break;
        case QTextBlockFormat::MinimumHeight:
            appendInt(out_, "sl", twips(bf.lineHeight()));
            out_.append("\\slmult0");
            break;
        default:
            break;
        }
    }
    // A left tab needs no type word; only \tx is written for it.
    for (const QTextOption::Tab& t : bf.tabPositions()) {
        if (t.type == QTextOption::RightTab)
            out_.append("\\tqr");
        else if (t.type == QTextOption::CenterTab)
            out_.append("\\tqc");
        else if (t.type == QTextOption::DelimiterTab)
            out_.append("\\tqdec");
        appendInt(out_, "tx", twips(t.position));
    }
    // The property's value is written as the border width as it is, with no conversion to twips.
    if (const int w = bf.intProperty(kRuleAboveProperty); w > 0) {
        out_.append("\\brdrt\\brdrs");
        appendInt(out_, "brdrw", w);
    }
    if (const int w = bf.intProperty(kRuleBelowProperty); w > 0) {
        out_.append("\\brdrb\\brdrs");
        appendInt(out_, "brdrw", w);
    }
    if (list) {
        // \ls matches the numbering of the override table in run; \ilvl is the list indent minus
        // 1, clamped to the nine levels 0 to 8.
        appendInt(out_, "ls", lists_.indexOf(list) + 1);
        appendInt(out_, "ilvl", std::clamp(list->format().indent() - 1, 0, 8));
    }
    // The paragraph mark's format stands outside the runs, each of which is a
    // group of its own.
    QByteArray mark;
    writeCharFormat(mark, b.charFormat(), true, false);
    // The first paragraph always writes its mark; later ones write it only when it differs from
    // the last one written.
    if (!markWritten_ || mark != mark_) {
        out_.append(mark);
        mark_ = mark;
        markWritten_ = true;
    }
    // Ends the last control word so the text after it does not join it.
    out_.append(' ');
    QTextCharFormat lastFmt;
    bool open = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat f = frag.charFormat();
        // An image closes any open run and stands outside every run group; each object replacement
        // character in the fragment writes one picture.
        if (f.isImageFormat()) {
            if (open)
                out_.append('}');
            open = false;
            const QTextImageFormat img = f.toImageFormat();
            for (const QChar c : frag.text())
                if (c == QChar::ObjectReplacementCharacter)
                    writeImage(img);
            continue;
        }
        // A new group opens only when the format changes, so adjacent fragments with equal formats
        // share one group.
        if (!open || f != lastFmt) {
            if (open)
                out_.append('}');
            out_.append('{');
            writeCharFormat(out_, f, true, true);
            out_.append(' ');
            lastFmt = f;
            open = true;
        }
        writeText(frag.text());
    }
    if (open)
        out_.append('}');
}

void Writer::writeTable(QTextTable* t)
{
    const QTextTableFormat tf = t->format();
    const int rows = t->rows();
    const int cols = t->columns();
    const PageSetup page = pageSetup(doc_);
    const int left = twips(tf.leftMargin());
    // Page width less the side margins and the table's left indent, but never under 1440 twips,
    // one inch.
    const int textWidth = std::max(1440, page.width - page.marginLeft - page.marginRight - left);
    const QList<QTextLength> cons = tf.columnWidthConstraints();
    // Columns start with equal shares; fixed and percentage constraints then override them, e.g.
    // 25% of 9000 gives 2250, while other kinds keep the equal share.
    std::vector<int> widths(cols, textWidth / std::max(1, cols));
    for (int c = 0; c < cols && c < cons.size(); ++c) {
        const QTextLength& l = cons[c];
        if (l.type() == QTextLength::FixedLength)
            widths[c] = std::max(1, twips(l.rawValue()));
        else if (l.type() == QTextLength::PercentageLength)
            widths[c] = std::max(1, int(textWidth * l.rawValue() / 100.0));
    }
    const double tableBorder = tf.border();
    const double tablePad = tf.cellPadding();
    // Every row repeats its whole definition, since RTF defines cells row by row.
    for (int r = 0; r < rows; ++r) {
        out_.append("\\trowd\\trgaph0");
        appendInt(out_, "trleft", left);
        int x = left;
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            // cellAt gives the spanning cell at every position it covers: the cell's first row
            // gets \clvmgf, each later row \clvmrg, and columns work the same way with \clmgf and
            // \clmrg.
            if (cell.row() == r && cell.rowSpan() > 1)
                out_.append("\\clvmgf");
            if (cell.row() < r)
                out_.append("\\clvmrg");
            if (cell.column() == c && cell.columnSpan() > 1)
                out_.append("\\clmgf");
            if (cell.column() < c)
                out_.append("\\clmrg");
            const auto va = cf.verticalAlignment();
            out_.append(va == QTextCharFormat::AlignMiddle   ? "\\clvertalc"
                        : va == QTextCharFormat::AlignBottom ? "\\clvertalb"
                                                             : "\\clvertalt");
            if (cf.background().style() != Qt::NoBrush)
                appendInt(out_, "clcbpat", colorIndex(cf.background().color()));
            static const QTextFormat::Property borderProps[4] = {
                QTextFormat::TableCellLeftBorder, QTextFormat::TableCellTopBorder,
                QTextFormat::TableCellRightBorder, QTextFormat::TableCellBottomBorder};
            static const char* borderWords[4] = {"\\clbrdrl", "\\clbrdrt", "\\clbrdrr", "\\clbrdrb"};
            for (int s = 0; s < 4; ++s) {
                // A side without its own border width takes the table's border.
                const double w =
                    cf.hasProperty(borderProps[s]) ? cf.doubleProperty(borderProps[s]) : tableBorder;
                const int tw = twips(w);
                const QTextFrameFormat::BorderStyle style = cellBorderStyle(cf, tf, s);
                out_.append(borderWords[s]);
                if (tw > 0 && style != QTextFrameFormat::BorderStyle_None) {
                    out_.append(borderStyleWord(style));
                    appendInt(out_, "brdrw", tw);
                    if (const QColor color = cellBorderColor(cf, tf, s); color != QColor(Qt::black))
                        appendInt(out_, "brdrcf", colorIndex(color));
                } else {
                    out_.append("\\brdrnone");
                }
            }
            static const QTextFormat::Property padProps[4] = {
                QTextFormat::TableCellLeftPadding, QTextFormat::TableCellTopPadding,
                QTextFormat::TableCellRightPadding, QTextFormat::TableCellBottomPadding};
            int pad[4];
            for (int s = 0; s < 4; ++s)
                pad[s] = twips(cf.hasProperty(padProps[s]) ? cf.doubleProperty(padProps[s]) : tablePad);
            // Word and LibreOffice exchange the left and top cell paddings.
            appendInt(out_, "clpadl", pad[1]);
            out_.append("\\clpadfl3");
            appendInt(out_, "clpadt", pad[0]);
            out_.append("\\clpadft3");
            appendInt(out_, "clpadr", pad[2]);
            out_.append("\\clpadfr3");
            appendInt(out_, "clpadb", pad[3]);
            out_.append("\\clpadfb3");
            // \cellx is the running right edge: left 0 and widths 3000 and 3000 give 3000 and then
            // 6000.
            x += widths[c];
            appendInt(out_, "cellx", x);
        }
        out_.append('\n');
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // A position covered by a merge still gets an empty cell, so every row has as many
            // cells as its definition.
            if (cell.row() != r || cell.column() != c) {
                out_.append("\\pard\\intbl\\cell\n");
                continue;
            }
            const int endPos = cell.lastPosition();
            bool firstBlock = true;
            // All blocks from the cell's first to its last position; \par goes only between them,
            // since \cell ends the last one.
            for (QTextBlock b = doc_.findBlock(cell.firstPosition()); b.isValid() && b.position() <= endPos;
                 b = b.next()) {
                if (!firstBlock)
                    out_.append("\\par\n");
                firstBlock = false;
                writeBlock(b, true);
            }
            out_.append("\\cell\n");
        }
        out_.append("\\row\n");
    }
}

void Writer::writeFrame(QTextFrame* frame)
{
    // Frames that are not tables are walked recursively, and their paragraphs are written as plain
    // paragraphs in place.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                writeTable(table);
            else
                writeFrame(child);
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (!b.isValid())
            continue;
        writeBlock(b, false);
        // Every paragraph but the last ends with \par; the last gets one only in a whole document
        // and only when empty, length 1 being just its separator.
        if (b != last_ || (wholeDocument_ && b.length() <= 1))
            out_.append("\\par\n");
    }
}

QByteArray Writer::run()
{
    collect();
    last_ = doc_.lastBlock();
    QByteArray body;
    // The body goes into its own buffer, since the header tables before it are complete only once
    // the body and style sheet have registered everything.
    out_.swap(body);
    writeFrame(doc_.rootFrame());
    out_.swap(body);
    // The style sheet may name fonts and colours: it is made before their tables.
    QByteArray styles;
    out_.swap(styles);
    writeStyleSheet();
    out_.swap(styles);

    out_.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < fonts_.size(); ++i) {
        out_.append('{');
        appendInt(out_, "f", i);
        out_.append(familyClass(fonts_[i]));
        out_.append("\\fcharset0 ");
        writeText(fonts_[i]);
        out_.append(";}");
    }
    // The leading ';' is the empty entry 0, the automatic colour.
    out_.append("}\n{\\colortbl;");
    for (const QColor& c : colors_) {
        appendInt(out_, "red", c.red());
        appendInt(out_, "green", c.green());
        appendInt(out_, "blue", c.blue());
        out_.append(';');
    }
    out_.append("}\n");
    out_.append(styles);
    if (!lists_.isEmpty()) {
        out_.append("{\\*\\listtable");
        for (int i = 0; i < lists_.size(); ++i) {
            const QTextListFormat::Style st = lists_[i]->format().style();
            // 23 is the bullet format; the numbered styles take their own format numbers, and
            // circle and square keep format 23 with a different bullet character.
            int nfc = 23;
            QByteArray text = "{\\leveltext\\'01\\u8226 ?;}";
            switch (st) {
            case QTextListFormat::ListDecimal:
                nfc = 0;
                break;
            case QTextListFormat::ListUpperRoman:
                nfc = 1;
                break;
            case QTextListFormat::ListLowerRoman:
                nfc = 2;
                break;
            case QTextListFormat::ListUpperAlpha:
                nfc = 3;
                break;
            case QTextListFormat::ListLowerAlpha:
                nfc = 4;
                break;
            case QTextListFormat::ListCircle:
                text = "{\\leveltext\\'01\\u9702 ?;}";
                break;
            case QTextListFormat::ListSquare:
                text = "{\\leveltext\\'01\\u9642 ?;}";
                break;
            default:
                break;
            }
            out_.append("{\\list");
            appendInt(out_, "listtemplateid", i + 1);
            for (int lvl = 0; lvl < 9; ++lvl) {
                out_.append("{\\listlevel");
                appendInt(out_, "levelnfc", nfc);
                appendInt(out_, "levelnfcn", nfc);
                out_.append("\\leveljc0\\levelfollow0\\levelstartat1");
                if (nfc == 23) {
                    out_.append(text);
                    out_.append("{\\levelnumbers;}");
                } else {
                    // Level text of two characters, the number of level lvl and a dot;
                    // \levelnumbers says that number is at position 1. Level 0 gives \'02\'00.;
                    out_.append("{\\leveltext\\'02\\'");
                    out_.append(QByteArray::number(lvl, 16).rightJustified(2, '0'));
                    out_.append(".;}{\\levelnumbers\\'01;}");
                }
                appendInt(out_, "fi", -kListHang);
                // Each level is indented one indent width further, as writeBlock indents its
                // paragraphs.
                appendInt(out_, "li", twips(doc_.indentWidth() * (lvl + 1)));
                out_.append('}');
            }
            appendInt(out_, "listid", i + 1);
            out_.append("}");
        }
        out_.append("}\n{\\*\\listoverridetable");
        // One override per list, with no changes, so that \ls i+1 refers to \listid i+1.
        for (int i = 0; i < lists_.size(); ++i) {
            out_.append("{\\listoverride");
            appendInt(out_, "listid", i + 1);
            appendInt(out_, "listoverridecount", 0);
            appendInt(out_, "ls", i + 1);
            out_.append('}');
        }
        out_.append("}\n");
    }
    // The page size and margins go once, after the tables and before the body.
    const PageSetup p = pageSetup(doc_);
    appendInt(out_, "paperw", p.width);
    appendInt(out_, "paperh", p.height);
    appendInt(out_, "margl", p.marginLeft);
    appendInt(out_, "margr", p.marginRight);
    appendInt(out_, "margt", p.marginTop);
    appendInt(out_, "margb", p.marginBottom);
    out_.append('\n');
    out_.append(body);
    out_.append("}\n");
    return out_;
}

} // namespace

QByteArray writeRtf(const QTextDocument& doc)
{
    // The document resolves its own images.
    return Writer(doc, doc, true).run();
}

QByteArray writeRtf(const QTextCursor& selection)
{
    const QTextDocument* src = selection.document();
    // A cursor with no document gives empty output; one with no selection writes the whole
    // document.
    if (!src)
        return {};
    if (!selection.hasSelection())
        return writeRtf(*src);
    // The copy takes the default font, indent width and page setup, so sizes, list indents and
    // table widths come out as in the source; images are still looked up in the source, and the
    // last empty paragraph stays open.
    QTextDocument tmp;
    tmp.setDefaultFont(src->defaultFont());
    tmp.setIndentWidth(src->indentWidth());
    setPageSetup(tmp, pageSetup(*src));
    QTextCursor c(&tmp);
    c.insertFragment(selection.selection());
    return Writer(tmp, *src, false).run();
}

} // namespace bv::richtext
