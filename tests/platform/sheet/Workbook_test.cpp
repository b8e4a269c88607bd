/*
 * Tests the Workbook end to end. Formulas recalculate when their inputs change, in dependency
 * order and across sheets, and cycles turn into errors that go away once the cycle is broken.
 * Entries typed in the Brazilian style become numbers, dates, percents, booleans, errors or text.
 * Clearing, copying between workbooks, moving and tab-separated import and export keep references
 * and values in step. Each test builds its own Workbook, and fillRow gives several of them the
 * same row of inputs.
 */
#include "QtPrinters.h"
#include "platform/sheet/Workbook.h"

#include <gtest/gtest.h>

using namespace bv::sheet;

namespace {

// A sheet with 1..12 in B5:M5.
void fillRow(Workbook& wb)
{
    // Column c gets c-1, so B5 to M5 hold 1 to 12, which sum to 78.
    for (int c = 2; c <= 13; ++c)
        wb.SetNumberRC(5, c, c - 1);
}

} // namespace

TEST(Workbook, SumOfARowAndAProduct)
{
    Workbook wb;
    fillRow(wb);
    // The lowercase function name is accepted and stored in uppercase, as the next check shows.
    wb.SetFormulaRC(5, 14, "sum(B5:M5)");
    EXPECT_DOUBLE_EQ(wb.NumberRC(5, 14), 78);
    EXPECT_EQ(wb.FormulaRC(5, 14), "SUM(B5:M5)");
    // M5 holds 12, so 12*12 = 144.
    wb.SetFormulaRC(6, 1, "M5*12");
    EXPECT_DOUBLE_EQ(wb.NumberRC(6, 1), 144);
    // a changed input flows through
    wb.SetNumberRC(5, 13, 0);
    // M5 set to 0: the sum drops by 12 to 66 and A6 becomes 0.
    EXPECT_DOUBLE_EQ(wb.NumberRC(5, 14), 66);
    EXPECT_DOUBLE_EQ(wb.NumberRC(6, 1), 0);
}

TEST(Workbook, CrossSheetReferenceWithQuotedName)
{
    Workbook wb;
    wb.InsertSheets(2, 1);
    wb.SetSheetName(2, QString::fromUtf8("Impostos & Taxas"));
    wb.SetNumberSRC(2, 7, 2, 42.5);
    wb.SetFormulaSRC(1, 1, 1, "'Impostos & Taxas'!B7*2");
    // 42.5*2 = 85; changing B7 to 1 then gives 2.
    EXPECT_DOUBLE_EQ(wb.NumberSRC(1, 1, 1), 85);
    wb.SetNumberSRC(2, 7, 2, 1);
    EXPECT_DOUBLE_EQ(wb.NumberSRC(1, 1, 1), 2);
    // renaming the sheet keeps the formula pointing at it
    wb.SetSheetName(2, QString::fromUtf8("Tributação"));
    // The new name needs no quotes, so the formula writes it bare.
    EXPECT_EQ(wb.FormulaSRC(1, 1, 1), QString::fromUtf8("Tributação!B7*2"));
    // deleting it turns the reference into #REF!
    wb.DeleteSheets(2, 1);
    EXPECT_EQ(wb.value(1, 1, 1), Value::fromError(ErrorCode::Ref));
    // The rest of the expression stays around #REF!.
    EXPECT_EQ(wb.FormulaSRC(1, 1, 1), "#REF!*2");
}

