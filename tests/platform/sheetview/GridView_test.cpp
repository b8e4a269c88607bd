#include "MemoryWorkbook.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QValidator>
#include <gtest/gtest.h>

using namespace bv::sheet;
using bvtest::MemorySheet;
using bvtest::MemoryWorkbook;

namespace {

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        beeps = 0;
        GridView::setBeepHandler([this] { ++beeps; });
        sheet = &book.add(QStringLiteral("Dados"));
        sheet->rows = 20;
        sheet->cols = 6;
        view.setWorkbook(&book);
        view.resize(640, 400);
        view.show();
        view.activateWindow();
        view.table()->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void TearDown() override { GridView::setBeepHandler({}); }

    QWidget* focus() { return QApplication::focusWidget() ? QApplication::focusWidget() : view.table(); }
    void type(const QString& text)
    {
        QTest::keyClicks(view.table(), text.left(1));
        QTest::keyClicks(focus(), text.mid(1));
    }
    // Opens the editor of cell (r, c) with F2, or with a double click (a
    // click, then the second press).
    void openEditor(int r, int c, bool doubleClick)
    {
        view.setActiveCell(r, c);
        if (!doubleClick) {
            QTest::keyClick(view.table(), Qt::Key_F2);
            return;
        }
        QTableView* t = view.table();
        const QRect cell = t->visualRect(t->model()->index(r - 1, c - 1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void lock(int r, int c, bool locked = true)
    {
        CellStyle s;
        s.locked = locked;
        sheet->styles.insert({r, c}, s);
    }
    // A protected sheet whose cells all take input (cells are locked unless
    // said otherwise).
    void protectWithAllUnlocked()
    {
        sheet->isProtectedSheet = true;
        for (int r = 1; r <= sheet->rows; ++r)
            for (int c = 1; c <= sheet->cols; ++c)
                lock(r, c, false);
    }

    MemoryWorkbook book;
    MemorySheet* sheet = nullptr;
    GridView view;
    int beeps = 0;
};

} // namespace

TEST_F(GridFixture, TypingIntoLockedCellIsRefusedWithBeep)
{
    sheet->isProtectedSheet = true;
    sheet->number(2, 2, 10);
    lock(2, 2);
    lock(3, 2, false);
    bool startSeen = false;
    QObject::connect(&view, &GridView::editStarting, [&](int, int, bool&) { startSeen = true; });

    view.setActiveCell(2, 2);
    type("5");
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(startSeen) << "a locked cell refuses before any handler";
    EXPECT_EQ(sheet->cell(2, 2).number, 10);

    view.setActiveCell(3, 2); // unlocked cell of the same protected sheet
    type("7");
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_TRUE(startSeen);
    EXPECT_EQ(sheet->cell(3, 2).number, 7);
    EXPECT_EQ(beeps, 1);
}

// On a protected sheet Tab and Enter go from cell to cell past the locked
// ones, as a spreadsheet's do: a row typed month by month then year by year
// steps over its grey total, forwards and backwards, and Enter over a grey
// row; Tab past a row's last cell that takes input goes on to the next
// row's first (Shift+Tab back to the row before's last). Where no cell
// takes input that way, the cell stays. A key typed into a locked cell, or
// F2 there, opens nothing and is told.
TEST_F(GridFixture, TabAndEnterGoOnlyToCellsThatTakeInput)
{
    sheet->isProtectedSheet = true;
    // A name, three months, the year's total, two years; row 3 a total row.
    for (int r = 1; r <= sheet->rows; ++r)
        for (int c = 2; c <= 6; ++c)
            lock(r, c, c == 5 || r == 3);
    QSignalSpy locked(&view, &GridView::lockedCellTyped);

    view.setActiveCell(1, 2);
    for (const char* entrada : {"10", "20", "30", "400"}) {
        type(QString::fromLatin1(entrada));
        QTest::keyClick(focus(), Qt::Key_Tab);
    }
    EXPECT_EQ(sheet->cell(1, 4).number, 30);
    EXPECT_EQ(sheet->cell(1, 5).type, CellType::Empty) << "the total takes nothing";
    EXPECT_EQ(sheet->cell(1, 6).number, 400) << "the first year after the last month";
    EXPECT_EQ(view.activeRow(), 2) << "past the row's last cell, the next row";
    EXPECT_EQ(view.activeColumn(), 2) << "its first cell that takes input";
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(locked.count(), 0);
    QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(view.activeRow(), 1);
    EXPECT_EQ(view.activeColumn(), 6);

    // Shift+Tab, in the editor and out of it.
    type("450");
    QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(sheet->cell(1, 6).number, 450);
    EXPECT_EQ(view.activeColumn(), 4);
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(view.activeColumn(), 6);
    QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(view.activeColumn(), 4);

    // Enter passes the grey row, Shift+Enter comes back over it.
    view.setActiveCell(2, 3);
    type("7");
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(sheet->cell(2, 3).number, 7);
    EXPECT_EQ(view.activeRow(), 4);
    QTest::keyClick(focus(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(view.activeRow(), 2);
    // From a locked cell Tab goes on to the next that takes input.
    view.setActiveCell(1, 1);
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(view.activeColumn(), 2);
    // Past the grid's last cell that takes input there is none: it stays.
    view.setActiveCell(sheet->rows, 6);
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(view.activeRow(), sheet->rows);
    EXPECT_EQ(view.activeColumn(), 6);

    // Typed into the grey total: nothing opens, the grid says so.
    view.setActiveCell(2, 5);
    type("999");
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(sheet->cell(2, 5).type, CellType::Empty);
    ASSERT_GE(locked.count(), 1);
    EXPECT_EQ(locked.first().at(0).toInt(), 2);
    EXPECT_EQ(locked.first().at(1).toInt(), 5);
    const int vezes = int(locked.count());
    QTest::keyClick(view.table(), Qt::Key_F2);
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(locked.count(), vezes + 1);
}

// In a grid whose formulas are the program's, the editor of a cell holding
// one opens on the value the cell shows, selected: F2 or a double click and
// a number typed give that number, never the formula and the keys after
// it. A cell without a formula, and every cell of an ordinary grid, open on
// their entry as before.
TEST_F(GridFixture, ProgramFormulasOpenOnTheValueShown)
{
    auto formula = [this](int r, int c, double valor, const QString& f) {
        sheet->put(r, c, CellData{CellType::Number, valor, {}, f, {}, {}});
    };
    view.setProgramFormulas(true);
    for (const bool duplo : {false, true}) {
        SCOPED_TRACE(duplo ? "double click" : "F2");
        formula(1, 3, 3000, QStringLiteral("B1"));
        openEditor(1, 3, duplo);
        ASSERT_TRUE(view.isEditing());
        auto* editor = qobject_cast<QLineEdit*>(focus());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("3000"));
        EXPECT_EQ(editor->selectedText(), QStringLiteral("3000"));
        QTest::keyClicks(focus(), QStringLiteral("3100"));
        QTest::keyClick(focus(), Qt::Key_Return);
        EXPECT_FALSE(view.isEditing());
        EXPECT_EQ(sheet->cell(1, 3).type, CellType::Number);
        EXPECT_EQ(sheet->cell(1, 3).number, 3100);
        EXPECT_TRUE(sheet->cell(1, 3).formula.isEmpty());
    }
    // A constant appends, as in any grid.
    sheet->number(2, 3, 12);
    view.setActiveCell(2, 3);
    QTest::keyClick(view.table(), Qt::Key_F2);
    QTest::keyClicks(focus(), QStringLiteral("5"));
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(sheet->cell(2, 3).number, 125);
    // An ordinary grid opens on the formula.
    view.setProgramFormulas(false);
    formula(3, 3, 3000, QStringLiteral("B3"));
    view.setActiveCell(3, 3);
    QTest::keyClick(view.table(), Qt::Key_F2);
    ASSERT_TRUE(view.isEditing());
    EXPECT_EQ(qobject_cast<QLineEdit*>(focus())->text(), QStringLiteral("=B3"));
    QTest::keyClick(focus(), Qt::Key_Escape);
}

// Opened on the value shown and left without a key typed, the cell keeps
// the program's formula: what the user did not change does not change (a
// month that follows the one before goes on following it).
TEST_F(GridFixture, ProgramFormulaLeftUntypedKeepsItsFormula)
{
    view.setProgramFormulas(true);
    const struct {
        const char* nome;
        bool duplo;
        Qt::Key sai;
    } casos[] = {
        {"F2, Enter", false, Qt::Key_Return},
        {"F2, Tab", false, Qt::Key_Tab},
        {"double click, Enter", true, Qt::Key_Return},
        {"double click, Shift+Tab", true, Qt::Key_Backtab},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sheet->put(1, 3, CellData{CellType::Number, 3000, {}, QStringLiteral("B1"), {}, {}});
        openEditor(1, 3, c.duplo);
        ASSERT_TRUE(view.isEditing());
        QTest::keyClick(focus(), c.sai, c.sai == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_FALSE(view.isEditing());
        EXPECT_EQ(sheet->cell(1, 3).formula, QStringLiteral("B1"));
    }
}

TEST_F(GridFixture, EditStartHandlerMayCancel)
{
    QObject::connect(&view, &GridView::editStarting, [](int, int, bool& cancel) { cancel = true; });
    view.setActiveCell(1, 1);
    type("9");
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(sheet->cell(1, 1).type, CellType::Empty);
}

TEST_F(GridFixture, TypingReplacesAndEnterMovesDownTabRight)
{
    sheet->text(1, 1, QStringLiteral("antigo"));
    view.setActiveCell(1, 1);
    type("12,5");
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(sheet->cell(1, 1).type, CellType::Number);
    EXPECT_DOUBLE_EQ(sheet->cell(1, 1).number, 12.5);
    EXPECT_EQ(view.activeRow(), 2);
    EXPECT_EQ(view.activeColumn(), 1);

    type("x");
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(sheet->cell(2, 1).text, "x");
    EXPECT_EQ(view.activeRow(), 2);
    EXPECT_EQ(view.activeColumn(), 2);
    EXPECT_FALSE(view.isEditing()) << "Tab moves without opening the next cell";
}

TEST_F(GridFixture, EscapeCancelsAndF2EditsInPlace)
{
    sheet->number(1, 1, 3);
    view.setActiveCell(1, 1);
    type("99");
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_EQ(sheet->cell(1, 1).number, 3);

    QTest::keyClick(view.table(), Qt::Key_F2);
    ASSERT_TRUE(view.isEditing());
    QTest::keyClicks(focus(), "1");
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(sheet->cell(1, 1).number, 31) << "F2 keeps the entry and appends";
}

TEST_F(GridFixture, EditEndHandlerRewritesTheText)
{
    QObject::connect(&view, &GridView::editEnding, [](int row, int col, QString& text) {
        if (row == 4 && col == 3)
            text = text.trimmed().toUpper();
    });
    QSignalSpy modified(&view, &GridView::modified);
    view.setActiveCell(4, 3);
    type("  abc ");
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(sheet->cell(4, 3).text, "ABC");
    EXPECT_EQ(modified.count(), 1);
}

// Delete clears the selected cells that take input and leaves the locked
// and hidden ones, saying so; a selection with none that takes input is
// refused with a beep, and said too.
TEST_F(GridFixture, DeleteClearsTheCellsThatTakeInput)
{
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            sheet->number(r, c, r * 10 + c);
    QList<GridView::LeftOut> told;
    QObject::connect(&view, &GridView::cellsLeftOut,
                     [&](int, int, const GridView::LeftOut& o) { told.append(o); });
    view.setSelection(QStringLiteral("A1:B2"));
    QTest::keyClick(view.table(), Qt::Key_Delete);
    EXPECT_EQ(sheet->cell(1, 1).type, CellType::Empty);
    EXPECT_EQ(sheet->cell(2, 2).type, CellType::Empty);
    EXPECT_EQ(sheet->cell(3, 1).number, 31);
    EXPECT_TRUE(told.isEmpty());

    protectWithAllUnlocked();
    lock(3, 1);
    sheet->hiddenRows.insert(4);
    view.setSelection(QStringLiteral("A3:C4"));
    QTest::keyClick(view.table(), Qt::Key_Delete);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(sheet->cell(3, 1).number, 31) << "the locked cell stays";
    EXPECT_EQ(sheet->cell(3, 2).type, CellType::Empty);
    EXPECT_EQ(sheet->cell(3, 3).type, CellType::Empty);
    EXPECT_EQ(sheet->cell(4, 2).number, 42) << "the hidden row stays";
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].action, GridView::LeftOut::Clear);
    EXPECT_EQ(told[0].taken, 2);
    EXPECT_EQ(told[0].locked, 1);
    EXPECT_EQ(told[0].hidden, 3);

    view.setSelection(QStringLiteral("A3"));
    QTest::keyClick(view.table(), Qt::Key_Delete);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(sheet->cell(3, 1).number, 31);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[1].taken, 0);
    EXPECT_EQ(told[1].locked, 1);
}

TEST_F(GridFixture, KeyDownHandlerSwallowsKeys)
{
    sheet->number(1, 1, 5);
    QObject::connect(&view, &GridView::keyDown, [](int& key, Qt::KeyboardModifiers&) {
        if (key == Qt::Key_Delete)
            key = 0;
    });
    view.setActiveCell(1, 1);
    QTest::keyClick(view.table(), Qt::Key_Delete);
    EXPECT_EQ(sheet->cell(1, 1).number, 5);
}

TEST_F(GridFixture, CopyPasteMovesValuesExactlyBetweenGrids)
{
    const double exact = 1234.5678901234567;
    sheet->number(1, 1, exact);
    sheet->text(1, 2, QStringLiteral("Aluguel\tdo galpão"));
    sheet->number(2, 1, -0.1);
    view.setSelection(QStringLiteral("A1:B2"));
    QTest::keyClick(view.table(), Qt::Key_C, Qt::ControlModifier);

    MemoryWorkbook other;
    MemorySheet& target = other.add(QStringLiteral("Outra"));
    GridView second;
    second.setWorkbook(&other);
    second.show();
    second.setActiveCell(5, 3);
    QTest::keyClick(second.table(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(target.cell(5, 3).number, exact);
    EXPECT_EQ(target.cell(5, 4).text, QStringLiteral("Aluguel\tdo galpão"));
    EXPECT_EQ(target.cell(6, 3).number, -0.1);
    EXPECT_EQ(target.cell(6, 4).type, CellType::Empty);

    // Text from another program is parsed as typed.
    QApplication::clipboard()->setText(QStringLiteral("1.234,5\tabc\r\n"));
    second.setActiveCell(10, 1);
    ASSERT_TRUE(second.paste());
    EXPECT_DOUBLE_EQ(target.cell(10, 1).number, 1234.5);
    EXPECT_EQ(target.cell(10, 2).text, "abc");
}

// A block pasted keeps its shape from the active cell: the values that fall
// on locked or hidden cells, or past the sheet's extent, are left out and
// told, the others go in (a row of twelve months pasted over a grey
// column); with none that goes in, the paste is refused with a beep.
TEST_F(GridFixture, PasteTakesTheCellsThatTakeInputAndTellsWhatItLeftOut)
{
    protectWithAllUnlocked();
    lock(1, 2);
    sheet->hiddenRows.insert(8);
    sheet->hiddenCols.insert(4);
    const QString bloco = QStringLiteral("1\t2\t3\n4\t5\t6\n7\t8\t9\n");
    const struct {
        const char* nome;
        int linha, coluna;
        QList<std::tuple<int, int, double>> colados; // row, column, value
        int taken, locked, hidden, outside;
    } casos[] = {
        {"past the extent", 19, 5, {{19, 5, 1}, {19, 6, 2}, {20, 5, 4}, {20, 6, 5}}, 4, 0, 0, 5},
        {"over a locked cell", 1, 1, {{1, 1, 1}, {1, 3, 3}, {2, 1, 4}, {2, 2, 5}, {3, 3, 9}}, 8, 1, 0, 0},
        {"over a hidden row and column", 7, 3, {{7, 3, 1}, {7, 5, 3}, {9, 3, 7}, {9, 5, 9}}, 4, 0, 5, 0},
    };
    QList<GridView::LeftOut> told;
    QObject::connect(&view, &GridView::cellsLeftOut,
                     [&](int, int, const GridView::LeftOut& o) { told.append(o); });
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sheet->cells.clear();
        told.clear();
        QApplication::clipboard()->setText(bloco);
        view.setActiveCell(c.linha, c.coluna);
        ASSERT_TRUE(view.paste());
        for (const auto& [r, col, v] : c.colados)
            EXPECT_EQ(sheet->cell(r, col).number, v) << r << ", " << col;
        EXPECT_EQ(sheet->cells.size(), c.taken);
        EXPECT_EQ(sheet->cell(1, 2).type, CellType::Empty);
        EXPECT_EQ(sheet->cell(8, 3).type, CellType::Empty);
        EXPECT_EQ(sheet->cell(7, 4).type, CellType::Empty);
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0].action, GridView::LeftOut::Paste);
        EXPECT_EQ(told[0].taken, c.taken);
        EXPECT_EQ(told[0].locked, c.locked);
        EXPECT_EQ(told[0].hidden, c.hidden);
        EXPECT_EQ(told[0].outside, c.outside);
    }
    EXPECT_EQ(beeps, 0);

