/*
 * Turns spreadsheet values into display text by spreadsheet-style format codes, printed with
 * Brazilian Portuguese conventions: a comma for the decimal point, a dot for thousands, Portuguese
 * month and weekday names, and VERDADEIRO/FALSO. formatValue takes the parsed code from a
 * thread-local cache. parseFormat splits the code on semicolons that are outside quotes and
 * brackets, keeping at most four sections. Each section is tokenized and then settled either as a
 * date layout or as a number layout. A section is picked by condition or by sign, and renderDate,
 * renderNumber or renderText prints it. Separate helpers rewrite a code so that a cell shows the
 * decimals its figure holds.
 */
#include "platform/sheet/NumberFormat.h"

#include "platform/sheet/DateSerial.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bv::sheet {

namespace {

// Kinds emitted by readTokens. Later passes rewrite some of them: Month may become Minute, a Point
// after Second becomes FracSecond, and Comma always ends up as Literal.
enum class Tok {
    Literal, Digit0, DigitHash, DigitQ, Point, Comma, Percent, Exp, Fill, Skip, At, General,
    Year, Month, Day, Hour, Minute, Second, AmPm, Elapsed, FracSecond
};

struct FmtToken {
    Tok kind;
    QString text; // literal text; fill char; Exp sign ("+"/"-")
    // For FracSecond, len is the count of '0' placeholders after the point. For Elapsed, it is the
    // bracket's letter count, used as the zero-pad width ("[hh]" gives 2).
    int len = 0;  // date parts: letters count; Elapsed: 'h','m','s' in text
};

// One semicolon-separated part of a code. readTokens and its helpers set the flags;
// settleNumberLayout fills the layout fields.
struct Section {
    std::vector<FmtToken> toks;
    bool hasColor = false;
    std::uint32_t color = 0;
    bool hasCondition = false;
    int condOp = 0; // 0 '=', 1 '<>', 2 '<', 3 '<=', 4 '>', 5 '>='
    double condValue = 0;
    bool isDate = false;
    bool isText = false; // holds '@'
    bool isGeneral = false;
    bool hasDigits = false;
    // number layout
    int percent = 0;
    // Commas after the last integer placeholder; each divides the figure by 1000.
    int scaleThousands = 0;
    bool grouping = false;
    // Placeholders after the point, counted only up to an exponent.
    int decimals = 0;
    bool exponent = false;
};

struct ParsedFormat {
    std::vector<Section> sections;
};

// Rounds to 15 significant digits and reads the result back, so binary noise cannot tip later
// rounding. For example, 1.005*100 is 100.49999999999999 in double and becomes 100.5 here, so
// llround gives 101.
double decimalCorrected(double x)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    // to_chars and from_chars, unlike printf and strtod, ignore the C
    // library's locale (a desktop in Portuguese writes "1,5" through printf).
    char buf[40];
    const auto w = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    double r = x;
    // If parsing fails, r keeps x.
    std::from_chars(buf, w.ptr, r);
    return r;
}

// Matches the English or Portuguese name case-insensitively; rgb is left untouched when nothing
// matches.
bool colorByName(const QString& name, std::uint32_t& rgb)
{
    static const struct {
        const char* en;
        const char* pt;
        std::uint32_t rgb;
    } colors[] = {
        {"black", "preto", 0x000000},   {"blue", "azul", 0x0000FF},     {"cyan", "ciano", 0x00FFFF},
        {"green", "verde", 0x00FF00},   {"magenta", "magenta", 0xFF00FF}, {"red", "vermelho", 0xFF0000},
        {"white", "branco", 0xFFFFFF},  {"yellow", "amarelo", 0xFFFF00},
    };
    for (const auto& c : colors)
        if (name.compare(QLatin1String(c.en), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(c.pt), Qt::CaseInsensitive) == 0) {
            rgb = c.rgb;
            return true;
        }
    return false;
}

void addLiteral(Section& s, const QString& t)
{
    // Adjacent text merges into one Literal, so neighbour scans in settleDateTokens step over a
    // single token.
    if (!s.toks.empty() && s.toks.back().kind == Tok::Literal)
        s.toks.back().text += t;
    else
        s.toks.push_back({Tok::Literal, t, 0});
}

// What a section's [...] holds: a colour, a currency symbol ([$R$-416]),
// a condition ([>100]) or elapsed time ([h]); anything else is ignored.
void readBracket(const QString& inner, Section& s)
{
    std::uint32_t rgb;
    if (colorByName(inner, rgb)) {
        s.hasColor = true;
        s.color = rgb;
    } else if (inner.startsWith(u'$')) {
        // "[$R$-416]" gives inner "$R$-416" with the dash at 3, so mid(1, 2) adds the literal
        // "R$"; without a dash, everything after '$' is kept.
        const int dash = int(inner.indexOf(u'-'));
        addLiteral(s, dash < 0 ? inner.mid(1) : inner.mid(1, dash - 1));
    } else if (!inner.isEmpty() && (inner[0] == u'<' || inner[0] == u'>' || inner[0] == u'=')) {
        // Two-character operators come first so that "<=" is not taken as "<". codes maps each
        // entry onto the condOp numbering.
        static const char* ops[] = {"<>", "<=", ">=", "<", ">", "="};
        static const int codes[] = {1, 3, 5, 2, 4, 0};
        for (int k = 0; k < 6; ++k)
            if (inner.startsWith(QLatin1String(ops[k]))) {
                bool ok = false;
                // "[>=100]" matches ">=" (k 2), reads 100, and sets condOp 5. An unreadable number
                // leaves the section without a condition, and the loop still stops at the first
                // operator match.
                const double v = inner.mid(qsizetype(std::strlen(ops[k]))).toDouble(&ok);
                if (ok) {
                    s.hasCondition = true;
                    s.condOp = codes[k];
                    s.condValue = v;
                }
                break;
            }
    } else {
        const QString low = inner.toLower();
        // "[h]", "[mm]" and "[ss]" become an Elapsed token holding the letter, with the bracket's
        // length as pad width.
        if (!low.isEmpty() && (low[0] == u'h' || low[0] == u'm' || low[0] == u's')) {
            s.toks.push_back({Tok::Elapsed, QString(low[0]), int(low.size())});
            s.isDate = true;
        }
        // [ColorN] and anything else: ignored
    }
}

