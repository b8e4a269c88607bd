#include "platform/richtext/RtfReader.h"

#include "platform/richtext/Cp1252.h"
#include "platform/richtext/Formats.h"
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/Units.h"

#include <QColor>
#include <QCryptographicHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bv::richtext {

namespace {

constexpr int kMaxDepth = 1000;
constexpr int kMaxParam = 100000000; // parameters are clamped to +-1e8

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

struct CharState {
    int font = -1;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int fg = 0, bg = 0;
    int vpos = 0; // 1 superscript, -1 subscript
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    int align = 0;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    std::vector<std::pair<int, QTextOption::TabType>> tabs;
    QTextOption::TabType pendingTab = QTextOption::LeftTab;
    bool intbl = false;
    int ruleAbove = 0, ruleBelow = 0;
    bool pagebb = false;
    int ls = 0, ilvl = 0;
    int outline = -1; // 0..8 a heading's outline level
    bool liGiven = false, fiGiven = false;
};

struct Group {
    Dest dest = Dest::Text;
    CharState ch;
    ParaState para;
    int uc = 1;
    bool ignorable = false; // "\*" seen at the start of this group
    bool sawWord = false;
};

struct Run {
    QString text;
    QTextCharFormat fmt;
    int gen = -1; // generation of the cached format it was made with
};

struct Para {
    QTextBlockFormat bf;
    QTextCharFormat mark;
    std::vector<Run> runs;
    int ls = 0, ilvl = 0;
    int li = 0, fi = 0; // twips, for list paragraphs
    bool liGiven = false, fiGiven = false;
};

struct Border {
    int width = -1; // -1 not given
};

struct CellDef {
    int right = 0;
    int bg = 0;
    std::array<int, 4> border{-1, -1, -1, -1}; // left, top, right, bottom (twips)
    std::array<QTextFrameFormat::BorderStyle, 4> borderStyle{
        QTextFrameFormat::BorderStyle_Solid, QTextFrameFormat::BorderStyle_Solid,
        QTextFrameFormat::BorderStyle_Solid, QTextFrameFormat::BorderStyle_Solid};
    std::array<int, 4> borderColor{}; // colour table index, 0 automatic
    std::array<int, 4> pad{-1, -1, -1, -1};
    int valign = 0;
    bool hFirst = false, hMerge = false, vFirst = false, vMerge = false;
};

struct RowDef {
    int left = 0;
    int gap = -1;
    std::array<int, 4> pad{-1, -1, -1, -1};
    std::vector<CellDef> cells;
};

struct Row {
    RowDef def;
    std::vector<std::vector<Para>> cells;
};

struct ListLevel {
    int nfc = 0;
    QString text;
    int li = 0, fi = 0;
    bool hasLi = false, hasFi = false;
};

struct Style {
    CharState ch;
    ParaState para;
};

enum class BorderTarget { None, ParaTop, ParaBottom, ParaOther, CellL, CellT, CellR, CellB };

enum Kw : int {
    K_unknown = 0,
    K_rtf,
    K_ansicpg,
    K_deff,
    K_fonttbl,
    K_colortbl,
    K_red,
    K_green,
    K_blue,
    K_plain,
    K_f,
    K_fs,
    K_b,
    K_i,
    K_ul,
    K_ulnone,
    K_strike,
    K_cf,
    K_highlight,
    K_cb,
    K_super,
    K_sub,
    K_nosupersub,
    K_pard,
    K_ql,
    K_qr,
    K_qc,
    K_qj,
    K_li,
    K_ri,
    K_fi,
    K_sb,
    K_sa,
    K_sl,
    K_slmult,
    K_tx,
    K_tqr,
    K_tqc,
    K_tqdec,
    K_tb,
    K_tab,
    K_par,
    K_line,
    K_page,
    K_pagebb,
    K_sect,
    K_brdrt,
    K_brdrb,
    K_brdrl,
    K_brdrr,
    K_box,
    K_brdrs,
    K_brdrdot,
    K_brdrdash,
    K_brdrdashd,
    K_brdrdashdd,
    K_brdrdb,
    K_brdrinset,
    K_brdroutset,
    K_brdrengrave,
    K_brdremboss,
    K_brdrcf,
    K_brdrw,
    K_brdrnone,
    K_trowd,
    K_trgaph,
    K_trleft,
    K_trpaddl,
    K_trpaddt,
    K_trpaddr,
    K_trpaddb,
    K_cellx,
    K_clcbpat,
    K_clbrdrl,
    K_clbrdrt,
    K_clbrdrr,
    K_clbrdrb,
    K_clpadl,
    K_clpadt,
    K_clpadr,
    K_clpadb,
    K_clpadfl,
    K_clvertalt,
    K_clvertalc,
    K_clvertalb,
    K_clmgf,
    K_clmrg,
    K_clvmgf,
    K_clvmrg,
    K_intbl,
    K_itap,
    K_cell,
    K_nestcell,
    K_row,
    K_pict,
    K_pngblip,
    K_jpegblip,
    K_otherblip,
    K_picw,
    K_pich,
    K_picwgoal,
    K_pichgoal,
    K_picscalex,
    K_picscaley,
    K_bin,
    K_paperw,
    K_paperh,
    K_margl,
    K_margr,
    K_margt,
    K_margb,
    K_uc,
    K_u,
    K_ls,
    K_ilvl,
    K_listtable,
    K_list,
    K_listid,
    K_listlevel,
    K_levelnfc,
    K_leveltext,
    K_listoverridetable,
    K_listoverride,
    K_skipdest,
    K_shppict,
    K_emdash,
    K_endash,
    K_bullet,
    K_lquote,
    K_rquote,
    K_ldblquote,
    K_rdblquote,
    K_emspace,
    K_enspace,
    K_lin,
    K_rin,
    K_chcbpat,
    K_ulw,
    K_striked,
    K_fldrslt,
    K_fcharset,
    K_up,
    K_dn,
    K_stylesheet,
    K_s,
    K_outlinelevel,
    K_shp,
    K_shpinst,
    K_sn,
    K_sv,
    K_shpleft,
    K_shptop,
    K_shpright,
    K_shpbottom
};

const std::unordered_map<std::string_view, Kw>& keywords()
{
    static const std::unordered_map<std::string_view, Kw> map = {
        {"rtf", K_rtf},
        {"ansicpg", K_ansicpg},
        {"deff", K_deff},
        {"fonttbl", K_fonttbl},
        {"colortbl", K_colortbl},
        {"red", K_red},
        {"green", K_green},
        {"blue", K_blue},
        {"plain", K_plain},
        {"f", K_f},
        {"fs", K_fs},
        {"b", K_b},
        {"i", K_i},
        {"ul", K_ul},
        {"uld", K_ul},
        {"uldb", K_ul},
        {"ulth", K_ul},
        {"uldash", K_ul},
        {"ulwave", K_ul},
        {"ulw", K_ulw},
        {"ulnone", K_ulnone},
        {"strike", K_strike},
        {"striked", K_striked},
        {"cf", K_cf},
        {"highlight", K_highlight},
        {"cb", K_cb},
        {"chcbpat", K_chcbpat},
        {"super", K_super},
        {"sub", K_sub},
        {"nosupersub", K_nosupersub},
        {"pard", K_pard},
        {"ql", K_ql},
        {"qr", K_qr},
        {"qc", K_qc},
        {"qj", K_qj},
        {"qd", K_qj},
        {"li", K_li},
        {"ri", K_ri},
        {"lin", K_lin},
        {"rin", K_rin},
        {"fi", K_fi},
        {"sb", K_sb},
        {"sa", K_sa},
        {"sl", K_sl},
        {"slmult", K_slmult},
        {"tx", K_tx},
        {"tqr", K_tqr},
        {"tqc", K_tqc},
        {"tqdec", K_tqdec},
        {"tb", K_tb},
        {"tab", K_tab},
        {"par", K_par},
        {"line", K_line},
        {"page", K_page},
        {"pagebb", K_pagebb},
        {"sect", K_sect},
        {"brdrt", K_brdrt},
        {"brdrb", K_brdrb},
        {"brdrl", K_brdrl},
        {"brdrr", K_brdrr},
        {"box", K_box},
        {"brdrs", K_brdrs},
        {"brdrth", K_brdrs},
        {"brdrsh", K_brdrs},
        {"brdrhair", K_brdrs},
        {"brdrwavy", K_brdrs},
        {"brdrdot", K_brdrdot},
        {"brdrdash", K_brdrdash},
        {"brdrdashsm", K_brdrdash},
        {"brdrdashd", K_brdrdashd},
        {"brdrdashdd", K_brdrdashdd},
        {"brdrdashdotstr", K_brdrdashd},
        {"brdrdb", K_brdrdb},
        {"brdrtriple", K_brdrdb},
        {"brdrwavydb", K_brdrdb},
        {"brdrtnthsg", K_brdrdb},
        {"brdrthtnsg", K_brdrdb},
        {"brdrtnthtnsg", K_brdrdb},
        {"brdrtnthmg", K_brdrdb},
        {"brdrthtnmg", K_brdrdb},
        {"brdrtnthtnmg", K_brdrdb},
        {"brdrtnthlg", K_brdrdb},
        {"brdrthtnlg", K_brdrdb},
        {"brdrtnthtnlg", K_brdrdb},
        {"brdrinset", K_brdrinset},
        {"brdroutset", K_brdroutset},
        {"brdrengrave", K_brdrengrave},
        {"brdremboss", K_brdremboss},
        {"brdrcf", K_brdrcf},
        {"brdrw", K_brdrw},
        {"brdrnone", K_brdrnone},
        {"brdrnil", K_brdrnone},
        {"trowd", K_trowd},
        {"trgaph", K_trgaph},
        {"trleft", K_trleft},
        {"trpaddl", K_trpaddl},
        {"trpaddt", K_trpaddt},
        {"trpaddr", K_trpaddr},
        {"trpaddb", K_trpaddb},
        {"cellx", K_cellx},
        {"clcbpat", K_clcbpat},
        {"clbrdrl", K_clbrdrl},
        {"clbrdrt", K_clbrdrt},
        {"clbrdrr", K_clbrdrr},
        {"clbrdrb", K_clbrdrb},
        {"clpadl", K_clpadl},
        {"clpadt", K_clpadt},
        {"clpadr", K_clpadr},
        {"clpadb", K_clpadb},
        {"clpadfl", K_clpadfl},
        {"clpadft", K_clpadfl},
        {"clpadfr", K_clpadfl},
        {"clpadfb", K_clpadfl},
        {"clvertalt", K_clvertalt},
        {"clvertalc", K_clvertalc},
        {"clvertalb", K_clvertalb},
        {"clmgf", K_clmgf},
        {"clmrg", K_clmrg},
        {"clvmgf", K_clvmgf},
        {"clvmrg", K_clvmrg},
        {"intbl", K_intbl},
        {"itap", K_itap},
        {"cell", K_cell},
        {"nestcell", K_nestcell},
        {"row", K_row},
        {"pict", K_pict},
        {"pngblip", K_pngblip},
        {"jpegblip", K_jpegblip},
        {"wmetafile", K_otherblip},
        {"emfblip", K_otherblip},
        {"macpict", K_otherblip},
        {"dibitmap", K_otherblip},
        {"wbitmap", K_otherblip},
        {"pmmetafile", K_otherblip},
        {"picw", K_picw},
        {"pich", K_pich},
        {"picwgoal", K_picwgoal},
        {"pichgoal", K_pichgoal},
        {"picscalex", K_picscalex},
        {"picscaley", K_picscaley},
        {"bin", K_bin},
        {"paperw", K_paperw},
        {"paperh", K_paperh},
        {"margl", K_margl},
        {"margr", K_margr},
        {"margt", K_margt},
        {"margb", K_margb},
        {"pgwsxn", K_paperw},
        {"pghsxn", K_paperh},
        {"marglsxn", K_margl},
        {"margrsxn", K_margr},
        {"margtsxn", K_margt},
        {"margbsxn", K_margb},
        {"uc", K_uc},
        {"u", K_u},
        {"ls", K_ls},
        {"ilvl", K_ilvl},
        {"listtable", K_listtable},
        {"list", K_list},
        {"listid", K_listid},
        {"listlevel", K_listlevel},
        {"levelnfc", K_levelnfc},
        {"levelnfcn", K_levelnfc},
        {"leveltext", K_leveltext},
        {"listoverridetable", K_listoverridetable},
        {"listoverride", K_listoverride},
        {"shppict", K_shppict},
        {"emdash", K_emdash},
        {"endash", K_endash},
        {"bullet", K_bullet},
        {"lquote", K_lquote},
        {"rquote", K_rquote},
        {"ldblquote", K_ldblquote},
        {"rdblquote", K_rdblquote},
        {"emspace", K_emspace},
        {"enspace", K_enspace},
        {"fldrslt", K_fldrslt},
        {"fcharset", K_fcharset},
        {"up", K_up},
        {"dn", K_dn},
        {"stylesheet", K_stylesheet},
        {"s", K_s},
        {"outlinelevel", K_outlinelevel},
        {"shp", K_shp},
        {"shpgrp", K_shp},
        {"shpinst", K_shpinst},
        {"sn", K_sn},
        {"sv", K_sv},
        {"shpleft", K_shpleft},
        {"shptop", K_shptop},
        {"shpright", K_shpright},
        {"shpbottom", K_shpbottom},
        // Destinations whose contents are not text of the document.
        {"info", K_skipdest},
        {"header", K_skipdest},
        {"headerl", K_skipdest},
        {"headerr", K_skipdest},
        {"headerf", K_skipdest},
        {"footer", K_skipdest},
        {"footerl", K_skipdest},
        {"footerr", K_skipdest},
        {"footerf", K_skipdest},
        {"footnote", K_skipdest},
        {"annotation", K_skipdest},
        {"pntext", K_skipdest},
        {"pn", K_skipdest},
        {"listtext", K_skipdest},
        {"nonshppict", K_skipdest},
        {"object", K_skipdest},
        {"fldinst", K_skipdest},
        {"xe", K_skipdest},
        {"tc", K_skipdest},
        {"themedata", K_skipdest},
        {"colorschememapping", K_skipdest},
        {"latentstyles", K_skipdest},
        {"datastore", K_skipdest},
        {"xmlnstbl", K_skipdest},
        {"rsidtbl", K_skipdest},
        {"generator", K_skipdest},
        {"filetbl", K_skipdest},
        {"revtbl", K_skipdest},
        {"template", K_skipdest},
        {"do", K_skipdest},
        {"shprslt", K_skipdest},
        {"shptxt", K_skipdest},
        {"pgdsctbl", K_skipdest},
        {"listname", K_skipdest},
        {"levelnumbers", K_skipdest},
        {"author", K_skipdest},
        {"title", K_skipdest},
        {"operator", K_skipdest},
        {"atnid", K_skipdest},
        {"atnauthor", K_skipdest},
        {"fchars", K_skipdest},
        {"lchars", K_skipdest},
        {"falt", K_skipdest},
        {"panose", K_skipdest},
        {"txe", K_skipdest},
        {"mmathPr", K_skipdest},
        {"userprops", K_skipdest},
        {"docvar", K_skipdest},
        {"bkmkstart", K_skipdest},
        {"bkmkend", K_skipdest},
        {"nesttableprops", K_skipdest},
        {"blipuid", K_skipdest},
        {"picprop", K_skipdest},
    };
    return map;
}

// The Windows code page of a font character set.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0; // the document's code page
    }
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

