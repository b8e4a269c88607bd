#pragma once
// What the RTF reader carries from group to group and hands to the document
// builder: the character and paragraph state in RTF's own units (twips, half
// points, table indexes), and paragraphs read but not yet placed.
#include <QString>
#include <QTextFormat>
#include <QTextOption>
#include <algorithm>
#include <utility>
#include <vector>

namespace bv::richtext::rtfread {

// The longest length a paragraph or a cell of a text may ask for: a page's
// (11 inches, in twips). A spacing, line height, indent, tab stop or cell
// padding beyond it shows nothing more, and one of millions of pages kept
// the layout busy without end.
inline constexpr int kPageLength = 15840;

// A length read from a text, kept to a page either way.
inline int onePage(int twips)
{
    return std::clamp(twips, -kPageLength, kPageLength);
}
// A length that only grows the room (spacing, padding, a tab stop).
inline int onePageRoom(int twips)
{
    return std::clamp(twips, 0, kPageLength);
}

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

} // namespace bv::richtext::rtfread