TEST(Workbook, CycleGivesErrorAndReturns)
{
    Workbook wb;
    // A1, B1 and C1 read each other round a cycle.
    wb.SetFormulaRC(1, 1, "B1+1");
    wb.SetFormulaRC(1, 2, "C1+1");
    wb.SetFormulaRC(1, 3, "A1+1");
    wb.SetFormulaRC(1, 4, "A1*2"); // behind the cycle
    wb.SetNumberRC(2, 1, 5);
    wb.SetFormulaRC(2, 2, "A2*2"); // outside
    // Every cell on the cycle or behind it holds an error, while B2, which reads none of them,
    // computes 10.
    for (int c = 1; c <= 4; ++c)
        EXPECT_TRUE(wb.value(1, 1, c).isError()) << c;
    EXPECT_DOUBLE_EQ(wb.NumberRC(2, 2), 10);
    for (int k = 0; k < 2; ++k) { // the second full pass replays the cached order
        wb.recalcAll();
        EXPECT_TRUE(wb.value(1, 1, 3).isError());
        EXPECT_DOUBLE_EQ(wb.NumberRC(2, 2), 10);
    }
    // breaking the cycle recovers every cell
    wb.SetNumberRC(1, 3, 1);
    // C1 = 1 gives B1 = 2, A1 = 3 and D1 = A1*2 = 6.
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 2), 2);
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 1), 3);
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 4), 6);
    wb.recalcAll();
    wb.recalcAll();
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 4), 6);
    // a cell referring to itself
    wb.SetFormulaRC(3, 1, "A3");
    // A formula that reads its own cell is a one-cell cycle.
    EXPECT_TRUE(wb.value(1, 3, 1).isError());
}

TEST(Workbook, RecalculatesInDependencyOrderAcrossAChain)
{
    Workbook wb;
    wb.SetNumberRC(1, 1, 1);
    // a long chain written backwards so that slot order differs from dependency order
    for (int r = 200; r >= 2; --r)
        wb.SetFormulaRC(r, 1, QString("A%1+1").arg(r - 1));
    EXPECT_DOUBLE_EQ(wb.NumberRC(200, 1), 200);
    wb.SetNumberRC(1, 1, 1000);
    // 1000+199 = 1199.
    EXPECT_DOUBLE_EQ(wb.NumberRC(200, 1), 1199);
    // after a full pass the kept graph must follow formula edits and moves
    wb.recalcAll();
    wb.SetFormulaRC(100, 1, "A99+1000"); // one link adds 999 more
    EXPECT_DOUBLE_EQ(wb.NumberRC(200, 1), 2198);
    wb.recalcAll();
    wb.SetNumberRC(1, 1, 0);
    // 0+199+999 = 1198, so the extra link survived the full pass.
    EXPECT_DOUBLE_EQ(wb.NumberRC(200, 1), 1198);
    wb.recalcAll();
    // Moving A1 to C1 rewrites A2's reference to C1.
    wb.MoveRange(1, 1, 1, 1, 0, 2); // the input moves to C1, A2 follows it
    EXPECT_EQ(wb.FormulaRC(2, 1), "C1+1");
    wb.SetNumberRC(1, 3, 1);
    // 1+199+999 = 1199, both through the follow-up and after a full pass.
    EXPECT_DOUBLE_EQ(wb.NumberRC(200, 1), 1199);
    wb.recalcAll();
    EXPECT_DOUBLE_EQ(wb.NumberRC(200, 1), 1199);
}

TEST(Workbook, ManualRecalculation)
{
    Workbook wb;
    wb.SetNumberRC(1, 1, 2);
    wb.SetFormulaRC(1, 2, "A1*10");
    // With auto recalc off, edits leave formula results stale until Recalc is called.
    wb.SetAutoRecalc(false);
    wb.SetNumberRC(1, 1, 3);
    // Still the old 2*10.
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 2), 20);
    int finished = 0;
    QObject::connect(&wb, &Workbook::recalcFinished, [&finished] { ++finished; });
    wb.Recalc();
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 2), 30);
    // This one Recalc call emitted recalcFinished once.
    EXPECT_EQ(finished, 1);
    wb.SetAutoRecalc(true);
    wb.SetNumberRC(1, 1, 4);
    // Turning auto recalc back on makes edits recompute at once.
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 2), 40);
}