QTextListFormat::Style listStyleFor(const ListLevel& level)
{
    switch (level.nfc) {
    case 0:
        return QTextListFormat::ListDecimal;
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    default:
        break;
    }
    const QString t = level.text;
    if (t.contains(QChar(0x25E6)) || t.contains(QLatin1Char('o')))
        return QTextListFormat::ListCircle;
    if (t.contains(QChar(0x25AA)) || t.contains(QChar(0x25A0)) || t.contains(QChar(0xA7)))
        return QTextListFormat::ListSquare;
    return QTextListFormat::ListDisc;
}

// Control words that a style's definition holds and that are read into it.
bool formatsStyle(Kw k)
{
    switch (k) {
    case K_plain:
    case K_f:
    case K_fs:
    case K_b:
    case K_i:
    case K_ul:
    case K_ulw:
    case K_ulnone:
    case K_strike:
    case K_striked:
    case K_cf:
    case K_highlight:
    case K_cb:
    case K_chcbpat:
    case K_super:
    case K_sub:
    case K_nosupersub:
    case K_up:
    case K_dn:
    case K_ql:
    case K_qr:
    case K_qc:
    case K_qj:
    case K_li:
    case K_lin:
    case K_ri:
    case K_rin:
    case K_fi:
    case K_sb:
    case K_sa:
    case K_sl:
    case K_slmult:
    case K_tx:
    case K_tqr:
    case K_tqc:
    case K_tqdec:
    case K_tb:
        return true;
    default:
        return false;
    }
}