    // Nothing that takes input: refused and told.
    told.clear();
    QApplication::clipboard()->setText(QStringLiteral("5"));
    view.setActiveCell(1, 2);
    EXPECT_FALSE(view.paste());
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(sheet->cell(1, 2).type, CellType::Empty);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].taken, 0);
    EXPECT_EQ(told[0].locked, 1);
    // A cut of a locked cell leaves the cell and the clipboard as they were.
    view.setSelection(QStringLiteral("B1"));
    EXPECT_FALSE(view.cut());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("5"));
}

// One value pasted into a selection of several cells fills each of them
// that takes input, as a spreadsheet fills a selection.
TEST_F(GridFixture, OneValuePastedFillsTheSelection)
{
    protectWithAllUnlocked();
    lock(3, 3);
    QList<GridView::LeftOut> told;
    QObject::connect(&view, &GridView::cellsLeftOut,
                     [&](int, int, const GridView::LeftOut& o) { told.append(o); });
    QApplication::clipboard()->setText(QStringLiteral("77\r\n"));
    view.setSelection(QStringLiteral("B2:D4"));
    ASSERT_TRUE(view.paste());
    for (int r = 2; r <= 4; ++r)
        for (int c = 2; c <= 4; ++c) {
            if (r != 3 || c != 3) {
                EXPECT_EQ(sheet->cell(r, c).number, 77) << r << ", " << c;
            }
        }
    EXPECT_EQ(sheet->cell(3, 3).type, CellType::Empty);
    EXPECT_EQ(sheet->cells.size(), 8);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].action, GridView::LeftOut::Fill);
    EXPECT_EQ(told[0].locked, 1);
    // Into one cell, one value.
    view.setActiveCell(6, 1);
    ASSERT_TRUE(view.paste());
    EXPECT_EQ(sheet->cell(6, 1).number, 77);
    EXPECT_EQ(sheet->cells.size(), 9);
}

