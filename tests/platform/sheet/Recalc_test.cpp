#include "CellAt.h"
#include "QtPrinters.h"
#include "platform/sheet/Workbook.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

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

namespace {

void enterAt(Workbook& wb, int sheet, const char* address, const QString& entry)
{
    const CellPos p = cellAt(address);
    if (entry.startsWith('='))
        wb.SetFormulaSRC(sheet, p.row, p.col, entry.mid(1));
    else
        wb.SetNumberSRC(sheet, p.row, p.col, entry.toDouble());
}

// A1 = 1 and B1 = A1+1, recalculated in full twice: the second run binds
// the plan to the cells.
void boundWorkbook(Workbook& wb)
{
    enterAt(wb, 1, "A1", "1");
    enterAt(wb, 1, "B1", "=A1+1");
    wb.recalcAll();
    wb.recalcAll();
}

} // namespace

// Paths on which the workbook once kept figures other than those of the
// same contents evaluated afresh. Each case: what was done, the cell read,
// its formula when it matters, and the value it must show - after the
// steps, after a full recalculation, and in the workbook saved and loaded.
TEST(Recalc, EveryPathShowsTheFiguresOfAFreshEvaluation)
{
    struct Case {
        const char* name;
        std::function<void(Workbook&)> steps;
        int sheet;
        const char* cell;
        const char* formula; // nullptr: not checked
        Value expected;
    };
    const Case cases[] = {
        {"a sheet inserted into a bound workbook is read",
         [](Workbook& wb) {
             boundWorkbook(wb);
             wb.InsertSheets(2);
             enterAt(wb, 1, "B1", "=Planilha2!A1*10");
             enterAt(wb, 2, "A1", "5");
         },
         1, "B1", nullptr, Value::fromNumber(50)},
        {"a formula of an inserted sheet follows what it reads",
         [](Workbook& wb) {
             boundWorkbook(wb);
             wb.InsertSheets(2);
             enterAt(wb, 2, "C3", "=Planilha1!A1*2");
             for (int r = 1; r <= 40; ++r) // the new sheet's cells move as it grows
                 wb.SetNumberSRC(2, r, 1 + r % 5, r);
             enterAt(wb, 1, "A1", "7");
         },
         2, "C3", nullptr, Value::fromNumber(14)},
        {"a sheet inserted before the bound ones",
         [](Workbook& wb) {
             boundWorkbook(wb);
             wb.InsertSheets(1);
             enterAt(wb, 1, "D4", "=Planilha1!B1+1");
             enterAt(wb, 2, "A1", "3");
         },
         1, "D4", nullptr, Value::fromNumber(5)},
        {"an exact MATCH of a blank key, the sheet stored far below",
         [](Workbook& wb) {
             enterAt(wb, 1, "B1", "1");
             enterAt(wb, 1, "E1", "=MATCH(D1,B1:B5,0)");
             enterAt(wb, 1, "B100", "9");
             wb.recalcAll();
         },
         1, "E1", nullptr, Value::fromError(ErrorCode::NA)},
        {"an exact VLOOKUP of a blank key, the sheet stored far below",
         [](Workbook& wb) {
             enterAt(wb, 1, "B1", "1");
             enterAt(wb, 1, "C1", "10");
             enterAt(wb, 1, "E1", "=VLOOKUP(D1,B1:C5,2,FALSE)");
             enterAt(wb, 1, "C100", "9");
             wb.recalcAll();
         },
         1, "E1", nullptr, Value::fromError(ErrorCode::NA)},
        {"an exact MATCH of a blank key within the stored rows",
         [](Workbook& wb) {
             enterAt(wb, 1, "B1", "1");
             enterAt(wb, 1, "B4", "4");
             enterAt(wb, 1, "E1", "=MATCH(D1,B1:B5,0)");
         },
         1, "E1", nullptr, Value::fromError(ErrorCode::NA)},
        {"a blank key still finds a zero",
         [](Workbook& wb) {
             enterAt(wb, 1, "B1", "1");
             enterAt(wb, 1, "B3", "0");
             enterAt(wb, 1, "E1", "=MATCH(D1,B1:B5,0)");
             enterAt(wb, 1, "B100", "9");
         },
         1, "E1", nullptr, Value::fromNumber(3)},
        {"a range with its last row fixed, copied below it",
         [](Workbook& wb) {
             for (int r = 1; r <= 6; ++r)
                 wb.SetNumberSRC(1, r, 1, 10 * r);
             enterAt(wb, 1, "B1", "=SUM(A1:A$3)");
             wb.CopyRangeEx(1, 6, 2, wb, 1, 1, 2, 1, 2);
         },
         1, "B6", "SUM(A$3:A6)", Value::fromNumber(30 + 40 + 50 + 60)},
        {"a range with its first column fixed, copied left of it",
         [](Workbook& wb) {
             for (int c = 1; c <= 6; ++c)
                 wb.SetNumberSRC(1, 1, c, c);
             enterAt(wb, 1, "H2", "=SUM($E1:G1)");
             wb.CopyRangeEx(1, 2, 3, wb, 1, 2, 8, 2, 8);
         },
         1, "C2", "SUM(B1:$E1)", Value::fromNumber(2 + 3 + 4 + 5)},
        {"a range with both corners half fixed, copied across",
         [](Workbook& wb) {
             for (int r = 1; r <= 6; ++r)
                 for (int c = 1; c <= 6; ++c)
                     wb.SetNumberSRC(1, r, c, 1);
             enterAt(wb, 1, "H1", "=SUM(A$1:$B2)");
             wb.CopyRangeEx(1, 6, 12, wb, 1, 1, 8, 1, 8);
         },
         1, "L6", "SUM($B$1:E7)", Value::fromNumber(6 * 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook wb;
        c.steps(wb);
        const CellPos p = cellAt(c.cell);
        if (c.formula) {
            EXPECT_EQ(wb.FormulaSRC(c.sheet, p.row, p.col), QString(c.formula));
        }
        EXPECT_EQ(wb.value(c.sheet, p.row, p.col), c.expected) << "after the steps";
        wb.recalcAll();
        EXPECT_EQ(wb.value(c.sheet, p.row, p.col), c.expected) << "after a full recalculation";
        wb.recalcAll();
        EXPECT_EQ(wb.value(c.sheet, p.row, p.col), c.expected) << "after another";
        const auto fresh = recalculatedFromScratch(wb);
        if (c.formula) {
            EXPECT_EQ(fresh->FormulaSRC(c.sheet, p.row, p.col), QString(c.formula));
        }
        EXPECT_EQ(fresh->value(c.sheet, p.row, p.col), c.expected) << "saved and loaded";
    }
}

namespace {

// The same contents written into a new workbook - the same sheets, each
// cell's value or formula - and recalculated once, in full.
std::unique_ptr<Workbook> rebuiltAfresh(const Workbook& wb)
{
    auto fresh = std::make_unique<Workbook>();
    fresh->SetAutoRecalc(false);
    if (wb.NumSheets() > 1)
        fresh->InsertSheets(2, wb.NumSheets() - 1);
    for (int s = 1; s <= wb.NumSheets(); ++s) // names free for any order
        fresh->SetSheetName(s, QString("_%1").arg(s));
    for (int s = 1; s <= wb.NumSheets(); ++s)
        fresh->SetSheetName(s, wb.SheetName(s));
    for (int s = 1; s <= wb.NumSheets(); ++s)
        wb.sheetData(s).forEachStored(1, 1, kMaxRows, kMaxCols, [&](int r, int c, const Cell&) {
            if (wb.hasFormula(s, r, c))
                fresh->SetFormulaSRC(s, r, c, wb.FormulaSRC(s, r, c));
            else
                fresh->setValue(s, r, c, wb.value(s, r, c));
            return true;
        });
    fresh->recalcAll();
    return fresh;
}

// Every cell of the workbooks, sheet names included: "" when they agree.
std::string cellDifference(const Workbook& a, const Workbook& b)
{
    if (a.NumSheets() != b.NumSheets())
        return "sheet count";
    for (int s = 1; s <= a.NumSheets(); ++s) {
        if (a.SheetName(s) != b.SheetName(s))
            return "name of sheet " + std::to_string(s);
        const int rows = std::max(a.lastRow(s), b.lastRow(s)), cols = std::max(a.lastCol(s), b.lastCol(s));
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c) {
                const Value x = a.value(s, r, c), y = b.value(s, r, c);
                if (x != y)
                    return a.SheetName(s).toStdString() + "!" + cellAddress(r, c).toStdString() + ": " + show(x) +
                           " instead of " + show(y) + " (" + a.FormulaSRC(s, r, c).toStdString() + ")";
            }
    }
    return {};
}

// Random edits of a small workbook of a few sheets: values and texts,
// formulas reading any sheet by name (fixed and free corners, lookups of
// keys that may be blank), copies, moves, sheets inserted, deleted and
// renamed, batches, and full and partial recalculations that bind the plan
// and keep it bound.
class RandomEdits {
public:
    static constexpr int kRows = 6, kCols = 4, kMaxSheets = 4;

    RandomEdits(Workbook& wb, unsigned seed) : m_wb(wb), m_rng(seed) {}

    // One edit; answers what it did, for the failure message.
    std::string step()
    {
        switch (pick(22)) {
        case 0: case 1: case 2: case 3: {
            const Where w = cell();
            m_wb.SetNumberSRC(w.sheet, w.row, w.col, double(pick(40)) - 5);
            return "number at " + w.text();
        }
        case 4: {
            const Where w = cell();
            m_wb.SetTextSRC(w.sheet, w.row, w.col, pick(2) ? "x" : "");
            return "text at " + w.text();
        }
        case 5: {
            const Where w = cell();
            m_wb.clearRange(w.sheet, w.row, w.col, std::min(kRows, w.row + pick(3)), w.col, ClearValues);
            return "cleared from " + w.text();
        }
        case 6: case 7: case 8: case 9: case 10: {
            const Where w = cell();
            const QString f = formula();
            m_wb.SetFormulaSRC(w.sheet, w.row, w.col, f);
            return "=" + f.toStdString() + " at " + w.text();
        }
        case 11: {
            const Where from = cell(), to = cell();
            const int h = pick(3), wd = pick(2);
            m_wb.CopyRangeEx(to.sheet, std::min(to.row, kRows - h), std::min(to.col, kCols - wd), m_wb, from.sheet,
                             from.row, from.col, std::min(kRows, from.row + h), std::min(kCols, from.col + wd));
            return "copy from " + from.text() + " to " + to.text();
        }
        case 12: {
            const Where w = cell();
            m_wb.SetSheet(w.sheet);
            const int r2 = std::min(kRows, w.row + pick(2)), c2 = std::min(kCols, w.col + pick(2));
            const int dr = int(pick(5)) - 2, dc = int(pick(3)) - 1;
            if (w.row + dr < 1 || r2 + dr > kRows || w.col + dc < 1 || c2 + dc > kCols)
                return "no move";
            m_wb.MoveRange(w.row, w.col, r2, c2, dr, dc);
            return "move of " + w.text();
        }
        case 13: {
            if (m_wb.NumSheets() >= kMaxSheets)
                return "no insertion";
            const int before = 1 + pick(unsigned(m_wb.NumSheets()) + 1);
            m_wb.InsertSheets(before);
            m_recent = m_wb.SheetName(before);
            return "sheet inserted before " + std::to_string(before);
        }
        case 14: {
            if (m_wb.NumSheets() == 1 || pick(2))
                return "no deletion";
            const int s = 1 + pick(unsigned(m_wb.NumSheets()));
            m_wb.DeleteSheets(s);
            return "sheet " + std::to_string(s) + " deleted";
        }
        case 15: {
            static const char* const names[] = {"Custos", "Receitas", "Caixa 2", "Planilha3", "Planilha9"};
            const int s = 1 + pick(unsigned(m_wb.NumSheets()));
            const QString name = names[pick(5)];
            if (m_wb.findSheet(name) > 0)
                return "no renaming";
            m_wb.SetSheetName(s, name);
            return "sheet " + std::to_string(s) + " renamed " + name.toStdString();
        }
        case 16: {
            BatchUpdate batch(m_wb);
            std::string done = "batch:";
            for (int k = pick(4); k >= 0; --k) {
                const Where w = cell();
                if (pick(2))
                    m_wb.SetNumberSRC(w.sheet, w.row, w.col, double(pick(9)));
                else
                    m_wb.SetFormulaSRC(w.sheet, w.row, w.col, formula());
                done += " " + w.text();
            }
            return done;
        }
        case 17: {
            m_wb.SetAutoRecalc(false);
            for (int k = pick(4); k >= 0; --k) {
                const Where w = cell();
                m_wb.SetNumberSRC(w.sheet, w.row, w.col, double(pick(9)));
            }
            if (pick(2))
                m_wb.Recalc();
            m_wb.SetAutoRecalc(true);
            return "edits without automatic recalculation";
        }
        case 18:
            m_wb.recalcAll();
            return "full recalculation";
        default: // the second binds the plan to the cells
            m_wb.recalcAll();
            m_wb.recalcAll();
            return "two full recalculations";
        }
    }

private:
    struct Where {
        int sheet, row, col;
        std::string text() const { return std::to_string(sheet) + "!" + cellAddress(row, col).toStdString(); }
    };

    int pick(unsigned n) { return int(m_rng() % n); }
    // Any cell, on the sheet inserted last half the time: work goes on
    // where a sheet was added.
    Where cell()
    {
        const int recent = m_recent.isEmpty() ? -1 : m_wb.findSheet(m_recent);
        const int sheet = recent > 0 && pick(2) ? recent : 1 + pick(unsigned(m_wb.NumSheets()));
        return {sheet, 1 + pick(kRows), 1 + pick(kCols)};
    }

    // The sheet a reference names: the formula's own, one sheet for the
    // whole formula, or any.
    QString sheetPrefix()
    {
        if (!m_sheet.isEmpty())
            return m_sheet;
        if (pick(2))
            return quoteSheetName(m_wb.SheetName(1 + pick(unsigned(m_wb.NumSheets())))) + "!";
        return {};
    }
    // A reference, each part fixed or not.
    QString ref() { return sheetPrefix() + part(); }
    QString part()
    {
        return QString(pick(4) ? "" : "$") + QString(QChar(u'A' + pick(kCols))) + (pick(4) ? "" : "$") +
               QString::number(1 + pick(kRows));
    }
    QString range() { return sheetPrefix() + part() + ":" + part(); }

    QString formula()
    {
        m_sheet = pick(3) ? QString() : quoteSheetName(m_wb.SheetName(cell().sheet)) + "!";
        switch (pick(9)) {
        case 0: return "SUM(" + range() + ")+" + ref();
        case 1: return "IF(" + ref() + ">10," + ref() + "*2," + ref() + "-1)";
        case 2: return "ROUND(" + ref() + "/3,2)";
        case 3: return "MAX(" + range() + "," + ref() + ")";
        case 4: return ref() + "&\"x\"";
        case 5: { // ranges reaching past the stored rows
            const QChar col(u'A' + pick(kCols));
            return "MATCH(" + ref() + "," + sheetPrefix() + col + "1:" + col + QString::number(3 + pick(10)) + ",0)";
        }
        case 6: return "VLOOKUP(" + ref() + "," + sheetPrefix() + "A1:B" + QString::number(3 + pick(10)) + ",2,FALSE)";
        case 7: return "COUNTIF(" + range() + "," + ref() + ")";
        default: return ref() + "+" + ref() + "*0.5";
        }
    }

    Workbook& m_wb;
    std::mt19937 m_rng;
    QString m_sheet; // "Name!" when every reference of a formula names that sheet
    QString m_recent; // the sheet inserted last
};

} // namespace

// After every random edit, each cell shows what the same contents show
// evaluated afresh in a new workbook.
TEST(Recalc, RandomEditsAgreeWithAFreshEvaluation)
{
    for (unsigned seed = 1; seed <= 16; ++seed) {
        Workbook wb;
        RandomEdits edits(wb, seed);
        std::vector<std::string> done;
        for (int step = 0; step < 400; ++step) {
            done.push_back(edits.step());
            const std::string diff = cellDifference(wb, *rebuiltAfresh(wb));
            if (!diff.empty()) {
                std::string trail;
                for (std::size_t k = done.size() > 12 ? done.size() - 12 : 0; k < done.size(); ++k)
                    trail += "\n  " + done[k];
                FAIL() << "seed " << seed << ", step " << step << ": " << diff << "\nlast edits:" << trail;
            }
        }
    }
}