// Writes paragraphs and tables into a document through a cursor.
class Builder {
public:
    // cellBudget: how many table cells the text may make in all. Rows can
    // repeat an earlier row's definition with a few bytes each, so a small
    // text could otherwise claim a table of a million cells.
    Builder(QTextCursor& cursor, bool fragment, qint64 cellBudget)
        : cur_(cursor), fragment_(fragment), cellBudget_(cellBudget)
    {
        doc_ = cursor.document();
        // Into an empty document a text goes as a whole: its last \par ends
        // the last paragraph instead of opening another.
        intoEmpty_ = fragment && doc_->characterCount() <= 1;
    }

    QTextDocument* document() const { return doc_; }

    void paragraph(Para& p, bool terminated)
    {
        flushTable();
        placeParagraph(cur_, p, pendingBreak_, true);
        pendingBreak_ = terminated;
    }

    // The final paragraph of the text: in a document it is the last block; in
    // a fragment its runs join the text after the insertion point.
    void finalParagraph(Para& p, bool explicitProps)
    {
        flushTable();
        const bool hasRuns = !p.runs.empty();
        if (fragment_ && !intoEmpty_) {
            if (pendingBreak_) {
                cur_.insertBlock();
                pendingBreak_ = false;
            }
            // The paragraph's own format applies where it makes the whole
            // paragraph: at the end of an empty one.
            const bool ownBlock = cur_.atBlockEnd() && cur_.block().length() <= 1;
            if (hasRuns)
                insertRuns(cur_, p);
            if (ownBlock && (hasRuns || explicitProps))
                applyBlock(cur_, p);
            return;
        }
        if (hasRuns || (pendingBreak_ && explicitProps) || !pendingBreak_) {
            if (!hasRuns && !pendingBreak_ && !explicitProps && !cur_.block().text().isEmpty())
                return;
            placeParagraph(cur_, p, pendingBreak_, hasRuns || explicitProps);
            pendingBreak_ = false;
        }
    }

    void addRow(Row row) { rows_.push_back(std::move(row)); }
    bool hasPendingTable() const { return !rows_.empty(); }

    void flushTable();

    std::map<int, std::vector<ListLevel>> lists; // list id -> levels
    std::map<int, int> overrides;                // \ls -> list id
    std::vector<QColor> colors;

private:
    void placeParagraph(QTextCursor& c, Para& p, bool breakFirst, bool applyFormat)
    {
        if (breakFirst)
            c.insertBlock(p.bf, p.mark);
        insertRuns(c, p);
        if (applyFormat)
            applyBlock(c, p);
    }

    void insertRuns(QTextCursor& c, const Para& p)
    {
        for (const Run& r : p.runs)
            c.insertText(r.text, r.fmt);
    }

    void applyBlock(QTextCursor& c, const Para& p)
    {
        QTextBlockFormat bf = p.bf;
        QTextListFormat lf;
        QTextList* list = nullptr;
        if (p.ls > 0) {
            const auto key = std::make_pair(p.ls, p.ilvl);
            auto it = openLists_.find(key);
            if (it != openLists_.end() && it->second.list)
                list = it->second.list;
            const ListLevel* level = levelFor(p.ls, p.ilvl);
            lf.setStyle(level ? listStyleFor(*level) : QTextListFormat::ListDisc);
            lf.setIndent(p.ilvl + 1);
            // The list draws the marker in its own indent, left of the text:
            // the text starts where the paragraph's (else the level's) left
            // indent says, and the first line's hang is the marker's place.
            const int li = p.liGiven || !level || !level->hasLi ? p.li : level->li;
            const int fi = p.fiGiven || !level || !level->hasFi ? p.fi : level->fi;
            const int hang = level && level->hasFi ? level->fi : std::min(0, fi);
            bf.setLeftMargin(std::max(0.0, twipsToLayout(li) - doc_->indentWidth() * (p.ilvl + 1)));
            bf.setTextIndent(twipsToLayout(fi - hang));
        }
        c.setBlockFormat(bf);
        c.setBlockCharFormat(p.mark);
        if (p.ls <= 0)
            openLists_.clear();
        if (p.ls > 0) {
            if (list)
                list->add(c.block());
            else
                list = c.createList(lf);
            // Other levels of the same list stay open while this one continues.
            for (auto& [k, v] : openLists_)
                if (k.first == p.ls && v.list)
                    v.lastBlock = c.block().blockNumber();
            openLists_[std::make_pair(p.ls, p.ilvl)] = {list, c.block().blockNumber()};
        }
    }

    const ListLevel* levelFor(int ls, int ilvl) const
    {
        int id = ls;
        if (auto o = overrides.find(ls); o != overrides.end())
            id = o->second;
        auto l = lists.find(id);
        if (l == lists.end() || ilvl < 0 || ilvl >= int(l->second.size()))
            return nullptr;
        return &l->second[ilvl];
    }

    QTextTableCellFormat cellFormat(const CellDef& d, const RowDef& row) const;

    struct OpenList {
        QTextList* list = nullptr;
        int lastBlock = -1;
    };

    QTextCursor& cur_;
    QTextDocument* doc_ = nullptr;
    bool fragment_ = false;
    bool intoEmpty_ = false;
    qint64 cellBudget_ = 0;
    bool pendingBreak_ = false;
    std::vector<Row> rows_;
    std::map<std::pair<int, int>, OpenList> openLists_;
};

QTextTableCellFormat Builder::cellFormat(const CellDef& d, const RowDef& row) const
{
    QTextTableCellFormat f;
    if (d.bg > 0 && d.bg < int(colors.size()) && colors[d.bg].isValid())
        f.setBackground(colors[d.bg]);
    const int widths[4] = {std::max(0, d.border[0]), std::max(0, d.border[1]), std::max(0, d.border[2]),
                           std::max(0, d.border[3])};
    f.setLeftBorder(twipsToLayout(widths[0]));
    f.setTopBorder(twipsToLayout(widths[1]));
    f.setRightBorder(twipsToLayout(widths[2]));
    f.setBottomBorder(twipsToLayout(widths[3]));
    const auto style = [&](int s) {
        return widths[s] > 0 ? d.borderStyle[s] : QTextFrameFormat::BorderStyle_None;
    };
    f.setLeftBorderStyle(style(0));
    f.setTopBorderStyle(style(1));
    f.setRightBorderStyle(style(2));
    f.setBottomBorderStyle(style(3));
    const auto brush = [&](int s) {
        const int i = d.borderColor[s];
        return QBrush(i > 0 && i < int(colors.size()) && colors[i].isValid() ? colors[i] : QColor(Qt::black));
    };
    f.setLeftBorderBrush(brush(0));
    f.setTopBorderBrush(brush(1));
    f.setRightBorderBrush(brush(2));
    f.setBottomBorderBrush(brush(3));
    int pad[4];
    for (int s = 0; s < 4; ++s) {
        int v = d.pad[s];
        if (v < 0)
            v = row.pad[s];
        if (v < 0)
            v = (s == 0 || s == 2) ? std::max(0, row.gap) : 0;
        pad[s] = v;
    }
    f.setLeftPadding(twipsToLayout(pad[0]));
    f.setTopPadding(twipsToLayout(pad[1]));
    f.setRightPadding(twipsToLayout(pad[2]));
    f.setBottomPadding(twipsToLayout(pad[3]));
    f.setVerticalAlignment(d.valign == 1   ? QTextCharFormat::AlignMiddle
                           : d.valign == 2 ? QTextCharFormat::AlignBottom
                                           : QTextCharFormat::AlignTop);
    return f;
}

