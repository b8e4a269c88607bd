#pragma once
// A1-style cell and range addresses (rows and columns from 1).
#include <QString>
#include <QList>

namespace bv::sheet {

// Largest row and column a reference may name (as in current spreadsheet programs).
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxCols = 16384;

struct CellPos {
    int row = 0;
    int col = 0;
    bool operator==(const CellPos&) const = default;
};

struct RangePos {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool operator==(const RangePos&) const = default;
    bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
    bool valid() const { return row1 >= 1 && col1 >= 1 && row2 >= row1 && col2 >= col1; }
};

// 1 "A", 26 "Z", 27 "AA"; "" for 0 or less.
QString columnLetters(int col);
// "B12" -> {12, 2}; accepts "$" marks and either case. false when malformed.
bool parseCellAddress(const QString& text, CellPos& out);
QString cellAddress(int row, int col);
// "A1:N60" or a single cell "B3"; false when malformed.
bool parseRangeAddress(const QString& text, RangePos& out);
QString rangeAddress(const RangePos& r);
// A list of areas separated by ';' or ',' ("C2:R11;C13:R13").
bool parseRangeList(const QString& text, QList<RangePos>& out);

} // namespace bv::sheet
