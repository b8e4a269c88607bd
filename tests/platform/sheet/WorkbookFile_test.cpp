/*
 * Tests reading and writing the JSON workbook format. Loading recalculates every formula instead
 * of trusting the cached values, and a save, load and save again gives the same bytes. Input that
 * is damaged, cut short, randomly altered or of another format throws SheetError and leaves the
 * target workbook as it was. Further cases check that a refusal names the sheet and cell or the
 * byte position, that filled formulas load as written, and that memory grows with the cells
 * stored, not with the positions they name.
 */
#include "QtPrinters.h"
#include "platform/sheet/Workbook.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace bv::sheet;

namespace {

// Sheet 1 is protected, has hidden columns and a page setup, and style 1 unlocks and bolds its
// cells. N5 caches 78 although SUM(B5:C5) gives 12.5, so a loader that kept the cached value
// fails. Sheets 2 and 3 read across sheets, one of them through a name that needs quotes.
const char* kSample = R"J({
  "format": "bravento-workbook",
  "version": 1,
  "activeSheet": 2,
  "styles": [ {}, {"numFmt": "#,##0.00", "font": {"bold": true}, "fill": "#FFFFCC",
                  "border": {"bottom": "medium"}, "hAlign": "right", "locked": false} ],
  "sheets": [
    { "name": "EntradaDados", "maxRow": 400, "maxCol": 60, "protected": true,
      "colWidths": {"1": 32, "2": 12}, "rowHeights": {"1": 24}, "hiddenCols": [15, 16],
      "pageSetup": {"orientation": "landscape", "footer": "&CPágina &P", "printArea": "A1:N60",
                    "margins": {"left": 0.5, "right": 0.5, "top": 1, "bottom": 1, "header": 0.3, "footer": 0.3}},
      "cells": {
        "A1": {"v": "Projeção dos Resultados", "s": 1},
        "B5": {"v": 12.5, "s": 1}, "C5": {"v": true}, "D5": {"e": "#N/A"},
        "N5": {"f": "SUM(B5:C5)", "s": 1, "v": 78}
      } },
    { "name": "Impostos & Taxas", "cells": { "B7": {"f": "EntradaDados!B5*2"} } },
    { "name": "Resumo", "cells": { "A1": {"f": "'Impostos & Taxas'!B7+1"} } }
  ]
})J";

// Loading the bytes fails and leaves the workbook as it was.
void expectRefused(const QByteArray& b)
{
    Workbook wb;
    // A known value set before the load; it must still be there after the load throws.
    wb.SetNumberRC(1, 1, 42);
    EXPECT_THROW(wb.loadFromBytes(b), SheetError) << b.constData();
    EXPECT_DOUBLE_EQ(wb.NumberRC(1, 1), 42);
}

} // namespace

TEST(WorkbookFile, LoadsRecalculatesAndReads)
{
    Workbook wb;
    wb.loadFromBytes(kSample);
    EXPECT_EQ(wb.NumSheets(), 3);
    EXPECT_EQ(wb.Sheet(), 2);
    EXPECT_DOUBLE_EQ(wb.NumberSRC(1, 5, 14), 12.5); // recalculated, not the cached 78
    // Resumo!A1 is 'Impostos & Taxas'!B7+1 = 12.5*2+1 = 26, so both cross-sheet formulas were
    // recalculated in the right order.
    EXPECT_DOUBLE_EQ(wb.NumberSRC(3, 1, 1), 26);
    EXPECT_EQ(wb.TextSRC(1, 1, 1), QString::fromUtf8("Projeção dos Resultados"));
    // Style 1 applies #,##0.00, and 12.5 shows as 12,50 with a comma as the decimal mark.
    EXPECT_EQ(wb.TextSRC(1, 5, 2), "12,50");
    EXPECT_EQ(wb.value(1, 5, 4), Value::fromError(ErrorCode::NA));
    EXPECT_EQ(wb.maxRow(1), 400);
    EXPECT_DOUBLE_EQ(wb.colWidth(1, 1), 32);
    // Column 3 has no width entry, so the default of 10 comes back.
    EXPECT_DOUBLE_EQ(wb.colWidth(1, 3), 10);
    EXPECT_TRUE(wb.isColHidden(1, 16));
    EXPECT_TRUE(wb.sheetProtected(1));
    EXPECT_EQ(wb.pageSetup(1).orientation, PageSetup::Landscape);
    EXPECT_EQ(wb.pageSetup(1).footer, QString::fromUtf8("&CPágina &P"));
    EXPECT_FALSE(wb.style(1, 5, 2).locked);
    EXPECT_TRUE(wb.style(1, 5, 2).font.bold);
    // A workbook that was just loaded counts as unmodified.
    EXPECT_FALSE(wb.isModified());
    wb.SetNumberSRC(1, 5, 2, 1);
    // B5 = 1 gives B7 = 2 and Resumo!A1 = 3, so the dependency links were rebuilt from the file.
    EXPECT_DOUBLE_EQ(wb.NumberSRC(3, 1, 1), 3);
}

