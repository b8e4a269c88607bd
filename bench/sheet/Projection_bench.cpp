// A projection-like workbook of 50,000 formulas over one input sheet, the
// shape of a business plan's projections: 25 sheets of 200 rows by 10
// formula columns over 400 x 20 inputs, mixing references across sheets,
// a SUM over the row, IF, ROUND, MAX and MIN. Each sheet carries two
// columns of the previous one forward, so one input can reach every
// formula while another reaches only one row of each sheet.
#include "platform/sheet/Workbook.h"

#include <benchmark/benchmark.h>

using bv::sheet::Workbook;

namespace {

constexpr int kSheets = 25;
constexpr int kRows = 200;
constexpr int kInputRows = 400;
constexpr int kInputCols = 20;

std::unique_ptr<Workbook> buildProjection()
{
    auto wb = std::make_unique<Workbook>();
    wb->SetAutoRecalc(false);
    wb->SetSheetName(1, "Entradas");
    wb->InsertSheets(2, kSheets);
    for (int r = 1; r <= kInputRows; ++r)
        for (int c = 1; c <= kInputCols; ++c)
            wb->SetNumberSRC(1, r, c, 100 + r * 0.37 + c * 1.1);
    wb->SetNumberSRC(1, 1, 20, 0.05); // growth rate: reaches every formula
    wb->SetNumberSRC(1, 2, 20, 1.02); // scale of column I
    for (int s = 1; s <= kSheets; ++s) {
        const int sheet = s + 1;
        wb->SetSheetName(sheet, QString("Projeção %1").arg(s));
        const QString prev = QString("'Projeção %1'!").arg(s - 1);
        for (int r = 1; r <= kRows; ++r) {
            const QString n = QString::number(r);
            const QString carryJ = s > 1 ? "+" + prev + "J" + n + "*0.01" : QString();
            const QString carryH = s > 1 ? "+" + prev + "H" + n : QString();
            const QString f[10] = {
                "ROUND(Entradas!A" + n + "*(1+Entradas!$T$1)" + carryJ + ",2)",
                "IF(A" + n + ">Entradas!B" + n + ",A" + n + "-Entradas!B" + n + ",Entradas!B" + n + "-A" + n + ")",
                "MAX(A" + n + ",B" + n + ")*Entradas!C" + n + "/100",
                "MIN(A" + n + ",C" + n + ",Entradas!D" + n + ")",
                "SUM(A" + n + ":D" + n + ")",
                "ROUND(E" + n + "/3,2)",
                "IF(F" + n + ">150,F" + n + "*0.9,F" + n + "*1.1)",
                "G" + n + carryH,
                "ROUND(H" + n + "*Entradas!$T$2,0)",
                "MAX(0,I" + n + "-Entradas!E" + n + ")",
            };
            for (int c = 0; c < 10; ++c)
                wb->SetFormulaSRC(sheet, r, c + 1, f[c]);
        }
    }
    wb->SetAutoRecalc(true);
    wb->recalcAll();
    return wb;
}

Workbook& projection()
{
    static const std::unique_ptr<Workbook> wb = buildProjection();
    return *wb;
}

void BM_ProjectionBuild(benchmark::State& state)
{
    for (auto _ : state) {
        auto wb = buildProjection();
        benchmark::DoNotOptimize(wb->NumSheets());
    }
}
BENCHMARK(BM_ProjectionBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProjectionFullRecalc(benchmark::State& state)
{
    Workbook& wb = projection();
    for (auto _ : state)
        wb.recalcAll();
    state.counters["formulas"] = kSheets * kRows * 10.0;
}
BENCHMARK(BM_ProjectionFullRecalc)->Unit(benchmark::kMillisecond);

// Entradas!C50 feeds column C of row 50 on every sheet and what follows
// it along that row: 250 formulas.
void BM_ProjectionShortChain(benchmark::State& state)
{
    Workbook& wb = projection();
    double v = 100;
    for (auto _ : state)
        wb.SetNumberSRC(1, 50, 3, v += 1);
}
BENCHMARK(BM_ProjectionShortChain)->Unit(benchmark::kMicrosecond);

// Entradas!T1 reaches all 50,000 formulas.
void BM_ProjectionInputReachingAll(benchmark::State& state)
{
    Workbook& wb = projection();
    double rate = 0.05;
    for (auto _ : state)
        wb.SetNumberSRC(1, 1, 20, rate += 0.0001);
}
BENCHMARK(BM_ProjectionInputReachingAll)->Unit(benchmark::kMillisecond);

// A formula rewritten (reading the same cells, as a user correcting a
// coefficient does), then the input that reaches every formula: the edit
// must not cost the order of all the others.
void BM_ProjectionFormulaEditThenInput(benchmark::State& state)
{
    Workbook& wb = projection();
    const QString texts[2] = {"MAX(A50,B50)*Entradas!C50/100", "MAX(A50,B50)*Entradas!C50/99"};
    double rate = 0.05;
    int k = 0;
    for (auto _ : state) {
        wb.SetFormulaSRC(13, 50, 3, texts[++k % 2]);
        wb.SetNumberSRC(1, 1, 20, rate += 0.0001);
    }
}
BENCHMARK(BM_ProjectionFormulaEditThenInput)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