TEST(Workbook, HiddenRowsAndColumnsDoNotChangeResults)
{
    Workbook wb;
    fillRow(wb);
    wb.SetFormulaRC(5, 14, "SUM(B5:M5)");
    // Hides columns 2 to 6 and row 5, which hold inputs and the formula; the sum must stay 78.
    wb.SetColHidden(2, 6, true);
    wb.SetRowHidden(5, 5, true);
    wb.recalcAll();
    EXPECT_DOUBLE_EQ(wb.NumberRC(5, 14), 78);
    EXPECT_TRUE(wb.isColHidden(1, 3));
    EXPECT_TRUE(wb.isRowHidden(1, 5));
}

struct EntryCase {
    const char* typed;
    Value expected;
    const char* shown;
};

class EntryTest : public ::testing::TestWithParam<EntryCase> {};

// The typed text is parsed as an entry, and both the stored value and the text shown are checked.
TEST_P(EntryTest, BrazilianEntries)
{
    Workbook wb;
    wb.SetEntryRC(1, 1, QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(wb.value(1, 1, 1), GetParam().expected) << GetParam().typed;
    EXPECT_EQ(wb.TextRC(1, 1), QString::fromUtf8(GetParam().shown));
}

// The comma is the decimal mark and the dot groups thousands, so "12.5" stays text and "1.234,50"
// becomes 1234.5. A leading apostrophe forces text, a date becomes a day number, "#N/D" is text
// while "#N/A" is the error, and formulas separate arguments with ';', so 2,555 is a single number
// that rounds to 2.56.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryTest,
    ::testing::Values(EntryCase{"12,5", Value::fromNumber(12.5), "12,5"},
                      EntryCase{"1.234,50", Value::fromNumber(1234.5), "1234,5"},
                      EntryCase{"-0,25", Value::fromNumber(-0.25), "-0,25"},
                      EntryCase{"15/03/2031", Value::fromNumber(47922), "15/03/2031"},
                      EntryCase{"10%", Value::fromNumber(0.1), "10%"},
                      EntryCase{"12.5", Value::fromText("12.5"), "12.5"},
                      EntryCase{"'123", Value::fromText("123"), "123"},
                      EntryCase{"abc", Value::fromText("abc"), "abc"},
                      EntryCase{"verdadeiro", Value::fromBool(true), "VERDADEIRO"},
                      EntryCase{"#N/D", Value::fromText("#N/D"), "#N/D"},
                      EntryCase{"#N/A", Value::fromError(ErrorCode::NA), "#N/A"},
                      EntryCase{"=2*3", Value::fromNumber(6), "6"},
                      EntryCase{"=ROUND(2,555;2)", Value::fromNumber(2.56), "2,56"}));

TEST(Workbook, EntryRoundTrips)
{
    Workbook wb;
    // Each entry is read back through EntryRC and typed into a fresh workbook, which must end up
    // with the same value; "'12,5" must come back as text.
    for (const char* e : {"12,5", "=SUM(A1:A3)", "15/03/2031", "abc", "'12,5"}) {
        wb.SetEntryRC(1, 2, QString::fromUtf8(e));
        const QString back = wb.EntryRC(1, 2);
        Workbook other;
        other.SetEntryRC(1, 2, back);
        EXPECT_EQ(other.value(1, 1, 2), wb.value(1, 1, 2)) << e << " -> " << back.toStdString();
    }
}

TEST(Workbook, BadFormulaIsRefusedAndCellUnchanged)
{
    Workbook wb;
    wb.SetNumberRC(1, 1, 7);
    // Each one is a syntax error, an unknown sheet or PMT with too few arguments; A1 must keep its
    // 7 after each refusal.
    for (const char* f : {"SUM(", "1+", "NoSheet!A1", "A1:", "\"abc", "SUM(1,2))", "PMT(1)"}) {
        EXPECT_THROW(wb.SetFormulaRC(1, 1, f), SheetError) << f;
        EXPECT_DOUBLE_EQ(wb.NumberRC(1, 1), 7);
    }
    // an unknown function is kept and shows #NAME?
    wb.SetFormulaRC(1, 2, "FOO(1)");
    EXPECT_EQ(wb.value(1, 1, 2), Value::fromError(ErrorCode::Name));
    EXPECT_EQ(wb.FormulaRC(1, 2), "FOO(1)");
}