// A run of Tabs, then Enter: the next row under the cell where the run
// began, as a spreadsheet's data entry goes; a Tab past the row's end
// begins the run again on the next row. Any other move ends the run.
TEST_F(GridFixture, EnterAfterTabsGoesUnderWhereTheTabsBegan)
{
    view.setActiveCell(2, 2);
    type(QStringLiteral("301"));
    QTest::keyClick(focus(), Qt::Key_Tab);
    type(QStringLiteral("302"));
    QTest::keyClick(focus(), Qt::Key_Tab);
    type(QStringLiteral("303"));
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(sheet->cell(2, 4).number, 303);
    EXPECT_EQ(view.activeRow(), 3);
    EXPECT_EQ(view.activeColumn(), 2);
    // Without typing, from the table.
    QTest::keyClick(view.table(), Qt::Key_Tab);
    QTest::keyClick(view.table(), Qt::Key_Tab);
    QTest::keyClick(view.table(), Qt::Key_Return);
    EXPECT_EQ(view.activeRow(), 4);
    EXPECT_EQ(view.activeColumn(), 2);
    // Past the row's end, the run begins again on the next row.
    view.setActiveCell(5, 5);
    QTest::keyClick(view.table(), Qt::Key_Tab);
    QTest::keyClick(view.table(), Qt::Key_Tab);
    EXPECT_EQ(view.activeRow(), 6);
    EXPECT_EQ(view.activeColumn(), 1);
    type("9");
    QTest::keyClick(focus(), Qt::Key_Tab);
    type("10");
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(sheet->cell(6, 2).number, 10);
    EXPECT_EQ(view.activeRow(), 7);
    EXPECT_EQ(view.activeColumn(), 1);
    // An arrow ends the run: Enter goes down from where it is.
    view.setActiveCell(8, 2);
    QTest::keyClick(view.table(), Qt::Key_Tab);
    QTest::keyClick(view.table(), Qt::Key_Right);
    QTest::keyClick(view.table(), Qt::Key_Return);
    EXPECT_EQ(view.activeRow(), 9);
    EXPECT_EQ(view.activeColumn(), 4);
}