TEST(WorkbookFile, SaveLoadSaveIsByteIdentical)
{
    Workbook wb;
    wb.loadFromBytes(kSample);
    // 0.1+0.2 is not exactly 0.3, so the number must be written with enough digits to read back
    // equal.
    wb.SetNumberSRC(1, 9, 9, 0.1 + 0.2);
    // The quote, backslash and tab must be escaped on save and come back unchanged.
    wb.SetTextSRC(1, 10, 1, QString::fromUtf8("aspas \" barra \\ tab\t fim"));
    wb.SetSheet(1);
    wb.SetColText(2, QString::fromUtf8("Janeiro"));
    wb.setShowTabs(false);
    const QByteArray first = wb.saveToBytes();
    Workbook again;
    again.loadFromBytes(first);
    // Saving what was loaded reproduces the first save byte for byte.
    EXPECT_EQ(again.saveToBytes(), first);
    EXPECT_DOUBLE_EQ(again.NumberSRC(1, 9, 9), 0.1 + 0.2);
    EXPECT_EQ(again.TextSRC(1, 10, 1), wb.TextSRC(1, 10, 1));
    again.SetSheet(1);
    EXPECT_EQ(again.ColText(2), QString::fromUtf8("Janeiro"));
    EXPECT_EQ(again.ColText(3), "C");
    EXPECT_FALSE(again.showTabs());
    // one cell per line
    EXPECT_TRUE(first.contains("\n        \"N5\": {\"f\": \"SUM(B5:C5)\", \"s\": 1, \"v\": 12.5}"));

    // Saving through a file path must write the same bytes that saveToBytes returns.
    QTemporaryDir dir;
    const QString path = dir.filePath("Detalhado.bwb");
    wb.save(path);
    Workbook fromFile;
    fromFile.load(path);
    EXPECT_EQ(fromFile.saveToBytes(), first);
}

TEST(WorkbookFile, RefusesDamagedOrForeignFiles)
{
    // Each entry breaks one rule: empty or non-JSON text, a root that is not an object, another
    // format name, version 2 or no version, no sheets, a sheet without a name or without cells, a
    // cell past the last column, an unparsable formula, an unknown style index or error text, an
    // unknown cell key, sheet names that differ only in case, a negative maxRow, an activeSheet
    // past the sheet count, a repeated key, a number out of double range, or text after the root.
    const QByteArray bad[] = {
        "",
        "not json",
        "[]",
        R"J({"format": "other", "version": 1, "sheets": [{"name": "A", "cells": {}}]})J",
        R"J({"format": "bravento-workbook", "version": 2, "sheets": [{"name": "A", "cells": {}}]})J",
        R"J({"format": "bravento-workbook", "sheets": [{"name": "A", "cells": {}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": []})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"cells": {}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A"}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "cells": {"ZZZZ1": {"v": 1}}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "cells": {"A1": {"f": "SUM("}}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "cells": {"A1": {"s": 3}}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "cells": {"A1": {"e": "#OOPS"}}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "cells": {"A1": {"fx": "1"}}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "cells": {}}, {"name": "a", "cells": {}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "maxRow": -3, "cells": {}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "activeSheet": 5, "sheets": [{"name": "A", "cells": {}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "cells": {"A1": {"v": 1}, "A1": {"f": "2"}}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "version": 1, "sheets": [{"name": "A", "cells": {}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "cells": {"A1": {"v": 1e400}}}]})J",
        R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "cells": {"A1": {"v": 1}}}]} [])J",
    };
    for (const QByteArray& b : bad)
        expectRefused(b);
    Workbook wb;
    // A file that cannot be opened is refused with the same error type.
    EXPECT_THROW(wb.load("/nonexistent/dir/x.bwb"), SheetError);
}