TEST(Workbook, SheetsByNameIgnoringCaseAndAccents)
{
    Workbook wb;
    wb.SetSheetName(1, "EntradaDados");
    wb.InsertSheets(2, 2);
    wb.SetSheetName(2, QString::fromUtf8("Projeção"));
    // Lookup ignores case, accented capitals included.
    EXPECT_EQ(wb.findSheet("entradadados"), 1);
    EXPECT_EQ(wb.findSheet(QString::fromUtf8("PROJEÇÃO")), 2);
    EXPECT_EQ(wb.findSheet(QString::fromUtf8("projeção")), 2);
    // Dropping the accents does not match, so "Projecao" is not found.
    EXPECT_EQ(wb.findSheet("Projecao"), -1);
    EXPECT_EQ(wb.findSheet("Nada"), -1);
    // A name that differs from another only in case is refused.
    EXPECT_THROW(wb.SetSheetName(3, "entradadados"), SheetError);
    // Sheet numbers outside 1 to NumSheets are refused.
    EXPECT_THROW(wb.SetSheet(4), SheetError);
    EXPECT_THROW(wb.SetSheet(-1), SheetError);
}

TEST(Workbook, DeleteARunOfSheets)
{
    Workbook wb;
    wb.InsertSheets(2, 4);
    ASSERT_EQ(wb.NumSheets(), 5);
    const QString last = wb.SheetName(5);
    wb.SetSheet(5);
    // Deletes sheets 2 to 4, leaving sheet 1 and the old sheet 5, which becomes sheet 2; the
    // active sheet follows it.
    wb.DeleteSheets(2, 3);
    EXPECT_EQ(wb.NumSheets(), 2);
    EXPECT_EQ(wb.SheetName(2), last);
    EXPECT_EQ(wb.Sheet(), 2);
    // With two sheets left, deleting both is refused.
    EXPECT_THROW(wb.DeleteSheets(1, 2), SheetError);
}

TEST(Workbook, ClearRangeWholeRowsAndExtent)
{
    Workbook wb;
    fillRow(wb);
    wb.SetNumberRC(7, 30, 1);
    wb.SetFormulaRC(6, 2, "SUM(B5:M5)");
    wb.setNumberFormat(1, {5, 2, 5, 3}, "0.00");
    EXPECT_EQ(wb.LastRow(), 7);
    EXPECT_EQ(wb.LastCol(), 30);
    // -1 for both columns means whole rows: row 5 loses its values and its number format.
    wb.ClearRange(5, -1, 5, -1, ClearAll);
    EXPECT_TRUE(wb.value(1, 5, 2).isEmpty());
    EXPECT_EQ(wb.style(1, 5, 2).numFmt, "General");
    // B6 now sums an empty row.
    EXPECT_DOUBLE_EQ(wb.NumberRC(6, 2), 0);
    wb.ClearRange(6, 1, 7, 40, ClearAll);
    // Clearing rows 6 and 7 removes the last data, so LastRow drops to 0.
    EXPECT_EQ(wb.LastRow(), 0);
    EXPECT_EQ(wb.TextRC(6, 2), "");
    // the designed extent is a separate answer
    wb.SetMaxRow(400);
    wb.SetMaxCol(60);
    EXPECT_EQ(wb.MaxRow(), 400);
    EXPECT_EQ(wb.MaxCol(), 60);
}