// The entry being typed is taken into the cell for a save, the editor
// staying open with it: the keys after go on where they were typed, and the
// cell gets the whole entry when it ends. An entry the cell refuses is not
// taken and is told, the editor still open.
TEST_F(GridFixture, PendingEntryTakenWhileTheEditorStaysOpen)
{
    QRegularExpressionValidator numeros(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")));
    view.setCellValidator([&](int, int col) -> const QValidator* { return col == 2 ? &numeros : nullptr; });
    view.setWholeEntries(true);
    QSignalSpy rejected(&view, &GridView::entryRejected);

    EXPECT_TRUE(view.takePendingEntry(true)) << "nothing being typed";
    view.setActiveCell(1, 2);
    type("1,0");
    ASSERT_TRUE(view.isEditing());
    auto* editor = qobject_cast<QLineEdit*>(focus());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(view.takePendingEntry(true));
    EXPECT_EQ(sheet->cell(1, 2).number, 1);
    ASSERT_TRUE(view.isEditing()) << "the typing goes on";
    EXPECT_EQ(editor->text(), QStringLiteral("1,0"));
    QCoreApplication::processEvents(); // the recalculation notice
    EXPECT_EQ(editor->text(), QStringLiteral("1,0")) << "the cell changing under it never rewrites it";
    QTest::keyClicks(focus(), QStringLiteral("5"));
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(sheet->cell(1, 2).number, 1.05);

    view.setActiveCell(2, 2);
    type("12x");
    EXPECT_FALSE(view.takePendingEntry(false));
    EXPECT_EQ(rejected.count(), 1) << "the key typed, not the save, was told";
    EXPECT_FALSE(view.takePendingEntry(true));
    EXPECT_EQ(rejected.count(), 2);
    EXPECT_EQ(rejected.last()[2].toString(), QStringLiteral("12x"));
    EXPECT_TRUE(view.isEditing());
    EXPECT_EQ(sheet->cell(2, 2).type, CellType::Empty);
    QTest::keyClick(focus(), Qt::Key_Escape);
}

// Another sheet shown while an entry is typed ends the entry in the sheet
// it was typed on, as leaving the cell does, also while another window has
// the keys (the view's sheet changed by the program behind a dialog): the
// editor never stays open over the other sheet, where its Return would
// land. An entry its cell refuses is dropped with the tip.
TEST_F(GridFixture, OtherSheetShownEndsTheEntryInItsOwnSheet)
{
    MemorySheet& outra = book.add(QStringLiteral("Outra"));
    outra.rows = 20;
    outra.cols = 6;
    QRegularExpressionValidator numeros(QRegularExpression(QStringLiteral("[0-9]*")));
    view.setCellValidator([&](int, int col) -> const QValidator* { return col == 3 ? &numeros : nullptr; });
    view.setWholeEntries(true);
    QSignalSpy rejected(&view, &GridView::entryRejected);
    for (const bool ativa : {true, false}) {
        SCOPED_TRACE(ativa);
        view.setCurrentSheet(1);
        view.setActiveCell(1, 2);
        type(ativa ? "41" : "42");
        ASSERT_TRUE(view.isEditing());
        QWidget dialogo;
        if (!ativa) {
            dialogo.show();
            dialogo.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
        }
        view.setCurrentSheet(2);
        EXPECT_FALSE(view.isEditing());
        EXPECT_EQ(sheet->cell(1, 2).number, ativa ? 41 : 42);
        EXPECT_EQ(outra.cell(1, 2).type, CellType::Empty);
    }
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setCurrentSheet(1);
    view.setActiveCell(2, 3);
    view.table()->setFocus();
    type("9x");
    view.setCurrentSheet(2);
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(sheet->cell(2, 3).type, CellType::Empty) << "refused, dropped";
    EXPECT_GE(rejected.count(), 1);
}

// Escape is told as the editor's entry given up, with its cell, before the
// editor is told closed; Return, Tab and leaving the cell are not; the
// entry a save took before stays in the cell for the owner to put back.
TEST_F(GridFixture, EscapeToldAsTheEntryGivenUp)
{
    QSignalSpy cancelled(&view, &GridView::editCancelled);
    QStringList order;
    QObject::connect(&view, &GridView::editCancelled, &view, [&] { order << QStringLiteral("cancelled"); });
    QObject::connect(&view, &GridView::editClosed, &view, [&] { order << QStringLiteral("closed"); });
    view.setActiveCell(1, 2);
    type("7");
    QTest::keyClick(focus(), Qt::Key_Return);
    view.setActiveCell(2, 2);
    type("8");
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_EQ(order, QStringList({QStringLiteral("closed"), QStringLiteral("closed")}));

    order.clear();
    view.setActiveCell(3, 2);
    type("12");
    ASSERT_TRUE(view.takePendingEntry(true));
    QTest::keyClicks(focus(), QStringLiteral("34"));
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_FALSE(view.isEditing());
    ASSERT_EQ(cancelled.count(), 1);
    EXPECT_EQ(cancelled.last()[0].toInt(), 3);
    EXPECT_EQ(cancelled.last()[1].toInt(), 2);
    EXPECT_EQ(order, QStringList({QStringLiteral("cancelled"), QStringLiteral("closed")}));
    EXPECT_EQ(sheet->cell(3, 2).number, 12) << "what the save took, for the owner to put back";
}

// Another window taking the keys (a box, a dialog) is no departure from a
// cell being typed: the editor stays open with the entry, and the keys
// typed when the window is back go on with it.
TEST_F(GridFixture, EditorStaysOpenWhileAnotherWindowHasTheKeys)
{
    view.setActiveCell(1, 1);
    type("12");
    ASSERT_TRUE(view.isEditing());
    {
        QWidget outra;
        outra.resize(100, 60);
        outra.show();
        outra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
        EXPECT_TRUE(view.isEditing());
    }
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ASSERT_TRUE(view.isEditing());
    QTest::keyClicks(focus(), QStringLiteral("3"));
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(sheet->cell(1, 1).number, 123);
}

TEST_F(GridFixture, RecalcFinishedOnceAfterABatchOfProgramSets)
{
    QSignalSpy recalc(&view, &GridView::recalcFinished);
    for (int r = 1; r <= 10; ++r)
        sheet->number(r, 1, r);
    EXPECT_EQ(recalc.count(), 0) << "delivered when control returns to the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(recalc.count(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(recalc.count(), 1);

    view.setActiveCell(1, 2);
    type("4");
    QTest::keyClick(focus(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(recalc.count(), 2) << "a typed edit is one batch too";
}

TEST_F(GridFixture, RightClickRequestsTheContextMenu)
{
    QSignalSpy menu(&view, &GridView::contextMenuRequested);
    QSignalSpy mouse(&view, &GridView::mouseDown);
    const QRect cell = view.table()->visualRect(view.model()->index(2, 1));
    QTest::mousePress(view.table()->viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_EQ(menu.count(), 1);
    EXPECT_EQ(mouse.count(), 1);
    EXPECT_EQ(view.activeRow(), 3);
    EXPECT_EQ(view.activeColumn(), 2);
    QTest::mousePress(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(menu.count(), 1) << "the left button opens no menu";
}

TEST_F(GridFixture, SelectionAreasAndTopLeft)
{
    ASSERT_TRUE(view.setSelection(QStringLiteral("C2:D4;F6")));
    const QList<QRect> areas = view.selection();
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(areas[0], QRect(QPoint(3, 2), QPoint(4, 4)));
    EXPECT_EQ(areas[1], QRect(6, 6, 1, 1));
    EXPECT_EQ(sheet->lastSelection, areas) << "the sheet follows the grid's selection";
    EXPECT_FALSE(view.setSelection(QStringLiteral("nada")));

    sheet->rows = 200;
    book.layoutChanged();
    QSignalSpy topLeft(&view, &GridView::topLeftChanged);
    view.setTopRow(10);
    EXPECT_EQ(view.topRow(), 10);
    EXPECT_GE(topLeft.count(), 1);
}

TEST_F(GridFixture, HiddenRowsColumnsAndSizesComeFromTheSheet)
{
    sheet->hiddenCols.insert(2);
    sheet->hiddenRows.insert(3);
    sheet->widths.insert(1, 20);
    sheet->frozen = 2;
    book.layoutChanged();
    EXPECT_TRUE(view.table()->isColumnHidden(1));
    EXPECT_TRUE(view.table()->isRowHidden(2));
    EXPECT_TRUE(view.table()->isRowHidden(0)) << "frozen rows live in the upper table";
    EXPECT_EQ(view.table()->columnWidth(0), 145);
}

TEST_F(GridFixture, SheetTabsSwitchTheSheetShown)
{
    MemorySheet& second = book.add(QStringLiteral("Impostos & Taxas"));
    second.text(1, 1, QStringLiteral("segunda"));
    book.layoutChanged();
    view.setSheetTabsVisible(true);
    QSignalSpy changed(&view, &GridView::sheetChanged);
    view.setCurrentSheet(2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(book.currentSheet(), 2);
    EXPECT_EQ(view.currentSheetAccess(), &second);
    EXPECT_EQ(view.model()->data(view.model()->index(0, 0)).toString(), QStringLiteral("segunda"));
    view.setCurrentSheet(9); // no such sheet: nothing happens
    EXPECT_EQ(view.currentSheet(), 2);

    view.setHeadingsVisible(false);
    EXPECT_TRUE(view.table()->verticalHeader()->isHidden());
    view.setHeadingsVisible(true);
    EXPECT_FALSE(view.table()->verticalHeader()->isHidden());
}

namespace {

// The pane and cell a user sees at a point of the grid widget.
QModelIndex cellSeenAt(GridView& view, QPoint at, QTableView** pane = nullptr)
{
    QWidget* w = view.childAt(at);
    auto* table = w ? qobject_cast<QTableView*>(w->parentWidget()) : nullptr;
    if (!table)
        return {};
    if (pane)
        *pane = table;
    return table->indexAt(w->mapFrom(&view, at));
}

// A frozen names column ("Cargo 1"...) beside seventeen month columns.
void namesBesideMonths(MemorySheet& sheet, int names)
{
    sheet.cols = 18;
    for (int r = 1; r <= names; ++r)
        sheet.text(r, 1, QStringLiteral("Cargo %1").arg(r));
    sheet.widths.insert(1, 20);
    for (int c = 2; c <= 18; ++c)
        sheet.widths.insert(c, 12);
    sheet.frozenColumns = 1;
}

} // namespace

TEST_F(GridFixture, FrozenColumnsStayInViewAndTakeEditsForTheirOwnCells)
{
    namesBesideMonths(*sheet, 4);
    for (int frozenRows : {0, 1}) { // alone, then with frozen title rows above
        SCOPED_TRACE(frozenRows);
        sheet->frozen = frozenRows;
        book.layoutChanged();
        view.setLeftColumn(18);
        QCoreApplication::processEvents();
        ASSERT_GT(view.leftColumn(), 10) << "the body scrolled to the far right";
        const int nameX = 80; // past the row numbers, inside the 145-pixel names column
        // Walk down the left edge to row 3.
        QTableView* pane = nullptr;
        QModelIndex seen;
        for (int y = 0; y < view.height() && !(seen.isValid() && seen.row() == 2); y += 4)
            seen = cellSeenAt(view, QPoint(nameX, y), &pane);
        ASSERT_TRUE(seen.isValid()) << "a cell is shown at the left edge";
        EXPECT_EQ(seen.column(), 0) << "the names column is what is shown at the left";
        EXPECT_EQ(seen.data(Qt::DisplayRole).toString(), QStringLiteral("Cargo 3"));
        ASSERT_NE(pane, view.table());

        // Typing into the frozen column goes to that row's name cell.
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->visualRect(seen).center());
        EXPECT_EQ(view.activeRow(), 3);
        EXPECT_EQ(view.activeColumn(), 1);
        QTest::keyClicks(pane, QStringLiteral("G"));
        QTest::keyClicks(focus(), QStringLiteral("erente"));
        QTest::keyClick(focus(), Qt::Key_Tab);
        EXPECT_EQ(sheet->cell(3, 1).text, QStringLiteral("Gerente"));
        EXPECT_EQ(sheet->cell(4, 1).text, QStringLiteral("Cargo 4"));
        // Tab leaves the frozen column for the first month, in the body.
        EXPECT_EQ(view.activeRow(), 3);
        EXPECT_EQ(view.activeColumn(), 2);
        sheet->text(3, 1, QStringLiteral("Cargo 3"));
    }
}

// The frozen names column shows no scroll bar of its own: it ends where the
// body's rows end, above the body's bar, and stays level with the body when
// scrolled to the last row, with the bar shown or not.
TEST_F(GridFixture, FrozenColumnsEndLevelWithTheBodyWithoutABarOfTheirOwn)
{
    sheet->rows = 40;
    namesBesideMonths(*sheet, 40);
    book.layoutChanged();
    for (int largura : {640, 2600}) { // the body scrolls sideways, then shows every column
        SCOPED_TRACE(largura);
        view.resize(largura, 400);
        // The body shows or hides its bar as it lays out; the cell under
        // the names follows in the next layout pass.
        for (int i = 0; i < 2; ++i)
            QCoreApplication::processEvents();
        QTableView* names = nullptr;
        const QModelIndex seen = cellSeenAt(view, QPoint(80, 30), &names);
        ASSERT_TRUE(seen.isValid());
        ASSERT_NE(names, view.table());
        QTableView* body = view.table();
        EXPECT_EQ(body->horizontalScrollBar()->isVisible(), largura == 640);
        EXPECT_FALSE(names->horizontalScrollBar()->isVisible());
        const int fimNomes = names->viewport()->mapTo(&view, QPoint(0, names->viewport()->height())).y();
        const int fimCorpo = body->viewport()->mapTo(&view, QPoint(0, body->viewport()->height())).y();
        EXPECT_EQ(fimNomes, fimCorpo);

        body->verticalScrollBar()->setValue(body->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const QModelIndex ultimo = body->model()->index(39, 0);
        EXPECT_EQ(names->visualRect(ultimo).bottom(), body->visualRect(ultimo.siblingAtColumn(1)).bottom());
        EXPECT_LE(names->visualRect(ultimo).bottom(), names->viewport()->height());
        body->verticalScrollBar()->setValue(0);
    }
}

// The frozen title rows scroll sideways with the body and stay level with
// it to the last column, beside the body's vertical scroll bar as without
// it: a column's heading and title stand over its own figures, and the
// first column shown beside the frozen names is the one its heading names.
TEST_F(GridFixture, TitleRowsStayLevelWithTheBodyScrolledToTheRight)
{
    sheet->rows = 40;
    namesBesideMonths(*sheet, 40);
    sheet->frozen = 1;
    for (int c = 2; c <= 18; ++c)
        sheet->text(1, c, QStringLiteral("Mês %1").arg(c - 1));
    book.layoutChanged();
    view.resize(640, 400);
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents();
    QTableView* body = view.table();
    ASSERT_TRUE(body->verticalScrollBar()->isVisible());
    QTableView* titles = nullptr;
    for (QTableView* t : view.findChildren<QTableView*>())
        if (t != body && t->isVisible() && !t->isRowHidden(0) && !t->isColumnHidden(17))
            titles = t;
    ASSERT_NE(titles, nullptr);
    for (int value : {0, body->horizontalScrollBar()->maximum()}) {
        SCOPED_TRACE(value);
        body->horizontalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
        for (int c : {body->columnAt(0), 17}) {
            const QRect title = titles->visualRect(titles->model()->index(0, c));
            const QRect cell = body->visualRect(body->model()->index(10, c));
            EXPECT_EQ(titles->viewport()->mapTo(&view, title.topLeft()).x(),
                      body->viewport()->mapTo(&view, cell.topLeft()).x())
                << "column " << c;
            EXPECT_EQ(title.width(), cell.width());
        }
    }
}

// Scrolled to its far right and bottom, by the bars or by moving the
// active cell, the body starts at a whole column beside the frozen names
// and at a whole row under the frozen titles, the last column and row
// whole in view, the titles over their own figures; it still starts at a
// whole column and row when the view is then narrowed or a column left of
// the view is widened.
TEST_F(GridFixture, ScrolledToTheEndShowsOnlyWholeColumnsAndRows)
{
    sheet->rows = 60;
    namesBesideMonths(*sheet, 60);
    sheet->frozen = 1;
    for (int c = 2; c <= 18; ++c)
        sheet->text(1, c, QStringLiteral("Mês %1").arg(c - 1));
    book.layoutChanged();
    QTableView* body = view.table();
    QTableView* titles = nullptr;
    for (QTableView* t : view.findChildren<QTableView*>())
        if (t != body && !t->isRowHidden(0) && !t->isColumnHidden(17))
            titles = t;
    ASSERT_NE(titles, nullptr);
    // `end`: the bars at their end, the last column and row whole in view.
    const auto wholeAtTheEnd = [&](const char* how, bool end = true) {
        SCOPED_TRACE(how);
        QCoreApplication::processEvents();
        const int col = body->columnAt(0), row = body->rowAt(0);
        ASSERT_GE(col, 1);
        ASSERT_GE(row, 1);
        EXPECT_EQ(body->columnViewportPosition(col), 0) << "first column shown, " << col + 1;
        EXPECT_EQ(body->rowViewportPosition(row), 0) << "first row shown, " << row + 1;
        if (end) {
            EXPECT_LE(body->columnViewportPosition(17) + body->columnWidth(17), body->viewport()->width());
            EXPECT_LE(body->rowViewportPosition(59) + body->rowHeight(59), body->viewport()->height());
        }
        EXPECT_EQ(titles->viewport()->mapTo(&view, QPoint(titles->columnViewportPosition(col), 0)).x(),
                  body->viewport()->mapTo(&view, QPoint(0, 0)).x());
    };
    for (int width : {640, 611, 587}) {
        SCOPED_TRACE(width);
        view.resize(width, 397);
        for (int i = 0; i < 2; ++i)
            QCoreApplication::processEvents();
        body->horizontalScrollBar()->setValue(0);
        body->verticalScrollBar()->setValue(0);
        body->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        body->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        wholeAtTheEnd("bars");

        body->horizontalScrollBar()->setValue(0);
        body->verticalScrollBar()->setValue(0);
        view.setActiveCell(2, 2);
        QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(view.activeColumn(), 18);
        ASSERT_EQ(view.activeRow(), 60);
        wholeAtTheEnd("Ctrl+End");

        view.resize(width - 23, 397 - 11);
        wholeAtTheEnd("narrowed", false);
        view.setColumnPixels(3, view.columnPixels(3) + 7);
        wholeAtTheEnd("a column left of the view widened", false);
    }
}

// A frozen names column laid out while its view is hidden (a grid on a
// tab page not shown yet) shows its whole width once shown: the row
// numbers beside it take no room from it.
TEST(GridViewHidden, FrozenColumnLaidOutHiddenShowsWholeWidth)
{
    MemoryWorkbook book;
    MemorySheet& sheet = book.add(QStringLiteral("Dados"));
    sheet.rows = 5;
    namesBesideMonths(sheet, 5);
    QWidget window;
    window.resize(640, 300);
    auto* view = new GridView(&window);
    view->resize(640, 300);
    view->setWorkbook(&book); // laid out before anything is shown
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const QModelIndex name = view->model()->index(0, 0);
    QTableView* names = nullptr;
    for (QTableView* t : view->findChildren<QTableView*>())
        if (t != view->table() && t->isVisible() && !t->isColumnHidden(0) && t->visualRect(name).isValid())
            names = t;
    ASSERT_NE(names, nullptr);
    EXPECT_GE(names->viewport()->width(), names->columnWidth(0));
}

// A text cut short by its column shows whole in a tip; one that fits, none.
TEST_F(GridFixture, CutTextShowsWholeInATip)
{
    const QString longo = QStringLiteral("Cadeira de cabeleireiro hidráulica reclinável");
    sheet->text(1, 1, longo);
    sheet->text(2, 1, QStringLiteral("Pia"));
    book.layoutChanged();
    QCoreApplication::processEvents();
    QTableView* t = view.table();
    const auto dica = [&](int linha) {
        const QPoint at = t->visualRect(t->model()->index(linha - 1, 0)).center();
        QHelpEvent e(QEvent::ToolTip, at, t->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(t->viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(dica(2), QString());
    EXPECT_EQ(dica(1), longo);
}

// A cell with a validator takes only what it accepts: a first key it
// refuses opens no editor, an entry it does not accept keeps the editor
// open on Return, its fixup mends an entry, and a pasted block goes in
// whole or not at all. Every refusal beeps and is reported.
TEST_F(GridFixture, CellValidatorGuardsTypingAndPasting)
{
    // Column 2 takes three-digit numbers; "x" stands for "0" once fixed up.
    struct TresDigitos : QValidator {
        State validate(QString& t, int&) const override
        {
            static const QRegularExpression full(QStringLiteral("^[0-9]{3}$"));
            static const QRegularExpression part(QStringLiteral("^[0-9x]{0,3}$"));
            return t.isEmpty() || full.match(t).hasMatch() ? Acceptable
                   : part.match(t).hasMatch()              ? Intermediate
                                                           : Invalid;
        }
        void fixup(QString& t) const override { t.replace(QLatin1Char('x'), QLatin1Char('0')); }
    } tres;
    view.setCellValidator([&](int, int col) -> const QValidator* { return col == 2 ? &tres : nullptr; });
    QSignalSpy rejected(&view, &GridView::entryRejected);
    QStringList ended;
    QObject::connect(&view, &GridView::editEnding, [&](int, int, QString& text) { ended << text; });

    view.setActiveCell(1, 2);
    type("a");
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(rejected.count(), 1);
    EXPECT_TRUE(rejected[0][3].toString().isEmpty()) << "no message: the application says why";

    type("12");
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_TRUE(view.isEditing()) << "two digits are not yet an entry";
    EXPECT_EQ(beeps, 2);
    QTest::keyClicks(focus(), "3");
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(sheet->cell(1, 2).number, 123);

    view.setActiveCell(2, 2);
    type("4x");
    QTest::keyClicks(focus(), "x");
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(sheet->cell(2, 2).number, 400) << "the fixup mends the entry";

    // Pasting: every cell of the block is checked first.
    QApplication::clipboard()->setText(QStringLiteral("abc\t9x\r\n"));
    view.setSelection(QList<QRect>{QRect(1, 3, 1, 1)});
    EXPECT_FALSE(view.paste());
    EXPECT_EQ(sheet->cell(3, 1).type, CellType::Empty) << "nothing of a refused block goes in";
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(rejected.last()[2].toString(), QStringLiteral("9x"));
    QApplication::clipboard()->setText(QStringLiteral("abc\t9xx\r\n"));
    ended.clear();
    EXPECT_TRUE(view.paste());
    EXPECT_EQ(sheet->cell(3, 1).text, QStringLiteral("abc"));
    EXPECT_EQ(sheet->cell(3, 2).number, 900);
    EXPECT_EQ(ended, (QStringList{QStringLiteral("abc"), QStringLiteral("900")}))
        << "pasted texts end as typed ones";
}

// A column heading in two lines, in a column just too narrow for its longest
// word in bold: selected, the column's bold heading is set a little smaller
// and stays inside its section, nothing of it cut at the edges.
TEST_F(GridFixture, SelectedColumnsBoldHeadingFitsItsSection)
{
    QHeaderView* header = view.table()->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const double word = QFontMetricsF(bold).horizontalAdvance(QStringLiteral("Depreciação"));
    // the section's room (its width less padding and border) a tenth short
    sheet->widths.insert(2, (word * 0.9 + 6 - 5) / 7.0);
    sheet->headingTexts.insert(2, QStringLiteral("Depreciação (%)"));
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    view.setColumnHeadingHeight(2 * header->fontMetrics().lineSpacing() + 4);
    view.setHeadingsVisible(true);
    view.table()->setCurrentIndex(view.table()->model()->index(0, 1));
    QApplication::processEvents();
    const QImage image = header->grab().toImage();
    const int y = image.height() / 2;
    // the selected section: its light blue background across the middle
    int left = -1, right = -1;
    for (int px = header->sectionViewportPosition(1); px < image.width(); ++px) {
        if (image.pixelColor(px, y) == QColor(0xD6, 0xE4, 0xF7)) {
            if (left < 0)
                left = px;
            right = px;
        } else if (left >= 0 && image.pixelColor(px, 2) != QColor(0xD6, 0xE4, 0xF7)) {
            break;
        }
    }
    ASSERT_GT(right - left, 10) << "the selected section is highlighted";
    // its text, blue: a dark red channel; text cut by the section's padding
    // (2 pixels) would reach it
    int first = -1, last = -1;
    for (int px = left; px <= right; ++px)
        for (int py = 0; py < image.height(); ++py)
            if (image.pixelColor(px, py).red() < 0x90) {
                if (first < 0)
                    first = px;
                last = px;
            }
    ASSERT_GE(first, 0) << "the heading is drawn";
    EXPECT_GT(first, left + 2) << "cut on the left";
    EXPECT_LT(last, right - 2) << "cut on the right";
}
