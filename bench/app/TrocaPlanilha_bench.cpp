// What the user waits for going from one spreadsheet topic to the next: a
// distributor's plan (the bakery of the print tests with ten products, the
// first three selling four hundred times their quantities, its figures
// past ten million) open in the main window, each of its 21 spreadsheet
// topics shown in turn, as a click on the navigator shows it. The figures
// were calculated before; a round over the topics is one iteration, and
// "trocas" counts the topics of a round.
//
// Instructions per switch: run under callgrind with
//   --collect-atstart=no --toggle-collect='*rodadaPlanilhas*'
//   --toggle-collect='*primeiraRodada*'
// and divide each function's inclusive count by its calls times "trocas":
// primeiraRodada is the first round after the figures were calculated,
// rodadaPlanilhas each round after it.
#include "PlanoPadaria.h"
#include "PromptPadrao.h"
#include "app/TMain.h"
#include "dataentry/EntradaDeDados.h"
#include "foundation/Pastas.h"
#include "model/Sumario.h"
#include "model/TItemSumario.h"
#include "platform/sheet/Workbook.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

struct Distribuidora;
bool primeiraRodada(Distribuidora& d);

struct Distribuidora {
    QTemporaryDir pasta;
    TMain main;
    AplicacaoPrincipal aplicacao{main};
    std::unique_ptr<MDIBravento> janela;
    std::vector<int> topicos; // the spreadsheet topics, by summary position
    bool mostrados = false;   // each one shown once

    Distribuidora()
    {
        InstalaEntradaDeDados();
        janela = std::make_unique<MDIBravento>(&main, std::make_unique<FabricaFormulariosPlano>(aplicacao));
        aplicacao.DefineJanela(janela.get());
        main.DefineJanelas(&aplicacao);
        main.SetBDBravento(bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"),
                                                  bv::db::OpenMode::ReadOnly));
        main.load();
        janela->resize(1024, 768);
        janela->show();
        if (!main.PlanoAbrir(padaria::CriaArquivo(pasta.path(), QStringLiteral("UNIVERSAL"), 4, 10)))
            return;
        QApplication::processEvents();
        padaria::Preenche(main, QStringLiteral(BV_BENCH_SOURCE_DIR "/../../tests/print/padaria_textos.md"));
        padaria::Distribuidora(main, 400);
        QApplication::processEvents();
        TSumario* s = main.Sumario();
        for (long k = 1; k <= s->Count(); ++k)
            if (s->Item(k)->Classe() == ClasseTopico::Planilha &&
                !main.Planilha()->sheetData(s->Item(k)->Pasta()).hidden)
                topicos.push_back(int(k));
        mostrados = primeiraRodada(*this);
    }
    ~Distribuidora()
    {
        main.PlanoFechar();
        aplicacao.DefineJanela(nullptr);
        main.DefineJanelas(nullptr);
    }
};

// Made once, and gone with the application (the window cannot outlive it).
std::unique_ptr<Distribuidora> g_distribuidora;
Distribuidora& distribuidora()
{
    if (!g_distribuidora) {
        g_distribuidora = std::make_unique<Distribuidora>();
        qAddPostRoutine([] { g_distribuidora.reset(); });
    }
    return *g_distribuidora;
}

// Each spreadsheet topic shown in turn, the window's events delivered after
// each one as they are before the user's next click.
bool rodada(Distribuidora& d)
{
    for (int pos : d.topicos) {
        if (!d.main.NavegadorMoverPara(pos, true))
            return false;
        QApplication::processEvents();
    }
    return true;
}
// Two names callgrind can tell apart: neither inlined nor folded into the
// other (Clang knows no noipa and folds nothing at this level).
#if defined(__clang__)
#define BV_RODADA_SEPARADA [[gnu::noinline]]
#else
#define BV_RODADA_SEPARADA [[gnu::noipa]]
#endif
BV_RODADA_SEPARADA bool primeiraRodada(Distribuidora& d)
{
    return rodada(d);
}
BV_RODADA_SEPARADA bool rodadaPlanilhas(Distribuidora& d)
{
    return rodada(d);
}

void TrocaDeTopicoPlanilha(benchmark::State& state)
{
    Distribuidora& d = distribuidora();
    if (!d.mostrados) {
        state.SkipWithError("no plan");
        return;
    }
    // Each topic was shown once before: what is measured is coming back.
    for (auto _ : state)
        if (!rodadaPlanilhas(d))
            state.SkipWithError("a topic was not shown");
    state.counters["trocas"] = double(d.topicos.size());
    state.counters["porTroca"] =
        benchmark::Counter(double(d.topicos.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(TrocaDeTopicoPlanilha)->Unit(benchmark::kMillisecond);

} // namespace
