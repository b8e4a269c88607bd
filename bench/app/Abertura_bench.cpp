// What the user waits for at the start: the main window up and idle after
// the log-on, and a full plan opened to its first topic shown.
#include "PlanoTeste.h"
#include "PromptPadrao.h"
#include "app/TMain.h"
#include "foundation/InicializaBanco.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A function-local static made on first use and removed at program exit, so the plan created in it
// lasts through every benchmark that uses it.
QTemporaryDir& pasta()
{
    static QTemporaryDir d;
    return d;
}

// A plan of ten products, made once.
QString planoCheio()
{
    // Initialised once, so the plan is created on the first call only and every later call and
    // iteration opens the same file.
    static const QString caminho =
        CriaPlanoTeste(pasta().path(), QStringLiteral("Cheio.plnx"), {.produtos = 10});
    return caminho;
}

void InicioAteJanelaOciosa(benchmark::State& state)
{
    for (auto _ : state) {
        TMain main;
        AplicacaoPrincipal aplicacao(main);
        std::unique_ptr<MDIBravento> janela;
        main.DefineJanelas(&aplicacao);
        // The window is built inside the database initialisation's callback, and the template
        // database is handed to main only if that initialisation succeeded; the callback's result
        // becomes ok.
        const bool ok = main.AplicacaoInicializa(QString(), [&] {
            const bool banco = InicializaBanco([&] {
                janela = std::make_unique<MDIBravento>(&main,
                                                       std::make_unique<FabricaFormulariosPlano>(aplicacao));
                aplicacao.DefineJanela(janela.get());
            });
            if (banco)
                main.SetBDBravento(BancoModelos());
            return banco;
        });
        // Delivers the events queued by start-up, so the measured time includes them.
        QApplication::processEvents();
        if (!ok)
            state.SkipWithError("start-up failed");
        // Torn down inside the timed loop, in this order: the window is detached before it is
        // destroyed, and the database is finalised so the next iteration initialises it afresh.
        aplicacao.DefineJanela(nullptr);
        janela.reset();
        main.DefineJanelas(nullptr);
        FinalizaBanco();
    }
}
BENCHMARK(InicioAteJanelaOciosa)->Unit(benchmark::kMillisecond);

void AbrirPlanoAtePrimeiroTopico(benchmark::State& state)
{
    const QString caminho = planoCheio();
    TMain main;
    AplicacaoPrincipal aplicacao(main);
    MDIBravento janela(&main, std::make_unique<FabricaFormulariosPlano>(aplicacao));
    aplicacao.DefineJanela(&janela);
    main.DefineJanelas(&aplicacao);
    main.SetBDBravento(bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
    main.load();
    janela.show();
    for (auto _ : state) {
        if (!main.PlanoAbrir(caminho))
            state.SkipWithError("open failed");
        QApplication::processEvents();
        // Only the open and its queued events are timed; closing, needed so the next iteration can
        // open the plan again, is left out.
        state.PauseTiming();
        main.PlanoFechar();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    aplicacao.DefineJanela(nullptr);
    main.DefineJanelas(nullptr);
}
BENCHMARK(AbrirPlanoAtePrimeiroTopico)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application object comes first; the program folder, temporary base and prompt are set
    // before any benchmark runs, and the prompt is released after they end.
    QApplication app(argc, argv);
    QTemporaryDir temporarios;
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineBaseTemporaria(temporarios.path());
    DefineServicoMensagens(std::make_unique<PromptPadrao>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DefineServicoMensagens(nullptr);
    return 0;
}
