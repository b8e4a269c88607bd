// Keyed lookups and message filling run on every topic change and every
// error report: they must stay far below what a user could notice.
#include "foundation/Colecao.h"
#include "foundation/mdlMultiLanguage.h"

#include <benchmark/benchmark.h>

static void BM_ColecaoBuscaPorChave(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Colecao<int> c;
    for (int i = 0; i < n; ++i)
        c.add(i, QStringLiteral("Tópico%1T.UNIVERSALM.").arg(i));
    int i = 0;
    for (auto _ : state) {
        // The key looked up differs from the stored one only in letter case, and i % n cycles over
        // every key: with n = 100, iteration 250 asks for key 50.
        benchmark::DoNotOptimize(c.find(QStringLiteral("TÓPICO%1t.universalm.").arg(i % n)));
        ++i;
    }
}
BENCHMARK(BM_ColecaoBuscaPorChave)->Arg(100)->Arg(1000);

static void BM_ColecaoMontagem(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QStringList chaves;
    // Keys are built before the loop, so only a new collection and its n additions are timed.
    for (int i = 0; i < n; ++i)
        chaves << QStringLiteral("%1T.").arg(i);
    for (auto _ : state) {
        Colecao<int> c;
        for (int i = 0; i < n; ++i)
            c.add(i, chaves[i]);
        benchmark::DoNotOptimize(c.count());
    }
}
BENCHMARK(BM_ColecaoMontagem)->Arg(1000);

static void BM_FormataMensagem(benchmark::State& state)
{
    const QString texto =
        QStringLiteral("Não foi possível inicializar o %1%, Favor entrar em contado com seu "
                       "fornecedor. %nl% ERRO %2%");
    for (auto _ : state)
        benchmark::DoNotOptimize(FormataMensagem(texto, "Bravento", 3024));
}
BENCHMARK(BM_FormataMensagem);

// Supplies main; no QApplication is created for these benchmarks.
BENCHMARK_MAIN();
