// The views on the real workbook engine: a formatted workbook file shown in
// the grid, edited, printed and exported.
#include "PdfText.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/SheetPrinter.h"
#include "platform/sheet/XlsxExport.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv::sheet;

namespace {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        book.load(QStringLiteral(BV_TEST_SOURCE_DIR "/fixtures/formatada.bwb"));
        GridView::setBeepHandler([this] { ++beeps; });
    }
    void TearDown() override { GridView::setBeepHandler({}); }

    void show()
    {
        view.setWorkbook(&access);
        view.resize(800, 500);
        view.show();
        view.activateWindow();
        view.table()->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QWidget* focus() { return QApplication::focusWidget() ? QApplication::focusWidget() : view.table(); }
    void type(const QString& text)
    {
        QTest::keyClicks(view.table(), text.left(1));
        QTest::keyClicks(focus(), text.mid(1));
        QTest::keyClick(focus(), Qt::Key_Return);
    }

    Workbook book;
    EngineWorkbookAccess access{book};
    GridView view;
    int beeps = 0;
};

} // namespace

TEST_F(EngineFixture, TheGridShowsTheSheetAsTheEngineFormatsIt)
{
    show();
    EXPECT_EQ(view.currentSheet(), 2);
    const SheetAccess& s = *access.sheet(2);
    EXPECT_EQ(s.cell(5, 5).display, QStringLiteral("6,00"));
    EXPECT_EQ(s.cell(6, 2).display, QStringLiteral("-0,18"));
    EXPECT_EQ(s.cell(6, 2).displayColor, QColor(Qt::red)) << "[Red] negatives";
    EXPECT_EQ(s.formula(5, 5), QStringLiteral("SUM(B5:D5)"));
    EXPECT_EQ(s.entry(5, 5), QStringLiteral("=SUM(B5:D5)"));
    EXPECT_TRUE(s.style(1, 1).bold);
    EXPECT_EQ(s.style(5, 2).fill, QColor(0xFF, 0xFF, 0xCC));
    EXPECT_EQ(view.model()->data(view.model()->index(4, 4)).toString(), QStringLiteral("6,00"));
    EXPECT_TRUE(view.table()->isColumnHidden(3));
    EXPECT_TRUE(view.table()->isRowHidden(7));
    EXPECT_EQ(view.table()->columnWidth(0), 215);
}

