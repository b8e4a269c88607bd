// The RTF reader: tokens from RtfTokenizer, control words from RtfKeywords,
// the tables at the head of a text in RtfDestinations, row definitions and
// table grids in RtfTables, pictures and drawing objects in RtfPictures, and
// the document written by RtfDocumentBuilder. This unit keeps the groups,
// the character and paragraph state they carry, and the text.
#include "platform/richtext/RtfReader.h"

#include "platform/richtext/Cp1252.h"
#include "platform/richtext/Formats.h"
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/RtfDestinations.h"
#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfKeywords.h"
#include "platform/richtext/RtfPictures.h"
#include "platform/richtext/RtfReaderState.h"
#include "platform/richtext/RtfTables.h"
#include "platform/richtext/RtfTokenizer.h"
#include "platform/richtext/Units.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace bv::richtext {

namespace {

using namespace rtfread;

constexpr int kMaxDepth = 1000;

enum class Dest {
    Text,
    FontTable,
    ColorTable,
    Skip,
    Pict,
    ListTable,
    ListLevelText,
    ListOverride,
    StyleSheet, // \stylesheet
    StyleDef,   // one style of it
    Shape,      // a drawing object (\shp), of which only its picture is read
    ShapeName,  // \sn: the name of a shape property
    ShapeValue  // \sv: its value
};

struct Group {
    Dest dest = Dest::Text;
    CharState ch;
    ParaState para;
    int uc = 1;
    bool ignorable = false; // "\*" seen at the start of this group
    bool sawWord = false;
};

// A table cell takes a few bytes of RTF ("x\\cell", "\\cellx100"), yet a row
// can repeat the previous row's definition with four ("\\row"): the cells
// that a text may make follow its length.
qint64 cellBudgetFor(qint64 bytes)
{
    return std::min<qint64>(1000000, 4096 + bytes / 2);
}

class Parser {
public:
    Parser(const QByteArray& in, QTextCursor& cursor, bool fragment)
        : tok_(in), b_(cursor, fragment, cellBudgetFor(in.size()), colors_, lists_)
    {}

    void run();
    bool sawPage() const { return pageGiven_; }
    // The page read (a whole document's), and the page pictures are fitted
    // to when the text goes into another document (a paste).
    PageSetup page;
    std::optional<PageSetup> targetPage;

private:
    Group& g() { return stack_.back(); }

    void controlWord(Keyword kw, bool hasParam, int param);
    bool passesOver(Group& gr, Kw k, bool first, bool hasParam, int param);
    bool anyDestinationWord(Group& gr, Kw k, bool hasParam, int param);
    bool headWord(Group& gr, Keyword kw, int param);
    bool characterWord(CharState& ch, Keyword kw, bool hasParam, int param);
    bool paragraphWord(ParaState& pa, Keyword kw, bool on, int param);
    void layoutWord(Keyword kw, int param, ParaState& pa);
    void destinationWord(Group& gr, Kw k, int value, int param);
    void shapeWord(Group& gr, Kw k, int value, int param);
    void controlSymbol(char c);
    void text(QChar c);
    void textHex(unsigned char c);
    void openGroup();
    void closeGroup();
    void formatParagraph();
    void endParagraph(bool terminated);
    void endCell();
    void endRow();
    void startPicture(Group& gr)
    {
        gr.dest = Dest::Pict;
        picture_.start();
    }
    void endPicture();
    void endShape();
    // Whatever size the group asks for, the picture fits the page: a goal
    // size or a scale far beyond it would lay the whole text out of reach.
    void placePicture(QTextImageFormat img)
    {
        fitToPage(img, targetPage.value_or(page));
        para_.runs.push_back({QString(QChar::ObjectReplacementCharacter), img});
    }
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;

    Tokenizer tok_;
    std::vector<Group> stack_;
    int overflow_ = 0;
    bool done_ = false;
    int skip_ = 0; // fallback characters still to skip after \uN

    FontTable fonts_;
    ColorTable colors_;
    StyleSheet styles_;
    ListTable lists_;
    RowDefinition rowDef_;
    PictureReader picture_;
    ShapeReader shape_;
    DocumentBuilder b_;