void Builder::flushTable()
{
    if (rows_.empty())
        return;
    std::vector<Row> rows;
    rows.swap(rows_);

    // The column grid is the union of all cell boundaries.
    std::vector<int> edges;
    int left = rows.front().def.left;
    for (auto& r : rows) {
        left = std::min(left, r.def.left);
        int prev = r.def.left;
        // Rows without definitions get one column per cell of 1440 twips.
        if (r.def.cells.size() < r.cells.size()) {
            int x = r.def.cells.empty() ? r.def.left : r.def.cells.back().right;
            while (r.def.cells.size() < r.cells.size()) {
                x += 1440;
                CellDef d;
                d.right = x;
                r.def.cells.push_back(d);
            }
        }
        for (auto& c : r.def.cells) {
            if (c.right <= prev)
                c.right = prev + 1; // keep boundaries increasing
            prev = c.right;
            edges.push_back(c.right);
        }
    }
    edges.push_back(left);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const int ncols = std::max<int>(1, int(edges.size()) - 1);
    const int nrows = int(rows.size());
    const qint64 cells = qint64(nrows) * ncols;
    if (cells > cellBudget_ || ncols > 1000) {
        // Too large a grid to be a table anyone made: its text is kept as
        // paragraphs.
        for (Row& r : rows)
            for (auto& cell : r.cells)
                for (Para& p : cell) {
                    p.bf.clearProperty(QTextFormat::PageBreakPolicy);
                    placeParagraph(cur_, p, pendingBreak_, true);
                    pendingBreak_ = true;
                }
        return;
    }
    cellBudget_ -= cells;

    auto colOf = [&](int x) { return int(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin()); };

    struct Placed {
        int row, col, rowSpan, colSpan;
        const CellDef* def;
        const RowDef* rowDef;
        std::vector<Para>* paras;
    };
    std::vector<Placed> placed;
    std::vector<std::vector<int>> owner(nrows, std::vector<int>(ncols, -1));
    for (int r = 0; r < nrows; ++r) {
        Row& row = rows[r];
        int prevEdge = row.def.left;
        for (size_t ci = 0; ci < row.def.cells.size(); ++ci) {
            const CellDef& d = row.def.cells[ci];
            const int c0 = std::min(colOf(prevEdge), ncols - 1);
            const int c1 = std::max(c0 + 1, std::min(colOf(d.right), ncols));
            prevEdge = d.right;
            std::vector<Para>* content = ci < row.cells.size() ? &row.cells[ci] : nullptr;
            if (d.hMerge && !placed.empty() && placed.back().row == r) {
                Placed& p = placed.back();
                p.colSpan = c1 - p.col;
                for (int c = c0; c < c1; ++c)
                    owner[r][c] = int(placed.size()) - 1;
                continue;
            }
            if (d.vMerge && r > 0 && owner[r - 1][c0] >= 0) {
                Placed& p = placed[owner[r - 1][c0]];
                if (p.col == c0 && p.row + p.rowSpan == r) {
                    p.rowSpan += 1;
                    const int idx = owner[r - 1][c0];
                    for (int c = c0; c < p.col + p.colSpan; ++c)
                        owner[r][c] = idx;
                    continue;
                }
            }
            placed.push_back({r, c0, 1, c1 - c0, &d, &row.def, content});
            for (int c = c0; c < c1; ++c)
                owner[r][c] = int(placed.size()) - 1;
        }
    }

    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(0);
    // Word processors place a table's left edge by its cells' text: a row
    // with a gap of 108 twips starts at -108 so that the text lines up.
    tf.setLeftMargin(twipsToLayout(left));
    QList<QTextLength> widths;
    for (int c = 0; c < ncols; ++c)
        widths << QTextLength(QTextLength::FixedLength, twipsToLayout(edges[c + 1] - edges[c]));
    tf.setColumnWidthConstraints(widths);

    pendingBreak_ = false;
    // One edit for the whole table: the document re-scans its frames when an
    // edit ends, and every merge of cells would otherwise be one.
    cur_.beginEditBlock();
    QTextTable* table = cur_.insertTable(nrows, ncols, tf);
    for (const Placed& p : placed) {
        QTextTableCell cell = table->cellAt(p.row, p.col);
        if (p.paras && !p.paras->empty()) {
            QTextCursor cc = cell.firstCursorPosition();
            bool brk = false;
            for (Para& para : *p.paras) {
                placeParagraph(cc, para, brk, true);
                brk = true;
            }
        }
        // The cell's format is the character format of its first block, so
        // it is set after the contents and keeps that block's mark format.
        QTextCharFormat f = cell.firstCursorPosition().block().charFormat();
        f.merge(cellFormat(*p.def, *p.rowDef));
        cell.setFormat(f);
    }
    // Cells that no definition covers keep the defaults of their row.
    for (const Placed& p : placed)
        if (p.rowSpan > 1 || p.colSpan > 1)
            table->mergeCells(p.row, p.col, p.rowSpan, p.colSpan);
    cur_.endEditBlock();
    cur_ = table->lastCursorPosition();
    cur_.movePosition(QTextCursor::NextBlock);
}

class Parser {
public:
    Parser(const QByteArray& in, Builder& b, bool fragment) : in_(in), b_(b), fragment_(fragment) {}

    void run();
    bool sawPage() const { return pageGiven_; }
    PageSetup page;

private:
    Group& g() { return stack_.back(); }

    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char c);
    void text(QChar c);
    void textHex(unsigned char c);
    void openGroup();
    void closeGroup();
    void endParagraph(bool terminated);
    void endCell();
    void endRow();
    void startPict(Group& gr)
    {
        gr.dest = Dest::Pict;
        pictData_.clear();
        pictNibble_ = -1;
        pictType_ = 0;
        picw_ = pich_ = picwGoal_ = pichGoal_ = 0;
        scaleX_ = scaleY_ = 100;
    }
    void finishPict();
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;
    void takeParagraphState()
    {
        const ParaState& pa = g().para;
        para_.ls = pa.ls;
        para_.ilvl = pa.ilvl;
        para_.li = pa.li;
        para_.fi = pa.fi;
        para_.liGiven = pa.liGiven;
        para_.fiGiven = pa.fiGiven;
    }
    void setBorder(int width);
    int cellSide() const;
    void setBorderStyle(QTextFrameFormat::BorderStyle style);
    void setBorderColor(int index);
    void applyStyle(int number);
    void storeStyle(const Group& def);
    void finishShape();
    bool skipping();

    const QByteArray& in_;
    Builder& b_;
    bool fragment_;
    int pos_ = 0;
    std::vector<Group> stack_;
    int overflow_ = 0;
    bool done_ = false;
    int skip_ = 0; // fallback characters still to skip after \uN

    std::map<int, QString> fonts_;
    int deff_ = 0;
    int fontNum_ = 0;
    QString fontName_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;

    Para para_;
    bool paraProps_ = false; // paragraph properties given since the last \par
    bool pageBreakNext_ = false;
    std::vector<std::vector<Para>> rowCells_;
    std::vector<Para> cellParas_;
    RowDef rowDef_;
    CellDef cellDef_;
    bool haveRowDef_ = false;
    BorderTarget target_ = BorderTarget::None;

    // picture being read
    QByteArray pictData_;
    int pictNibble_ = -1;
    int pictType_ = 0; // 1 png, 2 jpeg, -1 other
    int picw_ = 0, pich_ = 0, picwGoal_ = 0, pichGoal_ = 0, scaleX_ = 100, scaleY_ = 100;

    bool pageGiven_ = false;
    int listInProgress_ = 0;
    int overrideList_ = 0;

    // style sheet
    std::map<int, Style> styles_;
    int styleNum_ = 0;
    QString styleName_;

    // drawing object being read: its pictures and its frame (twips)
    std::vector<Run> shapePictures_;
    QString shapeProperty_;
    bool shapeNested_ = false;
    int shapeLeft_ = 0, shapeTop_ = 0, shapeRight_ = 0, shapeBottom_ = 0;

    int codePage_ = 1252;
    std::map<int, int> fontCodePage_;
    std::map<int, std::unique_ptr<QStringDecoder>> decoders_;

    CharState cachedState_;
    QTextCharFormat cachedFormat_;
    int formatGen_ = -1;
    int generation_ = 0;
};

