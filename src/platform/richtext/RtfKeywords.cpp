/*
 * Maps the spelling of an RTF control word to a kind and a value through one static table, built
 * into a hash map on the first lookup, and tells which kinds a style's definition keeps. Spellings
 * that differ only in variant (the underline kinds, the many border styles, document and section
 * margins) share one kind, and the value carries the difference the reader acts on: the character,
 * the alignment code, the side, or the QTextFrameFormat border style. A word not in the table
 * comes back as the default Keyword, kind K_unknown with value 0, so callers need no separate
 * not-found test.
 */
#include "platform/richtext/RtfKeywords.h"

#include <QChar>
#include <QTextFrameFormat>
#include <QTextOption>
#include <unordered_map>

namespace bv::richtext::rtfread {

namespace {

using S = QTextFrameFormat;

// One row of the table; value defaults to 0, so rows whose kind needs no value, such as {"rtf",
// K_known}, leave it out, and "nosupersub" still gets its 0 stated to read as "neither".
struct Entry {
    std::string_view word;
    Kw kind;
    int value = 0;
};

// The words are string literals, which live as long as the program, so the string_view keys of the
// map built from them never dangle. Each spelling should appear once: a later duplicate would be
// dropped when the map is built. Row order has no other effect.
const Entry kKeywords[] = {
    // The document and its destinations.
    {"rtf", K_known},
    {"ansicpg", K_ansicpg},
    {"deff", K_deff},
    {"uc", K_uc},
    {"u", K_u},
    {"bin", K_bin},
    {"fonttbl", K_fonttbl},
    {"colortbl", K_colortbl},
    {"stylesheet", K_stylesheet},
    {"listtable", K_listtable},
    {"listoverridetable", K_listoverridetable},
    {"fldrslt", K_fldrslt},
    {"f", K_f},
    {"fcharset", K_fcharset},
    {"red", K_rgb, 0},
    {"green", K_rgb, 1},
    {"blue", K_rgb, 2},
    // Control words that stand for one character: the character map.
    {"tab", K_char, u'\t'},
    {"line", K_char, QChar::LineSeparator},
    {"emdash", K_char, 0x2014},
    {"endash", K_char, 0x2013},
    {"bullet", K_char, 0x2022},
    {"lquote", K_char, 0x2018},
    {"rquote", K_char, 0x2019},
    {"ldblquote", K_char, 0x201C},
    {"rdblquote", K_char, 0x201D},
    {"emspace", K_char, 0x2003},
    {"enspace", K_char, 0x2002},
    // Character formatting.
    {"plain", K_plain},
    {"fs", K_fs},
    {"b", K_b},
    {"i", K_i},
    {"ul", K_ul},
    {"uld", K_ul},
    {"uldb", K_ul},
    {"ulth", K_ul},
    {"uldash", K_ul},
    {"ulwave", K_ul},
    {"ulw", K_ul},
    {"ulnone", K_ulnone},
    {"strike", K_strike},
    {"striked", K_strike},
    {"cf", K_cf},
    {"highlight", K_cb},
    {"cb", K_cb},
    {"chcbpat", K_cb},
    {"super", K_vpos, 1},
    {"sub", K_vpos, -1},
    {"nosupersub", K_vpos, 0},
    {"up", K_raise, 1},
    {"dn", K_raise, -1},
    // Paragraphs.
    {"pard", K_pard},
    {"ql", K_align, 0},
    {"qr", K_align, 1},
    {"qc", K_align, 2},
    {"qj", K_align, 3},
    {"qd", K_align, 3},
    {"li", K_li},
    {"lin", K_li},
    {"ri", K_ri},
    {"rin", K_ri},
    {"fi", K_fi},
    {"sb", K_sb},
    {"sa", K_sa},
    {"sl", K_sl},
    {"slmult", K_slmult},
    {"tx", K_tx},
    {"tqr", K_tabkind, QTextOption::RightTab},
    {"tqc", K_tabkind, QTextOption::CenterTab},
    {"tqdec", K_tabkind, QTextOption::DelimiterTab},
    {"tb", K_tabkind, QTextOption::LeftTab},
    {"pagebb", K_pagebb},
    {"s", K_s},
    {"outlinelevel", K_outlinelevel},
    {"ls", K_ls},
    {"ilvl", K_ilvl},
    {"par", K_par},
    {"sect", K_sect},
    {"page", K_page},
    // Borders of paragraphs and cells; rarer kinds of line are drawn as the
    // nearest kind Qt draws.
    {"brdrt", K_parabrdr, 0},
    {"brdrb", K_parabrdr, 1},
    {"brdrl", K_parabrdr, 2},
    {"brdrr", K_parabrdr, 2},
    {"box", K_parabrdr, 2},
    {"clbrdrl", K_clbrdr, 0},
    {"clbrdrt", K_clbrdr, 1},
    {"clbrdrr", K_clbrdr, 2},
    {"clbrdrb", K_clbrdr, 3},
    {"brdrs", K_brdrstyle, S::BorderStyle_Solid},
    {"brdrth", K_brdrstyle, S::BorderStyle_Solid},
    {"brdrsh", K_brdrstyle, S::BorderStyle_Solid},
    {"brdrhair", K_brdrstyle, S::BorderStyle_Solid},
    {"brdrwavy", K_brdrstyle, S::BorderStyle_Solid},
    {"brdrdot", K_brdrstyle, S::BorderStyle_Dotted},
    {"brdrdash", K_brdrstyle, S::BorderStyle_Dashed},
    {"brdrdashsm", K_brdrstyle, S::BorderStyle_Dashed},
    {"brdrdashd", K_brdrstyle, S::BorderStyle_DotDash},
    {"brdrdashdd", K_brdrstyle, S::BorderStyle_DotDotDash},
    {"brdrdashdotstr", K_brdrstyle, S::BorderStyle_DotDash},
    {"brdrdb", K_brdrstyle, S::BorderStyle_Double},
    {"brdrtriple", K_brdrstyle, S::BorderStyle_Double},
    {"brdrwavydb", K_brdrstyle, S::BorderStyle_Double},
    {"brdrtnthsg", K_brdrstyle, S::BorderStyle_Double},
    {"brdrthtnsg", K_brdrstyle, S::BorderStyle_Double},
    {"brdrtnthtnsg", K_brdrstyle, S::BorderStyle_Double},
    {"brdrtnthmg", K_brdrstyle, S::BorderStyle_Double},
    {"brdrthtnmg", K_brdrstyle, S::BorderStyle_Double},
    {"brdrtnthtnmg", K_brdrstyle, S::BorderStyle_Double},
    {"brdrtnthlg", K_brdrstyle, S::BorderStyle_Double},
    {"brdrthtnlg", K_brdrstyle, S::BorderStyle_Double},
    {"brdrtnthtnlg", K_brdrstyle, S::BorderStyle_Double},
    {"brdrinset", K_brdrstyle, S::BorderStyle_Inset},
    {"brdroutset", K_brdrstyle, S::BorderStyle_Outset},
    {"brdrengrave", K_brdrstyle, S::BorderStyle_Groove},
    {"brdremboss", K_brdrstyle, S::BorderStyle_Ridge},
    {"brdrcf", K_brdrcf},
    {"brdrw", K_brdrw},
    {"brdrnone", K_brdrnone},
    {"brdrnil", K_brdrnone},
    // Tables. Word and LibreOffice exchange the left and top cell paddings:
    // \clpadl holds the top distance and \clpadt the left one.
    {"trowd", K_trowd},
    {"trgaph", K_trgaph},
    {"trleft", K_trleft},
    {"trpaddl", K_trpadd, 0},
    {"trpaddt", K_trpadd, 1},
    {"trpaddr", K_trpadd, 2},
    {"trpaddb", K_trpadd, 3},
    {"cellx", K_cellx},
    {"clcbpat", K_clcbpat},
    {"clpadl", K_clpad, 1},
    {"clpadt", K_clpad, 0},
    {"clpadr", K_clpad, 2},
    {"clpadb", K_clpad, 3},
    {"clpadfl", K_known},
    {"clpadft", K_known},
    {"clpadfr", K_known},
    {"clpadfb", K_known},
    {"clvertalt", K_clvertal, 0},
    {"clvertalc", K_clvertal, 1},
    {"clvertalb", K_clvertal, 2},
    {"clmgf", K_clmgf},
    {"clmrg", K_clmrg},
    {"clvmgf", K_clvmgf},
    {"clvmrg", K_clvmrg},
    {"intbl", K_intbl},
    {"itap", K_itap},
    {"cell", K_cell},
    {"nestcell", K_nestcell},
    {"row", K_row},
    // Pictures and drawing objects.
    {"pict", K_pict},
    {"pngblip", K_blip, 1},
    {"jpegblip", K_blip, 2},
    {"wmetafile", K_blip, -1},
    {"emfblip", K_blip, -1},
    {"macpict", K_blip, -1},
    {"dibitmap", K_blip, -1},
    {"wbitmap", K_blip, -1},
    {"pmmetafile", K_blip, -1},
    {"picw", K_picw},
    {"pich", K_pich},
    {"picwgoal", K_picwgoal},
    {"pichgoal", K_pichgoal},
    {"picscalex", K_picscalex},
    {"picscaley", K_picscaley},
    {"shppict", K_shppict},
    {"shp", K_shp},
    {"shpgrp", K_shp},
    {"shpinst", K_shpinst},
    {"shpleft", K_shpframe, 0},
    {"shptop", K_shpframe, 1},
    {"shpright", K_shpframe, 2},
    {"shpbottom", K_shpframe, 3},
    {"sn", K_sn},
    {"sv", K_sv},
    // Page set-up, of the document or of its section.
    {"paperw", K_paperw},
    {"pgwsxn", K_paperw},
    {"paperh", K_paperh},
    {"pghsxn", K_paperh},
    {"margl", K_margin, 0},
    {"margr", K_margin, 1},
    {"margt", K_margin, 2},
    {"margb", K_margin, 3},
    {"marglsxn", K_margin, 0},
    {"margrsxn", K_margin, 1},
    {"margtsxn", K_margin, 2},
    {"margbsxn", K_margin, 3},
    // List table.
    {"list", K_list},
    {"listid", K_listid},
    {"listlevel", K_listlevel},
    {"levelnfc", K_levelnfc},
    {"levelnfcn", K_levelnfc},
    {"leveltext", K_leveltext},
    {"listoverride", K_known},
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

} // namespace

// The lookup is exact and case sensitive: "qc" gives {K_align, 2}, "clpadl" gives {K_clpad, 1},
// the top side, as the table's note on exchanged paddings says, while "QC" or "qcx" gives
// {K_unknown, 0}.
Keyword keyword(std::string_view word)
{
    // A function-local static is initialised once, on the first call, and C++ makes that first
    // initialisation happen only once even if several threads call at the same time; afterwards
    // the map is only read.
    static const std::unordered_map<std::string_view, Keyword> map = [] {
        std::unordered_map<std::string_view, Keyword> m;
        // Reserving room for every row up front means the map is not rehashed while it is filled.
        m.reserve(std::size(kKeywords));
        for (const Entry& e : kKeywords)
            m.emplace(e.word, Keyword{e.kind, e.value});
        return m;
    }();
    const auto it = map.find(word);
    // A miss returns a value-initialised Keyword, whose kind is K_unknown and whose value is 0.
    return it == map.end() ? Keyword{} : it->second;
}

// True only for the character and paragraph formatting kinds. Inside a style definition the reader
// keeps these in the style's own state and drops every other word once the style's \s and
// \outlinelevel have been taken; so K_pagebb, borders, list words (\ls, \ilvl) and breaks such as
// \par never become part of a style.
bool formatsStyle(Kw k)
{
    switch (k) {
    case K_plain:
    case K_f:
    case K_fs:
    case K_b:
    case K_i:
    case K_ul:
    case K_ulnone:
    case K_strike:
    case K_cf:
    case K_cb:
    case K_vpos:
    case K_raise:
    case K_align:
    case K_li:
    case K_ri:
    case K_fi:
    case K_sb:
    case K_sa:
    case K_sl:
    case K_slmult:
    case K_tx:
    case K_tabkind:
        return true;
    default:
        return false;
    }
}

} // namespace bv::richtext::rtfread
