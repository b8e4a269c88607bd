/*
 * Converts between column numbers and letters, and between A1-style text and cell, range and
 * range-list positions. Parsing is layered: parseRangeList splits the text on its separators and
 * gives each part to parseRangeAddress, which gives each side of a colon to parseCellAddress. Any
 * malformed part fails the whole call. Formatting runs the other way, and rangeAddress writes a
 * one-cell range as a single address.
 */
#include "platform/sheet/CellRef.h"

namespace bv::sheet {

QString columnLetters(int col)
{
    QString s;
    while (col > 0) {
        // Letters are a base-26 count with no zero digit, so 1 is taken off before each step and Z
        // stays 26 instead of carrying: 27 gives d = 0 ('A'), then col = 1 gives another 'A', so
        // "AA".
        int d = (col - 1) % 26;
        s.prepend(QChar(char16_t('A' + d)));
        col = (col - 1) / 26;
    }
    return s;
}

bool parseCellAddress(const QString& text, CellPos& out)
{
    int i = 0;
    const int n = int(text.size());
    if (i < n && text[i] == u'$')
        ++i;
    long long col = 0;
    int letters = 0;
    while (i < n) {
        char16_t c = text[i].unicode();
        if (c >= 'a' && c <= 'z')
            c = char16_t(c - 32);
        if (c < 'A' || c > 'Z')
            break;
        col = col * 26 + (c - 'A' + 1);
        // A fourth letter fails at once, so col is at most 18278 (ZZZ) by the time it is checked
        // against kMaxCols.
        if (++letters > 3)
            return false;
        ++i;
    }
    if (letters == 0)
        return false;
    if (i < n && text[i] == u'$')
        ++i;
    long long row = 0;
    int digits = 0;
    // Only ASCII digits count, since QChar::isDigit also accepts the digits of other scripts.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        row = row * 10 + (text[i].unicode() - '0');
        if (++digits > 7)
            return false;
        ++i;
    }
    // Anything left after the digits fails the address, so "A1B" and "A1 " are both rejected; only
    // parseRangeAddress trims the outer ends.
    if (digits == 0 || i != n || row < 1 || row > kMaxRows || col > kMaxCols)
        return false;
    out = {int(row), int(col)};
    return true;
}

QString cellAddress(int row, int col) { return columnLetters(col) + QString::number(row); }

bool parseRangeAddress(const QString& text, RangePos& out)
{
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(u':');
    CellPos a, b;
    if (colon < 0) {
        if (!parseCellAddress(t, a))
            return false;
        b = a;
    } else if (!parseCellAddress(t.left(colon), a) || !parseCellAddress(t.mid(colon + 1), b)) {
        return false;
    }
    // Corners are put in order, so "C5:A1" gives rows 1..5 and columns 1..3.
    out = {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col)};
    return true;
}

QString rangeAddress(const RangePos& r)
{
    if (r.row1 == r.row2 && r.col1 == r.col2)
        return cellAddress(r.row1, r.col1);
    return cellAddress(r.row1, r.col1) + u':' + cellAddress(r.row2, r.col2);
}

bool parseRangeList(const QString& text, QList<RangePos>& out)
{
    out.clear();
    QString t = text;
    t.replace(u',', u';');
    for (const QString& part : t.split(u';', Qt::SkipEmptyParts)) {
        RangePos r;
        if (!parseRangeAddress(part, r))
            return false;
        out.append(r);
    }
    // Empty text, or text holding only separators, gives no ranges and so false.
    return !out.isEmpty();
}

} // namespace bv::sheet
