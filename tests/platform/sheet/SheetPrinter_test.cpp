#include "MemoryWorkbook.h"
#include "PdfText.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/SheetPrinter.h"

#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv::sheet;
using bvtest::MemorySheet;
using bvtest::MemoryWorkbook;

namespace {

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sheet = &book.add(QStringLiteral("Projeção"));
        sheet->rows = 400;
        sheet->cols = 60;
    }
    // 8 columns of 10 characters and 48 rows of 15 points fill an A4
    // portrait page with the default margins.
    void fill(int rows, int cols)
    {
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                sheet->text(r, c, QStringLiteral("L%1C%2").arg(r).arg(c));
    }
    PrintResult print(const QString& name)
    {
        file = dir.filePath(name);
        QPdfWriter pdf(file);
        pdf.setResolution(300);
        return printSheets(book, {1}, pdf);
    }

    QTemporaryDir dir;
    MemoryWorkbook book;
    MemorySheet* sheet = nullptr;
    QString file;
};

} // namespace

TEST_F(PrintFixture, ThreeAcrossTwoDownIsSixPages)
{
    fill(90, 24);
    const SheetPaginator pages(*sheet);
    EXPECT_EQ(pages.pageCount(), 6);
    EXPECT_EQ(pages.pageColumns(1).first(), 1);
    EXPECT_EQ(pages.pageColumns(2).first(), 9) << "across, then down";
    EXPECT_EQ(pages.pageRows(4).first(), 49);

    const PrintResult r = print("seis.pdf");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.pages, 6);
    const QStringList text = pdfPages(file);
    ASSERT_EQ(text.size(), 6);
    EXPECT_TRUE(text[0].contains("L1C1"));
    EXPECT_TRUE(text[1].contains("L1C9"));
    EXPECT_TRUE(text[3].contains("L49C1"));
    EXPECT_TRUE(text[5].contains("L90C24"));
    EXPECT_FALSE(text[0].contains("L1C9"));
}

TEST_F(PrintFixture, FitToOnePageGivesOnePage)
{
    fill(90, 24);
    sheet->setup.fitWide = 1;
    sheet->setup.fitTall = 1;
    const SheetPaginator pages(*sheet);
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_LT(pages.scale(), 0.6);
    ASSERT_TRUE(print("um.pdf").ok);
    const QStringList text = pdfPages(file);
    ASSERT_EQ(text.size(), 1);
    EXPECT_TRUE(text[0].contains("L90C24"));
}

TEST_F(PrintFixture, ScaleChangesTheBreaks)
{
    fill(90, 24);
    sheet->setup.scale = 50;
    EXPECT_EQ(SheetPaginator(*sheet).pageCount(), 2) << "16 columns a page at 50 %";
    sheet->setup.scale = 100;
    sheet->setup.landscape = true;
    // 13 columns and 32 rows a landscape page: 2 across, 3 down; the 24
    // columns spread evenly over the 2 pages across.
    EXPECT_EQ(SheetPaginator(*sheet).pageCount(), 6);
    EXPECT_EQ(SheetPaginator(*sheet).pageColumns(2).first(), 13);
}

TEST_F(PrintFixture, HiddenRowsAndColumnsAreNotPrinted)
{
    fill(5, 4);
    sheet->text(2, 2, QStringLiteral("SEGREDO"));
    sheet->text(4, 1, QStringLiteral("OCULTA"));
    sheet->hiddenCols.insert(2);
    sheet->hiddenRows.insert(4);
    ASSERT_TRUE(print("oculta.pdf").ok);
    const QStringList text = pdfPages(file);
    ASSERT_EQ(text.size(), 1);
    EXPECT_TRUE(text[0].contains("L1C3"));
    EXPECT_FALSE(text[0].contains("SEGREDO"));
    EXPECT_FALSE(text[0].contains("OCULTA"));
    EXPECT_FALSE(text[0].contains("L1C2"));
}

