// What the user waits for around the data-entry screens: the check of every
// screen of a full plan (ten products), as it runs when the plan opens and
// before printing, each screen read from the store first.
#include "app/TMain.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "dataentry/framework/mdlConsistenciaED.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "model/NovoPlano.h"
#include "model/TDAOBravento.h"
#include "platform/db/Database.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class PromptSilencioso : public IServicoMensagens {
public:
    Resposta caixa(const QString&, const QString&, Botoes, Icone, Resposta padrao) override { return padrao; }
    void erro(const RelatorioErro&) override {}
};

QString planoCheio(const QTemporaryDir& pasta, const QString& modelo)
{
    TPropriedadesPlano p;
    p.pasta = pasta.path();
    p.arquivo = modelo + QStringLiteral(".plnx");
    p.modelo = modelo;
    p.dataInicioPlano = QDate(2031, 3, 1);
    p.qtdProdutos = 10;
    auto bd = CriaArquivoPlano(p, PastaBin() + QStringLiteral("/PlanoX.mdb"));
    bd.close();
    return CaminhoNovoPlano(p.pasta, p.arquivo);
}

void VerificaTodasAsTelas(benchmark::State& state, const char* modelo)
{
    QTemporaryDir pasta;
    TMain main;
    AplicacaoPrincipal aplicacao(main);
    MDIBravento janela(&aplicacao, std::make_unique<FabricaFormulariosPlano>(aplicacao));
    aplicacao.DefineJanela(&janela);
    main.DefineJanelas(&aplicacao);
    main.SetBDBravento(bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
    main.load();
    DefinePrincipal(&main);
    if (!main.PlanoAbrir(planoCheio(pasta, QLatin1String(modelo))) || !main.PlanoAberto()) {
        state.SkipWithError("the plan did not open");
        return;
    }
    AddIn_IEntDadProxy* contrato = main.DaoBravento()->EntradasDeDados();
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
    main.PlanoFechar();
    aplicacao.DefineJanela(nullptr);
    main.DefineJanelas(nullptr);
    DefinePrincipal(nullptr);
}
BENCHMARK_CAPTURE(VerificaTodasAsTelas, universal, "UNIVERSAL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VerificaTodasAsTelas, simplificado, "SIMPLIFICADO")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporarios, configuracao;
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineBaseTemporaria(temporarios.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    DefineServicoMensagens(std::make_unique<PromptSilencioso>());
    InstalaEntradaDeDados();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
