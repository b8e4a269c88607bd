#include "QtPrinters.h"
#include "platform/sheet/Workbook.h"

#include <gtest/gtest.h>
#include <random>

using namespace bv::sheet;

namespace {

std::string show(const Value& v) { return ::testing::PrintToString(v); }

// A workbook recalculated from nothing: loaded from its own file, so that
// every formula is compiled again and evaluated in a fresh order.
std::unique_ptr<Workbook> recalculatedFromScratch(const Workbook& wb)
{
    auto fresh = std::make_unique<Workbook>();
    fresh->loadFromBytes(wb.saveToBytes());
    return fresh;
}

// The first cell whose value differs between the two workbooks, or "".
std::string firstDifference(const Workbook& a, const Workbook& b, int rows, int cols)
{
    for (int s = 1; s <= a.NumSheets(); ++s)
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c) {
                const Value x = a.value(s, r, c), y = b.value(s, r, c);
                if (x != y)
                    return a.SheetName(s).toStdString() + "!" + cellAddress(r, c).toStdString() + ": " + show(x) +
                           " instead of " + show(y) + " (" + a.FormulaSRC(s, r, c).toStdString() + ")";
            }
    return {};
}

// Random formulas over the cells of a small workbook: sums of ranges,
// conditions, roundings and plain arithmetic, reaching across sheets and
// forwards and backwards, so that edits keep, reverse and close orders.
QString randomFormula(std::mt19937& rng, int sheets, int rows, int cols)
{
    auto cell = [&] {
        const int s = 1 + int(rng() % unsigned(sheets));
        return QString("P%1!").arg(s) + cellAddress(1 + int(rng() % unsigned(rows)), 1 + int(rng() % unsigned(cols)));
    };
    auto range = [&] {
        const int s = 1 + int(rng() % unsigned(sheets));
        const int r = 1 + int(rng() % unsigned(rows)), c = 1 + int(rng() % unsigned(cols));
        return QString("P%1!").arg(s) + cellAddress(r, c) + ":" +
               cellAddress(std::min(rows, r + int(rng() % 3)), std::min(cols, c + int(rng() % 3)));
    };
    switch (rng() % 6) {
    case 0: return "SUM(" + range() + ")+" + cell();
    case 1: return "IF(" + cell() + ">10," + cell() + "*2," + cell() + "-1)";
    case 2: return "ROUND(" + cell() + "/3,2)";
    case 3: return "MAX(" + range() + "," + cell() + ")";
    case 4: return cell() + "&\"x\"";
    default: return cell() + "+" + cell() + "*0.5";
    }
}

} // namespace

// After every edit - inputs, formulas written over formulas, over values
// and over empty cells, formulas removed, cycles made and broken - the
// values the workbook holds are those of a recalculation from nothing.
TEST(Recalc, PartialAgreesWithFullAfterEveryEdit)
{
    constexpr int kSheets = 3, kRows = 6, kCols = 5;
    std::mt19937 rng(7);
    Workbook wb;
    wb.SetSheetName(1, "P1");
    wb.InsertSheets(2, kSheets - 1);
    // inputs on the first sheet, formulas on the others reading the sheets
    // before them: no cycle, so that the order built now serves the edits
    for (int s = 1; s <= kSheets; ++s) {
        wb.SetSheetName(s, QString("P%1").arg(s));
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c) {
                if (s == 1 || rng() % 4 == 0)
                    wb.SetNumberSRC(s, r, c, double(rng() % 100));
                else
                    wb.SetFormulaSRC(s, r, c, randomFormula(rng, s - 1, kRows, kCols));
            }
    }
    wb.recalcAll();
    ASSERT_EQ(firstDifference(wb, *recalculatedFromScratch(wb), kRows, kCols), "");
    for (int step = 0; step < 400; ++step) {
        const int s = 2 + int(rng() % (kSheets - 1)), r = 1 + int(rng() % kRows), c = 1 + int(rng() % kCols);
        switch (rng() % 8) {
        case 0:
        case 1: wb.SetNumberSRC(1, r, c, double(rng() % 100) / 4); break;
        case 2: wb.SetNumberSRC(s, r, c, double(rng() % 100) / 4); break;
        case 3:
        case 4:
        case 5: wb.SetFormulaSRC(s, r, c, randomFormula(rng, s - 1, kRows, kCols)); break;
        case 6: wb.SetFormulaSRC(s, r, c, randomFormula(rng, kSheets, kRows, kCols)); break; // may close a cycle
        default: wb.clearRange(s, r, c, r, c, ClearValues); break;
        }
        const std::string diff = firstDifference(wb, *recalculatedFromScratch(wb), kRows, kCols);
        ASSERT_EQ(diff, "") << "after step " << step;
    }
}

