// What the user waits for at the start: the main window up and idle after
// the log-on, and a full plan opened to its first topic shown.
#include "app/TMain.h"
#include "foundation/InicializaBanco.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "model/NovoPlano.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Answers every box with its default and records nothing.
class PromptSilencioso : public IServicoMensagens {
public:
    Resposta caixa(const QString&, const QString&, Botoes, Icone, Resposta padrao) override { return padrao; }
    void erro(const RelatorioErro&) override {}
};

QTemporaryDir& pasta()
{
    static QTemporaryDir d;
    return d;
}

QString planoCheio()
{
    static QString caminho;
    if (caminho.isEmpty()) {
        TPropriedadesPlano p;
        p.pasta = pasta().path();
        p.arquivo = QStringLiteral("Cheio.plnx");
        p.modelo = QStringLiteral("UNIVERSAL");
        p.dataInicioPlano = QDate(2031, 3, 1);
        p.qtdProdutos = 10;
        auto bd = CriaArquivoPlano(p, PastaBin() + QStringLiteral("/PlanoX.mdb"));
        bd.close();
        caminho = CaminhoNovoPlano(p.pasta, p.arquivo);
    }
    return caminho;
}

void InicioAteJanelaOciosa(benchmark::State& state)
{
    for (auto _ : state) {
        TMain main;
        AplicacaoPrincipal aplicacao(main);
        std::unique_ptr<MDIBravento> janela;
        main.DefineJanelas(&aplicacao);
        const bool ok = main.AplicacaoInicializa(QString(), [&] {
            const bool banco = InicializaBanco([&] {
                janela = std::make_unique<MDIBravento>(&aplicacao,
                                                       std::make_unique<FabricaFormulariosPlano>(aplicacao));
                aplicacao.DefineJanela(janela.get());
            });
            if (banco)
                main.SetBDBravento(BancoModelos());
            return banco;
        });
        QApplication::processEvents();
        if (!ok)
            state.SkipWithError("start-up failed");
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
    MDIBravento janela(&aplicacao, std::make_unique<FabricaFormulariosPlano>(aplicacao));
    aplicacao.DefineJanela(&janela);
    main.DefineJanelas(&aplicacao);
    main.SetBDBravento(bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
    main.load();
    janela.show();
    for (auto _ : state) {
        if (!main.PlanoAbrir(caminho))
            state.SkipWithError("open failed");
        QApplication::processEvents();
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
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir config, temporarios;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineBaseTemporaria(temporarios.path());
    DefineServicoMensagens(std::make_unique<PromptSilencioso>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DefineServicoMensagens(nullptr);
    return 0;
}
