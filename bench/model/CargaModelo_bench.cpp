// Loading a template cold: open the template database, load the template,
// build its whole outline and fill the topic and parameter caches, as the
// opening of a plan does.
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TTopico.h"

#include <benchmark/benchmark.h>

namespace {

void CargaModelo(benchmark::State& state, const char* nome)
{
    const QString arquivo = QStringLiteral(BV_PROGRAM_DIR "/Bin/BraventoX.mdb");
    long itens = 0;
    for (auto _ : state) {
        auto bd = bv::db::Database::open(arquivo, bv::db::OpenMode::ReadOnly);
        TDAOBravento dao;
        dao.load(bd);
        if (!dao.Carrega_Modelo(QString::fromLatin1(nome))) {
            state.SkipWithError("template did not load");
            return;
        }
        ColecaoItens* outline = dao.ModeloAtual()->Itens();
        if (!outline || !dao.Topicos() || !dao.Parametros()) {
            state.SkipWithError("outline did not load");
            return;
        }
        for (const auto& item : *outline) {
            benchmark::DoNotOptimize(item->Topico()->Entrada());
            benchmark::DoNotOptimize(item->Pai());
        }
        itens = outline->Count();
    }
    state.counters["itens"] = static_cast<double>(itens);
}

} // namespace

BENCHMARK_CAPTURE(CargaModelo, Universal, "UNIVERSAL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CargaModelo, Simplificado, "SIMPLIFICADO")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
