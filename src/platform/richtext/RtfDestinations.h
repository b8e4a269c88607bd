#pragma once
// The tables at the head of an RTF text that the body refers to by number:
// fonts (\fonttbl), colours (\colortbl), paragraph styles (\stylesheet) and
// lists (\listtable, \listoverridetable). Each takes the control words and
// the text of its own destination.
#include "platform/richtext/RtfKeywords.h"
#include "platform/richtext/RtfReaderState.h"

#include <QColor>
#include <QString>
#include <QTextListFormat>
#include <map>
#include <vector>

namespace bv::richtext::rtfread {

class FontTable {
public:
    void word(Kw k, int param);
    // A font's name, ended by ';'.
    void text(QChar ch);
    // The table's group closes: the last name stands even without its ';'.
    void close();

    // The family of a font number (-1 the default font), or null.
    const QString* family(int font) const;
    // The Windows code page of a font's character set, 0 for the document's.
    int codePage(int font) const;
    void setDefault(int font) { deff_ = font; }

private:
    void commit();

    std::map<int, QString> fonts_;
    std::map<int, int> codePages_;
    int deff_ = 0;
    int number_ = 0;
    QString name_;
};

class ColorTable {
public:
    void start();
    void word(Kw k, int value, int param);
    // ';' ends a colour; one without components is the automatic colour.
    void text(QChar ch);
    // The colour of an index, invalid for the automatic one or none.
    QColor at(int index) const
    {
        return index > 0 && index < int(colors_.size()) ? colors_[std::size_t(index)] : QColor();
    }

private:
    std::vector<QColor> colors_;
    int rgb_[3] = {0, 0, 0};
    bool given_ = false;
};

class StyleSheet {
public:
    // A style's group opens.
    void startStyle();
    // \s and \outlinelevel of the style being defined; false for the words
    // that are not the style's own.
    bool word(Kw k, int param, ParaState& para);
    void text(QChar ch);
    // The style's group closes with the formatting it gave.
    void store(const CharState& ch, const ParaState& para);
    // A paragraph takes a style's formatting and outline level.
    void apply(int number, CharState& ch, ParaState& para) const;

private:
    struct Style {
        CharState ch;
        ParaState para;
    };
    std::map<int, Style> styles_;
    int number_ = 0;
    QString name_;
};

struct ListLevel {
    int nfc = 0;
    QString text;
    int li = 0, fi = 0;
    bool hasLi = false, hasFi = false;
};

class ListTable {
public:
    // A control word in \listtable; answers true when \leveltext opens the
    // text of a level.
    bool word(Kw k, int param);
    // Text of \leveltext.
    void levelText(QChar ch);
    // A control word in \listoverridetable.
    void overrideWord(Kw k, int param);

    // The level of a paragraph's list (\ls) or null.
    const ListLevel* levelFor(int ls, int ilvl) const;
    static QTextListFormat::Style styleFor(const ListLevel& level);
    // Whether the marker of a level is empty: no text of its own and no
    // number (\levelnfc255) at any level its \leveltext shows, as in the
    // outline list LibreOffice keeps its headings in.
    bool marksNothing(int ls, int ilvl) const;

private:
    ListLevel* lastLevel();

    std::map<int, std::vector<ListLevel>> lists_; // list id -> levels
    std::map<int, int> overrides_;                // \ls -> list id
    int inProgress_ = 0;
    int overrideList_ = 0;
};

} // namespace bv::richtext::rtfread
