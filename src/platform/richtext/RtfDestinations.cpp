/*
 * Builds the tables that RTF header groups declare, from the control words and characters passed
 * in one by one: fonts with their code pages, colours, paragraph styles and lists with their
 * overrides. Each table keeps the entry being read in members and stores it when a ';', a new
 * entry word or a close arrives, so the order of calls follows the order in the file. Growth is
 * bounded: names are cut at 256 characters, colours at 100000 entries, styles at 4096 numbers,
 * lists at 9 levels and level text at 32 characters. The finished tables are then asked by number,
 * falling back to the default font, to no style or to no list level.
 */
#include "platform/richtext/RtfDestinations.h"

#include <algorithm>

namespace bv::richtext::rtfread {

namespace {

// The Windows code page of a font character set.
int codePageOfCharset(int charset)
{
    // Character sets not listed answer 0, leaving the code page to the document.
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

} // namespace

// Fonts ---------------------------------------------------------------------

void FontTable::word(Kw k, int param)
{
    // A new \f first stores the name collected under the previous number, so a following \fcharset
    // and name belong to the new number.
    if (k == K_f) {
        commit();
        number_ = param;
    } else if (k == K_fcharset) {
        codePages_[number_] = codePageOfCharset(param);
    }
}

void FontTable::text(QChar ch)
{
    // A ';' ends a font entry; characters past the 256th of a name are dropped.
    if (ch == QLatin1Char(';'))
        commit();
    else if (name_.size() < 256)
        name_.append(ch);
}

void FontTable::close()
{
    // Stores a last name that had no closing ';'.
    if (!name_.trimmed().isEmpty())
        commit();
}

void FontTable::commit()
{
    // A name of spaces only is not stored, so the number keeps any name it had before.
    if (const QString name = name_.trimmed(); !name.isEmpty())
        fonts_[number_] = name;
    name_.clear();
}

const QString* FontTable::family(int font) const
{
    // A negative font means the default font; an unknown number falls back to it, and null comes
    // only when neither is known.
    auto it = fonts_.find(font < 0 ? deff_ : font);
    if (it == fonts_.end())
        it = fonts_.find(deff_);
    return it == fonts_.end() ? nullptr : &it->second;
}

int FontTable::codePage(int font) const
{
    const auto it = codePages_.find(font < 0 ? deff_ : font);
    // Fonts without \fcharset answer 0.
    return it == codePages_.end() ? 0 : it->second;
}

// Colours -------------------------------------------------------------------

void ColorTable::start()
{
    colors_.clear();
    std::fill(std::begin(rgb_), std::end(rgb_), 0);
    given_ = false;
}

void ColorTable::word(Kw k, int value, int param)
{
    // `value` picks the component 0 to 2; each is clamped to 0..255.
    if (k == K_rgb && value >= 0 && value < 3) {
        rgb_[value] = std::clamp(param, 0, 255);
        given_ = true;
    }
}

void ColorTable::text(QChar ch)
{
    if (ch != QLatin1Char(';'))
        return;
    // Each ';' adds one entry, in order, so an entry's index is its colour number; an entry with
    // no component given stays a default-constructed QColor. Past 100000 entries the ';' adds
    // nothing.
    if (colors_.size() < 100000)
        colors_.push_back(given_ ? QColor(rgb_[0], rgb_[1], rgb_[2]) : QColor());
    // Components are cleared so that each entry starts from black and unset.
    std::fill(std::begin(rgb_), std::end(rgb_), 0);
    given_ = false;
}

// Paragraph styles ----------------------------------------------------------

void StyleSheet::startStyle()
{
    number_ = 0;
    name_.clear();
}

bool StyleSheet::word(Kw k, int param, ParaState& para)
{
    switch (k) {
    case K_s:
        number_ = param;
        return true;
    case K_outlinelevel:
        // Levels outside 0..8 are stored as -1, no outline level.
        para.outline = param >= 0 && param <= 8 ? param : -1;
        return true;
    default:
        // Answers false for every word other than \s and \outlinelevel.
        return false;
    }
}

void StyleSheet::text(QChar ch)
{
    if (ch != QLatin1Char(';') && name_.size() < 256)
        name_.append(ch);
}

void StyleSheet::store(const CharState& ch, const ParaState& para)
{
    // Past 4096 styles only numbers already stored can be defined again.
    if (styles_.size() >= 4096 && !styles_.count(number_))
        return;
    Style st{ch, para};
    if (st.para.outline < 0) {
        // A heading style without an outline level is known by its name.
        const QString name = name_.trimmed().toLower();
        // Example: "Heading 3" lowercases to "heading 3", nine characters ending in '3', giving
        // outline level 2.
        if (name.size() == 9 && name.startsWith(QLatin1String("heading ")) && name[8] >= QLatin1Char('1') &&
            name[8] <= QLatin1Char('9'))
            st.para.outline = name[8].unicode() - '1';
    }
    styles_[number_] = st;
}

// What the paragraph says after its style overrides the style.
void StyleSheet::apply(int number, CharState& ch, ParaState& pa) const
{
    // An unknown style only clears the outline level; the other paragraph and character state
    // stays as it was.
    const auto it = styles_.find(number);
    if (it == styles_.end()) {
        pa.outline = -1;
        return;
    }
    const ParaState& sp = it->second.para;
    // Only the paragraph fields below come from the style; the rest of the paragraph state keeps
    // its current values.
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
    // The character state is replaced by the style's as a whole.
    ch = it->second.ch;
}

// Lists ---------------------------------------------------------------------

ListLevel* ListTable::lastLevel()
{
    const auto it = lists_.find(inProgress_);
    // Null when no list is being read or it has no level yet.
    return it == lists_.end() || it->second.empty() ? nullptr : &it->second.back();
}

bool ListTable::word(Kw k, int param)
{
    switch (k) {
    case K_list:
        // Numbered apart until its \listid names it.
        inProgress_ = -(int(lists_.size()) + 1);
        lists_[inProgress_];
        break;
    case K_listid:
        // Only a list still held under a negative key is renamed, so a second \listid in one list
        // does nothing; a list already stored under that id has its levels replaced.
        if (const auto it = lists_.find(inProgress_); inProgress_ < 0 && it != lists_.end()) {
            auto levels = std::move(it->second);
            lists_.erase(it);
            inProgress_ = param;
            lists_[param] = std::move(levels);
        }
        break;
    case K_listlevel:
        // A list holds at most 9 levels; later \listlevel words add none.
        if (const auto it = lists_.find(inProgress_); it != lists_.end() && it->second.size() < 9)
            it->second.emplace_back();
        break;
    case K_levelnfc:
        if (ListLevel* level = lastLevel())
            level->nfc = param;
        break;
    case K_leveltext:
        // Answers true only for \leveltext.
        return true;
    case K_li:
        if (ListLevel* level = lastLevel()) {
            // hasLi records that the level gave an indent, so a given 0 is told apart from none.
            level->li = onePage(param);
            level->hasLi = true;
        }
        break;
    case K_fi:
        if (ListLevel* level = lastLevel()) {
            level->fi = onePage(param);
            level->hasFi = true;
        }
        break;
    default:
        break;
    }
    return false;
}

void ListTable::levelText(QChar ch)
{
    // The level being read, of the list being read (not the list of the
    // highest number: a list read before may have one).
    if (ListLevel* level = lastLevel(); level && level->text.size() < 32)
        level->text.append(ch);
}

void ListTable::overrideWord(Kw k, int param)
{
    // An override's \listid sets the list that each later \ls in it is mapped to, so it must come
    // before them.
    if (k == K_listid)
        overrideList_ = param;
    else if (k == K_ls)
        overrides_[param] = overrideList_;
}

const ListLevel* ListTable::levelFor(int ls, int ilvl) const
{
    int id = ls;
    // An \ls without an override is looked up as a list id itself.
    if (auto o = overrides_.find(ls); o != overrides_.end())
        id = o->second;
    auto l = lists_.find(id);
    // Null for an unknown list or a level index out of range.
    if (l == lists_.end() || ilvl < 0 || ilvl >= int(l->second.size()))
        return nullptr;
    return &l->second[std::size_t(ilvl)];
}

bool ListTable::marksNothing(int ls, int ilvl) const
{
    constexpr int kNoNumber = 255;
    const ListLevel* level = levelFor(ls, ilvl);
    if (!level || level->nfc != kNoNumber)
        return false;
    // \leveltext: its length, then literal characters and the numbers of
    // levels (0 to 8) that the marker shows, then ";".
    for (qsizetype i = 1; i < level->text.size(); ++i) {
        const char16_t c = level->text.at(i).unicode();
        if (c <= 8) {
            const ListLevel* shown = levelFor(ls, c);
            if (shown && shown->nfc != kNoNumber)
                return false;
        } else if (c != u';' && !QChar(c).isSpace()) {
            // Any visible literal character means the marker shows something.
            return false;
        }
    }
    return true;
}

QTextListFormat::Style ListTable::styleFor(const ListLevel& level)
{
    // nfc 0 to 4 give numbered styles; any other value picks a bullet from the level text.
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
    const QString& t = level.text;
    // An 'o' anywhere in the text gives a circle, checked before the square characters; any other
    // text gives a disc.
    if (t.contains(QChar(0x25E6)) || t.contains(QLatin1Char('o')))
        return QTextListFormat::ListCircle;
    if (t.contains(QChar(0x25AA)) || t.contains(QChar(0x25A0)) || t.contains(QChar(0xA7)))
        return QTextListFormat::ListSquare;
    return QTextListFormat::ListDisc;
}

} // namespace bv::richtext::rtfread