TEST_F(PrintFixture, FootersNumberThePages)
{
    fill(90, 24);
    struct Case {
        const char* footer;
        int first;
    };
    for (const Case& c : {Case{"&CPágina &P de &N", 1}, Case{"&CPágina &P+6 de &N", 7}}) {
        sheet->setup.footer = QString::fromUtf8(c.footer);
        ASSERT_TRUE(print("rodape.pdf").ok);
        const QStringList text = pdfPages(file);
        ASSERT_EQ(text.size(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(text[i].contains(QStringLiteral("Página %1 de 6").arg(c.first + i)))
                << c.footer << " page " << i + 1;
    }
}

TEST_F(PrintFixture, PrintTitleRowsRepeatOnLaterPages)
{
    fill(90, 2);
    sheet->text(1, 1, QStringLiteral("TITULO"));
    sheet->setup.printTitleRows = QStringLiteral("1:1");
    const SheetPaginator pages(*sheet);
    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(pages.pageRows(2).first(), 1);
    ASSERT_TRUE(print("titulos.pdf").ok);
    const QStringList text = pdfPages(file);
    ASSERT_EQ(text.size(), 2);
    EXPECT_TRUE(text[1].contains("TITULO"));
}

TEST_F(PrintFixture, EmptyAreaIsOneBlankPage)
{
    EXPECT_EQ(SheetPaginator(*sheet).pageCount(), 1);
    fill(3, 3);
    for (int c = 1; c <= 3; ++c)
        sheet->hiddenCols.insert(c);
    EXPECT_EQ(SheetPaginator(*sheet).pageCount(), 1);
    EXPECT_TRUE(print("vazia.pdf").ok);
    EXPECT_EQ(pdfPages(file).size(), 1);
}

TEST_F(PrintFixture, PreviewKeepsTheSheetsOrientationAndAspect)
{
    fill(3, 3);
    sheet->setup.landscape = true;
    const SheetPaginator pages(*sheet);
    EXPECT_GT(pages.paperSize().width(), pages.paperSize().height());
    // A portrait window: the landscape page is centred, full width.
    QImage image(400, 600, QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    QPainter painter(&image);
    pages.paintPage(1, painter, QRectF(image.rect()));
    painter.end();
    EXPECT_EQ(image.pixelColor(200, 5), QColor(Qt::darkGray)) << "above the page";
    EXPECT_EQ(image.pixelColor(200, 300), QColor(Qt::white)) << "the page";
    EXPECT_EQ(image.pixelColor(200, 595), QColor(Qt::darkGray)) << "below the page";
    const double height = 400.0 * pages.paperSize().height() / pages.paperSize().width();
    EXPECT_EQ(image.pixelColor(200, int(300 - height / 2) + 2), QColor(Qt::white));
}

TEST_F(PrintFixture, SeveralSheetsAreOneJob)
{
    fill(90, 24); // 6 pages
    MemorySheet& second = book.add(QStringLiteral("Resumo"));
    second.text(1, 1, QStringLiteral("RESUMO"));
    second.setup.landscape = true;
    file = dir.filePath("duas.pdf");
    QPdfWriter pdf(file);
    const PrintResult r = printSheets(book, {1, 2}, pdf);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.pages, 7);
    const QStringList text = pdfPages(file);
    ASSERT_EQ(text.size(), 7);
    EXPECT_TRUE(text[6].contains("RESUMO"));
    EXPECT_FALSE(printSheets(book, {3}, pdf).ok);
}

// --- pages a reader can read on their own ------------------------------------------------

// Two tables under one title row, each with its heading row: a page that
// continues a table repeats its heading under the title, and the second
// table, which fits on a page, starts on a new one rather than at the foot
// of the first one's last page.
TEST_F(PrintFixture, HeadingRowsRepeatAboveTheTableTheyContinue)
{
    fill(100, 4);
    sheet->text(1, 1, QStringLiteral("TITULO"));
    sheet->text(2, 1, QStringLiteral("MESES"));
    sheet->text(60, 1, QStringLiteral("ANOS"));
    sheet->setup.printTitleRows = QStringLiteral("1:1");
    sheet->setup.printHeadingRows = QStringLiteral("2,60");
    const SheetPaginator pages(*sheet);
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.pageRows(1).first(), 1);
    EXPECT_EQ(pages.pageRows(1).last(), 48);
    // 48 rows a page: the title, the first table's heading, rows 49 to 59
    EXPECT_EQ(pages.pageRows(2).mid(0, 3), (QList<int>{1, 2, 49}));
    EXPECT_EQ(pages.pageRows(2).last(), 59);
    EXPECT_EQ(pages.pageRows(3).mid(0, 2), (QList<int>{1, 60}));
    EXPECT_EQ(pages.pageRows(3).last(), 100);
    EXPECT_EQ(pages.brokenTables(), 1) << "the first table is longer than a page";

    ASSERT_TRUE(print("cabecalhos.pdf").ok);
    const QStringList text = pdfPages(file);
    ASSERT_EQ(text.size(), 3);
    EXPECT_TRUE(text[1].contains("TITULO") && text[1].contains("MESES") && !text[1].contains("ANOS"));
    EXPECT_TRUE(text[2].contains("TITULO") && text[2].contains("ANOS") && !text[2].contains("MESES"));
}

// A sheet split across whose closing totals have figures only in its last
// columns: the pages of the other columns end above them, so that no page
// carries the totals' labels without their figures.
TEST_F(PrintFixture, RowsWithFiguresOnlyElsewhereDoNotCloseAPageAcross)
{
    fill(10, 24);
    for (int r : {12, 13}) {
        sheet->text(r, 1, QStringLiteral("TOTAL%1").arg(r));
        sheet->number(r, 24, 0);
    }
    sheet->setup.printTitleCols = QStringLiteral("A:A");
    const SheetPaginator pages(*sheet);
    const int n = pages.pageCount();
    ASSERT_GE(n, 3);
    for (int p = 1; p < n; ++p)
        EXPECT_EQ(pages.pageRows(p).last(), 10) << p;
    EXPECT_EQ(pages.pageRows(n).size(), 13) << "the empty row between stays, the figures are here";

    ASSERT_TRUE(print("totais.pdf").ok);
    const QStringList text = pdfPages(file);
    ASSERT_EQ(text.size(), n);
    for (int p = 0; p + 1 < n; ++p)
        EXPECT_FALSE(text[p].contains("TOTAL12")) << p;
    EXPECT_TRUE(text[n - 1].contains("TOTAL12") && text[n - 1].contains("TOTAL13"));
}

// A row that shows only its label (a note under a table, the label of an
// empty block) prints once, on the first page across, where the labels are
// the page's own column; at one page wide it prints as well.
TEST_F(PrintFixture, ARowOfItsLabelAlonePrintsOnTheFirstPageAcross)
{
    fill(10, 24);
    sheet->text(12, 1, QStringLiteral("NOTA"));
    sheet->setup.printTitleCols = QStringLiteral("A:A");
    for (const bool oneWide : {false, true}) {
        sheet->setup.fitWide = oneWide ? 1 : 0;
        const SheetPaginator pages(*sheet);
        ASSERT_GE(pages.pageCount(), oneWide ? 1 : 3);
        int shown = 0;
        for (int p = 1; p <= pages.pageCount(); ++p)
            if (pages.pageRows(p).contains(12)) {
                ++shown;
                EXPECT_EQ(pages.pageColumns(p).value(1), 2) << "the first page across";
                EXPECT_EQ(pages.pageRows(p).last(3), (QList<int>{10, 11, 12})) << "under the table";
            }
        EXPECT_EQ(shown, 1) << oneWide;
    }
    ASSERT_TRUE(print("nota.pdf").ok);
    const QStringList text = pdfPages(file);
    EXPECT_EQ(std::count_if(text.cbegin(), text.cend(), [](const QString& t) { return t.contains("NOTA"); }),
              1);
}

// A block of two columns (labels and one figure each, under a label of its
// own) above a table of 24 months: the pages that go on across print the
// table with its labels, not the block's labels over nothing.
TEST_F(PrintFixture, APageAcrossPrintsOnlyTheRowsWithSomethingInItsColumns)
{
    sheet->text(1, 1, QStringLiteral("TITULO"));
    sheet->text(3, 1, QStringLiteral("INSUMOS"));
    sheet->text(4, 1, QStringLiteral("Insumo"));
    sheet->text(4, 2, QStringLiteral("Custo"));
    for (int r = 5; r <= 9; ++r) {
        sheet->text(r, 1, QStringLiteral("INSUMO%1").arg(r));
        sheet->number(r, 2, r);
    }
    sheet->text(11, 1, QStringLiteral("PROJECAO"));
    for (int c = 2; c <= 24; ++c)
        sheet->text(11, c, QStringLiteral("MES%1").arg(c - 1));
    for (int r = 12; r <= 20; ++r) {
        sheet->text(r, 1, QStringLiteral("LINHA%1").arg(r));
        for (int c = 2; c <= 24; ++c)
            sheet->number(r, c, r * 100 + c);
    }
    sheet->setup.printTitleRows = QStringLiteral("1:1");
    sheet->setup.printTitleCols = QStringLiteral("A:A");
    sheet->setup.printHeadingRows = QStringLiteral("11");
    const SheetPaginator pages(*sheet);
    ASSERT_GE(pages.pageCount(), 3);
    QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int r = 11; r <= 20; ++r)
        all << r;
    EXPECT_EQ(pages.pageRows(1), all);
    QList<int> across{1, 2, 11}; // the titles and the empty row under them
    for (int r = 12; r <= 20; ++r)
        across << r;
    for (int p = 2; p <= pages.pageCount(); ++p) {
        EXPECT_EQ(pages.pageRows(p), across) << p;
    }

    ASSERT_TRUE(print("insumos.pdf").ok);
    const QStringList text = pdfPages(file);
    ASSERT_EQ(text.size(), pages.pageCount());
    EXPECT_TRUE(text[0].contains("INSUMO9") && text[0].contains("INSUMOS"));
    for (int p = 1; p < text.size(); ++p) {
        EXPECT_FALSE(text[p].contains("INSUMO")) << p;
        EXPECT_TRUE(text[p].contains("LINHA20") && text[p].contains("PROJECAO")) << p;
    }
}