// A file cut short is refused and leaves the workbook as it was. One with
// random bytes changed is refused the same way or, when it still reads,
// holds a workbook that saves and loads back to the same bytes.
TEST(WorkbookFile, TruncatedAndRandomBytesFailCleanly)
{
    const QByteArray good = kSample;
    // Prefixes at every seventh length, from empty up to just short of the whole sample, must each
    // be refused.
    for (int len = 0; len < good.size(); len += 7)
        expectRefused(good.left(len));
    // A fixed seed keeps the 300 altered files the same on every run.
    QRandomGenerator rng(1234);
    int refused = 0;
    int read = 0;
    for (int i = 0; i < 300; ++i) {
        QByteArray b = good;
        // Between 1 and 8 bytes are overwritten, each at a random position with a random value.
        const int flips = 1 + int(rng.bounded(8));
        for (int k = 0; k < flips; ++k)
            b[int(rng.bounded(b.size()))] = char(rng.bounded(256));
        Workbook wb;
        wb.SetNumberRC(1, 1, 42);
        try {
            wb.loadFromBytes(b);
        } catch (const SheetError&) {
            ++refused;
            // A refused load must not have touched A1.
            EXPECT_DOUBLE_EQ(wb.NumberRC(1, 1), 42) << i;
            continue;
        }
        ++read;
        // A file that still loads must save to bytes that load again and save the same way.
        const QByteArray saved = wb.saveToBytes();
        Workbook again;
        EXPECT_NO_THROW(again.loadFromBytes(saved)) << i;
        EXPECT_EQ(again.saveToBytes(), saved) << i;
    }
    // Both roads were taken.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

TEST(WorkbookFile, RefusalNamesThePlace)
{
    struct Case {
        const char* text;
        const char* place;
    } cases[] = {
        {R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "Caixa", "cells": {"B7": {"f": "SUM("}}}]})J",
         "Caixa!B7"},
        {R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "Caixa", "cells": {"C2": {"x": 1}}}]})J",
         "Caixa!C2"},
        {R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "Caixa", "cells": {"C2": {"v": 1,}}}]})J",
         "posição 99"}, // the "}" where a key should be
    };
    for (const Case& c : cases) {
        Workbook wb;
        try {
            wb.loadFromBytes(c.text);
            ADD_FAILURE() << c.text;
        } catch (const SheetError& e) {
            // Each refusal begins with the same lead-in and then names the place: sheet!cell for
            // bad cell content, a byte position for broken JSON.
            EXPECT_TRUE(e.message.startsWith("Arquivo de planilha inválido")) << e.message.toStdString();
            EXPECT_TRUE(e.message.contains(QString::fromUtf8(c.place))) << e.message.toStdString();
        }
    }
}

TEST(WorkbookFile, RefusesRepeatedEntriesOfLargeTables)
{
    // Builds 80 cell entries, A1 holding 1 through A80 holding 80.
    QByteArray cells;
    for (int r = 1; r <= 80; ++r)
        cells += "\"A" + QByteArray::number(r) + "\": {\"v\": " + QByteArray::number(r) + "}, ";
    auto doc = [](const QByteArray& sheetBody) {
        return R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", )J" + sheetBody + "}]}";
    };
    // A second A40 after the 80 cells, and column keys "1" and "01", which name the same column,
    // must each be refused.
    const QByteArray bad[] = {
        doc("\"cells\": {" + cells + "\"A40\": {\"f\": \"1\"}}"),
        doc("\"cells\": {}, \"colWidths\": {\"1\": 5, \"01\": 7}"),
        doc("\"cells\": {}, \"colTexts\": {\"2\": \"x\", \"02\": \"y\"}"),
    };
    for (const QByteArray& b : bad)
        expectRefused(b);
    Workbook wb;
    wb.loadFromBytes(doc("\"cells\": {" + cells + "\"B1\": {\"f\": \"SUM(A1:A80)\"}}"));
    // Without the repeated entry the same table loads, and 1+2+...+80 = 80*81/2 = 3240.
    EXPECT_DOUBLE_EQ(wb.NumberSRC(1, 1, 2), 3240);
}

