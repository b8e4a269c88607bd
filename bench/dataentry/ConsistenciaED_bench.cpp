// What the user waits for around the data-entry screens: the check of every
// screen of a full plan (ten products), as it runs when the plan opens and
// before printing, each screen read from the store first.
#include "PlanoBench.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "dataentry/framework/mdlConsistenciaED.h"

#include <benchmark/benchmark.h>

namespace {

void VerificaTodasAsTelas(benchmark::State& state, const char* modelo)
{
    PlanoBench plano{QLatin1String(modelo)};
    AddIn_IEntDadProxy* contrato = plano.aberto ? plano.main.DaoBravento()->EntradasDeDados() : nullptr;
    if (!contrato) {
        state.SkipWithError("the plan did not open");
        return;
    }
    for (auto _ : state) {
        auto lista = ConEntDadTodas(*contrato);
        benchmark::DoNotOptimize(lista);
    }
}
BENCHMARK_CAPTURE(VerificaTodasAsTelas, universal, "UNIVERSAL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerificaTodasAsTelas, simplificado, "SIMPLIFICADO")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PreparaBench();
    InstalaEntradaDeDados();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