// The thin empty row and column that close a print area never make a page
// of their own: a page with nothing on it but a page number.
TEST_F(PrintFixture, EmptyRowsAndColumnsClosingTheAreaMakeNoPage)
{
    fill(48, 8); // one portrait page, to the last row and column
    sheet->setup.printArea = QStringLiteral("A1:J50");
    EXPECT_EQ(SheetPaginator(*sheet).pageCount(), 1);
    sheet->setup.printArea = QStringLiteral("A1:H50");
    EXPECT_EQ(SheetPaginator(*sheet).pageCount(), 1);
    sheet->setup.printArea = QStringLiteral("A1:J48");
    EXPECT_EQ(SheetPaginator(*sheet).pageCount(), 1);
    // a row that shows something still gets its page
    sheet->setup.printArea = QStringLiteral("A1:H50");
    sheet->text(50, 1, QStringLiteral("FIM"));
    EXPECT_EQ(SheetPaginator(*sheet).pageCount(), 2);
}

// A label column and two blocks of six period columns split by a narrow
// empty spacer column: each page repeats the labels, and the second block,
// which does not fit beside the first, starts a page of its own instead of
// leaving its first column behind.
TEST_F(PrintFixture, BlocksBetweenSpacerColumnsStayOnOnePageWithTheirLabels)
{
    fill(10, 14);
    for (int r = 1; r <= 10; ++r)
        sheet->cells.remove({r, 8});
    sheet->widths.insert(8, 2);
    sheet->setup.printTitleCols = QStringLiteral("A:A");
    const SheetPaginator pages(*sheet);
    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(pages.pageColumns(1), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pages.pageColumns(2), (QList<int>{1, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(pages.brokenTables(), 0);
}

// A block of period columns too wide for a page, after a narrow spacer
// column: the page where it starts holds at least three of its columns, or
// none (then it starts the next page beside the repeated labels), whatever
// the width of the table before it.
TEST_F(PrintFixture, AWideBlockNeverOpensWithOneColumnAtAPagesEdge)
{
    for (int antes = 2; antes <= 9; ++antes) {
        sheet->cells.clear();
        sheet->widths.clear();
        const int espaco = antes + 2, primeira = espaco + 1, ultima = primeira + 19;
        fill(10, ultima);
        for (int r = 1; r <= 10; ++r)
            sheet->cells.remove({r, espaco});
        sheet->widths.insert(espaco, 2);
        sheet->setup.printTitleCols = QStringLiteral("A:A");
        const SheetPaginator pages(*sheet);
        const std::string caso = std::to_string(antes);
        ASSERT_GE(pages.pagesAcross(), 3) << caso;
        for (int p = 1; p <= pages.pageCount(); ++p) {
            const QList<int> cols = pages.pageColumns(p);
            const auto doBloco =
                std::count_if(cols.cbegin(), cols.cend(), [&](int c) { return c >= primeira; });
            if (cols.contains(primeira)) {
                EXPECT_GE(doBloco, 3) << caso << " page " << p;
            }
        }
    }
}

// A block's label and the heading row of its table never end a page: both
// go to the next page with the block's first row, whatever the table's
// length.
TEST_F(PrintFixture, ALabelOrAHeadingNeverEndsAPage)
{
    struct Case {
        int label; // the row of the block's label; its heading follows it
        int rows;  // rows of the block under the heading
    };
    // 48 rows a page: the label or the heading would be the page's last row.
    for (const Case c : {Case{47, 12}, Case{48, 12}, Case{47, 80}, Case{48, 80}}) {
        sheet->cells.clear();
        fill(c.label - 1, 8);
        sheet->text(1, 1, QStringLiteral("TITULO"));
        sheet->text(c.label, 1, QStringLiteral("BLOCO"));
        for (int col = 1; col <= 8; ++col)
            sheet->text(c.label + 1, col, QStringLiteral("MES%1").arg(col));
        for (int r = c.label + 2; r <= c.label + 1 + c.rows; ++r)
            for (int col = 1; col <= 8; ++col)
                sheet->number(r, col, r * 100 + col);
        sheet->setup.printTitleRows = QStringLiteral("1:1");
        sheet->setup.printHeadingRows = QString::number(c.label + 1);
        const SheetPaginator pages(*sheet);
        const std::string caso = std::to_string(c.label) + "/" + std::to_string(c.rows);
        ASSERT_GE(pages.pageCount(), 2) << caso;
        EXPECT_EQ(pages.pageRows(1).last(), c.label - 1) << caso;
        EXPECT_EQ(pages.pageRows(2).mid(0, 4), (QList<int>{1, c.label, c.label + 1, c.label + 2})) << caso;
    }
}

// A block's label (a row with its text alone, "Juros pagos") that a page
// would close with fewer than three of its rows under it goes over with
// them: the rows on the next page would read under no label.
TEST_F(PrintFixture, ABlockLabelKeepsAFewOfItsRowsOnItsPage)
{
    struct Case {
        int label;    // 48 rows a page
        int firstRow; // the row that opens page 2
    };
    for (const Case c : {Case{47, 47}, Case{46, 46}, Case{45, 49}, Case{44, 48}}) {
        sheet->cells.clear();
        fill(c.label - 2, 8); // a table, then an empty row
        sheet->text(c.label, 1, QStringLiteral("JUROS"));
        for (int r = c.label + 1; r <= c.label + 6; ++r) {
            sheet->text(r, 1, QStringLiteral("Ano %1").arg(r));
            for (int col = 2; col <= 8; ++col)
                sheet->number(r, col, r * 100 + col);
        }
        const SheetPaginator pages(*sheet);
        const std::string caso = std::to_string(c.label);
        ASSERT_EQ(pages.pageCount(), 2) << caso;
        EXPECT_EQ(pages.pageRows(2).first(), c.firstRow) << caso;
    }
}

// A monthly table of 24 columns over a yearly one of 6, each a page tall:
// the yearly table takes one page across, not the four of the monthly
// one, and no page holds labels and headings without figures.
TEST_F(PrintFixture, AShortTableTakesOnlyThePagesAcrossItsColumnsNeed)
{
    fill(48, 24);
    for (int r = 49; r <= 90; ++r)
        for (int c = 1; c <= 6; ++c)
            sheet->text(r, c, QStringLiteral("A%1C%2").arg(r).arg(c));
    sheet->setup.printTitleCols = QStringLiteral("A:A");
    const SheetPaginator pages(*sheet);
    ASSERT_EQ(pages.pageCount(), 5);
    EXPECT_EQ(pages.pagesAcross(), 4);
    EXPECT_EQ(pages.pagesDown(), 2);
    EXPECT_EQ(pages.pageRows(5).first(), 49);
    EXPECT_EQ(pages.pageColumns(5), (QList<int>{1, 2, 3, 4, 5, 6})) << "no empty columns beside it";

    ASSERT_TRUE(print("anos.pdf").ok);
    const QStringList text = pdfPages(file);
    ASSERT_EQ(text.size(), 5);
    EXPECT_TRUE(text[4].contains("A49C6") && text[4].contains("A90C2"));
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(text[p].contains("A49C1")) << p;
}

// A table one row longer than a page carries three of its rows over to
// the next page, not its last row alone under the repeated headings.
TEST_F(PrintFixture, ATableNeverLeavesItsLastRowAloneOnAPage)
{
    fill(49, 8); // 48 rows a page
    {
        const SheetPaginator pages(*sheet);
        ASSERT_EQ(pages.pageCount(), 2);
        EXPECT_EQ(pages.pageRows(1).last(), 46);
        EXPECT_EQ(pages.pageRows(2), (QList<int>{47, 48, 49}));
    }
    // A table that fills its page, then empty rows and the next table:
    // nothing of the first goes over.
    for (int c = 1; c <= 8; ++c)
        sheet->cells.remove({49, c});
    for (int r = 51; r <= 60; ++r)
        sheet->text(r, 1, QStringLiteral("ANO%1").arg(r));
    sheet->setup.printHeadingRows = QStringLiteral("51");
    const SheetPaginator pages(*sheet);
    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(pages.pageRows(1).last(), 48);
    EXPECT_EQ(pages.pageRows(2).first(), 51);
}
