// What a user waits for in the sheet views: painting the grid while
// scrolling a large sheet, and counting the pages of a whole workbook.
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

using namespace bv::sheet;
namespace {

// A projection-like sheet of 400 rows and 60 columns: labels, numbers,
// formulas summing the months, money formats with borders.
void fillSheet(Workbook& book, int sheet)
{
    // The batch object lives until fillSheet returns, so every write and style change below
    // happens while it exists.
    BatchUpdate batch(book);
    book.SetMaxRow(400);
    book.SetMaxCol(60);
    for (int r = 1; r <= 400; ++r) {
        book.SetTextSRC(sheet, r, 1, QStringLiteral("Linha de projeção %1").arg(r));
        // Columns 2 to 59 hold numbers, row r column c being r × 1000 + c × 0.25 (row 1, column B
        // gives 1000.5); column 60 sums them, B to BG being columns 2 to 59.
        for (int c = 2; c <= 59; ++c)
            book.SetNumberSRC(sheet, r, c, r * 1000.0 + c * 0.25);
        book.SetFormulaSRC(sheet, r, 60, QStringLiteral("SUM(B%1:BG%1)").arg(r));
    }
    Style money;
    // Two sections split by ';': positives with thousands separators and two decimals, negatives
    // in red with a minus.
    money.numFmt = QStringLiteral("#,##0.00;[Red]-#,##0.00");
    money.border.bottom = BorderStyle::Thin;
    book.setStyle(sheet, RangePos{1, 2, 400, 60}, money);
    PageSetup ps = book.pageSetup(sheet);
    // In the footer codes, &C puts the text in the centre section and &P stands for the page
    // number.
    ps.footer = QStringLiteral("&CPágina &P");
    book.setPageSetup(sheet, ps);
}

void BM_GridPaintWhileScrolling(benchmark::State& state)
{
    Workbook book;
    fillSheet(book, 1);
    EngineWorkbookAccess access(book);
    GridView view;
    view.setWorkbook(&access);
    view.resize(1280, 800);
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.table()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // Each frame scrolls 7 further and wraps at the bar's maximum (with maximum 380: 0, 7, …
        // 378, then 385 % 380 = 5); max(1, …) keeps a bar with no range from dividing by zero.
        bar->setValue((step++ * 7) % std::max(1, bar->maximum()));
        // A painter made per iteration ends with it, so each frame's painting is finished inside
        // the timed step.
        QPainter p(&image);
        view.render(&p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridPaintWhileScrolling)->Unit(benchmark::kMillisecond);

void BM_PaginateWorkbook(benchmark::State& state)
{
    Workbook book;
    // With the first sheet this makes 30, the count the loop below fills.
    book.InsertSheets(2, 29);
    for (int i = 1; i <= 30; ++i) {
        // SetMaxRow and SetMaxCol in fillSheet take no sheet number, so the sheet is selected
        // before filling it.
        book.SetSheet(i);
        fillSheet(book, i);
    }
    EngineWorkbookAccess access(book);
    int pages = 0;
    for (auto _ : state) {
        // Reset each pass, so the counter after the loop reports one pass's total, not a sum over
        // iterations.
        pages = 0;
        for (int s = 1; s <= access.sheetCount(); ++s)
            pages += SheetPaginator(*access.sheet(s)).pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginateWorkbook)->Unit(benchmark::kMillisecond);

void BM_PaintOnePrintPage(benchmark::State& state)
{
    Workbook book;
    fillSheet(book, 1);
    EngineWorkbookAccess access(book);
    const SheetPaginator pages(*access.sheet(1));
    // 210 mm / 25.4 × 150 ≈ 1240 and 297 mm / 25.4 × 150 ≈ 1754.
    QImage image(1240, 1754, QImage::Format_ARGB32_Premultiplied); // A4 at 150 dpi
    for (auto _ : state) {
        QPainter p(&image);
        pages.paintPage(1, p, QRectF(image.rect()));
    }
}
BENCHMARK(BM_PaintOnePrintPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget such as GridView is built, so it comes
    // before the benchmarks run.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
