// What the user waits for on the simplified screens: reading a screen when
// its topic is first shown, and writing it back when the topic is left
// after a change (the write recalculates the plan's projections), each with
// every row of the store filled and ten products.
#include "PlanoBench.h"
#include "dataentry/EntradaDeDados.h"
#include "model/IFormularioED.h"

#include <benchmark/benchmark.h>

using bv::sheet::Value;

namespace {

// One open SIMPLIFICADO plan with a full store, shared by the benchmarks.
class PlanoCheio : public PlanoBench {
public:
    PlanoCheio() : PlanoBench(QStringLiteral("SIMPLIFICADO"), Janelas::Reais)
    {
        if (aberto)
            preenche();
    }

private:
    void preenche()
    {
        auto texto = [](const QString& t) { return Value::fromText(t); };
        auto numero = [](double d) { return Value::fromNumber(d); };
        auto anual = [&](int linha, const QString& nome, double mes) {
            define(linha, 1, texto(nome));
            define(linha, 2, numero(mes));
            for (int c = 3; c <= 7; ++c)
                define(linha, c, numero(mes * 12));
        };
        for (int k = 0; k < 20; ++k) {
            define(3 + k, 1, texto(QStringLiteral("Investimento %1").arg(k + 1)));
            define(3 + k, 2, numero(1000.0 * (k + 1)));
            anual(26 + k, QStringLiteral("Cargo %1").arg(k + 1), 1500 + 10 * k);
        }
        for (int k = 0; k < 5; ++k)
            anual(50 + k, QStringLiteral("Terceiro %1").arg(k + 1), 400 + k);
        for (int k = 0; k < 13; ++k)
            anual(66 + k, QStringLiteral("Despesa %1").arg(k + 1), 200 + k);
        for (int p = 1; p <= 10; ++p) {
            const int r = 83 + p;
            define(r, 1, texto(QStringLiteral("Produto %1").arg(p)));
            define(r, 2, texto(QStringLiteral("un")));
            define(r, 3, texto(QStringLiteral("P")));
            for (int c = 4; c <= 6; ++c)
                define(r, c, numero(0.5 * p));
            define(r, 7, numero(10.0 * p));
            define(100 + p, 9, numero(100.0 * p));
            for (int c = 10; c <= 14; ++c)
                define(100 + p, c, numero(1200.0 * p));
        }
        define(47, 2, numero(0.3));
        define(111, 2, numero(0.02));
        define(115, 2, numero(0.04));
        define(116, 2, numero(0.15));
        define(121, 2, numero(50000));
        define(125, 2, texto(QStringLiteral("S")));
        define(129, 2, numero(40000));
        define(133, 2, numero(2));
        define(134, 2, numero(0.015));
        main.Planilha()->recalcAll();
    }
};

PlanoCheio* plano = nullptr;

struct Tela {
    const char* chave;
    int linha, coluna; // a cell the screen writes
};

void LeTela(benchmark::State& state, Tela t)
{
    IFormularioED* f = plano->tela(QString::fromLatin1(t.chave));
    if (!f) {
        state.SkipWithError("no screen");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(f->LeDadosPlanilha());
}

void GravaTela(benchmark::State& state, Tela t)
{
    IFormularioED* f = plano->tela(QString::fromLatin1(t.chave));
    if (!f || !f->LeDadosPlanilha()) {
        state.SkipWithError("no screen");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // the store differs from the screen in one cell: the write changes
        // it and recalculates the plan
        plano->define(t.linha, t.coluna, Value::fromNumber(-1));
        state.ResumeTiming();
        benchmark::DoNotOptimize(f->EscreveDadosPlanilha());
    }
}

const Tela Telas[] = {{"ENTINVINI", 3, 2}, {"ENTMOD", 26, 2},   {"AUTONOMOS", 50, 2}, {"ENTCUSFIX", 66, 2},
                      {"ENTCUSVAR", 84, 7}, {"ENTREC", 101, 9}, {"ESTCAP", 121, 2}};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PreparaBench();
    InstalaEntradaDeDados();
    auto cheio = std::make_unique<PlanoCheio>();
    if (!cheio->aberto)
        return 1;
    plano = cheio.get();
    for (const Tela& t : Telas) {
        benchmark::RegisterBenchmark((QByteArray("Le/") + t.chave).constData(), LeTela, t)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((QByteArray("Grava/") + t.chave).constData(), GravaTela, t)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cheio.reset();
    return 0;
}