// Formula edits that keep the order of evaluation, and those that cannot,
// leave every later change reaching what reads it.
TEST(Recalc, FormulaEditsKeepDependentsReached)
{
    struct Step {
        const char* cell;
        const char* entry; // "=..." a formula, "" clears the cell, else a number
        const char* check;
        double expected;
    };
    const Step steps[] = {
        {"A1", "1", "C1", 3},
        {"B1", "=A1*3", "C1", 4},       // replaced, order kept
        {"A1", "2", "C1", 7},
        {"D1", "=C1*10", "D1", 70},     // a new formula that nothing reads
        {"A1", "3", "D1", 100},         // ...is reached by what it reads
        {"B1", "=E1+1", "C1", 2},       // now reads a later formula's cell
        {"E1", "=A1*100", "C1", 302},
        {"A1", "1", "D1", 1020},
        {"F1", "=G1+1", "F1", 1},       // an empty cell read by a formula...
        {"G1", "=A1", "F1", 2},         // ...becomes a formula
        {"A1", "4", "F1", 5},
        {"B1", "7", "C1", 8},           // a formula becomes a value
        {"A1", "5", "C1", 8},
        {"H1", "=I1", "H1", 0},         // a cycle, closed...
        {"I1", "=H1+A1", "H1", -1},     // (shown as #REF!, checked below as -1)
        {"I1", "=A1", "H1", 5},         // ...and broken
        {"A1", "6", "H1", 6},
        {"G1", "", "F1", 1},            // a formula cleared
        {"A1", "9", "F1", 1},
    };
    Workbook wb;
    wb.SetFormulaRC(1, 2, "A1*2");
    wb.SetFormulaRC(1, 3, "B1+1");
    wb.recalcAll(); // the order of every formula, kept from now on
    for (const Step& st : steps) {
        CellPos at, checked;
        ASSERT_TRUE(parseCellAddress(st.cell, at));
        ASSERT_TRUE(parseCellAddress(st.check, checked));
        const int row = at.row, col = at.col;
        const QString entry = st.entry;
        if (entry.startsWith('='))
            wb.SetFormulaRC(row, col, entry.mid(1));
        else if (entry.isEmpty())
            wb.ClearRange(row, col, row, col, ClearAll);
        else
            wb.SetNumberRC(row, col, entry.toDouble());
        const Value v = wb.value(1, checked.row, checked.col);
        if (st.expected == -1)
            EXPECT_TRUE(v.isError()) << st.cell << " " << st.entry << ": " << show(v);
        else
            EXPECT_EQ(v, Value::fromNumber(st.expected)) << st.cell << " " << st.entry << ": " << show(v);
    }
    EXPECT_EQ(firstDifference(wb, *recalculatedFromScratch(wb), 1, 9), "");
}

// One input reaching everything, then one reaching a single chain: both
// give what a full recalculation gives (the first runs the whole order
// without marking, the second marks its way).
TEST(Recalc, WideAndNarrowChangesAgreeWithFull)
{
    Workbook wb;
    wb.SetAutoRecalc(false);
    wb.SetNumberRC(1, 1, 0.05);
    for (int r = 2; r <= 3000; ++r) {
        wb.SetNumberRC(r, 1, r);
        wb.SetFormulaRC(r, 2, QString("ROUND(A%1*(1+$A$1),2)").arg(r));
        wb.SetFormulaRC(r, 3, QString("IF(B%1>1000,B%1-C%2,B%1+C%2)").arg(r).arg(r - 1));
    }
    wb.SetAutoRecalc(true);
    for (double rate : {0.07, 0.0}) {
        wb.SetNumberRC(1, 1, rate);
        ASSERT_EQ(firstDifference(wb, *recalculatedFromScratch(wb), 3000, 3), "");
    }
    wb.SetNumberRC(1500, 1, -4);
    ASSERT_EQ(firstDifference(wb, *recalculatedFromScratch(wb), 3000, 3), "");
}

// A recalculation reads the cells at the places it found them. Storing a
// cell that was never stored moves the cells of its row; a copied workbook
// holds its own cells. Either way every formula still reads, and writes,
// the cells of its own workbook as they are now.
TEST(Recalc, CellsStoredOrCopiedAfterARecalculationAreReadWhereTheyAre)
{
    Workbook wb;
    wb.SetNumberRC(1, 3, 1); // C1 and E1 only: the rest of row 1 is stored later
    wb.SetNumberRC(1, 5, 2);
    for (int r = 2; r <= 40; ++r)
        wb.SetFormulaRC(r, 1, QString("C1*%1+E1+SUM(B1:H1)+IF(D1=\"\",0,D1)").arg(r));
    wb.SetFormulaRC(41, 1, "SUMPRODUCT(A2:A40,A2:A40)");
    wb.SetFormulaRC(42, 1, "C1&\"-\"&E1");
    wb.recalcAll();
    wb.recalcAll(); // the second binds the plan to the cells
    double v = 1;
    for (int col : {2, 1, 4, 6, 8, 7, 30, 600}) {
        wb.SetNumberRC(1, col, v += 1); // before, between and after C1 and E1
        wb.SetNumberRC(1, 3, v += 1);   // C1 wherever it went
        ASSERT_EQ(firstDifference(wb, *recalculatedFromScratch(wb), 42, 8), "") << "column " << col;
        wb.recalcAll();
        wb.SetNumberRC(1, 5, v += 1);
        ASSERT_EQ(firstDifference(wb, *recalculatedFromScratch(wb), 42, 8), "") << "column " << col;
    }

    Workbook copy;
    copy.copyAll(wb);
    const Value before = wb.value(1, 41, 1);
    copy.SetNumberRC(1, 3, 1000); // a cell both hold: only the copy changes
    EXPECT_EQ(wb.value(1, 2, 1), recalculatedFromScratch(wb)->value(1, 2, 1));
    EXPECT_EQ(wb.value(1, 41, 1), before);
    EXPECT_EQ(firstDifference(copy, *recalculatedFromScratch(copy), 42, 8), "");
    EXPECT_NE(copy.value(1, 41, 1), before);
}