void Parser::run()
{
    stack_.push_back(Group{});
    const int n = in_.size();
    const char* s = in_.constData();
    bool started = false;
    while (pos_ < n && !done_) {
        const char c = s[pos_];
        if (c == '{') {
            ++pos_;
            if (!started) {
                started = true;
                continue; // the outermost group is the root state
            }
            openGroup();
        } else if (c == '}') {
            ++pos_;
            if (overflow_ > 0) {
                --overflow_;
                continue;
            }
            if (stack_.size() <= 1) {
                done_ = true; // end of the document
                break;
            }
            closeGroup();
        } else if (c == '\\') {
            ++pos_;
            if (pos_ >= n)
                break;
            const char d = s[pos_];
            if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                const int start = pos_;
                while (pos_ < n && ((s[pos_] >= 'a' && s[pos_] <= 'z') || (s[pos_] >= 'A' && s[pos_] <= 'Z')))
                    ++pos_;
                std::string_view word(s + start, std::min(pos_ - start, 40));
                bool hasParam = false;
                bool neg = false;
                long long value = 0;
                if (pos_ < n && s[pos_] == '-' && pos_ + 1 < n && s[pos_ + 1] >= '0' && s[pos_ + 1] <= '9') {
                    neg = true;
                    ++pos_;
                }
                while (pos_ < n && s[pos_] >= '0' && s[pos_] <= '9') {
                    hasParam = true;
                    if (value < kMaxParam)
                        value = value * 10 + (s[pos_] - '0');
                    ++pos_;
                }
                if (value > kMaxParam)
                    value = kMaxParam;
                if (pos_ < n && s[pos_] == ' ')
                    ++pos_;
                controlWord(word, hasParam, int(neg ? -value : value));
            } else if (d == '\'') {
                ++pos_;
                if (pos_ + 1 < n && isHex(s[pos_]) && isHex(s[pos_ + 1])) {
                    textHex(static_cast<unsigned char>(hexValue(s[pos_]) * 16 + hexValue(s[pos_ + 1])));
                    pos_ += 2;
                } else {
                    // Truncated escape: drop what is there of it.
                    while (pos_ < n && isHex(s[pos_]))
                        ++pos_;
                }
            } else {
                ++pos_;
                controlSymbol(d);
            }
        } else if (c == '\r' || c == '\n' || c == '\0') {
            ++pos_;
        } else {
            ++pos_;
            if (!started)
                continue;
            if (g().dest == Dest::Pict) {
                if (isHex(c)) {
                    if (pictNibble_ < 0) {
                        pictNibble_ = hexValue(c);
                    } else {
                        pictData_.append(char(pictNibble_ * 16 + hexValue(c)));
                        pictNibble_ = -1;
                    }
                }
                continue;
            }
            if (c == '\t')
                controlWord("tab", false, 0);
            else
                textHex(static_cast<unsigned char>(c));
        }
    }
    // Unclosed groups: whatever was read stands.
    while (stack_.size() > 1)
        closeGroup();
    if (!para_.runs.empty() && g().para.intbl) {
        endCell();
    }
    if (!rowCells_.empty() || !cellParas_.empty()) {
        if (!cellParas_.empty())
            rowCells_.push_back(std::move(cellParas_));
        endRow();
    }
    para_.bf = blockFormat();
    if (pageBreakNext_)
        para_.bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    para_.mark = charFormat();
    takeParagraphState();
    b_.finalParagraph(para_, paraProps_ || pageBreakNext_);
}

bool Parser::skipping()
{
    return g().dest == Dest::Skip;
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
        styleNum_ = 0;
        styleName_.clear();
    }
    stack_.push_back(ng);
}

void Parser::closeGroup()
{
    skip_ = 0;
    const Dest d = g().dest;
    if (d == Dest::StyleDef && stack_.size() > 1 && stack_[stack_.size() - 2].dest == Dest::StyleSheet)
        storeStyle(g());
    stack_.pop_back();
    if (d == Dest::Pict && g().dest != Dest::Pict)
        finishPict();
    if (d == Dest::Shape && g().dest != Dest::Shape && g().dest != Dest::ShapeValue)
        finishShape();
    if (d == Dest::FontTable || d == Dest::ColorTable)
        formatGen_ = -1; // formats depend on the tables
    if (d == Dest::FontTable && g().dest != Dest::FontTable && !fontName_.trimmed().isEmpty()) {
        fonts_[fontNum_] = fontName_.trimmed();
        fontName_.clear();
    }
}

