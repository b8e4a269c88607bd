#include "TwoSheets.h"
#include "platform/sheet/DependencyIndex.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace bv::sheet;

namespace {

// The formulas the index tells for a cell, in order, each as often as told.
std::vector<int> readersOf(const DependencyIndex& index, std::uint32_t sheet, const char* address)
{
    CellPos p;
    if (!parseCellAddress(address, p))
        throw std::invalid_argument(address);
    std::vector<int> found;
    index.forEachReader(sheet, p.row, p.col, [&found](int f) { found.push_back(f); });
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<int> readersOfSheet(const DependencyIndex& index, std::uint32_t sheet)
{
    std::vector<int> found;
    index.forEachReaderOfSheet(sheet, [&found](int f) { found.push_back(f); });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Formulas of sheet Um, numbered in order, filed in a new index.
class Formulas {
public:
    explicit Formulas(std::initializer_list<const char*> texts)
    {
        const TwoSheets sheets;
        for (const char* t : texts) {
            code.push_back(compileFormula(t, 1, sheets.names()));
            index.add(int(code.size()) - 1, code.back());
        }
    }
    void remove(int f) { index.remove(f, code[std::size_t(f)]); }
    void addAgain(int f) { index.add(f, code[std::size_t(f)]); }

    std::vector<CompiledFormula> code;
    DependencyIndex index;
};

} // namespace

// A cell is told every formula that names it, alone or in a range of any
// size - a few cells, thousands of rows, a whole column or sheet - on its
// own sheet only, once for each time it is named.
TEST(DependencyIndex, TellsEveryFormulaThatReadsACell)
{
    const Formulas f{
        "A1+B2",              // 0
        "SUM(A1:C3)",         // 1
        "Dois!B2*2",          // 2
        "SUM(A1:A1048576)",   // 3: a whole column
        "SUM(A1:XFD1048576)", // 4: the whole sheet
        "A1+A1",              // 5: one cell twice
        "SUM(Z100:AB300)",    // 6: rows of many blocks
        "SUM(B2:B3)+B2",      // 7: a range and a cell within it
        "SUM(Dois!C5:E9)",    // 8
    };
    struct Probe {
        std::uint32_t sheet;
        const char* cell;
        std::vector<int> readers;
    };
    const Probe probes[] = {
        {1, "A1", {0, 1, 3, 4, 5, 5}},
        {1, "B2", {0, 1, 4, 7, 7}},
        {1, "C3", {1, 4}},
        {1, "D3", {4}},
        {1, "A2000", {3, 4}},
        {1, "AA200", {4, 6}},
        {1, "AA99", {4}},
        {1, "AC300", {4}},
        {1, "XFD1048576", {4}},
        {2, "B2", {2}},
        {2, "A1", {}},
        {2, "E9", {8}},
        {2, "E10", {}},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(readersOf(f.index, p.sheet, p.cell), p.readers) << p.sheet << "!" << p.cell;
}

// A formula taken out is told no more, wherever it was filed; the others
// stay, and one filed again is told again.
TEST(DependencyIndex, RemovedFormulasAreToldNoMore)
{
    Formulas f{"A1*2", "A1+B1", "SUM(A1:A5000)", "SUM(A1:B2)", "SUM(A1:XFD1048576)", "A1"};
    f.remove(1);
    f.remove(2);
    f.remove(4);
    EXPECT_EQ(readersOf(f.index, 1, "A1"), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(readersOf(f.index, 1, "B1"), (std::vector<int>{3}));
    EXPECT_EQ(readersOf(f.index, 1, "A4000"), (std::vector<int>{}));
    f.remove(0);
    f.remove(5);
    f.addAgain(2);
    f.addAgain(1);
    EXPECT_EQ(readersOf(f.index, 1, "A1"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(readersOf(f.index, 1, "A4000"), (std::vector<int>{2}));
    EXPECT_EQ(readersOf(f.index, 1, "C1"), (std::vector<int>{}));
}

// What reads a sheet is told as a whole; a sheet forgotten is read by
// nothing, and the other sheet keeps its readers.
TEST(DependencyIndex, ReadersOfAWholeSheetAndASheetForgotten)
{
    Formulas f{"A1", "Dois!A1", "SUM(Dois!A1:A70000)", "SUM(B1:B9)+Dois!C3", "Um!C3"};
    EXPECT_EQ(readersOfSheet(f.index, 1), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(readersOfSheet(f.index, 2), (std::vector<int>{1, 2, 3}));
    f.index.forgetSheet(2);
    EXPECT_EQ(readersOfSheet(f.index, 2), (std::vector<int>{}));
    EXPECT_EQ(readersOf(f.index, 2, "A1"), (std::vector<int>{}));
    EXPECT_EQ(readersOf(f.index, 2, "C3"), (std::vector<int>{}));
    EXPECT_EQ(readersOf(f.index, 1, "C3"), (std::vector<int>{4}));
    EXPECT_EQ(readersOf(f.index, 1, "B5"), (std::vector<int>{3}));
    f.remove(3); // its references to the forgotten sheet are gone already
    EXPECT_EQ(readersOf(f.index, 1, "B5"), (std::vector<int>{}));
}

// Random ranges of every size, filed and taken out at random: each cell is
// told exactly the formulas whose ranges hold it.
TEST(DependencyIndex, AgreesWithEveryRangeReadOne)
{
    std::mt19937 rng(11);
    auto pick = [&rng](int n) { return 1 + int(rng() % unsigned(n)); };
    struct Range {
        int r1, c1, r2, c2;
    };
    std::vector<Range> ranges;
    std::vector<CompiledFormula> code;
    std::vector<bool> filed;
    DependencyIndex index;
    for (int i = 0; i < 300; ++i) {
        // heights and widths from one cell to past the largest block size
        const int spans[] = {1, 3, 20, 300, 5000, 90000};
        const int h = spans[rng() % 6], w = std::min(spans[rng() % 6], 16384);
        const int r1 = pick(kMaxRows - h + 1), c1 = pick(kMaxCols - w + 1);
        ranges.push_back({r1, c1, r1 + h - 1, c1 + w - 1});
        Token t;
        t.op = h == 1 && w == 1 ? Op::Ref : Op::Area;
        t.sheet = 1;
        t.r1 = r1;
        t.c1 = c1;
        t.r2 = r1 + h - 1;
        t.c2 = c1 + w - 1;
        code.push_back(CompiledFormula{{t}, {}});
        index.add(i, code.back());
        filed.push_back(true);
    }
    for (int i = 0; i < 300; i += 3) {
        index.remove(i, code[std::size_t(i)]);
        filed[std::size_t(i)] = false;
    }
    for (int probe = 0; probe < 2000; ++probe) {
        // near a range's corner half the time, anywhere otherwise
        int row = pick(kMaxRows), col = pick(kMaxCols);
        if (rng() % 2) {
            const Range& r = ranges[rng() % ranges.size()];
            row = std::clamp(r.r1 + int(rng() % 3) - 1, 1, kMaxRows);
            col = std::clamp((rng() % 2 ? r.c1 : r.c2) + int(rng() % 3) - 1, 1, kMaxCols);
        }
        std::vector<int> expected, found;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            const Range& r = ranges[i];
            if (filed[i] && row >= r.r1 && row <= r.r2 && col >= r.c1 && col <= r.c2)
                expected.push_back(int(i));
        }
        index.forEachReader(1, row, col, [&found](int f) { found.push_back(f); });
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, expected) << "row " << row << ", column " << col;
    }
}
