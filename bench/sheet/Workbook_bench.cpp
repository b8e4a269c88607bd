// Timings of what a user waits for on the plan workbook: loading it,
// recalculating it whole, recalculating after one input, and moving the
// data-entry block to and from tabbed text.
#include "platform/sheet/Workbook.h"

#include <benchmark/benchmark.h>

using bv::sheet::Workbook;

namespace {

constexpr int kSheets = 30;
constexpr int kRows = 400;
constexpr int kCols = 60;
constexpr int kFormulaRows = 133; // 29 sheets x 133 rows x 13 formulas ~ 50,000

// Sheet 1 holds the inputs (400 x 60 numbers and a rate in A1); each other
// sheet grows the inputs by the rate, adds the previous sheet's cell and
// totals the twelve months of every row.
std::unique_ptr<Workbook> buildPlan()
{
    auto wb = std::make_unique<Workbook>();
    wb->SetAutoRecalc(false);
    wb->SetSheetName(1, "EntradaDados");
    wb->InsertSheets(2, kSheets - 1);
    for (int s = 2; s <= kSheets; ++s)
        wb->SetSheetName(s, QString("Proj %1").arg(s));
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            wb->SetNumberSRC(1, r, c, r * 0.5 + c);
    wb->SetNumberSRC(1, 1, 1, 0.05);
    wb->SetNumberSRC(1, 1, 78, 0.01);
    for (int s = 2; s <= kSheets; ++s) {
        const QString prev = s > 2 ? QString("'Proj %1'!").arg(s - 1) : QString();
        for (int r = 1; r <= kRows; ++r)
            wb->SetTextSRC(s, r, 1, QString("Linha %1").arg(r));
        for (int r = 2; r <= kFormulaRows + 1; ++r) {
            for (int c = 2; c <= 13; ++c) {
                const QString cell = bv::sheet::cellAddress(r, c);
                // column B also grows by a second rate, in BZ1
                QString f = c == 2 ? QString("EntradaDados!%1*(1+EntradaDados!$A$1+EntradaDados!$BZ$1)").arg(cell)
                                   : QString("EntradaDados!%1*(1+EntradaDados!$A$1)").arg(cell);
                if (!prev.isEmpty())
                    f += "+" + prev + cell;
                wb->SetFormulaSRC(s, r, c, f);
            }
            wb->SetFormulaSRC(s, r, 14, QString("SUM(B%1:M%1)").arg(r));
        }
    }
    wb->SetAutoRecalc(true);
    wb->recalcAll();
    return wb;
}

const QByteArray& planBytes()
{
    static const QByteArray bytes = buildPlan()->saveToBytes();
    return bytes;
}

void BM_Load(benchmark::State& state)
{
    const QByteArray& bytes = planBytes();
    for (auto _ : state) {
        Workbook wb;
        wb.loadFromBytes(bytes);
        benchmark::DoNotOptimize(wb.NumSheets());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Save(benchmark::State& state)
{
    Workbook wb;
    wb.loadFromBytes(planBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(wb.saveToBytes());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_FullRecalc(benchmark::State& state)
{
    Workbook wb;
    wb.loadFromBytes(planBytes());
    for (auto _ : state)
        wb.recalcAll();
}
BENCHMARK(BM_FullRecalc)->Unit(benchmark::kMillisecond);

void BM_OneInputManyDependents(benchmark::State& state)
{
    Workbook wb;
    wb.loadFromBytes(planBytes());
    double rate = 0.05;
    for (auto _ : state) {
        rate += 0.001;
        wb.SetNumberSRC(1, 1, 1, rate); // feeds every month formula of every sheet
    }
    state.counters["dependents"] = (kSheets - 1) * kFormulaRows * 13.0;
}
BENCHMARK(BM_OneInputManyDependents)->Unit(benchmark::kMillisecond);

void BM_OneInputFewThousand(benchmark::State& state)
{
    Workbook wb;
    wb.loadFromBytes(planBytes());
    double rate = 0.01;
    for (auto _ : state) {
        rate += 0.001;
        wb.SetNumberSRC(1, 1, 78, rate); // column B of every sheet and the row totals
    }
    state.counters["dependents"] = (kSheets - 1) * kFormulaRows * 2.0;
}
BENCHMARK(BM_OneInputFewThousand)->Unit(benchmark::kMillisecond);

void BM_OneInputOneRow(benchmark::State& state)
{
    Workbook wb;
    wb.loadFromBytes(planBytes());
    double v = 1;
    for (auto _ : state)
        wb.SetNumberSRC(1, 50, 5, v += 1); // one month of one row, through the 29 sheets
}
BENCHMARK(BM_OneInputOneRow)->Unit(benchmark::kMicrosecond);

void BM_TabbedExport(benchmark::State& state)
{
    Workbook wb;
    wb.loadFromBytes(planBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(wb.tabbedText(1, 1, 1, 400, 20));
}
BENCHMARK(BM_TabbedExport)->Unit(benchmark::kMillisecond);

void BM_TabbedImport(benchmark::State& state)
{
    Workbook wb;
    wb.loadFromBytes(planBytes());
    const QString text = wb.tabbedText(1, 1, 1, 400, 20);
    for (auto _ : state)
        wb.setTabbedText(1, 1, 1, text); // the dependents recalculate too
}
BENCHMARK(BM_TabbedImport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