TEST(Workbook, CopyRangeBetweenWorkbooksShiftsRelativeReferences)
{
    Workbook src;
    src.SetNumberRC(1, 1, 10);
    src.SetNumberRC(2, 1, 20);
    src.SetFormulaRC(3, 1, "SUM(A1:A2)*$A$1");
    src.setNumberFormat(1, {1, 1, 3, 1}, "#,##0.00");
    Workbook dst;
    dst.SetNumberRC(1, 1, 2);
    // Copies src's A1:A3 to C11:C13: relative references shift by 10 rows and 2 columns, while
    // $A$1 stays put and now reads dst's own A1 = 2, so (10+20)*2 = 60.
    dst.CopyRangeEx(1, 11, 3, src, 1, 1, 1, 3, 1);
    EXPECT_EQ(dst.FormulaRC(13, 3), "SUM(C11:C12)*$A$1");
    EXPECT_DOUBLE_EQ(dst.NumberRC(13, 3), 60);
    EXPECT_EQ(dst.style(1, 11, 3).numFmt, "#,##0.00");
    // the money-formatted value keeps its exact number
    src.SetNumberRC(1, 1, 1234.5678);
    dst.CopyRangeEx(1, 1, 5, src, 1, 1, 1, 1, 1);
    EXPECT_DOUBLE_EQ(dst.NumberRC(1, 5), 1234.5678);
    // Shown in the copied format, rounded to two places, while the stored number stays exact.
    EXPECT_EQ(dst.TextRC(1, 5), "1.234,57");
}

TEST(Workbook, MoveRangeCarriesReferences)
{
    Workbook wb;
    wb.SetNumberRC(1, 1, 5);
    wb.SetFormulaRC(1, 2, "A1*2");
    wb.SetFormulaRC(3, 3, "B1+A1");
    wb.MoveRange(1, 1, 1, 2, 1, 1); // to B2:C2
    EXPECT_TRUE(wb.value(1, 1, 1).isEmpty());
    EXPECT_DOUBLE_EQ(wb.NumberRC(2, 2), 5);
    // The moved formula follows the moved A1 to B2.
    EXPECT_EQ(wb.FormulaRC(2, 3), "B2*2");
    EXPECT_EQ(wb.FormulaRC(3, 3), "C2+B2");
    wb.SetNumberRC(2, 2, 1);
    // C3 = C2+B2 = 1*2+1 = 3.
    EXPECT_DOUBLE_EQ(wb.NumberRC(3, 3), 3);
}

TEST(Workbook, MoveRangeOntoReferencedCellsLeavesRefErrors)
{
    Workbook wb;
    wb.SetNumberRC(1, 1, 5);  // A1, moved
    wb.SetNumberRC(1, 2, 7);  // B1, moved
    wb.SetNumberRC(2, 2, 11); // B2, overwritten by A1
    wb.SetNumberRC(2, 4, 13); // D2, outside the landing cells
    wb.SetFormulaRC(5, 1, "B2*2");
    wb.SetFormulaRC(5, 2, "SUM(B2:C2)+D2");
    wb.SetFormulaRC(5, 3, "B1+1");  // B1 moves to C2 and is followed
    wb.SetFormulaRC(5, 4, "SUM(A1:B2)"); // straddles both: kept
    wb.MoveRange(1, 1, 1, 2, 1, 1);  // A1:B1 to B2:C2
    // B2 was overwritten by the move, so references to it become #REF!.
    EXPECT_EQ(wb.FormulaRC(5, 1), "#REF!*2");
    EXPECT_TRUE(wb.value(1, 5, 1).isError());
    // B2:C2 lies wholly inside the landing cells and becomes #REF!, while D2 is untouched.
    EXPECT_EQ(wb.FormulaRC(5, 2), "SUM(#REF!)+D2");
    EXPECT_EQ(wb.FormulaRC(5, 3), "C2+1");
    // C2 now holds B1's 7, so 7+1 = 8.
    EXPECT_DOUBLE_EQ(wb.NumberRC(5, 3), 8);
    EXPECT_EQ(wb.FormulaRC(5, 4), "SUM(A1:B2)");
    // A1:B2 is kept as written: only B2 holds a value, the moved 5.
    EXPECT_DOUBLE_EQ(wb.NumberRC(5, 4), 5);
    // moving in place changes nothing
    wb.MoveRange(2, 2, 2, 3, 0, 0);
    EXPECT_EQ(wb.FormulaRC(5, 3), "C2+1");
    EXPECT_DOUBLE_EQ(wb.NumberRC(2, 3), 7);
}

