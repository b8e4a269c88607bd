/*
 * Tests how formulas are read and written back. Column numbers turn into letters, and cell and
 * range addresses parse with their corners put in order. Formula text written with SetFormulaSRC
 * reads back in one canonical form. Typed entries that contain ';' are read with local separators.
 * Random or deeply nested text is either accepted or refused with SheetError.
 */
#include "QtPrinters.h"
#include "platform/sheet/CellRef.h"
#include "platform/sheet/Workbook.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace bv::sheet;

TEST(CellRef, ColumnLettersAndAddresses)
{
    // Columns count in bijective base 26, so there is no zero digit. For 53: (53-1)%26 = 0 gives
    // 'A' and (53-1)/26 = 2 gives 'B', so the result is "BA". The number 0 has no letters and
    // gives "".
    const std::pair<int, const char*> cols[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"},
                                                {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""}};
    for (const auto& [n, s] : cols)
        EXPECT_EQ(columnLetters(n), s) << n;
    CellPos p;
    // Lower-case letters and '$' marks are accepted, and CellPos holds the row first and then the
    // column: row 12, column B = 2.
    EXPECT_TRUE(parseCellAddress("$b$12", p));
    EXPECT_EQ(p, (CellPos{12, 2}));
    // These fail for a missing row or column, row 0, trailing letters, a column past XFD, a row
    // past 1048576, and four letters.
    for (const char* badAddr : {"", "A", "12", "A0", "A1B", "XFE1", "A1048577", "AAAA1"})
        EXPECT_FALSE(parseCellAddress(badAddr, p)) << badAddr;
    RangePos r;
    // Corners given in reverse order come back as top-left then bottom-right: N60:A1 gives rows
    // 1..60 and columns 1..14, since N is column 14.
    EXPECT_TRUE(parseRangeAddress("N60:A1", r));
    EXPECT_EQ(r, (RangePos{1, 1, 60, 14}));
}

TEST(Formula, CanonicalTextRoundTrips)
{
    Workbook wb;
    wb.InsertSheets(2, 1);
    wb.SetSheetName(2, QString::fromUtf8("Impostos & Taxas"));
    // The texts cover a quoted sheet name that holds '&', a doubled quote inside a string, an
    // empty argument in PMT, and percent and power operators.
    const char* texts[] = {
        "SUM(B5:M5)", "M5*12", "$A$1+A$2+$A3", "'Impostos & Taxas'!B7", "-A1^2%", "IF(A1>=1,\"a\"\"b\",FALSE)",
        "(1+2)*3", "PMT(1%,12,-100000)", "A1&\" \"&B1", "SUM(A1:B2,'Impostos & Taxas'!A1:A3)", "1.5E-10*2",
        "#N/A", "PMT(0.1,12,1000,,1)", "A1<>B1",
    };
    for (const char* t : texts) {
        wb.SetFormulaSRC(1, 1, 1, QString::fromUtf8(t));
        // The only rewrite allowed is the exponent letter turned to lower case.
        EXPECT_EQ(wb.FormulaSRC(1, 1, 1), QString::fromUtf8(t).replace("1.5E-10", "1.5e-10"));
    }
}

TEST(Formula, LocalSeparatorsWhenTyped)
{
    Workbook wb;
    // Because the text holds a ';', the commas are decimal commas. This reads as IF(1.5,2.5),
    // which gives 2.5 since 1.5 counts as true, and that canonical text is what gets stored.
    wb.SetEntryRC(1, 1, "=IF(1,5;2,5)");
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 1), 2.5);
    EXPECT_EQ(wb.FormulaRC(1, 1), "IF(1.5,2.5)");
    wb.SetEntryRC(1, 2, "=SUM(1,5;2)");
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 2), 3.5);
    wb.SetEntryRC(1, 3, "=SUM(1,2)"); // no ';': the canonical form
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 3), 3);
    wb.SetEntryRC(1, 4, "=1,5*2"); // unreadable as canonical: a decimal comma
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 4), 3);
    EXPECT_THROW(wb.SetEntryRC(1, 5, "=SUM(1;"), SheetError);
}

TEST(Formula, RandomTextsNeverCrashOrHang)
{
    // bounded fuzz of the formula reader: every text either compiles and
    // evaluates or is refused with a SheetError
    const QString alphabet = QString::fromUtf8("AB1234567890$:!'\"(),;+-*/^&%=<> .#EeSUMIFPMT_Çã\t");
    // The fixed seed makes the same 20000 texts on every run.
    QRandomGenerator rng(99);
    Workbook wb;
    wb.InsertSheets(2, 1);
    wb.SetSheetName(2, "B");
    for (int i = 0; i < 20000; ++i) {
        QString s;
        const int len = int(rng.bounded(30));
        for (int k = 0; k < len; ++k)
            s += alphabet[int(rng.bounded(alphabet.size()))];
        try {
            // A SheetError from either write is caught and ignored. Any other exception, a crash
            // or a hang fails the test.
            wb.SetFormulaSRC(1, 3, 3, s);
            const QString back = wb.FormulaSRC(1, 3, 3);
            wb.SetFormulaSRC(1, 3, 4, back); // the canonical text reads back
        } catch (const SheetError&) {
        }
    }
    // deep nesting is refused, not a stack overflow
    EXPECT_THROW(wb.SetFormulaSRC(1, 1, 1, QString(5000, '(') + "1" + QString(5000, ')')), SheetError);
    // 3000 leading unary minus signs are refused as well, just like the deep parentheses.
    EXPECT_THROW(wb.SetFormulaSRC(1, 1, 1, QString(3000, '-') + "1"), SheetError);
}