// Formulas filled down and across load as if each were read on its own,
// whatever mix of absolute and relative parts, names and texts they hold.
TEST(WorkbookFile, FilledFormulasLoadAsWritten)
{
    // %1 is replaced by the row through QString::arg, so each row holds the formula that filling
    // down would produce.
    const char* formulas[] = {
        "B%1*2+$A$1",
        "SUM($B$1:B%1)",
        "SUM(B%1:$B$3)",            // corners swap as the row passes 3
        "LOG10(B%1)+AB12!A1",       // a function and a sheet whose names look like cells
        "IF(B%1>1E5,\"B%1\",'x''y'!B%1)",
        "B%1 + b%1 * .5e1",
        "SUM(B$2:B%1)/COUNT(B$1:B$12)",
    };
    Workbook wb;
    wb.SetSheetName(1, "Dados");
    wb.InsertSheets(2, 2);
    wb.SetSheetName(2, "AB12");
    // A sheet name with a quote, written 'x''y' inside formulas.
    wb.SetSheetName(3, "x'y");
    // AB12!A1 holds 7, so the sheet reference can be told apart from a cell address.
    wb.SetNumberSRC(2, 1, 1, 7);
    for (int r = 1; r <= 12; ++r) {
        wb.SetNumberSRC(1, r, 2, r * 1.5);
        wb.SetNumberSRC(3, r, 2, r);
    }
    for (int r = 1; r <= 12; ++r)
        for (int i = 0; i < int(std::size(formulas)); ++i)
            wb.SetFormulaSRC(1, r, 3 + i, QString(formulas[i]).arg(r));
    const QByteArray saved = wb.saveToBytes();
    Workbook loaded;
    loaded.loadFromBytes(saved);
    for (int r = 1; r <= 12; ++r)
        for (int c = 3; c < 3 + int(std::size(formulas)); ++c) {
            // After the round trip, the formula text and the value must both match, cell by cell.
            EXPECT_EQ(loaded.FormulaSRC(1, r, c), wb.FormulaSRC(1, r, c)) << r << "," << c;
            EXPECT_EQ(loaded.value(1, r, c), wb.value(1, r, c)) << r << "," << c;
        }
    EXPECT_EQ(loaded.saveToBytes(), saved);

    // written by hand: the same range spelled bottom-up lower down, whose
    // corners swap when the code of the first is moved
    Workbook hand;
    // B1 to B5 hold 1, 2, 4, 8 and 16, so each sum shows which cells it covered.
    hand.loadFromBytes(R"J({"format": "bravento-workbook", "version": 1, "sheets": [{"name": "A", "cells": {
        "B1": {"v": 1}, "B2": {"v": 2}, "B3": {"v": 4}, "B4": {"v": 8}, "B5": {"v": 16},
        "C1": {"f": "SUM(B1:$B$3)"}, "C5": {"f": "SUM(B5:$B$3)"}, "D1": {"f": "B1:$B$3"}, "D5": {"f": "B5:$B$3"}}}]})J");
    // B1:B3 = 1+2+4 = 7.
    EXPECT_DOUBLE_EQ(hand.NumberSRC(1, 1, 3), 7);
    // B5:$B$3 covers B3:B5 = 4+8+16 = 28.
    EXPECT_DOUBLE_EQ(hand.NumberSRC(1, 5, 3), 28);
    EXPECT_EQ(hand.FormulaSRC(1, 5, 3), "SUM(B$3:$B5)"); // each axis keeps its own marks
}

namespace {

// Bytes the allocator hands out now (0 where it cannot tell).
std::size_t allocatedBytes()
{
#if defined(__GLIBC__)
    // uordblks counts the bytes malloc has handed out; elsewhere 0 is returned on both sides, and
    // the memory check then always passes.
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

// A workbook file whose sheets hold the given cells ("XFD1", ...), each 1.
QByteArray fileWithCells(const std::vector<QStringList>& sheets)
{
    QByteArray b = R"({"format": "bravento-workbook", "version": 1, "sheets": [)";
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        b += i ? ", " : "";
        // Sheets are named S1, S2 and so on, in order.
        b += "{\"name\": \"S" + QByteArray::number(qulonglong(i + 1)) + "\", \"cells\": {";
        for (qsizetype k = 0; k < sheets[i].size(); ++k)
            b += (k ? ", \"" : "\"") + sheets[i][k].toLatin1() + "\": {\"v\": 1}";
        b += "}}";
    }
    return b + "]}";
}

struct SparseCase {
    const char* what;
    std::vector<QStringList> sheets;
    std::size_t cells; // cells the file names
};

} // namespace

// Memory follows the cells that exist, not the positions they name: a cell
// in the last column of many rows, cells at both ends of a row, cells in
// the last row of many sheets.
class SparseStorage : public ::testing::TestWithParam<SparseCase> {};