TEST(Workbook, DeepCopyIsIndependentAndSilent)
{
    Workbook src;
    src.SetSheetName(1, "A");
    src.InsertSheets(2, 1);
    src.SetSheetName(2, "B");
    src.SetNumberSRC(1, 1, 1, 3);
    src.SetFormulaSRC(2, 1, 1, "A!A1*3");
    src.setNumberFormat(2, {1, 1, 1, 1}, "0.00");
    src.SetSheet(2);
    src.SetColHidden(4, 5, true);
    src.setSheetProtected(2, true);
    PageSetup p;
    p.orientation = PageSetup::Landscape;
    p.footer = QString::fromUtf8("&CPágina &P");
    src.setPageSetup(2, p);
    Workbook dst;
    int edits = 0;
    // Both signals are counted; copyAll must emit neither of them.
    QObject::connect(&dst, &Workbook::cellsChanged, [&edits] { ++edits; });
    QObject::connect(&dst, &Workbook::editStarting, [&edits] { ++edits; });
    dst.copyAll(src);
    EXPECT_EQ(edits, 0);
    // A!A1*3 = 9, shown in format 0.00 as 9,00.
    EXPECT_EQ(dst.TextSRC(2, 1, 1), "9,00");
    EXPECT_TRUE(dst.isColHidden(2, 5));
    EXPECT_TRUE(dst.sheetProtected(2));
    EXPECT_EQ(dst.pageSetup(2), p);
    dst.SetNumberSRC(1, 1, 1, 10);
    // The copy recomputes from its own A!A1 while src still gives 9, so the two share no cells.
    EXPECT_DOUBLE_EQ(dst.NumberSRC(2, 1, 1), 30);
    EXPECT_DOUBLE_EQ(src.NumberSRC(2, 1, 1), 9);
    EXPECT_EQ(src.saveToBytes().size() > 0, true);
}

TEST(Workbook, SelectionProtectionAndNotifications)
{
    Workbook wb;
    // Ranges in A1 style separated by ';': C13:R13 is row 13, columns 3 to 18.
    wb.setSelection("C2:R11;C13:R13");
    ASSERT_EQ(wb.selection().size(), 2);
    EXPECT_EQ(wb.selection()[1], (RangePos{13, 3, 13, 18}));
    EXPECT_EQ(wb.selectionText(), "C2:R11;C13:R13");
    bool locked = false, hidden = true;
    wb.GetProtection(locked, hidden);
    EXPECT_TRUE(locked); // cells are locked by default
    EXPECT_FALSE(hidden);
    wb.setSelectionLocked(false);
    wb.GetProtection(locked, hidden);
    EXPECT_FALSE(locked);
    wb.SetActiveCell(12, 3); // outside: selection follows the active cell
    wb.GetProtection(locked, hidden);
    EXPECT_TRUE(locked);
    // Incomplete range text is refused.
    EXPECT_THROW(wb.setSelection("C2:"), SheetError);
    wb.setSelection("B2:C3");
    wb.setSelectionFill("#ffffcc");
    // The fill is stored in uppercase and only inside B2:C3; C4, outside it, stays unfilled.
    EXPECT_EQ(wb.style(1, 3, 3).fill, "#FFFFCC");
    EXPECT_EQ(wb.style(1, 4, 3).fill, "");
    // Only colour codes are accepted, not colour names.
    EXPECT_THROW(wb.setSelectionFill("amarelo"), SheetError);

    wb.setModified(false);
    wb.SetNumberRC(1, 1, 1);
    EXPECT_TRUE(wb.isModified());
    // editStarting cancels edits in row 1, and editEnding trims the text before it is entered.
    QObject::connect(&wb, &Workbook::editStarting, [](int, int row, int, bool* cancel) { *cancel = row == 1; });
    QObject::connect(&wb, &Workbook::editEnding, [](int, int, int, QString* text) { *text = text->trimmed(); });
    EXPECT_FALSE(wb.beginEdit(1, 1));
    EXPECT_TRUE(wb.beginEdit(2, 1));
    // The padded text is trimmed, then parsed as 12,5.
    wb.endEdit(2, 1, "  12,5 ");
    EXPECT_DOUBLE_EQ(wb.NumberRC(2, 1), 12.5);
}

