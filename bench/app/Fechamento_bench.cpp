// What the user waits for when closing a plan of 200 MB that did not change
// since its backup copy was made, and one that did: closing with nothing
// to ask, the backup copy beside it included.
#include "PlanoTeste.h"
#include "app/TMain.h"
#include "model/TPlano.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& pasta()
{
    static QTemporaryDir d;
    return d;
}

// A plan of 200 MB: a large text kept for another template (outside its
// summary, which no save rewrites), made once.
QString planoEnorme()
{
    static const QString caminho = [] {
        const QString c = CriaPlanoTeste(pasta().path(), QStringLiteral("Enorme.plnx"));
        auto bd = bv::db::Database::open(c, bv::db::OpenMode::Exclusive);
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, InfTopTit, infval) "
                                  "values (?, 90000, 2, 'Guardado', replace(hex(zeroblob(?)), '0', 'x'))"),
                   {TPlano::SiglaPadrao, qint64(100) << 20});
        return c;
    }();
    return caminho;
}

void fecha(benchmark::State& state, bool mudou)
{
    const QString caminho = planoEnorme();
    TMain main;
    AplicacaoPrincipal aplicacao(main);
    MDIBravento janela(&main, std::make_unique<FabricaFormulariosPlano>(aplicacao));
    aplicacao.DefineJanela(&janela);
    main.DefineJanelas(&aplicacao);
    main.SetBDBravento(
        bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
    main.load();
    // The first close makes the backup copy.
    if (!main.PlanoAbrir(caminho) || !main.Plano()->Backup() || !main.PlanoFechar())
        state.SkipWithError("open failed");
    for (auto _ : state) {
        state.PauseTiming();
        if (!main.PlanoAbrir(caminho))
            state.SkipWithError("open failed");
        if (mudou) {
            main.Plano()->Marca(TPlano::StatusModificado);
            if (!main.PlanoSalvar(true))
                state.SkipWithError("save failed");
        }
        QApplication::processEvents();
        state.ResumeTiming();
        main.PlanoFechar();
    }
    state.counters["MiB"] = static_cast<double>(QFileInfo(caminho).size()) / (1024.0 * 1024.0);
    aplicacao.DefineJanela(nullptr);
    main.DefineJanelas(nullptr);
}

// Opened and closed, nothing changed since the last close.
void FecharPlanoEnormeSemMudanca(benchmark::State& state)
{
    fecha(state, false);
}
BENCHMARK(FecharPlanoEnormeSemMudanca)->Unit(benchmark::kMillisecond)->Iterations(4);

// Saved once, then closed: the copy is made again.
void FecharPlanoEnormeDepoisDeGravar(benchmark::State& state)
{
    fecha(state, true);
}
BENCHMARK(FecharPlanoEnormeDepoisDeGravar)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
