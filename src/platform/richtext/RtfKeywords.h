#pragma once
// The control words the RTF reader knows. Words that do the same thing with
// a different value (one character, one alignment, one border style, one
// side of a cell) share a kind and carry the value in the table.
#include <string_view>

namespace bv::richtext::rtfread {

enum Kw : unsigned char {
    K_unknown = 0,
    K_known,    // known, with no effect of its own (\rtf, \listoverride...)
    K_skipdest, // a destination whose contents are not text of the document

    // document
    K_ansicpg,
    K_deff,
    K_uc,
    K_u,
    K_bin,
    K_fonttbl,
    K_colortbl,
    K_stylesheet,
    K_listtable,
    K_listoverridetable,
    K_fldrslt,

    // font and colour tables
    K_f,
    K_fcharset,
    K_rgb, // value: 0 red, 1 green, 2 blue

    // characters
    K_char, // value: the character the word stands for
    K_plain,
    K_fs,
    K_b,
    K_i,
    K_ul,
    K_ulnone,
    K_strike,
    K_cf,
    K_cb,
    K_vpos,  // value: 1 superscript, -1 subscript, 0 neither
    K_raise, // \up, \dn; value: 1 up, -1 down

    // paragraphs
    K_pard,
    K_align, // value: alignment code (0 left, 1 right, 2 centre, 3 justify)
    K_li,
    K_ri,
    K_fi,
    K_sb,
    K_sa,
    K_sl,
    K_slmult,
    K_tx,
    K_tabkind, // value: QTextOption::TabType of the next \tx
    K_pagebb,
    K_s,
    K_outlinelevel,
    K_ls,
    K_ilvl,
    K_par,
    K_sect,
    K_page,

    // borders of paragraphs and cells
    K_parabrdr,  // value: 0 top, 1 bottom, 2 another side
    K_clbrdr,    // value: side (0 left, 1 top, 2 right, 3 bottom)
    K_brdrstyle, // value: QTextFrameFormat::BorderStyle
    K_brdrcf,
    K_brdrw,
    K_brdrnone,

    // tables
    K_trowd,
    K_trgaph,
    K_trleft,
    K_trpadd, // value: side
    K_cellx,
    K_clcbpat,
    K_clpad,    // value: side
    K_clvertal, // value: 0 top, 1 centre, 2 bottom
    K_clmgf,
    K_clmrg,
    K_clvmgf,
    K_clvmrg,
    K_intbl,
    K_itap,
    K_cell,
    K_nestcell,
    K_row,

    // pictures and drawing objects
    K_pict,
    K_blip, // value: 1 PNG, 2 JPEG, -1 a kind that is not read
    K_picw,
    K_pich,
    K_picwgoal,
    K_pichgoal,
    K_picscalex,
    K_picscaley,
    K_shppict,
    K_shp,
    K_shpinst,
    K_shpframe, // value: 0 left, 1 top, 2 right, 3 bottom
    K_sn,
    K_sv,

    // page set-up
    K_paperw,
    K_paperh,
    K_margin, // value: 0 left, 1 right, 2 top, 3 bottom

    // list table
    K_list,
    K_listid,
    K_listlevel,
    K_levelnfc,
    K_leveltext,
};

struct Keyword {
    Kw kind = K_unknown;
    int value = 0;
};

// What a control word (without its backslash and parameter) is.
Keyword keyword(std::string_view word);

// Control words that a style's definition holds and that are read into it.
bool formatsStyle(Kw k);

} // namespace bv::richtext::rtfread