TEST(Workbook, TabbedTextRoundTripsExactly)
{
    Workbook wb;
    wb.SetNumberRC(1, 1, 0.1 + 0.2);
    wb.SetNumberRC(1, 2, -1234.5678901234567);
    wb.SetTextRC(1, 3, "123");
    wb.SetTextRC(2, 1, "=not a formula");
    wb.SetTextRC(2, 2, QString::fromUtf8("ação"));
    wb.setValue(1, 2, 3, Value::fromBool(true));
    wb.SetFormulaRC(3, 1, "A1*2");
    wb.setValue(1, 3, 2, Value::fromError(ErrorCode::NA));
    wb.SetTextRC(3, 3, "TRUE");
    // Block A1:D4, which takes in the empty row 4 and column D.
    const QString text = wb.tabbedText(1, 1, 1, 4, 4);
    Workbook other;
    other.SetNumberRC(4, 4, 99); // emptied by the import
    other.setTabbedText(1, 1, 1, text);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            EXPECT_EQ(other.value(1, r, c), wb.value(1, r, c)) << r << "," << c;
            EXPECT_EQ(other.FormulaRC(r, c), wb.FormulaRC(r, c));
        }
    // Exporting what was imported gives back the same text.
    EXPECT_EQ(other.tabbedText(1, 1, 1, 4, 4), text);
}

TEST(Workbook, SeparatorsInsideATextDoNotShiftTheBlock)
{
    Workbook wb;
    wb.SetTextRC(1, 1, "a\tb\r\nc");
    wb.SetNumberRC(1, 2, 7);
    wb.SetNumberRC(2, 1, 8);
    Workbook other;
    other.setTabbedText(1, 1, 1, wb.tabbedText(1, 1, 1, 2, 2));
    // The tab and line break inside the text become spaces on export, so the block keeps its
    // shape: "a\tb\r\nc" reads back as "a b  c".
    EXPECT_EQ(other.TextRC(1, 1), "a b  c");
    EXPECT_DOUBLE_EQ(other.NumberRC(1, 2), 7);
    EXPECT_DOUBLE_EQ(other.NumberRC(2, 1), 8);
}

TEST(Workbook, TextsLongerThanACellHoldsAreCut)
{
    Workbook wb;
    wb.SetTextRC(1, 1, QString(40000, 'a'));
    // The text is cut to kMaxTextLength characters.
    EXPECT_EQ(wb.value(1, 1, 1).text.size(), kMaxTextLength);
    // never half of a surrogate pair at the cut
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    wb.SetTextRC(1, 2, QString(kMaxTextLength - 1, 'b') + emoji);
    // The emoji's two UTF-16 units would end one past the limit, so both are dropped rather than
    // one half.
    EXPECT_EQ(wb.value(1, 1, 2).text, QString(kMaxTextLength - 1, 'b'));
    wb.setTabbedText(1, 2, 1, QString(33000, 'c') + "\tfim");
    EXPECT_EQ(wb.value(1, 2, 1).text.size(), kMaxTextLength);
    // Cutting the long field does not swallow the next tab-separated field.
    EXPECT_EQ(wb.value(1, 2, 2).text, "fim");
}

TEST(Workbook, TextDoublingThroughManyCellsStopsAtTheLimit)
{
    // Each cell joins the one above to itself: without a limit the fortieth
    // would need 2^40 characters. Stored data like this must load.
    Workbook wb;
    QString tabbed = "xy";
    for (int r = 2; r <= 40; ++r)
        tabbed += QString("\r\n=A%1&A%1").arg(r - 1);
    wb.setTabbedText(1, 1, 1, tabbed);
    for (int r = 2; r <= 14; ++r)
        ASSERT_EQ(wb.value(1, r, 1).text.size(), 2 << (r - 1)) << r;
    for (int r = 15; r <= 40; ++r)
        EXPECT_EQ(wb.value(1, r, 1), Value::fromError(ErrorCode::Value)) << r;
}
