// Reading and writing the detailed family's people and fixed-cost screens
// with every row of their blocks filled: what the user waits for when a
// topic is first shown (read) and whenever it is stored back (write, with
// one stored value out of step, so that the write really recalculates).
#include "PlanoBench.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "foundation/mdlPlanFunc.h"
#include "model/IFormularioED.h"

#include <benchmark/benchmark.h>

using bv::sheet::Value;

namespace {

struct Bloco {
    const char* chave;
    int primeira, ultima; // item rows of "EntradaDados"
    bool quantidade;      // columns 18 and 19: quantity and unit amount
};
constexpr Bloco Equipe{"ENTMOI", 112, 131, true};
constexpr Bloco Terceiros{"AUTONOMOS", 140, 144, true};
constexpr Bloco Socios{"DIRETORIA", 150, 154, false};
constexpr Bloco CustosFixos{"ENTCUSFIX", 88, 105, false};

class PlanoCheio : public PlanoBench {
public:
    PlanoCheio() : PlanoBench(QStringLiteral("UNIVERSAL"))
    {
        if (!aberto)
            return;
        // Every item named and every month and year filled; charges, food
        // and transport of the staff; rates of the fixed costs.
        for (const Bloco& b : {Equipe, Terceiros, Socios, CustosFixos})
            for (int r = b.primeira; r <= b.ultima; ++r) {
                define(r, 1, Value::fromText(QStringLiteral("Item %1").arg(r)));
                for (int c = 2; c <= 17; ++c)
                    define(r, c, Value::fromNumber(1000 + r + c));
                define(r, 18, Value::fromNumber(b.quantidade ? 2 : 0.05));
                define(r, 19, Value::fromNumber(1000 + r));
            }
        define(132, 2, Value::fromNumber(0.355));
        for (int c = 2; c <= 17; ++c) {
            define(133, c, Value::fromNumber(400));
            define(134, c, Value::fromNumber(300));
        }
    }
    void define(int linha, int coluna, const Value& v)
    {
        bv::sheet::Workbook& wb = *main.Planilha();
        wb.setValue(int(NumeroPlanilhaPorNome(wb, QStringLiteral("EntradaDados"))), linha, coluna, v);
    }
    Value valor(int linha, int coluna)
    {
        bv::sheet::Workbook& wb = *main.Planilha();
        return wb.value(int(NumeroPlanilhaPorNome(wb, QStringLiteral("EntradaDados"))), linha, coluna);
    }
    IFormularioED* tela(const Bloco& b)
    {
        return aberto ? main.DaoBravento()->EntradasDeDados()->GetFormularioEntradaDeDados(QLatin1String(b.chave))
                      : nullptr;
    }
};

void Le(benchmark::State& state, const Bloco& bloco)
{
    PlanoCheio plano;
    IFormularioED* t = plano.tela(bloco);
    if (!t || !t->LeDadosPlanilha()) {
        state.SkipWithError("no screen");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(t->LeDadosPlanilha());
}

void Escreve(benchmark::State& state, const Bloco& bloco)
{
    PlanoCheio plano;
    IFormularioED* t = plano.tela(bloco);
    if (!t || !t->LeDadosPlanilha()) {
        state.SkipWithError("no screen");
        return;
    }
    double n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plano.define(bloco.primeira, 6, Value::fromNumber(++n)); // the screen still shows the old month 5
        state.ResumeTiming();
        benchmark::DoNotOptimize(t->EscreveDadosPlanilha());
    }
    if (plano.valor(bloco.primeira, 6).number != 1000 + bloco.primeira + 6)
        state.SkipWithError("the write did not store the screen's value");
}

BENCHMARK_CAPTURE(Le, equipe, Equipe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Escreve, equipe, Equipe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Le, terceiros, Terceiros)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Escreve, terceiros, Terceiros)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Le, socios, Socios)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Escreve, socios, Socios)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Le, custos_fixos, CustosFixos)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Escreve, custos_fixos, CustosFixos)->Unit(benchmark::kMillisecond);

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