QTextCharFormat Parser::charFormat() const
{
    const CharState& c = stack_.back().ch;
    QTextCharFormat f;
    int fontIdx = c.font < 0 ? deff_ : c.font;
    auto it = fonts_.find(fontIdx);
    if (it == fonts_.end())
        it = fonts_.find(deff_);
    if (it != fonts_.end())
        f.setFontFamilies(QStringList{it->second});
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    const auto& colors = b_.colors;
    if (c.fg > 0 && c.fg < int(colors.size()) && colors[c.fg].isValid())
        f.setForeground(colors[c.fg]);
    if (c.bg > 0 && c.bg < int(colors.size()) && colors[c.bg].isValid())
        f.setBackground(colors[c.bg]);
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
        if (ch == QLatin1Char(';')) {
            if (!fontName_.trimmed().isEmpty())
                fonts_[fontNum_] = fontName_.trimmed();
            fontName_.clear();
        } else if (fontName_.size() < 256) {
            fontName_.append(ch);
        }
        break;
    case Dest::ColorTable:
        if (ch == QLatin1Char(';')) {
            if (b_.colors.size() < 100000)
                b_.colors.push_back(colorGiven_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colorGiven_ = false;
        }
        break;
    case Dest::StyleDef:
        if (ch != QLatin1Char(';') && styleName_.size() < 256)
            styleName_.append(ch);
        break;
    case Dest::ShapeName:
        if (shapeProperty_.size() < 64)
            shapeProperty_.append(ch);
        break;
    case Dest::ListLevelText: {
        auto& lists = b_.lists;
        if (!lists.empty() && !lists.rbegin()->second.empty() &&
            lists.rbegin()->second.back().text.size() < 32)
            lists.rbegin()->second.back().text.append(ch);
        break;
    }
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
    int cp = codePage_;
    if (g().dest == Dest::Text) {
        const int font = g().ch.font < 0 ? deff_ : g().ch.font;
        if (auto it = fontCodePage_.find(font); it != fontCodePage_.end() && it->second)
            cp = it->second;
    }
    if (c < 0x80 || cp == 1252) {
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
    if (skipping() && c != '*')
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
        controlWord("par", false, 0);
        break;
    default:
        break;
    }
}

void Parser::setBorder(int width)
{
    width = std::clamp(width, 0, 10000);
    switch (target_) {
    case BorderTarget::ParaTop:
        g().para.ruleAbove = width;
        break;
    case BorderTarget::ParaBottom:
        g().para.ruleBelow = width;
        break;
    case BorderTarget::CellL:
        cellDef_.border[0] = width;
        break;
    case BorderTarget::CellT:
        cellDef_.border[1] = width;
        break;
    case BorderTarget::CellR:
        cellDef_.border[2] = width;
        break;
    case BorderTarget::CellB:
        cellDef_.border[3] = width;
        break;
    default:
        break;
    }
}

// The side of the cell whose border is being read, -1 for other borders.
int Parser::cellSide() const
{
    switch (target_) {
    case BorderTarget::CellL:
        return 0;
    case BorderTarget::CellT:
        return 1;
    case BorderTarget::CellR:
        return 2;
    case BorderTarget::CellB:
        return 3;
    default:
        return -1;
    }
}

void Parser::setBorderStyle(QTextFrameFormat::BorderStyle style)
{
    setBorder(10); // the width when none follows
    if (const int side = cellSide(); side >= 0)
        cellDef_.borderStyle[side] = style;
}

void Parser::setBorderColor(int index)
{
    if (const int side = cellSide(); side >= 0)
        cellDef_.borderColor[side] = std::max(0, index);
}

void Parser::endParagraph(bool terminated)
{
    para_.bf = blockFormat();
    if (pageBreakNext_) {
        para_.bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        pageBreakNext_ = false;
    }
    para_.mark = charFormat();
    takeParagraphState();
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
    if (!para_.runs.empty() && g().para.intbl) {
        endCell();
    }
    Row r;
    r.def = rowDef_;
    r.cells = std::move(rowCells_);
    rowCells_.clear();
    cellParas_.clear();
    if (!r.cells.empty() || !r.def.cells.empty())
        b_.addRow(std::move(r));
}

void Parser::finishPict()
{
    QByteArray data;
    data.swap(pictData_);
    pictNibble_ = -1;
    const int type = pictType_;
    pictType_ = 0;
    const bool inShape = g().dest == Dest::ShapeValue || g().dest == Dest::Shape;
    if (type <= 0 || data.isEmpty() || (g().dest != Dest::Text && !inShape))
        return;
    const char* fmt = type == 1 ? "png" : "jpg";
    QTextImageFormat img = addImage(*b_.document(), data, fmt);
    if (img.name().isEmpty())
        return;
    int wtw = picwGoal_ > 0 ? picwGoal_ : picw_ * 15;
    int htw = pichGoal_ > 0 ? pichGoal_ : pich_ * 15;
    if (wtw <= 0 || htw <= 0) {
        const QSize px = imagePixelSize(data);
        wtw = px.width() * 15;
        htw = px.height() * 15;
    }
    wtw = int(qint64(wtw) * std::clamp(scaleX_, 1, 10000) / 100);
    htw = int(qint64(htw) * std::clamp(scaleY_, 1, 10000) / 100);
    img.setWidth(twipsToLayout(wtw));
    img.setHeight(twipsToLayout(htw));
    if (skip_ > 0)
        skip_ = 0;
    if (inShape && shapePictures_.size() < 64)
        shapePictures_.push_back({QString(QChar::ObjectReplacementCharacter), img});
    else if (!inShape)
        para_.runs.push_back({QString(QChar::ObjectReplacementCharacter), img});
}

// A floating picture goes in where it is anchored, as a picture in the text,
// at the size of its frame.
void Parser::finishShape()
{
    std::vector<Run> pictures;
    pictures.swap(shapePictures_);
    const int w = shapeRight_ - shapeLeft_, h = shapeBottom_ - shapeTop_;
    if (pictures.size() == 1 && !shapeNested_ && w > 0 && h > 0 && w <= 10000000 && h <= 10000000) {
        QTextImageFormat img = pictures.front().fmt.toImageFormat();
        img.setWidth(twipsToLayout(w));
        img.setHeight(twipsToLayout(h));
        pictures.front().fmt = img;
    }
    for (Run& r : pictures)
        para_.runs.push_back(std::move(r));
    shapeNested_ = false;
    shapeLeft_ = shapeTop_ = shapeRight_ = shapeBottom_ = 0;
}

void Parser::storeStyle(const Group& def)
{
    if (styles_.size() >= 4096 && !styles_.count(styleNum_))
        return;
    Style st{def.ch, def.para};
    if (st.para.outline < 0) {
        // A heading style without an outline level is known by its name.
        const QString name = styleName_.trimmed().toLower();
        if (name.size() == 9 && name.startsWith(QLatin1String("heading ")) && name[8] >= QLatin1Char('1') &&
            name[8] <= QLatin1Char('9'))
            st.para.outline = name[8].unicode() - '1';
    }
    styles_[styleNum_] = st;
}

// A paragraph style gives the paragraph its formatting and outline level;
// what the paragraph says after it overrides it.
void Parser::applyStyle(int number)
{
    ParaState& pa = g().para;
    const auto it = styles_.find(number);
    if (it == styles_.end()) {
        pa.outline = -1;
        return;
    }
    const ParaState& sp = it->second.para;
    pa.align = sp.align;
    pa.li = sp.li;
    pa.ri = sp.ri;
    pa.fi = sp.fi;
    pa.sb = sp.sb;
    pa.sa = sp.sa;
    pa.sl = sp.sl;
    pa.slmult = sp.slmult;
    pa.tabs = sp.tabs;
    pa.outline = sp.outline;
    pa.liGiven = sp.liGiven;
    pa.fiGiven = sp.fiGiven;
    g().ch = it->second.ch;
}

void Parser::controlWord(std::string_view word, bool hasParam, int param)
{
    Group& gr = g();
    const bool first = !gr.sawWord;
    gr.sawWord = true;
    const auto& kw = keywords();
    const auto it = kw.find(word);
    const Kw k = it == kw.end() ? K_unknown : it->second;

    if (gr.dest == Dest::Skip) {
        if (k == K_bin && hasParam && param > 0)
            pos_ = int(std::min<qint64>(in_.size(), qint64(pos_) + param));
        return;
    }
    if (gr.ignorable && first) {
        // "{\*\word": skipped unless it is a destination that is read.
        if (k != K_shppict && k != K_listtable && k != K_listoverridetable && k != K_fldrslt &&
            !(k == K_shpinst && gr.dest == Dest::Shape)) {
            gr.dest = Dest::Skip;
            return;
        }
    }
    if (skip_ > 0 && k != K_u) {
        --skip_;
        if (k != K_par && k != K_cell && k != K_row)
            return;
    }

    if (gr.dest == Dest::Pict) {
        switch (k) {
        case K_pngblip:
            pictType_ = 1;
            break;
        case K_jpegblip:
            pictType_ = 2;
            break;
        case K_otherblip:
            pictType_ = -1;
            break;
        case K_picw:
            picw_ = std::clamp(param, 0, 1000000);
            break;
        case K_pich:
            pich_ = std::clamp(param, 0, 1000000);
            break;
        case K_picwgoal:
            picwGoal_ = std::clamp(param, 0, 10000000);
            break;
        case K_pichgoal:
            pichGoal_ = std::clamp(param, 0, 10000000);
            break;
        case K_picscalex:
            scaleX_ = param > 0 ? param : 100;
            break;
        case K_picscaley:
            scaleY_ = param > 0 ? param : 100;
            break;
        case K_bin:
            if (hasParam && param > 0) {
                const qint64 end = std::min<qint64>(in_.size(), qint64(pos_) + param);
                pictData_.append(in_.constData() + pos_, int(end - pos_));
                pos_ = int(end);
            }
            break;
        case K_skipdest:
            gr.dest = Dest::Skip;
            break;
        default:
            break;
        }
        return;
    }
    if (gr.dest == Dest::FontTable) {
        if (k == K_f) {
            if (!fontName_.trimmed().isEmpty())
                fonts_[fontNum_] = fontName_.trimmed();
            fontName_.clear();
            fontNum_ = param;
        } else if (k == K_fcharset) {
            fontCodePage_[fontNum_] = codePageOfCharset(param);
        } else if (k == K_skipdest) {
            gr.dest = Dest::Skip;
        } else if (k == K_u) {
            fontName_.append(QChar(char16_t(param < 0 ? param + 65536 : param)));
            skip_ = gr.uc;
        }
        return;
    }
    if (gr.dest == Dest::ColorTable) {
        switch (k) {
        case K_red:
            red_ = std::clamp(param, 0, 255);
            colorGiven_ = true;
            break;
        case K_green:
            green_ = std::clamp(param, 0, 255);
            colorGiven_ = true;
            break;
        case K_blue:
            blue_ = std::clamp(param, 0, 255);
            colorGiven_ = true;
            break;
        default:
            break;
        }
        return;
    }
    if (gr.dest == Dest::ListTable || gr.dest == Dest::ListLevelText) {
        auto& lists = b_.lists;
        switch (k) {
        case K_list:
            listInProgress_ = -(int(lists.size()) + 1);
            lists[listInProgress_];
            break;
        case K_listid:
            if (listInProgress_ < 0 && lists.count(listInProgress_)) {
                auto levels = std::move(lists[listInProgress_]);
                lists.erase(listInProgress_);
                listInProgress_ = param;
                lists[param] = std::move(levels);
            }
            break;
        case K_listlevel:
            if (lists.count(listInProgress_) && lists[listInProgress_].size() < 9)
                lists[listInProgress_].push_back({});
            break;
        case K_levelnfc:
            if (lists.count(listInProgress_) && !lists[listInProgress_].empty())
                lists[listInProgress_].back().nfc = param;
            break;
        case K_leveltext:
            gr.dest = Dest::ListLevelText;
            break;
        case K_li:
        case K_lin:
            if (lists.count(listInProgress_) && !lists[listInProgress_].empty()) {
                lists[listInProgress_].back().li = param;
                lists[listInProgress_].back().hasLi = true;
            }
            break;
        case K_fi:
            if (lists.count(listInProgress_) && !lists[listInProgress_].empty()) {
                lists[listInProgress_].back().fi = param;
                lists[listInProgress_].back().hasFi = true;
            }
            break;
        case K_u:
            if (gr.dest == Dest::ListLevelText)
                text(QChar(char16_t(param < 0 ? param + 65536 : param)));
            skip_ = gr.uc;
            break;
        case K_skipdest:
            gr.dest = Dest::Skip;
            break;
        default:
            break;
        }
        return;
    }
    if (gr.dest == Dest::Shape || gr.dest == Dest::ShapeName || gr.dest == Dest::ShapeValue) {
        // Of a drawing object only its picture (the "pib" property) is read.
        switch (k) {
        case K_shp:
            shapeNested_ = true;
            break;
        case K_shpleft:
            shapeLeft_ = param;
            break;
        case K_shptop:
            shapeTop_ = param;
            break;
        case K_shpright:
            shapeRight_ = param;
            break;
        case K_shpbottom:
            shapeBottom_ = param;
            break;
        case K_sn:
            gr.dest = Dest::ShapeName;
            shapeProperty_.clear();
            break;
        case K_sv:
            gr.dest = Dest::ShapeValue;
            break;
        case K_pict:
            if (gr.dest == Dest::ShapeValue && shapeProperty_ == QLatin1String("pib"))
                startPict(gr);
            else
                gr.dest = Dest::Skip;
            break;
        case K_u:
            if (gr.dest == Dest::ShapeName)
                text(QChar(char16_t(param < 0 ? param + 65536 : param)));
            skip_ = gr.uc;
            break;
        case K_skipdest:
            gr.dest = Dest::Skip;
            break;
        default:
            break;
        }
        return;
    }
    if (gr.dest == Dest::StyleSheet) {
        if (k == K_skipdest)
            gr.dest = Dest::Skip;
        return;
    }
    if (gr.dest == Dest::StyleDef) {
        switch (k) {
        case K_s:
            styleNum_ = param;
            return;
        case K_outlinelevel:
            gr.para.outline = param >= 0 && param <= 8 ? param : -1;
            return;
        case K_skipdest:
            gr.dest = Dest::Skip;
            return;
        case K_u:
            text(QChar(char16_t(param < 0 ? param + 65536 : param)));
            skip_ = gr.uc;
            return;
        default:
            if (!formatsStyle(k))
                return;
            break; // read into the style's state below
        }
    }
    if (gr.dest == Dest::ListOverride) {
        if (k == K_listid)
            overrideList_ = param;
        else if (k == K_ls)
            b_.overrides[param] = overrideList_;
        else if (k == K_skipdest)
            gr.dest = Dest::Skip;
        return;
    }

    CharState& ch = gr.ch;
    ParaState& pa = gr.para;
    const bool on = !hasParam || param != 0;
    switch (k) {
    case K_unknown:
        if (gr.ignorable)
            gr.dest = Dest::Skip;
        break;
    case K_skipdest:
        gr.dest = Dest::Skip;
        break;
    case K_fonttbl:
        gr.dest = Dest::FontTable;
        break;
    case K_stylesheet:
        gr.dest = Dest::StyleSheet;
        break;
    case K_s:
        applyStyle(param);
        break;
    case K_outlinelevel:
        pa.outline = param >= 0 && param <= 8 ? param : -1;
        break;
    case K_shp:
        gr.dest = Dest::Shape;
        shapePictures_.clear();
        shapeNested_ = false;
        shapeLeft_ = shapeTop_ = shapeRight_ = shapeBottom_ = 0;
        break;
    case K_colortbl:
        gr.dest = Dest::ColorTable;
        b_.colors.clear();
        red_ = green_ = blue_ = 0;
        colorGiven_ = false;
        break;
    case K_listtable:
        gr.dest = Dest::ListTable;
        break;
    case K_listoverridetable:
        gr.dest = Dest::ListOverride;
        break;
    case K_pict:
        startPict(gr);
        break;
    case K_deff:
        deff_ = param;
        formatGen_ = -1;
        break;
    case K_ansicpg:
        codePage_ = param > 0 ? param : 1252;
        break;
    case K_uc:
        gr.uc = std::clamp(param, 0, 10);
        break;
    case K_u:
        text(QChar(char16_t(param < 0 ? param + 65536 : param)));
        skip_ = gr.uc;
        break;
    case K_plain:
        ch = CharState{};
        break;
    case K_f:
        ch.font = param;
        break;
    case K_fs:
        if (param > 0)
            ch.halfPoints = std::clamp(param, 2, 3276);
        break;
    case K_b:
        ch.bold = on;
        break;
    case K_i:
        ch.italic = on;
        break;
    case K_ul:
    case K_ulw:
        ch.underline = on;
        break;
    case K_ulnone:
        ch.underline = false;
        break;
    case K_strike:
    case K_striked:
        ch.strike = on;
        break;
    case K_cf:
        ch.fg = param;
        break;
    case K_highlight:
    case K_cb:
    case K_chcbpat:
        ch.bg = param;
        break;
    case K_super:
        ch.vpos = 1;
        break;
    case K_sub:
        ch.vpos = -1;
        break;
    case K_nosupersub:
        ch.vpos = 0;
        break;
    // Raised and lowered text, as LibreOffice writes superscripts and
    // subscripts.
    case K_up:
        ch.vpos = hasParam && param == 0 ? 0 : 1;
        break;
    case K_dn:
        ch.vpos = hasParam && param == 0 ? 0 : -1;
        break;
    case K_pard:
        pa = ParaState{};
        paraProps_ = true;
        target_ = BorderTarget::None;
        break;
    case K_ql:
        pa.align = 0;
        break;
    case K_qr:
        pa.align = 1;
        break;
    case K_qc:
        pa.align = 2;
        break;
    case K_qj:
        pa.align = 3;
        break;
    case K_li:
    case K_lin:
        pa.li = param;
        pa.liGiven = true;
        break;
    case K_ri:
    case K_rin:
        pa.ri = param;
        break;
    case K_fi:
        pa.fi = param;
        pa.fiGiven = true;
        break;
    case K_sb:
        pa.sb = param;
        break;
    case K_sa:
        pa.sa = param;
        break;
    case K_sl:
        pa.sl = param;
        break;
    case K_slmult:
        pa.slmult = on;
        break;
    case K_tqr:
        pa.pendingTab = QTextOption::RightTab;
        break;
    case K_tqc:
        pa.pendingTab = QTextOption::CenterTab;
        break;
    case K_tqdec:
        pa.pendingTab = QTextOption::DelimiterTab;
        break;
    case K_tx:
        if (pa.tabs.size() < 64)
            pa.tabs.emplace_back(param, pa.pendingTab);
        pa.pendingTab = QTextOption::LeftTab;
        break;
    case K_tb:
        pa.pendingTab = QTextOption::LeftTab;
        break;
    case K_tab:
        text(QLatin1Char('\t'));
        break;
    case K_line:
        text(QChar::LineSeparator);
        break;
    case K_emdash:
        text(QChar(0x2014));
        break;
    case K_endash:
        text(QChar(0x2013));
        break;
    case K_bullet:
        text(QChar(0x2022));
        break;
    case K_lquote:
        text(QChar(0x2018));
        break;
    case K_rquote:
        text(QChar(0x2019));
        break;
    case K_ldblquote:
        text(QChar(0x201C));
        break;
    case K_rdblquote:
        text(QChar(0x201D));
        break;
    case K_emspace:
        text(QChar(0x2003));
        break;
    case K_enspace:
        text(QChar(0x2002));
        break;
    case K_par:
    case K_sect:
        endParagraph(true);
        break;
    case K_page:
        if (!para_.runs.empty())
            endParagraph(true);
        pageBreakNext_ = true;
        break;
    case K_pagebb:
        pa.pagebb = on;
        break;
    case K_brdrt:
        target_ = BorderTarget::ParaTop;
        pa.ruleAbove = 0;
        break;
    case K_brdrb:
        target_ = BorderTarget::ParaBottom;
        pa.ruleBelow = 0;
        break;
    case K_brdrl:
    case K_brdrr:
    case K_box:
        target_ = BorderTarget::ParaOther;
        break;
    case K_clbrdrl:
    case K_clbrdrt:
    case K_clbrdrr:
    case K_clbrdrb: {
        const int side = k == K_clbrdrl ? 0 : k == K_clbrdrt ? 1 : k == K_clbrdrr ? 2 : 3;
        static const BorderTarget targets[4] = {BorderTarget::CellL, BorderTarget::CellT, BorderTarget::CellR,
                                                BorderTarget::CellB};
        target_ = targets[side];
        cellDef_.border[side] = 0;
        cellDef_.borderStyle[side] = QTextFrameFormat::BorderStyle_Solid;
        cellDef_.borderColor[side] = 0;
        break;
    }
    case K_brdrs:
        setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        break;
    case K_brdrdot:
        setBorderStyle(QTextFrameFormat::BorderStyle_Dotted);
        break;
    case K_brdrdash:
        setBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
        break;
    case K_brdrdashd:
        setBorderStyle(QTextFrameFormat::BorderStyle_DotDash);
        break;
    case K_brdrdashdd:
        setBorderStyle(QTextFrameFormat::BorderStyle_DotDotDash);
        break;
    case K_brdrdb:
        setBorderStyle(QTextFrameFormat::BorderStyle_Double);
        break;
    case K_brdrinset:
        setBorderStyle(QTextFrameFormat::BorderStyle_Inset);
        break;
    case K_brdroutset:
        setBorderStyle(QTextFrameFormat::BorderStyle_Outset);
        break;
    case K_brdrengrave:
        setBorderStyle(QTextFrameFormat::BorderStyle_Groove);
        break;
    case K_brdremboss:
        setBorderStyle(QTextFrameFormat::BorderStyle_Ridge);
        break;
    case K_brdrcf:
        setBorderColor(param);
        break;
    case K_brdrw:
        setBorder(param);
        break;
    case K_brdrnone:
        setBorder(0);
        break;
    case K_trowd:
        rowDef_ = RowDef{};
        cellDef_ = CellDef{};
        target_ = BorderTarget::None;
        break;
    case K_trgaph:
        rowDef_.gap = std::max(0, param);
        break;
    case K_trleft:
        rowDef_.left = param;
        break;
    case K_trpaddl:
        rowDef_.pad[0] = std::max(0, param);
        break;
    case K_trpaddt:
        rowDef_.pad[1] = std::max(0, param);
        break;
    case K_trpaddr:
        rowDef_.pad[2] = std::max(0, param);
        break;
    case K_trpaddb:
        rowDef_.pad[3] = std::max(0, param);
        break;
    case K_cellx:
        cellDef_.right = param;
        if (rowDef_.cells.size() < 1000)
            rowDef_.cells.push_back(cellDef_);
        cellDef_ = CellDef{};
        target_ = BorderTarget::None;
        break;
    case K_clcbpat:
        cellDef_.bg = param;
        break;
    // Word and LibreOffice exchange the left and top cell paddings: \clpadl
    // holds the top distance and \clpadt the left one.
    case K_clpadl:
        cellDef_.pad[1] = std::max(0, param);
        break;
    case K_clpadt:
        cellDef_.pad[0] = std::max(0, param);
        break;
    case K_clpadr:
        cellDef_.pad[2] = std::max(0, param);
        break;
    case K_clpadb:
        cellDef_.pad[3] = std::max(0, param);
        break;
    case K_clvertalt:
        cellDef_.valign = 0;
        break;
    case K_clvertalc:
        cellDef_.valign = 1;
        break;
    case K_clvertalb:
        cellDef_.valign = 2;
        break;
    case K_clmgf:
        cellDef_.hFirst = true;
        break;
    case K_clmrg:
        cellDef_.hMerge = true;
        break;
    case K_clvmgf:
        cellDef_.vFirst = true;
        break;
    case K_clvmrg:
        cellDef_.vMerge = true;
        break;
    case K_intbl:
        pa.intbl = true;
        break;
    case K_itap:
        pa.intbl = param > 0;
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
        if (param > 0) {
            page.width = param;
            pageGiven_ = true;
        }
        break;
    case K_paperh:
        if (param > 0) {
            page.height = param;
            pageGiven_ = true;
        }
        break;
    case K_margl:
        page.marginLeft = std::max(0, param);
        pageGiven_ = true;
        break;
    case K_margr:
        page.marginRight = std::max(0, param);
        pageGiven_ = true;
        break;
    case K_margt:
        page.marginTop = std::max(0, param);
        pageGiven_ = true;
        break;
    case K_margb:
        page.marginBottom = std::max(0, param);
        pageGiven_ = true;
        break;
    case K_ls:
        pa.ls = param;
        break;
    case K_ilvl:
        pa.ilvl = std::clamp(param, 0, 8);
        break;
    case K_bin:
        if (hasParam && param > 0)
            pos_ = int(std::min<qint64>(in_.size(), qint64(pos_) + param));
        break;
    default:
        break;
    }
}

} // namespace

namespace {

// A table cell takes a few bytes of RTF ("x\\cell", "\\cellx100"), yet a row
// can repeat the previous row's definition with four ("\\row"): the cells
// that a text may make follow its length.
qint64 cellBudgetFor(qint64 bytes)
{
    return std::min<qint64>(1000000, 4096 + bytes / 2);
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
    Builder b(cursor, false, cellBudgetFor(rtf.size()));
    Parser p(rtf, b, false);
    p.page = pageSetup(doc);
    p.run();
    if (p.sawPage())
        setPageSetup(doc, p.page);
    doc.setUndoRedoEnabled(undo);
}

void insertRtf(QTextCursor& cursor, const QByteArray& rtf)
{
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    Builder b(cursor, true, cellBudgetFor(rtf.size()));
    Parser p(rtf, b, true);
    p.run();
    cursor.endEditBlock();
}

} // namespace bv::richtext