TEST_P(SparseStorage, MemoryFollowsTheStoredCells)
{
    const SparseCase& c = GetParam();
    const QByteArray bytes = fileWithCells(c.sheets);
    // Measured before the load; the later figure is taken while the workbook is still alive, so
    // the difference covers it.
    const std::size_t before = allocatedBytes();
    {
        Workbook wb;
        wb.loadFromBytes(bytes);
        std::size_t held = 0;
        for (int s = 1; s <= wb.NumSheets(); ++s)
            held += wb.sheetData(s).storedCells();
        // Allows up to twice the cells the file names, plus 64.
        EXPECT_LE(held, 2 * c.cells + 64) << c.what;
        // Every case puts a cell in column XFD of sheet 1, so the sheet's last column must be
        // kMaxCols.
        EXPECT_EQ(wb.sheetData(1).lastCol(), kMaxCols);
        // a few hundred bytes per cell at most, where each row reaching
        // column XFD would otherwise take 16.384 cells
        const std::size_t after = allocatedBytes();
        // The bound is 1 KiB per cell plus 1 MiB: 2000 cells allow 2000*1024 + 1048576 bytes,
        // about 3 MiB.
        EXPECT_LT(after > before ? after - before : 0, c.cells * 1024 + (1 << 20)) << c.what;
    }
}

SparseCase lastColumnOnManyRows()
{
    QStringList cells;
    for (int r = 1; r <= 2000; ++r)
        cells << QString("XFD%1").arg(r);
    return {"XFD on 2.000 rows", {cells}, 2000};
}

SparseCase bothEndsOfEachRow()
{
    QStringList cells;
    for (int r = 1; r <= 2000; ++r)
        cells << QString("A%1").arg(r) << QString("XFD%1").arg(r);
    return {"A and XFD on 2.000 rows", {cells}, 4000};
}

SparseCase lastRowOfManySheets()
{
    std::vector<QStringList> sheets;
    for (int s = 0; s < 20; ++s)
        sheets.push_back({"A1", "XFD1048576"});
    // Each of the 20 sheets gets the first and the last cell of the grid, so each spans all of it
    // with only two cells.
    return {"A1 and the last cell of 20 sheets", sheets, 40};
}

INSTANTIATE_TEST_SUITE_P(WorkbookFile, SparseStorage,
                         ::testing::Values(lastColumnOnManyRows(), bothEndsOfEachRow(), lastRowOfManySheets()));

TEST(WorkbookFile, SparseCellsSaveAndComputeLikeDenseOnes)
{
    // cells far apart read, sum and save back exactly
    Workbook wb;
    wb.SetNumberRC(1, 1, 1);
    wb.SetNumberRC(1, kMaxCols, 2);
    wb.SetNumberRC(kMaxRows, 1, 4);
    wb.SetNumberRC(5000, 300, 8);
    wb.SetNumberRC(5000, 2, 16);
    wb.InsertSheets(2, 1);
    // The values are powers of two, 1+2+4+8+16 = 31, so the total shows each cell counted once;
    // sheet 1 keeps its default name Planilha1.
    wb.SetFormulaSRC(2, 1, 1, "SUM(Planilha1!A1:XFD1048576)");
    EXPECT_DOUBLE_EQ(wb.NumberSRC(2, 1, 1), 31);
    wb.SetFormulaSRC(2, 1, 2, "COUNTBLANK(Planilha1!A1:B5000)");
    // A1:B5000 has 10000 positions; only A1 and B5000 hold values, which leaves 9998 blanks.
    EXPECT_DOUBLE_EQ(wb.NumberSRC(2, 1, 2), 2 * 5000 - 2);
    EXPECT_EQ(wb.LastRow(), kMaxRows);
    EXPECT_EQ(wb.LastCol(), kMaxCols);
    Workbook back;
    back.loadFromBytes(wb.saveToBytes());
    EXPECT_DOUBLE_EQ(back.NumberRC(kMaxRows, 1), 4);
    EXPECT_DOUBLE_EQ(back.NumberRC(1, kMaxCols), 2);
    EXPECT_DOUBLE_EQ(back.NumberSRC(2, 1, 1), 31);
    // After the round trip the sheet stores a handful of cells, not rows filled out to their last
    // column.
    EXPECT_LT(back.sheetData(1).storedCells(), 100u);
}