    Para para_;
    bool paraProps_ = false; // paragraph properties given since the last \par
    bool pageBreakNext_ = false;
    std::vector<std::vector<Para>> rowCells_;
    std::vector<Para> cellParas_;

    bool pageGiven_ = false;

    int codePage_ = 1252;
    std::map<int, std::unique_ptr<QStringDecoder>> decoders_;

    CharState cachedState_;
    QTextCharFormat cachedFormat_;
    int formatGen_ = -1;
    int generation_ = 0;
};

void Parser::run()
{
    stack_.push_back(Group{});
    bool started = false;
    while (!done_) {
        const Token t = tok_.next();
        switch (t.kind) {
        case Token::End:
            done_ = true;
            break;
        case Token::Open:
            if (!started)
                started = true; // the outermost group is the root state
            else
                openGroup();
            break;
        case Token::Close:
            if (overflow_ > 0)
                --overflow_;
            else if (stack_.size() <= 1)
                done_ = true; // end of the document
            else
                closeGroup();
            break;
        case Token::Word:
            controlWord(keyword(t.word), t.hasParam, t.param);
            break;
        case Token::Symbol:
            controlSymbol(t.ch);
            break;
        case Token::Byte:
            textHex(t.byte);
            break;
        case Token::Char:
            if (!started)
                break;
            if (g().dest == Dest::Pict) {
                if (Tokenizer::isHex(t.ch))
                    picture_.hexDigit(Tokenizer::hexValue(t.ch));
            } else if (t.ch == '\t') {
                controlWord(Keyword{K_char, u'\t'}, false, 0);
            } else {
                textHex(static_cast<unsigned char>(t.ch));
            }
            break;
        }
    }
    // Unclosed groups: whatever was read stands.
    while (stack_.size() > 1)
        closeGroup();
    if (!para_.runs.empty() && g().para.intbl)
        endCell();
    if (!rowCells_.empty() || !cellParas_.empty()) {
        if (!cellParas_.empty())
            rowCells_.push_back(std::move(cellParas_));
        endRow();
    }
    const bool explicitProps = paraProps_ || pageBreakNext_;
    formatParagraph();
    b_.finalParagraph(para_, explicitProps);
}

void Parser::openGroup()
{
    skip_ = 0;
    if (stack_.size() >= size_t(kMaxDepth)) {
        ++overflow_;
        return;
    }
    Group ng = g();
    ng.ignorable = false;
    ng.sawWord = false;
    if (ng.dest == Dest::ListLevelText)
        ng.dest = Dest::ListTable;
    if (ng.dest == Dest::StyleSheet) {
        // Each style starts from the default formatting.
        ng.dest = Dest::StyleDef;
        ng.ch = CharState{};
        ng.para = ParaState{};
        styles_.startStyle();
    }
    stack_.push_back(ng);
}

void Parser::closeGroup()
{
    skip_ = 0;
    const Dest d = g().dest;
    if (d == Dest::StyleDef && stack_.size() > 1 && stack_[stack_.size() - 2].dest == Dest::StyleSheet)
        styles_.store(g().ch, g().para);
    stack_.pop_back();
    if (d == Dest::Pict && g().dest != Dest::Pict)
        endPicture();
    if (d == Dest::Shape && g().dest != Dest::Shape && g().dest != Dest::ShapeValue)
        endShape();
    if (d == Dest::FontTable || d == Dest::ColorTable)
        formatGen_ = -1; // formats depend on the tables
    if (d == Dest::FontTable && g().dest != Dest::FontTable)
        fonts_.close();
}

QTextCharFormat Parser::charFormat() const
{
    const CharState& c = stack_.back().ch;
    QTextCharFormat f;
    if (const QString* family = fonts_.family(c.font))
        f.setFontFamilies(QStringList{*family});
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    if (const QColor fg = colors_.at(c.fg); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = colors_.at(c.bg); bg.isValid())
        f.setBackground(bg);
    if (c.vpos > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vpos < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

QTextBlockFormat Parser::blockFormat() const
{
    const ParaState& p = stack_.back().para;
    QTextBlockFormat f;
    f.setAlignment(alignmentFromCode(p.align));
    f.setLeftMargin(twipsToLayout(p.li));
    f.setRightMargin(twipsToLayout(p.ri));
    f.setTextIndent(twipsToLayout(p.fi));
    f.setTopMargin(twipsToLayout(p.sb));
    f.setBottomMargin(twipsToLayout(p.sa));
    if (p.sl != 0) {
        if (p.slmult && p.sl > 0)
            f.setLineHeight(std::round(p.sl * 100.0 / 240.0), QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0)
            f.setLineHeight(twipsToLayout(p.sl), QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(twipsToLayout(-double(p.sl)), QTextBlockFormat::FixedHeight);
    }
    if (!p.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const auto& [pos, kind] : p.tabs)
            tabs << QTextOption::Tab(twipsToLayout(pos), kind);
        f.setTabPositions(tabs);
    }
    if (p.ruleAbove > 0)
        f.setProperty(kRuleAboveProperty, p.ruleAbove);
    if (p.ruleBelow > 0)
        f.setProperty(kRuleBelowProperty, p.ruleBelow);
    if (p.pagebb)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.outline >= 0 && p.outline <= 8)
        f.setHeadingLevel(p.outline + 1);
    return f;
}

void Parser::text(QChar ch)
{
    if (skip_ > 0) {
        --skip_;
        return;
    }
    switch (g().dest) {
    case Dest::Text: {
        // The format is made once per change of the character state.
        const CharState& st = g().ch;
        if (formatGen_ < 0 || !(st == cachedState_)) {
            cachedState_ = st;
            cachedFormat_ = charFormat();
            ++generation_;
            formatGen_ = generation_;
        }
        if (!para_.runs.empty() && para_.runs.back().gen == formatGen_)
            para_.runs.back().text.append(ch);
        else
            para_.runs.push_back({QString(ch), cachedFormat_, formatGen_});
        break;
    }
    case Dest::FontTable:
        fonts_.text(ch);
        break;
    case Dest::ColorTable:
        colors_.text(ch);
        break;
    case Dest::StyleDef:
        styles_.text(ch);
        break;
    case Dest::ShapeName:
        if (shape_.propertyName().size() < 64)
            shape_.propertyName().append(ch);
        break;
    case Dest::ListLevelText:
        lists_.levelText(ch);
        break;
    default:
        break;
    }
}

void Parser::textHex(unsigned char c)
{
    if (g().dest == Dest::Pict || g().dest == Dest::Skip)
        return;
    if (skip_ > 0) {
        --skip_;
        return;
    }
    if (c < 0x80) {
        text(QChar(c));
        return;
    }
    int cp = codePage_;
    if (g().dest == Dest::Text) {
        if (const int fontPage = fonts_.codePage(g().ch.font))
            cp = fontPage;
    }
    if (cp == 1252) {
        text(fromCp1252(c));
        return;
    }
    // Other code pages through the converter, which keeps the first byte of
    // a double-byte character until the second arrives.
    auto& dec = decoders_[cp];
    if (!dec)
        dec = std::make_unique<QStringDecoder>(QByteArrayLiteral("windows-") + QByteArray::number(cp));
    if (!dec->isValid()) {
        text(fromCp1252(c));
        return;
    }
    const char byte = char(c);
    const QString decoded = dec->decode(QByteArrayView(&byte, 1));
    for (const QChar ch : decoded)
        text(ch);
}

void Parser::controlSymbol(char c)
{
    if (g().dest == Dest::Skip && c != '*')
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        text(QChar(QLatin1Char(c)));
        break;
    case '~':
        text(QChar(0x00A0));
        break;
    case '-':
        if (skip_ > 0)
            --skip_;
        break;
    case '_':
        text(QChar(0x2011));
        break;
    case '*':
        g().ignorable = true;
        break;
    case '\n':
    case '\r':
        controlWord(Keyword{K_par}, false, 0);
        break;
    default:
        break;
    }
}

void Parser::formatParagraph()
{
    para_.bf = blockFormat();
    if (pageBreakNext_)
        para_.bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    para_.mark = charFormat();
    const ParaState& pa = g().para;
    para_.ls = pa.ls;
    para_.ilvl = pa.ilvl;
    para_.li = pa.li;
    para_.fi = pa.fi;
    para_.liGiven = pa.liGiven;
    para_.fiGiven = pa.fiGiven;
}

void Parser::endParagraph(bool terminated)
{
    formatParagraph();
    pageBreakNext_ = false;
    if (g().para.intbl) {
        cellParas_.push_back(std::move(para_));
    } else {
        if (!rowCells_.empty() || !cellParas_.empty()) {
            // A row left open: close it as it stands.
            if (!cellParas_.empty())
                rowCells_.push_back(std::move(cellParas_));
            cellParas_.clear();
            endRow();
        }
        b_.paragraph(para_, terminated);
    }
    para_ = Para{};
    paraProps_ = false;
}

void Parser::endCell()
{
    g().para.intbl = true;
    endParagraph(true);
    rowCells_.push_back(std::move(cellParas_));
    cellParas_.clear();
}

void Parser::endRow()
{
    if (!para_.runs.empty() && g().para.intbl)
        endCell();
    Row r;
    r.def = rowDef_.row();
    r.cells = std::move(rowCells_);
    rowCells_.clear();
    cellParas_.clear();
    if (!r.cells.empty() || !r.def.cells.empty())
        b_.addRow(std::move(r));
}

// A picture goes in the text, or into the drawing object it belongs to.
void Parser::endPicture()
{
    const bool inShape = g().dest == Dest::ShapeValue || g().dest == Dest::Shape;
    if (g().dest != Dest::Text && !inShape) {
        picture_.start();
        return;
    }
    const std::optional<QTextImageFormat> img = picture_.finish(*b_.document());
    if (!img)
        return;
    if (inShape)
        shape_.addPicture(*img);
    else
        placePicture(*img);
}

// A floating picture goes in where it is anchored, as a picture in the text.
void Parser::endShape()
{
    for (const QTextImageFormat& img : shape_.finish())
        placePicture(img);
}

void Parser::controlWord(Keyword kw, bool hasParam, int param)
{
    Group& gr = g();
    const bool first = !gr.sawWord;
    gr.sawWord = true;
    const Kw k = kw.kind;
    if (passesOver(gr, k, first, hasParam, param) || anyDestinationWord(gr, k, hasParam, param))
        return;
    if (gr.dest == Dest::StyleDef) {
        // A style's own words; its formatting is read as a paragraph's.
        if (styles_.word(k, param, gr.para) || !formatsStyle(k))
            return;
    } else if (gr.dest != Dest::Text) {
        destinationWord(gr, k, kw.value, param);
        return;
    }
    const bool on = !hasParam || param != 0;
    if (!headWord(gr, kw, param) && !characterWord(gr.ch, kw, hasParam, param) &&
        !paragraphWord(gr.para, kw, on, param))
        layoutWord(kw, param, gr.para);
}

// Words that the group, or the text, lets go by: anything in a skipped
// destination (binary data consumed), an ignorable destination the reader
// does not read, and the fallback of a \uN.
bool Parser::passesOver(Group& gr, Kw k, bool first, bool hasParam, int param)
{
    if (gr.dest == Dest::Skip) {
        if (k == K_bin)
            tok_.take(hasParam ? param : 0);
        return true;
    }
    if (gr.ignorable && first) {
        // "{\*\word": skipped unless it is a destination that is read.
        if (k != K_shppict && k != K_listtable && k != K_listoverridetable && k != K_fldrslt &&
            !(k == K_shpinst && gr.dest == Dest::Shape)) {
            gr.dest = Dest::Skip;
            return true;
        }
    }
    if (skip_ > 0 && k != K_u) {
        --skip_;
        if (k != K_par && k != K_cell && k != K_row)
            return true;
    }
    return false;
}

// What every destination does alike.
bool Parser::anyDestinationWord(Group& gr, Kw k, bool hasParam, int param)
{
    switch (k) {
    case K_skipdest:
        gr.dest = Dest::Skip;
        return true;
    case K_u:
        if (gr.dest != Dest::Pict) {
            text(QChar(char16_t(param < 0 ? param + 65536 : param)));
            skip_ = gr.uc;
        }
        return true;
    case K_bin:
        // Binary data: a picture's, or bytes the text passes over.
        if (gr.dest == Dest::Pict || gr.dest == Dest::Text) {
            const std::string_view data = tok_.take(hasParam ? param : 0);
            if (gr.dest == Dest::Pict)
                picture_.append(data);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The document's head in the text: the tables and pictures that start a
// destination, the default font and code page, special characters, styles.
bool Parser::headWord(Group& gr, Keyword kw, int param)
{
    switch (kw.kind) {
    case K_unknown:
        if (gr.ignorable)
            gr.dest = Dest::Skip;
        return true;
    case K_fonttbl:
        gr.dest = Dest::FontTable;
        return true;
    case K_colortbl:
        gr.dest = Dest::ColorTable;
        colors_.start();
        return true;
    case K_stylesheet:
        gr.dest = Dest::StyleSheet;
        return true;
    case K_listtable:
        gr.dest = Dest::ListTable;
        return true;
    case K_listoverridetable:
        gr.dest = Dest::ListOverride;
        return true;
    case K_shp:
        gr.dest = Dest::Shape;
        shape_.start();
        return true;
    case K_pict:
        startPicture(gr);
        return true;
    case K_deff:
        fonts_.setDefault(param);
        formatGen_ = -1;
        return true;
    case K_ansicpg:
        codePage_ = param > 0 ? param : 1252;
        return true;
    case K_uc:
        gr.uc = std::clamp(param, 0, 10);
        return true;
    case K_char:
        text(QChar(char16_t(kw.value)));
        return true;
    case K_s:
        styles_.apply(param, gr.ch, gr.para);
        return true;
    default:
        return false;
    }
}

bool Parser::characterWord(CharState& ch, Keyword kw, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;
    switch (kw.kind) {
    case K_plain:
        ch = CharState{};
        return true;
    case K_f:
        ch.font = param;
        return true;
    case K_fs:
        if (param > 0)
            ch.halfPoints = std::clamp(param, 2, 3276);
        return true;
    case K_b:
        ch.bold = on;
        return true;
    case K_i:
        ch.italic = on;
        return true;
    case K_ul:
        ch.underline = on;
        return true;
    case K_ulnone:
        ch.underline = false;
        return true;
    case K_strike:
        ch.strike = on;
        return true;
    case K_cf:
        ch.fg = param;
        return true;
    case K_cb:
        ch.bg = param;
        return true;
    case K_vpos:
        ch.vpos = kw.value;
        return true;
    // Raised and lowered text, as LibreOffice writes superscripts and
    // subscripts.
    case K_raise:
        ch.vpos = hasParam && param == 0 ? 0 : kw.value;
        return true;
    default:
        return false;
    }
}

bool Parser::paragraphWord(ParaState& pa, Keyword kw, bool on, int param)
{
    switch (kw.kind) {
    case K_pard:
        pa = ParaState{};
        paraProps_ = true;
        rowDef_.endParagraphBorders();
        return true;
    case K_outlinelevel:
        pa.outline = param >= 0 && param <= 8 ? param : -1;
        return true;
    case K_align:
        pa.align = kw.value;
        return true;
    case K_li:
        pa.li = onePage(param);
        pa.liGiven = true;
        return true;
    case K_ri:
        pa.ri = onePage(param);
        return true;
    case K_fi:
        pa.fi = onePage(param);
        pa.fiGiven = true;
        return true;
    case K_sb:
        pa.sb = onePageRoom(param);
        return true;
    case K_sa:
        pa.sa = onePageRoom(param);
        return true;
    case K_sl:
        pa.sl = onePage(param);
        return true;
    case K_slmult:
        pa.slmult = on;
        return true;
    case K_tabkind:
        pa.pendingTab = QTextOption::TabType(kw.value);
        return true;
    case K_tx:
        if (pa.tabs.size() < 64)
            pa.tabs.emplace_back(onePageRoom(param), pa.pendingTab);
        pa.pendingTab = QTextOption::LeftTab;
        return true;
    case K_pagebb:
        pa.pagebb = on;
        return true;
    case K_ls:
        pa.ls = param;
        return true;
    case K_ilvl:
        pa.ilvl = std::clamp(param, 0, 8);
        return true;
    case K_intbl:
        pa.intbl = true;
        return true;
    case K_itap:
        pa.intbl = param > 0;
        return true;
    default:
        return false;
    }
}

// Where the text breaks (paragraphs, pages, cells and rows), the rows'
// and cells' own words, and the page set-up.
void Parser::layoutWord(Keyword kw, int param, ParaState& pa)
{
    const Kw k = kw.kind;
    switch (k) {
    case K_par:
    case K_sect:
        endParagraph(true);
        break;
    case K_page:
        if (!para_.runs.empty())
            endParagraph(true);
        pageBreakNext_ = true;
        break;
    case K_cell:
        endCell();
        break;
    case K_nestcell:
        endParagraph(true);
        break;
    case K_row:
        endRow();
        break;
    case K_paperw:
    case K_paperh:
        if (param > 0) {
            (k == K_paperw ? page.width : page.height) = std::min(param, kLargestPage);
            pageGiven_ = true;
        }
        break;
    case K_margin: {
        int* const margins[4] = {&page.marginLeft, &page.marginRight, &page.marginTop, &page.marginBottom};
        *margins[std::clamp(kw.value, 0, 3)] = std::clamp(param, 0, kLargestPage);
        pageGiven_ = true;
        break;
    }
    default:
        // Rows, cells and borders.
        rowDef_.word(k, kw.value, param, pa);
        break;
    }
}

// Control words of the tables at the head of the text, of pictures and of
// drawing objects.
void Parser::destinationWord(Group& gr, Kw k, int value, int param)
{
    switch (gr.dest) {
    case Dest::Pict:
        picture_.word(k, value, param);
        break;
    case Dest::FontTable:
        fonts_.word(k, param);
        break;
    case Dest::ColorTable:
        colors_.word(k, value, param);
        break;
    case Dest::ListTable:
    case Dest::ListLevelText:
        if (lists_.word(k, param))
            gr.dest = Dest::ListLevelText;
        break;
    case Dest::ListOverride:
        lists_.overrideWord(k, param);
        break;
    case Dest::Shape:
    case Dest::ShapeName:
    case Dest::ShapeValue:
        shapeWord(gr, k, value, param);
        break;
    default:
        break;
    }
}

// Of a drawing object only its picture (the "pib" property) and its frame
// are read.
void Parser::shapeWord(Group& gr, Kw k, int value, int param)
{
    switch (k) {
    case K_shp:
        shape_.nested();
        break;
    case K_shpframe:
        shape_.frame(value, param);
        break;
    case K_sn:
        gr.dest = Dest::ShapeName;
        shape_.propertyName().clear();
        break;
    case K_sv:
        gr.dest = Dest::ShapeValue;
        break;
    case K_pict:
        if (gr.dest == Dest::ShapeValue && shape_.atPicture())
            startPicture(gr);
        else
            gr.dest = Dest::Skip;
        break;
    default:
        break;
    }
}

} // namespace

bool looksLikeRtf(const QByteArray& bytes)
{
    int i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

void readRtf(const QByteArray& rtf, QTextDocument& doc)
{
    // Loading is not an edit: it leaves nothing to undo.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor cursor(&doc);
    // One edit for the whole read: outside an edit every insert makes the
    // cursor find its line in the block's layout again, which took most
    // of the time of a long text.
    cursor.beginEditBlock();
    Parser p(rtf, cursor, false);
    p.page = pageSetup(doc);
    p.run();
    cursor.endEditBlock();
    if (p.sawPage())
        setPageSetup(doc, p.page);
    doc.setUndoRedoEnabled(undo);
}

void insertRtf(QTextCursor& cursor, const QByteArray& rtf)
{
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    Parser p(rtf, cursor, true);
    p.targetPage = pageSetup(*cursor.document());
    p.run();
    cursor.endEditBlock();
}

} // namespace bv::richtext
