// Reading and writing the detailed family's screens with every row of their
// blocks filled: what the user waits for when a topic is first shown (read)
// and whenever it is stored back (write, with one stored value out of step,
// so that the write really recalculates). The products screen is written
// with ten products and their inputs, the capital screen with five loans,
// whose schedules are recomputed by the write.
#include "PlanoBench.h"
#include "dataentry/EntradaDeDados.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntDiv.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntTer.h"
#include "dataentry/framework/ModoValoresED.h"
#include "foundation/mdlPlanFunc.h"
#include "model/IFormularioED.h"
#include "platform/sheet/DateSerial.h"

#include <benchmark/benchmark.h>

using bv::sheet::Value;

namespace {

struct Bloco {
    const char* chave;
    int primeira, ultima; // item rows of "EntradaDados"
    bool quantidade;      // columns 18 and 19: quantity and unit amount
    int linhaModo;        // the row of the screen's constant/variable letter
};
constexpr Bloco Equipe{"ENTMOI", 112, 131, true, AddUni_frmEntMOI::LinhaModo};
constexpr Bloco Terceiros{"AUTONOMOS", 140, 144, true, AddUni_frmEntTer::LinhaModo};
constexpr Bloco Socios{"DIRETORIA", 150, 154, false, AddUni_frmEntDiv::LinhaModo};
constexpr Bloco CustosFixos{"ENTCUSFIX", 88, 105, false, AddUni_frmEntCusfix::LinhaModo};
// For the products and capital screens the benchmark puts the stored value
// of one cell out of step: a sale price of product 10, the amount of loan 5.
struct Celula {
    const char* chave;
    int linha, coluna;
};
constexpr Celula Produtos{"ENTCUSVAR", 248, 9};
constexpr Celula Capital{"ESTCAP", 232, 2};

class PlanoCheio : public PlanoBench {
public:
    PlanoCheio() : PlanoBench(QStringLiteral("UNIVERSAL"))
    {
        if (!aberto)
            return;
        // Every item named and every month and year filled, each screen in
        // variable mode (a new plan's screens are constant, which would
        // repeat the first month over the others); charges, food and
        // transport of the staff; rates of the fixed costs.
        for (const Bloco& b : {Equipe, Terceiros, Socios, CustosFixos}) {
            define(b.linhaModo, 1, Value::fromText(ModoValoresED::Letra(false)));
            for (int r = b.primeira; r <= b.ultima; ++r) {
                define(r, 1, Value::fromText(QStringLiteral("Item %1").arg(r)));
                for (int c = 2; c <= 17; ++c)
                    define(r, c, Value::fromNumber(1000 + r + c));
                define(r, 18, Value::fromNumber(b.quantidade ? 2 : 0.05));
                define(r, 19, Value::fromNumber(1000 + r));
            }
        }
        define(132, 2, Value::fromNumber(0.355));
        preencheProdutos();
        preencheEmprestimos();
        for (int c = 2; c <= 17; ++c) {
            define(133, c, Value::fromNumber(400));
            define(134, c, Value::fromNumber(300));
        }
    }
    // Ten products of every kind with prices of five years, commissions,
    // credits and ten inputs each; purchases half in cash, half at 30 days.
    void preencheProdutos()
    {
        const QString tipos[] = {QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("S")};
        for (int p = 1; p <= 10; ++p) {
            const int r = 238 + p;
            define(r, 1, Value::fromText(QStringLiteral("Produto %1").arg(p)));
            define(r, 2, Value::fromText(QStringLiteral("un")));
            define(r, 3, Value::fromText(tipos[p % 3]));
            define(r, 4, Value::fromNumber(0.02));
            define(r, 5, Value::fromNumber(p % 3 == 0 ? 0.8 : 0));
            define(r, 6, Value::fromNumber(0.01));
            define(r, 7, Value::fromText(QStringLiteral("Q")));
            define(r, 8, Value::fromText(QStringLiteral("1")));
            for (int y = 1; y <= 5; ++y)
                define(r, 8 + y, Value::fromNumber(10 * p + y));
            for (int i = 1; i <= 10; ++i) {
                const int linha = 12 * p + 243 + i;
                if (i > 2)
                    define(linha, 1, Value::fromText(QStringLiteral("Insumo %1").arg(i)));
                define(linha, 2, Value::fromNumber(0.1 * i));
            }
        }
        define(252, 1, Value::fromNumber(0.5));
        define(252, 2, Value::fromNumber(0.5));
    }
    // Five loans, PRICE and SAC, with grace and monetary correction.
    void preencheEmprestimos()
    {
        define(225, 3, Value::fromNumber(5)); // loans in use
        const double inicio = bv::sheet::dateToSerial(QDate(2031, 3, 1));
        for (int n = 1; n <= 5; ++n) {
            const int r = 227 + n;
            define(r, 1, Value::fromText(QStringLiteral("Empréstimo %1").arg(n)));
            const double dados[] = {20000.0 * n, inicio, 12.0 * n, double(n - 1), double(n % 2),
                                    0.01 + 0.001 * n, 1, 0.003, double(n % 2), 1};
            for (int c = 2; c <= 11; ++c)
                define(r, c, Value::fromNumber(dados[c - 2]));
        }
    }
};

void Le(benchmark::State& state, const Bloco& bloco)
{
    PlanoCheio plano;
    IFormularioED* t = plano.tela(bloco.chave);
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
    IFormularioED* t = plano.tela(bloco.chave);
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

// Writes the screen of `celula` after changing that stored cell: the screen
// stores its own value back and the workbook (and, for the capital screen,
// the loan schedules) is recalculated.
void EscreveCelula(benchmark::State& state, const Celula& celula)
{
    PlanoCheio plano;
    IFormularioED* t = plano.tela(celula.chave);
    if (!t || !t->LeDadosPlanilha()) {
        state.SkipWithError("no screen");
        return;
    }
    const Value mostrado = plano.valor(celula.linha, celula.coluna);
    double n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plano.define(celula.linha, celula.coluna, Value::fromNumber(mostrado.number + ++n));
        state.ResumeTiming();
        benchmark::DoNotOptimize(t->EscreveDadosPlanilha());
    }
    if (plano.valor(celula.linha, celula.coluna).number != mostrado.number)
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
BENCHMARK_CAPTURE(EscreveCelula, produtos_10, Produtos)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EscreveCelula, capital_5_emprestimos, Capital)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PreparaBench();
    InstalaEntradaDeDados();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