// The date and time letters at code[i] (y, m, d, h, s; 'e' and 'a' of
// some locales read as text), or an exponent ("E+"); answers where the
// next token starts.
int readLetters(const QString& code, int i, Section& s)
{
    const int n = int(code.size());
    const QChar c = code[i];
    const char16_t u = c.unicode();
    const char16_t lu = (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;
    // 'e' and 'a' (ano) are year letters in some locales; 'E' before digits is an exponent
    if ((u == 'E' || u == 'e') && i + 1 < n && (code[i + 1] == u'+' || code[i + 1] == u'-')) {
        s.toks.push_back({Tok::Exp, code.mid(i + 1, 1), 0});
        s.exponent = true;
        return i + 2;
    }
    // Alone, 'e' and 'a' print as text.
    if (lu == 'e' || lu == 'a') {
        addLiteral(s, QString(c));
        return i + 1;
    }
    int j = i;
    // Consumes a run of the same letter in any case, so "MMM" is one Month token of length 3. The
    // caller only sends y, m, d, h or s here, so the last branch means seconds.
    while (j < n && (code[j].toLower() == QChar(lu)))
        ++j;
    const int len = j - i;
    Tok k = lu == 'y'   ? Tok::Year
            : lu == 'm' ? Tok::Month
            : lu == 'd' ? Tok::Day
            : lu == 'h' ? Tok::Hour
                        : Tok::Second;
    s.toks.push_back({k, {}, len});
    s.isDate = true;
    return j;
}

// A placeholder or symbol of a number section; any other character is text.
void readSymbol(QChar c, Section& s)
{
    // Every placeholder marks hasDigits, which later decides whether the section renders as a
    // number at all.
    switch (c.unicode()) {
    case '0':
        s.toks.push_back({Tok::Digit0, {}, 0});
        s.hasDigits = true;
        break;
    case '#':
        s.toks.push_back({Tok::DigitHash, {}, 0});
        s.hasDigits = true;
        break;
    case '?':
        s.toks.push_back({Tok::DigitQ, {}, 0});
        s.hasDigits = true;
        break;
    case '.':
        s.toks.push_back({Tok::Point, {}, 0});
        break;
    case ',':
        s.toks.push_back({Tok::Comma, {}, 0});
        break;
    case '%':
        s.toks.push_back({Tok::Percent, {}, 0});
        ++s.percent;
        break;
    case '@':
        s.toks.push_back({Tok::At, {}, 0});
        s.isText = true;
        break;
    default:
        addLiteral(s, QString(c));
        break;
    }
}

// The tokens of one section of a format code, and what they tell of it.
void readTokens(const QString& code, Section& s)
{
    // The order of the checks matters. Quotes and escapes come first so their characters stay
    // text. "General" and "AM/PM" are tried before single letters, because both words contain 'e'
    // or 'a', which would otherwise become literals.
    const int n = int(code.size());
    int i = 0;
    while (i < n) {
        const QChar c = code[i];
        const char16_t u = c.unicode();
        // An unclosed quote takes the rest of the code as text; i then lands past the end and the
        // loop stops.
        if (u == '"') {
            int j = i + 1;
            QString lit;
            while (j < n && code[j] != u'"')
                lit += code[j++];
            addLiteral(s, lit);
            i = j + 1;
            continue;
        }
        if (u == '\\' && i + 1 < n) {
            addLiteral(s, code.mid(i + 1, 1));
            i += 2;
            continue;
        }
        // '_' and '*' keep the character that follows: Skip prints a space in its place, and Fill
        // repeats it.
        if (u == '_' && i + 1 < n) {
            s.toks.push_back({Tok::Skip, code.mid(i + 1, 1), 0});
            i += 2;
            continue;
        }
        if (u == '*' && i + 1 < n) {
            s.toks.push_back({Tok::Fill, code.mid(i + 1, 1), 0});
            i += 2;
            continue;
        }
        if (u == '[') {
            const int close = int(code.indexOf(u']', i));
            // An unclosed bracket is kept as text and ends the section.
            if (close < 0) {
                addLiteral(s, code.mid(i));
                break;
            }
            const QString inner = code.mid(i + 1, close - i - 1);
            i = close + 1;
            readBracket(inner, s);
            continue;
        }
        if (code.mid(i, 7).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) {
            s.toks.push_back({Tok::General, {}, 0});
            s.isGeneral = true;
            i += 7;
            continue;
        }
        if (code.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            s.toks.push_back({Tok::AmPm, QStringLiteral("AM/PM"), 0});
            s.isDate = true;
            i += 5;
            continue;
        }
        if (code.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            s.toks.push_back({Tok::AmPm, QStringLiteral("A/P"), 0});
            s.isDate = true;
            i += 3;
            continue;
        }
        const char16_t lu = (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u;
        if (lu == 'y' || lu == 'm' || lu == 'd' || lu == 'h' || lu == 's' || lu == 'e' || lu == 'a') {
            i = readLetters(code, i, s);
            continue;
        }
        readSymbol(c, s);
        ++i;
    }
}

// A date section's tokens as they print: 'm' after an hour or before a
// second means minutes, ".0" after seconds is a fraction of a second, and
// other points and digit placeholders are text.
void settleDateTokens(Section& s)
{
    // First pass: an 'm' or 'mm' turns into Minute when the nearest non-literal token before it is
    // an hour (plain or elapsed), or the nearest after it is a second. "h:mm" and "mm:ss" become
    // minutes, while "dd/mm/yyyy" keeps its month.
    for (std::size_t k = 0; k < s.toks.size(); ++k) {
        if (s.toks[k].kind != Tok::Month || s.toks[k].len > 2)
            continue;
        bool minute = false;
        for (std::size_t b = k; b-- > 0;) {
            if (s.toks[b].kind == Tok::Hour || (s.toks[b].kind == Tok::Elapsed && s.toks[b].text == u"h")) {
                minute = true;
                break;
            }
            if (s.toks[b].kind != Tok::Literal)
                break;
        }
        for (std::size_t f = k + 1; f < s.toks.size() && !minute; ++f) {
            if (s.toks[f].kind == Tok::Second) {
                minute = true;
                break;
            }
            if (s.toks[f].kind != Tok::Literal)
                break;
        }
        if (minute)
            s.toks[k].kind = Tok::Minute;
    }
    // Second pass: a point right after seconds absorbs the following '0' placeholders, so "ss.00"
    // gives FracSecond of length 2. Any other point prints as a comma, and '0' and '#' print as
    // themselves.
    std::vector<FmtToken> out;
    for (std::size_t k = 0; k < s.toks.size(); ++k) {
        if (s.toks[k].kind == Tok::Point && k > 0 && s.toks[k - 1].kind == Tok::Second) {
            int zeros = 0;
            while (k + 1 < s.toks.size() && s.toks[k + 1].kind == Tok::Digit0) {
                ++zeros;
                ++k;
            }
            out.push_back({Tok::FracSecond, {}, zeros});
            continue;
        }
        if (s.toks[k].kind == Tok::Point) {
            out.push_back({Tok::Literal, QStringLiteral(","), 0});
            continue;
        }
        if (s.toks[k].kind == Tok::Digit0 || s.toks[k].kind == Tok::DigitHash) {
            out.push_back(
                {Tok::Literal, s.toks[k].kind == Tok::Digit0 ? QStringLiteral("0") : QStringLiteral("#"), 0});
            continue;
        }
        out.push_back(s.toks[k]);
    }
    s.toks = std::move(out);
}

// A number section's layout: its decimals, and whether its commas group
// thousands or scale the number by a thousand each.
void settleNumberLayout(Section& s)
{
    // First pass counts the decimals and finds the index of the last placeholder, stopping at an
    // exponent so its digits are not counted.
    bool afterPoint = false;
    int lastDigit = -1;
    for (std::size_t k = 0; k < s.toks.size(); ++k) {
        const Tok kind = s.toks[k].kind;
        if (kind == Tok::Exp)
            break;
        if (kind == Tok::Point)
            afterPoint = true;
        if (kind == Tok::Digit0 || kind == Tok::DigitHash || kind == Tok::DigitQ) {
            if (afterPoint)
                ++s.decimals;
            lastDigit = int(k);
        }
    }
    // Second pass classifies each comma. In "#,##0", the comma has placeholders on both sides, so
    // it sets grouping and prints nothing. In "0,,", neither comma has a placeholder after it and
    // both lie past the last placeholder, so scaleThousands becomes 2 and the figure is divided by
    // a million. Commas after the point, or before any placeholder, print as ",".
    afterPoint = false;
    for (std::size_t k = 0; k < s.toks.size(); ++k) {
        FmtToken& t = s.toks[k];
        if (t.kind == Tok::Point)
            afterPoint = true;
        if (t.kind != Tok::Comma)
            continue;
        // a comma between digit placeholders groups thousands; commas right
        // after the last integer placeholder scale by a thousand each
        bool digitBefore = false, digitAfter = false;
        for (std::size_t b = k; b-- > 0;)
            if (s.toks[b].kind == Tok::Digit0 || s.toks[b].kind == Tok::DigitHash || s.toks[b].kind == Tok::DigitQ) {
                digitBefore = true;
                break;
            }
        for (std::size_t f = k + 1; f < s.toks.size(); ++f) {
            const Tok fk = s.toks[f].kind;
            if (fk == Tok::Digit0 || fk == Tok::DigitHash || fk == Tok::DigitQ) {
                // Only a placeholder reached before any point counts; the scan also stops at a
                // point or at any non-comma token.
                digitAfter = !afterPoint;
                break;
            }
            if (fk == Tok::Point)
                break;
            if (fk != Tok::Comma)
                break;
        }
        if (digitBefore && digitAfter && !afterPoint) {
            s.grouping = true;
            t.kind = Tok::Literal;
            t.text.clear();
        } else if (digitBefore && !afterPoint && int(k) > lastDigit - 0) {
            ++s.scaleThousands;
            t.kind = Tok::Literal;
            t.text.clear();
        } else {
            t.kind = Tok::Literal;
            t.text = QStringLiteral(",");
        }
    }
}

// Date sections skip the number layout, so their decimals and scale stay zero.
Section parseSection(const QString& code)
{
    Section s;
    readTokens(code, s);
    if (s.isDate)
        settleDateTokens(s);
    else
        settleNumberLayout(s);
    return s;
}

// The code always yields at least one section, even when empty. A backslash pair is copied whole,
// so "\;" does not split sections.
std::shared_ptr<ParsedFormat> parseFormat(const QString& code)
{
    auto pf = std::make_shared<ParsedFormat>();
    QString cur;
    bool inQuote = false, inBracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\\' && !inQuote && i + 1 < code.size()) {
            cur += c;
            cur += code[++i];
            continue;
        }
        if (c == u'"')
            inQuote = !inQuote;
        else if (c == u'[' && !inQuote)
            inBracket = true;
        else if (c == u']' && !inQuote)
            inBracket = false;
        if (c == u';' && !inQuote && !inBracket) {
            pf->sections.push_back(parseSection(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    pf->sections.push_back(parseSection(cur));
    // Sections beyond the fourth are dropped.
    if (pf->sections.size() > 4)
        pf->sections.resize(4);
    return pf;
}

// Each thread has its own cache, so no locking is needed. Past 4096 entries, the whole cache is
// emptied before inserting. The returned reference holds only until a later call on the same
// thread clears the cache.
const ParsedFormat& cachedFormat(const QString& code)
{
    thread_local QHash<QString, std::shared_ptr<ParsedFormat>> cache;
    auto it = cache.find(code);
    if (it == cache.end()) {
        if (cache.size() > 4096)
            cache.clear();
        it = cache.insert(code, parseFormat(code));
    }
    return *it.value();
}

// Indexed by month-1; the weekday tables are indexed by QDate::dayOfWeek()-1, so Monday comes
// first.
const char* kMonthsLong[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                             "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* kDaysLong[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                           "sexta-feira",   "sábado",      "domingo"};
const char* kDaysShort[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};

// How many times a fill repeats: up to the cell's width, and at least once,
// so that what it parts ("R$" and the figure) never touch.
int fillCount(const QString& out, int widthChars)
{
    // out is measured before the fill goes in: "R$1,00" (6 characters) in a width of 12 gets 6
    // copies.
    return std::max(1, widthChars - int(out.size()));
}

QString renderDate(const Section& s, double v)
{
    // Serials below 0, or at or beyond 2958466, print as hashes.
    if (v < 0 || v >= 2958466)
        return QStringLiteral("########");
    double whole = std::floor(v);
    double frac = v - whole;
    // round to the shown precision of seconds (milliseconds at most)
    int fracDigits = 0;
    for (const FmtToken& t : s.toks)
        if (t.kind == Tok::FracSecond)
            fracDigits = std::min(3, t.len);
    const double unit = std::pow(10.0, fracDigits);
    // The time of day is rounded to the shown fraction of a second. A frac of 0.999999 with no
    // fraction digits gives 86399.91 seconds, which rounds to 86400. That is a full day, so it
    // carries into the next day at 00:00:00.
    double totalUnits = std::round(frac * 86400.0 * unit);
    if (totalUnits >= 86400.0 * unit) {
        totalUnits = 0;
        whole += 1;
    }
    // With two fraction digits, totalUnits 4512345 splits into 45123 seconds and 45 hundredths,
    // which prints as 12:32:03,45.
    const long long secs = (long long)(totalUnits / unit);
    const long long subUnits = (long long)totalUnits - secs * (long long)unit;
    int hour = int(secs / 3600), minute = int((secs / 60) % 60), second = int(secs % 60);
    bool leap = false;
    // Below serial 1 there is no date, so the parts fall back to year 1900, month 1, day 0. When
    // serialToDate sets leap, the day shows as 29.
    QDate d = whole >= 1 ? serialToDate(whole, &leap) : QDate();
    const int year = d.isValid() ? d.year() : 1900;
    const int month = d.isValid() ? d.month() : 1;
    const int day = leap ? 29 : d.isValid() ? d.day() : 0;
    const int dow = d.isValid() ? d.dayOfWeek() - 1 : 5; // 1900-01-00 was a Saturday
    bool ampm = false;
    for (const FmtToken& t : s.toks)
        if (t.kind == Tok::AmPm)
            ampm = true;
    QString out;
    auto two = [](long long x) { return QString::number(x).rightJustified(2, u'0'); };
    for (const FmtToken& t : s.toks) {
        switch (t.kind) {
        case Tok::Year:
            // One or two 'y' letters print the last two digits of the year; more print all four.
            out += t.len <= 2 ? two(year % 100) : QString::number(year);
            break;
        case Tok::Month:
            // Lengths 1 and 2 print the number; 3 prints "jan"-style; 5 prints the first letter; 4
            // and 6 or more print the full name.
            if (t.len == 1)
                out += QString::number(month);
            else if (t.len == 2)
                out += two(month);
            else if (t.len == 3)
                out += QString::fromUtf8(kMonthsLong[month - 1]).left(3);
            else if (t.len == 5)
                out += QString::fromUtf8(kMonthsLong[month - 1]).left(1);
            else
                out += QString::fromUtf8(kMonthsLong[month - 1]);
            break;
        case Tok::Day:
            // Lengths 3 and up print weekday names: 3 the short form, more the long one.
            if (t.len == 1)
                out += QString::number(day);
            else if (t.len == 2)
                out += two(day);
            else if (t.len == 3)
                out += QString::fromUtf8(kDaysShort[dow]);
            else
                out += QString::fromUtf8(kDaysLong[dow]);
            break;
        case Tok::Hour: {
            int h = hour;
            // Any AM/PM token anywhere in the section switches every hour to a 12-hour clock, with
            // 0 shown as 12.
            if (ampm) {
                h = hour % 12;
                if (h == 0)
                    h = 12;
            }
            out += t.len >= 2 ? two(h) : QString::number(h);
            break;
        }
        case Tok::Minute:
            out += t.len >= 2 ? two(minute) : QString::number(minute);
            break;
        case Tok::Second:
            out += t.len >= 2 ? two(second) : QString::number(second);
            break;
        case Tok::FracSecond:
            // fracDigits is capped at 3, so "ss.0000" still shows only three digits after the
            // comma.
            if (t.len > 0)
                out += u',' + QString::number(subUnits).rightJustified(fracDigits, u'0').left(t.len);
            break;
        case Tok::AmPm:
            if (t.text == u"A/P")
                out += hour < 12 ? u'A' : u'P';
            else
                out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        case Tok::Elapsed: {
            // Counts the whole days after any carry: 1.5 under "[h]" gives (86400 + 43200) / 3600
            // = 36.
            const long long totalSecs = (long long)whole * 86400 + secs;
            long long x = t.text == u"h" ? totalSecs / 3600 : t.text == u"m" ? totalSecs / 60 : totalSecs;
            out += QString::number(x).rightJustified(t.len, u'0');
            break;
        }
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Skip:
            out += u' ';
            break;
        default:
            break;
        }
    }
    return out;
}

// Rounded digits of |v| with `decimals` places: integer part and fraction.
void splitDigits(double v, int decimals, QString& intPart, QString& fracPart)
{
    const double x = std::fabs(v);
    const double p = std::pow(10.0, decimals);
    // half away from zero on the decimal value the user sees
    const double scaled = decimalCorrected(x * p);
    if (decimals <= 15 && scaled < 9e15) {
        const long long r = std::llround(scaled);
        long long pow10 = 1;
        for (int k = 0; k < decimals; ++k)
            pow10 *= 10;
        intPart = QString::number(r / pow10);
        fracPart = decimals ? QString::number(r % pow10).rightJustified(decimals, u'0') : QString();
    } else {
        char buf[400];
        const auto w = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, std::min(decimals, 30));
        const QString s = QString::fromLatin1(buf, w.ptr - buf);
        const qsizetype dot = s.indexOf(u'.');
        intPart = dot < 0 ? s : s.left(dot);
        fracPart = dot < 0 ? QString() : s.mid(dot + 1);
    }
    if (intPart == u"0")
        intPart.clear();
}

// An empty string gives false.
bool hasNonZeroDigit(const QString& s)
{
    for (QChar c : s)
        if (c != u'0')
            return true;
    return false;
}

// A figure that the section shows with no digit other than zero.
bool roundsToZero(const Section& s, double v)
{
    if (v == 0 || !std::isfinite(v) || s.isDate || s.isGeneral || s.exponent || !s.hasDigits)
        return false;
    double x = v;
    for (int k = 0; k < s.percent; ++k)
        x *= 100;
    for (int k = 0; k < s.scaleThousands; ++k)
        x /= 1000;
    QString intDigits, fracDigits;
    splitDigits(x, s.decimals, intDigits, fracDigits);
    return intDigits.isEmpty() && !hasNonZeroDigit(fracDigits);
}

// The section a number takes by its sign, without conditions.
const Section& sectionBySign(const ParsedFormat& f, double x)
{
    const auto& secs = f.sections;
    if (x < 0 && secs.size() >= 2 && !secs[1].isText)
        return secs[1];
    if (x == 0 && secs.size() >= 3 && !secs[2].isText)
        return secs[2];
    return secs[0];
}

// Scales the figure, brings any exponent into the mantissa, and splits the result into digits.
// Each placeholder is then assigned what it shows, and the tokens are emitted in order.
QString renderNumber(const Section& s, double v, bool showMinus, int widthChars)
{
    double x = v;
    for (int k = 0; k < s.percent; ++k)
        x *= 100;
    for (int k = 0; k < s.scaleThousands; ++k)
        x /= 1000;
    int expValue = 0;
    // The mantissa keeps as many integer digits as there are placeholders before the point. 12345
    // under "0.00E+00" gives e 4 and "1,23E+04". Under "##0.0E+0", e is floored to a multiple of
    // 3, giving 12,3E+3.
    if (s.exponent && x != 0) {
        // mantissa with as many integer digits as the placeholders before the point
        int intPh = 0;
        for (const FmtToken& t : s.toks) {
            if (t.kind == Tok::Point || t.kind == Tok::Exp)
                break;
            if (t.kind == Tok::Digit0 || t.kind == Tok::DigitHash || t.kind == Tok::DigitQ)
                ++intPh;
        }
        intPh = std::max(1, intPh);
        int e = int(std::floor(std::log10(std::fabs(x))));
        if (intPh > 1)
            e = int(std::floor(double(e) / intPh)) * intPh;
        expValue = e;
        x /= std::pow(10.0, e);
        // rounding may carry into another digit
        const double lim = std::pow(10.0, intPh);
        const double rounded = std::round(std::fabs(x) * std::pow(10.0, s.decimals)) / std::pow(10.0, s.decimals);
        if (rounded >= lim) {
            x /= 10;
            expValue += 1;
        }
    }
    QString intDigits, fracDigits;
    splitDigits(x, s.decimals, intDigits, fracDigits);
    // The minus appears only when some non-zero digit shows, so a figure that rounds away never
    // prints as "-0,00".
    const bool negative = showMinus && v < 0 && (!intDigits.isEmpty() || hasNonZeroDigit(fracDigits));

    // integer placeholders in order
    std::vector<int> intPh, fracPh; // token indices
    bool afterPoint = false, afterExp = false;
    std::vector<int> expPh;
    // Placeholders are sorted by position: after Exp they are exponent digits, after a point they
    // are fraction digits, and otherwise they are integer digits.
    for (int k = 0; k < int(s.toks.size()); ++k) {
        const Tok kind = s.toks[std::size_t(k)].kind;
        if (kind == Tok::Exp) {
            afterExp = true;
            continue;
        }
        if (kind == Tok::Point && !afterExp)
            afterPoint = true;
        if (kind == Tok::Digit0 || kind == Tok::DigitHash || kind == Tok::DigitQ) {
            if (afterExp)
                expPh.push_back(k);
            else if (afterPoint)
                fracPh.push_back(k);
            else
                intPh.push_back(k);
        }
    }
    // what each integer placeholder shows
    std::vector<QString> shown(s.toks.size());
    const int nInt = int(intPh.size());
    const int nDig = int(intDigits.size());
    // A dot follows any digit that has a non-zero multiple of three digits to its right.
    auto groupSep = [&](int digitsToRight) {
        return (s.grouping && digitsToRight > 0 && digitsToRight % 3 == 0) ? QStringLiteral(".") : QString();
    };
    for (int p = 0; p < nInt; ++p) {
        const int fromRight = nInt - 1 - p; // position from the right among placeholders
        const FmtToken& t = s.toks[std::size_t(intPh[std::size_t(p)])];
        QString glyphs;
        // Surplus digits all land in the first placeholder. 1234567 under "#,##0" (four
        // placeholders) gives "1.234." there, then 5, 6 and 7, for "1.234.567".
        if (p == 0 && nDig > nInt) {
            // extra leading digits go into the first placeholder
            for (int d = 0; d <= nDig - nInt; ++d) {
                glyphs += intDigits[d];
                glyphs += groupSep(nDig - 1 - d);
            }
        } else if (fromRight < nDig) {
            const int d = nDig - 1 - fromRight;
            glyphs = intDigits[d];
            glyphs += groupSep(fromRight);
        } else if (t.kind == Tok::Digit0) {
            glyphs = QStringLiteral("0");
            glyphs += groupSep(fromRight);
        } else if (t.kind == Tok::DigitQ) {
            glyphs = QStringLiteral(" ");
        }
        shown[std::size_t(intPh[std::size_t(p)])] = glyphs;
    }
    // fraction: '#' drops trailing zeros, '?' shows them as blanks
    const int nFrac = int(fracPh.size());
    // Trailing zero digits are dropped back to the last '0' placeholder. 1.5 under "0.0#" splits
    // into "50": the '#' with digit 0 is dropped, giving "1,5". A dropped '?' prints a space
    // instead.
    int keep = nFrac;
    while (keep > 0) {
        const FmtToken& t = s.toks[std::size_t(fracPh[std::size_t(keep - 1)])];
        if (t.kind == Tok::Digit0 || fracDigits.size() < keep || fracDigits[keep - 1] != u'0')
            break;
        --keep;
    }
    for (int p = 0; p < nFrac; ++p) {
        const FmtToken& t = s.toks[std::size_t(fracPh[std::size_t(p)])];
        const QChar d = p < fracDigits.size() ? fracDigits[p] : u'0';
        shown[std::size_t(fracPh[std::size_t(p)])] = p < keep ? QString(d) : t.kind == Tok::DigitQ ? QStringLiteral(" ") : QString();
    }
    // The whole exponent goes into the first exponent placeholder, padded to the count of
    // placeholders; its sign comes from the Exp token.
    if (!expPh.empty()) {
        const QString e = QString::number(std::abs(expValue)).rightJustified(int(expPh.size()), u'0');
        shown[std::size_t(expPh[0])] = e;
    }

    QString out;
    int fillAt = -1;
    QString fillChar;
    // The minus leads everything, including literals such as a currency symbol.
    if (negative)
        out += u'-';
    for (int k = 0; k < int(s.toks.size()); ++k) {
        const FmtToken& t = s.toks[std::size_t(k)];
        switch (t.kind) {
        case Tok::Digit0:
        case Tok::DigitHash:
        case Tok::DigitQ:
            out += shown[std::size_t(k)];
            break;
        case Tok::Point:
            out += u',';
            break;
        case Tok::Percent:
            out += u'%';
            break;
        case Tok::Exp:
            out += u'E';
            // A negative exponent always shows '-'; "E+" also shows '+' for positive ones.
            out += expValue < 0 ? QStringLiteral("-") : t.text == u"+" ? QStringLiteral("+") : QString();
            break;
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Skip:
            out += u' ';
            break;
        case Tok::Fill:
            // Only the first fill counts. Its place is remembered, and its copies are inserted
            // once the rest of the text is known.
            if (fillAt < 0) {
                fillAt = int(out.size());
                fillChar = t.text;
            }
            break;
        case Tok::General:
            // A "General" inside a number section prints the magnitude; the sign comes from the
            // leading minus.
            out += formatGeneral(std::fabs(x));
            break;
        default:
            break;
        }
    }
    if (fillAt >= 0 && widthChars > 0 && !fillChar.isEmpty())
        out.insert(fillAt, fillChar.repeated(fillCount(out, widthChars)));
    return out;
}

// '@' takes the text; placeholders and other number symbols print nothing here.
QString renderText(const Section& s, const QString& text, int widthChars)
{
    QString out;
    int fillAt = -1;
    QString fillChar;
    for (const FmtToken& t : s.toks) {
        switch (t.kind) {
        case Tok::At:
            out += text;
            break;
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::Skip:
            out += u' ';
            break;
        case Tok::Fill:
            if (fillAt < 0) {
                fillAt = int(out.size());
                fillChar = t.text;
            }
            break;
        default:
            break;
        }
    }
    if (fillAt >= 0 && widthChars > 0 && !fillChar.isEmpty())
        out.insert(fillAt, fillChar.repeated(fillCount(out, widthChars)));
    return out;
}

bool conditionHolds(const Section& s, double v)
{
    // Codes follow the condOp numbering in Section.
    switch (s.condOp) {
    case 0: return v == s.condValue;
    case 1: return v != s.condValue;
    case 2: return v < s.condValue;
    case 3: return v <= s.condValue;
    case 4: return v > s.condValue;
    default: return v >= s.condValue;
    }
}

} // namespace

// Magnitudes of 1e11 and up, or below 1e-9, print in scientific form with at most five decimals,
// trimmed. For example, 1.5e11 gives "1.50000e+11", which becomes "1,5E+11". Other figures print
// in fixed notation with trailing zeros dropped.
QString formatGeneral(double d, int significant)
{
    if (d == 0 || !std::isfinite(d))
        return QStringLiteral("0");
    const double a = std::fabs(d);
    char buf[64];
    if (a >= 1e11 || a < 1e-9) {
        const auto w = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 5);
        QString s = QString::fromLatin1(buf, w.ptr - buf).toUpper();
        // trim the mantissa's trailing zeros: 1,50000E+11 -> 1,5E+11
        const qsizetype e = s.indexOf(u'E');
        QString mant = s.left(e), exp = s.mid(e);
        if (mant.contains(u'.')) {
            while (mant.endsWith(u'0'))
                mant.chop(1);
            if (mant.endsWith(u'.'))
                mant.chop(1);
        }
        // exponent with at least two digits
        QString sign = exp.mid(1, 1);
        QString digits = exp.mid(2);
        // Leading exponent zeros are removed only while more than two digits remain.
        while (digits.size() > 2 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        mant.replace(u'.', u',');
        return mant + u'E' + sign + digits;
    }
    // With significant 10, 123.456789 has 3 integer digits and so 7 decimals, giving "123,456789".
    const int intDigits = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 1;
    int decimals = std::max(0, significant - intDigits);
    if (a < 1) {
        // leading zeros of the fraction do not count as significant
        const int lead = int(std::floor(-std::log10(a)));
        decimals = std::min(significant - 1 + lead, 30);
    }
    const auto w = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
    QString s = QString::fromLatin1(buf, w.ptr - buf);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A negative figure that rounds to zero would otherwise show as "-0".
    if (s == u"-0")
        s = QStringLiteral("0");
    s.replace(u'.', u',');
    return s;
}

// Prints 15 significant digits with the decimal comma. For example, 123.5 gives digits "1235" and
// exponent 2, printing "123,5". Exponents of 15 and up, or below -9, switch to a form like
// "1E+20".
QString numberToText(double d)
{
    if (d == 0 || !std::isfinite(d))
        return QStringLiteral("0");
    // the 15 significant digits, exactly rounded: "d.dddddddddddddde+XX"
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific, 14);
    const char* e = std::find(buf, res.ptr, 'e');
    int exp = 0;
    // A '+' is skipped because from_chars accepts a leading '-' but not '+'.
    std::from_chars(e + 1 + (e[1] == '+'), res.ptr, exp);
    // The 15 significant digits fit in 16 bytes.
    char digits[16];
    int n = 0;
    for (const char* p = buf; p < e; ++p)
        if (*p != '.')
            digits[n++] = *p;
    while (n > 1 && digits[n - 1] == '0')
        --n;
    QString out;
    out.reserve(24);
    if (d < 0)
        out += u'-';
    if (exp >= 15 || exp < -9) {
        out += QLatin1Char(digits[0]);
        if (n > 1) {
            out += u',';
            out += QLatin1String(digits + 1, n - 1);
        }
        out += exp < 0 ? QLatin1String("E-") : QLatin1String("E+");
        const int ae = std::abs(exp);
        if (ae < 10)
            out += u'0';
        out += QString::number(ae);
        return out;
    }
    if (exp < 0) {
        out += QLatin1String("0,");
        out += QString(-exp - 1, u'0');
        out += QLatin1String(digits, n);
        return out;
    }
    // exp + 1 integer digits, zeros beyond the significant ones
    for (int i = 0; i <= exp; ++i)
        out += QChar(i < n ? digits[i] : '0');
    if (n > exp + 1) {
        out += u',';
        out += QLatin1String(digits + exp + 1, n - exp - 1);
    }
    return out;
}

bool isDateFormat(const QString& code)
{
    // Only the first section decides.
    const ParsedFormat& f = cachedFormat(code);
    return !f.sections.empty() && f.sections[0].isDate;
}

FormattedValue formatValue(const Value& v, const QString& code, int widthChars)
{
    FormattedValue out;
    // Empty values yield an empty result; errors and booleans ignore the format code.
    switch (v.type) {
    case ValueType::Empty:
        return out;
    case ValueType::Error:
        out.text = errorText(v.error);
        return out;
    case ValueType::Boolean:
        out.text = v.boolean ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
        return out;
    default:
        break;
    }
    // An empty code or "General" avoids parsing, and so does "@" for text. A number under "@" goes
    // on to the parser.
    if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ||
        (code == QLatin1String("@") && v.isText())) {
        out.text = v.isText() ? v.text : formatGeneral(v.number);
        return out;
    }
    const ParsedFormat& f = cachedFormat(code);
    const auto& secs = f.sections;
    if (v.isText()) {
        // Text takes the fourth section, or the only section when it holds '@'. Otherwise the text
        // shows as is, with no colour.
        const Section* s = nullptr;
        if (secs.size() >= 4)
            s = &secs[3];
        else if (secs.size() == 1 && secs[0].isText)
            s = &secs[0];
        if (!s) {
            out.text = v.text;
            return out;
        }
        out.text = renderText(*s, v.text, widthChars);
        out.hasColor = s->hasColor;
        out.color = s->color;
        return out;
    }
    // Only conditions on the first two sections switch to condition-based choice.
    const bool conditional = secs[0].hasCondition || (secs.size() > 1 && secs[1].hasCondition);
    // A negative figure whose digits all round away (-0,000008 left by a
    // sum) shows as a zero does, never as a red "-0,00": a loss that is not
    // there. A positive one takes its own section, as any spreadsheet
    // shows it: 0,004 typed is "0,00", not the dash of an empty entry.
    const double x =
        !conditional && v.number < 0 && roundsToZero(sectionBySign(f, v.number), v.number) ? 0.0 : v.number;
    const Section* s = &secs[0];
    bool showMinus = true;
    if (conditional) {
        // The first section is taken when its condition holds. The second is taken when it has no
        // condition or its own holds; failing both, the third, or else the first. Under
        // "[Red][<0]0.00;0.00", -5 takes the first section, and since its condition speaks of
        // negatives it prints "5,00" in red.
        if (secs[0].hasCondition && conditionHolds(secs[0], x)) {
            s = &secs[0];
        } else if (secs.size() > 1 && (!secs[1].hasCondition || conditionHolds(secs[1], x))) {
            s = &secs[1];
        } else if (secs.size() > 2) {
            s = &secs[2];
        } else {
            s = &secs[0];
        }
        // a condition that already speaks of negatives drops the sign
        showMinus = !(s->hasCondition && (s->condOp == 2 || s->condOp == 3) && s->condValue <= 0);
    } else {
        s = &sectionBySign(f, x);
        // A chosen second section spells the sign itself, as "(0)" does, so no minus is added.
        showMinus = !(secs.size() >= 2 && s == &secs[1]);
    }
    out.hasColor = s->hasColor;
    out.color = s->color;
    if (s->isDate) {
        out.text = renderDate(*s, x);
    } else if (s->isText && !s->hasDigits && !s->isGeneral) {
        out.text = renderText(*s, formatGeneral(x), widthChars);
    } else if (!s->hasDigits && !s->isGeneral) {
        // literal-only section ("-" for zero)
        out.text = renderNumber(*s, x, false, widthChars);
        // A figure can only reach the first section while negative when no negative section
        // exists, so only then does the minus go in front.
        if (showMinus && x < 0 && s == &secs[0])
            out.text.prepend(u'-');
    } else {
        out.text = renderNumber(*s, x, showMinus, widthChars);
    }
    return out;
}

bool hasFraction(double d)
{
    // True when the fraction would show at two places: 2.006 qualifies, while 2.004 does not.
    return std::isfinite(d) && std::abs(d - std::round(d)) >= 0.005;
}

namespace {

// Rewrites the digit part of every number section of a code: `extend` gets
// the places the section shows (-1 when it has no decimal point) and says
// what goes after its last digit placeholder. Sections of dates, texts,
// fractions and exponents stay as they are.
template <typename Extend> QString extendSections(const QString& code, Extend extend)
{
    // Codes whose first section is a date, and "General", come back unchanged.
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || isDateFormat(code))
        return code;
    QString out;
    out.reserve(code.size() + 12);
    qsizetype digitsEnd = -1; // in `out`, after the last digit placeholder of the section
    int places = -1;          // placeholders after the decimal point; -1 without one
    bool other = false;       // an exponent, a fraction or a text
    // At each ';' and at the end, extend's text goes in right after the section's last
    // placeholder. Sections with an exponent, a '/', or '@' are skipped.
    auto closeSection = [&] {
        if (digitsEnd >= 0 && !other)
            out.insert(digitsEnd, extend(places));
        digitsEnd = -1;
        places = -1;
        other = false;
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        // Quoted text and bracket contents are copied whole, so their characters never count as
        // placeholders or as a point.
        if (ch == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? code.size() - 1 : end;
            out += code.mid(i, stop - i + 1);
            i = stop;
        } else if (ch == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            const qsizetype stop = end < 0 ? code.size() - 1 : end;
            out += code.mid(i, stop - i + 1);
            i = stop;
        } else if ((ch == u'\\' || ch == u'_' || ch == u'*') && i + 1 < code.size()) {
            out += code.mid(i, 2);
            ++i;
        } else if (ch == u';') {
            closeSection();
            out += ch;
        } else {
            // "0.00 \"kg\"" records the insertion point after the last '0', before the unit, with
            // places 2.
            if (ch == u'0' || ch == u'#' || ch == u'?') {
                out += ch;
                digitsEnd = out.size();
                if (places >= 0)
                    ++places;
                continue;
            }
            if (ch == u'.')
                places = 0;
            else if (ch == u'/' || ch == u'@' || ch == u'E' || ch == u'e')
                other = true;
            out += ch;
        }
    }
    closeSection();
    return out;
}

} // namespace

