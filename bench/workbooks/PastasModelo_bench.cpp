// What a user waits for in the projections: the whole plan workbook
// recalculated after loading, and the recalculation after one typed value.
#include "PastaModelo.h"
#include "dataentry/framework/mdlEmprestimos.h"

#include <benchmark/benchmark.h>

using namespace pastamodelo;

namespace {

std::unique_ptr<bv::sheet::Workbook> preenchida(const char* arquivo)
{
    auto wb = abre(QString::fromUtf8(arquivo));
    if (QString::fromUtf8(arquivo).startsWith(QStringLiteral("Detalhado")))
        preencheDetalhado(*wb);
    else
        preencheSimplificado(*wb);
    wb->recalcAll();
    return wb;
}

void RecalculoCompleto(benchmark::State& state, const char* arquivo)
{
    auto wb = preenchida(arquivo);
    for (auto _ : state) {
        wb->recalcAll();
        benchmark::DoNotOptimize(wb->NumSheets());
    }
}

// One value of the store changes (the first month's rent, or the year I
// turnover of the first product) and only what depends on it recalculates.
void RecalculoUmaEntrada(benchmark::State& state, const char* arquivo, int linha, int coluna)
{
    auto wb = preenchida(arquivo);
    const int ed = planilha(*wb, QStringLiteral("EntradaDados"));
    double v = 1000.0;
    for (auto _ : state) {
        v += 1.0;
        wb->setValue(ed, linha, coluna, bv::sheet::Value::fromNumber(v));
        wb->Recalc();
        benchmark::DoNotOptimize(wb->value(1, 28, 14));
    }
}

void Carga(benchmark::State& state, const char* arquivo)
{
    for (auto _ : state) {
        auto wb = abre(QString::fromUtf8(arquivo));
        benchmark::DoNotOptimize(wb->NumSheets());
    }
}

// The capital-structure screen writes five loans back: their schedules are
// recomputed and the projections that read them recalculated.
void RecalculoEmprestimos(benchmark::State& state)
{
    auto wb = preenchida("Detalhado.bwb");
    const int ed = planilha(*wb, QStringLiteral("EntradaDados"));
    const double loans[5][9] = {{40000, 46388, 24, 0, 1, 0.015, 1, 0, 1},
                                {20000, 46388, 12, 3, 1, 0.02, 0, 0.005, 0},
                                {60000, 46023, 48, 6, 2, 0.01, 1, 0.004, 1},
                                {15000, 46478, 36, 0, 0, 0.01, 1, 0, 1},
                                {90000, 46388, 60, 12, 2, 0.012, 0, 0.003, 0}};
    for (int n = 0; n < 5; ++n)
        for (int c = 0; c < 9; ++c)
            wb->SetNumberSRC(ed, 228 + n, 2 + c, loans[n][c]);
    wb->SetNumberSRC(ed, 225, 3, 5);
    wb->Recalc();
    for (auto _ : state) {
        AtualizaDados_FinanciamentosInvestimentos(*wb, QDate(2027, 1, 1), 4);
        benchmark::DoNotOptimize(wb->value(1, 24, 14));
    }
}

} // namespace

BENCHMARK(RecalculoEmprestimos)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Carga, detalhado, "Detalhado.bwb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Carga, simplificado, "Simplificado.bwb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RecalculoCompleto, detalhado, "Detalhado.bwb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RecalculoCompleto, simplificado, "Simplificado.bwb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RecalculoUmaEntrada, detalhado_aluguel, "Detalhado.bwb", 91, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecalculoUmaEntrada, detalhado_quantidade, "Detalhado.bwb", 191, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RecalculoUmaEntrada, simplificado_aluguel, "Simplificado.bwb", 69, 4)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
