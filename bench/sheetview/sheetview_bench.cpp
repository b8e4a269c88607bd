// What a user waits for in the sheet views: painting the grid while
// scrolling a large sheet, and counting the pages of a whole workbook.
#include "MemoryWorkbook.h"
#include "platform/sheet/GridView.h"
#include "platform/sheet/SheetPaginator.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

using namespace bv::sheet;
using bvtest::MemorySheet;
using bvtest::MemoryWorkbook;

namespace {

void fillSheet(MemorySheet& s)
{
    s.rows = 400;
    s.cols = 60;
    CellStyle money;
    money.numFmt = QStringLiteral("#,##0.00");
    money.bottom = BorderLine::Thin;
    for (int r = 1; r <= 400; ++r) {
        s.text(r, 1, QStringLiteral("Linha de projeção %1").arg(r));
        for (int c = 2; c <= 60; ++c) {
            s.number(r, c, r * 1000.0 + c * 0.25);
            if (c % 3 == 0)
                s.styles.insert({r, c}, money);
        }
    }
    s.setup.footer = QStringLiteral("&CPágina &P");
}

void BM_GridPaintWhileScrolling(benchmark::State& state)
{
    MemoryWorkbook book;
    fillSheet(book.add(QStringLiteral("Projeção")));
    GridView view;
    view.setWorkbook(&book);
    view.resize(1280, 800);
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.table()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step++ * 7) % std::max(1, bar->maximum()));
        QPainter p(&image);
        view.render(&p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridPaintWhileScrolling)->Unit(benchmark::kMillisecond);

void BM_PaginateWorkbook(benchmark::State& state)
{
    MemoryWorkbook book;
    for (int i = 1; i <= 30; ++i)
        fillSheet(book.add(QStringLiteral("Planilha %1").arg(i)));
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        for (int s = 1; s <= book.sheetCount(); ++s)
            pages += SheetPaginator(*book.sheet(s)).pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginateWorkbook)->Unit(benchmark::kMillisecond);

void BM_PaintOnePrintPage(benchmark::State& state)
{
    MemoryWorkbook book;
    MemorySheet& s = book.add(QStringLiteral("Projeção"));
    fillSheet(s);
    const SheetPaginator pages(s);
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
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
