// What the user waits for around the data-entry screens: the check of every
// screen of a full plan (ten products), as it runs when the plan opens and
// before printing, each screen read from the store first.
#include "PlanoBench.h"
#include "dataentry/EntradaDeDados.h"
#include "dataentry/framework/mdlConsistenciaED.h"

#include <benchmark/benchmark.h>

namespace {

void VerificaTodasAsTelas(benchmark::State& state, const char* modelo)
{
    PlanoBench plano(QLatin1String(modelo), PlanoBench::Janelas::Reais);
    if (!plano.aberto) {
        state.SkipWithError("the plan did not open");
        return;
    }
    AddIn_IEntDadProxy* contrato = plano.main.DaoBravento()->EntradasDeDados();
    long entradas = 0;
    for (auto _ : state) {
        auto lista = ConEntDadTodas(*contrato);
        if (!lista) {
            state.SkipWithError("the check did not run");
            break;
        }
        entradas = lista->Count();
    }
    state.counters["entradas"] = double(entradas);
}
BENCHMARK_CAPTURE(VerificaTodasAsTelas, universal, "UNIVERSAL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerificaTodasAsTelas, simplificado, "SIMPLIFICADO")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PreparaBench(false);
    InstalaEntradaDeDados();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