// Finds the smallest k up to 5 for which |d|·10^k lies within a relative 1e-9 of an integer;
// otherwise answers 6. For example, 0.004 gives 3, since 4.000000000000001 counts as whole.
int decimalPlaces(double d)
{
    if (!std::isfinite(d))
        return 0;
    double x = std::abs(d);
    for (int k = 0; k < 6; ++k, x *= 10)
        if (std::abs(x - std::round(x)) <= 1e-9 * std::max(1.0, x))
            return k;
    return 6;
}

// Multiplies by 10^places by rewriting the decimal exponent of the shortest form. 1.1 becomes
// "1.1e2", read back as exactly 110, where 1.1*100 would give 110.00000000000001. Any failure
// falls back to plain multiplication.
double shiftDecimalPoint(double d, int places)
{
    if (!std::isfinite(d) || d == 0 || places == 0)
        return d;
    // Shortest scientific form: "1.1e+00".
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, d, std::chars_format::scientific);
    if (written.ec != std::errc())
        return d * std::pow(10.0, places);
    const std::string_view text(digits, std::size_t(written.ptr - digits));
    const std::size_t e = text.find('e');
    int exponent = 0;
    if (e == std::string_view::npos ||
        std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent)
                .ec != std::errc())
        return d * std::pow(10.0, places);
    std::string moved(text.substr(0, e));
    moved += 'e';
    moved += std::to_string(exponent + places);
    double r = 0;
    if (std::from_chars(moved.data(), moved.data() + moved.size(), r).ec != std::errc())
        return d * std::pow(10.0, places);
    return r;
}

QString fractionFormat(const QString& code)
{
    // Sections without a point get ".0#", so "#,##0" becomes "#,##0.0#"; sections that already
    // have a point stay as they are.
    return extendSections(code, [](int places) { return places < 0 ? QStringLiteral(".0#") : QString(); });
}

QString cellFormat(const QString& code, bool keepFraction, const Value& v)
{
    if (!keepFraction || !v.isNumber() || !std::isfinite(v.number))
        return code;
    // A section that shows decimals shows those the figure has beyond
    // them: 0,004 typed as a unit cost is "0,004", never "0,00".
    const int places = decimalPlaces(v.number);
    const QString decimals = places == 0 ? code : extendSections(code, [places](int shown) {
        return shown < 0 ? QString() : QString(std::max(0, places - shown), u'#');
    });
    // A figure whose fraction reaches 0.005 also gets decimals in sections without a point: 2.5
    // under "#,##0" becomes "#,##0.0#", which prints "2,5".
    return hasFraction(v.number) ? fractionFormat(decimals) : decimals;
}

} // namespace bv::sheet