TEST_F(EngineFixture, TypedEntriesRecalculateAndNotifyOnce)
{
    show();
    QSignalSpy recalc(&view, &GridView::recalcFinished);
    view.setActiveCell(5, 2);
    type("1.000,5");
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(book.NumberSRC(2, 5, 2), 1000.5);
    EXPECT_DOUBLE_EQ(book.NumberSRC(2, 5, 5), 1005.5) << "the sum followed";
    EXPECT_EQ(recalc.count(), 1);

    // A batch of program sets, then control back to the loop: one notice.
    for (int c = 2; c <= 4; ++c)
        book.SetNumberSRC(2, 5, c, c * 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(recalc.count(), 2);
    EXPECT_EQ(book.TextSRC(2, 5, 5), QStringLiteral("90,00"));
}

TEST_F(EngineFixture, LockedFormulaCellsRefuseTypingAndBadFormulasAreRejected)
{
    show();
    view.setActiveCell(5, 5); // formula, locked, protected sheet
    QTest::keyClicks(view.table(), "7");
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(book.FormulaSRC(2, 5, 5), QStringLiteral("SUM(B5:D5)"));

    QSignalSpy rejected(&view, &GridView::entryRejected);
    view.setActiveCell(5, 3); // unlocked input cell
    type("=SUM(");
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(book.NumberSRC(2, 5, 3), 2);
}

TEST_F(EngineFixture, EngineEditHandlersSeeGridEdits)
{
    show();
    QObject::connect(&book, &Workbook::editEnding,
                     [](int, int, int, QString* text) { *text = text->trimmed(); });
    bool started = false;
    QObject::connect(&book, &Workbook::editStarting, [&](int, int, int, bool*) { started = true; });
    view.setActiveCell(5, 4);
    type("  42 ");
    EXPECT_TRUE(started);
    EXPECT_EQ(book.NumberSRC(2, 5, 4), 42);
}

TEST_F(EngineFixture, TheGridFollowsTheProgramsSelection)
{
    show();
    book.setSelection(QStringLiteral("B5:C6;E5"));
    book.SetActiveCell(5, 2);
    const QList<QRect> areas = view.selection();
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(areas[0], QRect(QPoint(2, 5), QPoint(3, 6)));
    EXPECT_EQ(view.activeRow(), 5);
    EXPECT_EQ(view.activeColumn(), 2);

    view.setSelection(QStringLiteral("C5:D5"));
    EXPECT_EQ(book.selectionText(), QStringLiteral("C5:D5")) << "and the engine follows the grid";
}

TEST_F(EngineFixture, ColumnHeadingsReplaceTheLettersWhereSet)
{
    show();
    book.SetColText(2, QStringLiteral("Mês 1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Mês 1"));
    EXPECT_EQ(view.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
    EXPECT_EQ(view.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    book.SetColText(2, QString()); // back to the letters
    QCoreApplication::processEvents();
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
}

TEST_F(EngineFixture, CopyPasteBetweenEngineGridsKeepsExactValues)
{
    show();
    book.SetNumberSRC(2, 5, 2, 1234.5678901234567);
    view.setSelection(QStringLiteral("B5:C5"));
    ASSERT_TRUE(view.copy());

    Workbook other;
    EngineWorkbookAccess otherAccess(other);
    GridView second;
    second.setWorkbook(&otherAccess);
    second.setActiveCell(3, 3);
    ASSERT_TRUE(second.paste());
    EXPECT_EQ(other.NumberSRC(1, 3, 3), 1234.5678901234567);
    EXPECT_EQ(other.NumberSRC(1, 3, 4), 2);
}

// Selected whole and copied, figures reach another program as the numbers
// they are: a round 600.000 is "600000", never "6E+05"; only magnitudes no
// one writes out keep an exponent.
TEST_F(EngineFixture, CopiedFiguresAreWrittenPlainly)
{
    Workbook figuras;
    EngineWorkbookAccess acesso(figuras);
    GridView grade;
    grade.setWorkbook(&acesso);
    const struct {
        double value;
        const char* text;
    } cases[] = {{600000, "600000"},   {1e6, "1000000"},         {-25000000, "-25000000"},
                 {0.00001, "0,00001"}, {1234.5678, "1234,5678"}, {123456789012345, "123456789012345"},
                 {1e15, "1E+15"},      {1e-12, "1E-12"},         {0, "0"}};
    int c = 1;
    for (const auto& x : cases)
        figuras.SetNumberSRC(1, 1, c++, x.value);
    // Formulas copy their values.
    figuras.SetFormulaSRC(1, 2, 1, QStringLiteral("A1*2"));
    grade.setSelection(QStringLiteral("A1:I2"));
    ASSERT_TRUE(grade.copy());
    const QStringList linhas = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GE(linhas.size(), 2);
    const QStringList campos = linhas[0].split(QLatin1Char('\t'));
    ASSERT_EQ(campos.size(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(campos[qsizetype(i)].toStdString(), cases[i].text) << cases[i].value;
    EXPECT_EQ(linhas[1].section(QLatin1Char('\t'), 0, 0).toStdString(), "1200000");
}

TEST_F(EngineFixture, PrintingFollowsTheSheetsSetUp)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("projecao.pdf");
    QPdfWriter pdf(file);
    const PrintResult r = printSheets(access, {2}, pdf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.pages, 1);
    const QStringList pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 7"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Projeção dos Resultados")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("6,00")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Oculta"))) << "hidden row";
    EXPECT_FALSE(pages[0].contains(QStringLiteral("3,00"))) << "hidden column";
    const SheetPaginator pager(*access.sheet(2));
    EXPECT_GT(pager.paperSize().width(), pager.paperSize().height());
}

TEST_F(EngineFixture, ExportShowsWhatTheEngineHolds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("exportada.xlsx");
    const XlsxResult r = exportXlsx(access, file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    QProcess p;
    const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    p.start(python, {QStringLiteral(BV_TEST_SOURCE_DIR "/../sheet/xlsx_dump.py"), file});
    p.waitForFinished(60000);
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject dump = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const QJsonArray sheets = dump["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0]["name"].toString(), book.SheetName(1));
    const QJsonObject s = sheets[1].toObject();
    EXPECT_EQ(s["name"].toString(), book.SheetName(2));
    EXPECT_EQ(dump["active"].toString(), book.SheetName(2));

    const QJsonObject cells = s["cells"].toObject();
    // Every value and formula the engine holds on the sheet is in the file.
    for (int r = 1; r <= book.lastRow(2); ++r)
        for (int c = 1; c <= book.lastCol(2); ++c) {
            const QString at = cellAddress(r, c);
            const Value v = book.value(2, r, c);
            SCOPED_TRACE(at.toStdString());
            if (v.isNumber()) {
                EXPECT_DOUBLE_EQ(cells[at]["v"].toDouble(), v.number);
            } else if (v.isText()) {
                EXPECT_EQ(cells[at]["v"].toString(), v.text);
            } else if (v.isError()) {
                EXPECT_EQ(cells[at]["v"].toString(), errorText(v.error));
            }
            if (book.hasFormula(2, r, c)) {
                EXPECT_EQ(cells[at]["f"].toString(), u'=' + book.FormulaSRC(2, r, c));
            }
            if (!v.isEmpty()) {
                EXPECT_EQ(cells[at]["fmt"].toString(), book.style(2, r, c).numFmt);
            }
        }
    EXPECT_EQ(s["hiddenRows"].toArray(), QJsonArray{8});
    EXPECT_EQ(s["hiddenCols"].toArray(), QJsonArray{4});
    EXPECT_NEAR(s["widths"]["A"].toDouble() - 0.71, book.colWidth(2, 1), 0.1);
    EXPECT_NEAR(s["widths"]["B"].toDouble() - 0.71, book.colWidth(2, 2), 0.1);
    EXPECT_EQ(s["heights"]["1"].toDouble(), 24);
    EXPECT_TRUE(s["landscape"].toBool());
    EXPECT_TRUE(s["protected"].toBool());
    EXPECT_EQ(s["freeze"].toString(), QStringLiteral("A2"));
    const QJsonObject first = sheets[0]["cells"].toObject();
    EXPECT_EQ(first["B7"]["fmt"].toString(), QStringLiteral("0.0%"));
}
