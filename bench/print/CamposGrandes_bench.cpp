// A plan whose title, company name, running foot text, a topic's title, a
// text topic (one paragraph without a break) or the body text's font name
// holds 20 million characters, as a damaged or hostile file may: the time to
// open it, to lay it out and print it to a PDF file, and to export it. Each runs once (the counters
// "abrir", "imprimir" and "exportar" are seconds); another size is given by
// BRAVENTO_CARACTERES, and BRAVENTO_SAIDA names a folder that keeps the
// plans, the PDF files and the exports to look at.
#include "CamposGrandes.h"
#include "JanelasTeste.h"
#include "app/TMain.h"
#include "dataentry/EntradaDeDados.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "model/TPlano.h"
#include "platform/db/Database.h"
#include "print/ComandosImpressao.h"
#include "print/ImpressaoPlano.h"
#include "print/SaidaImpressao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class PromptSilencioso : public IServicoMensagens {
public:
    Resposta caixa(const QString&, const QString&, Botoes, Icone, Resposta padrao) override { return padrao; }
    void erro(const RelatorioErro&) override {}
};

qsizetype caracteres()
{
    bool ok = false;
    const qsizetype n = qEnvironmentVariable("BRAVENTO_CARACTERES").toLongLong(&ok);
    return ok && n > 0 ? n : 20'000'000;
}

void CampoGrande(benchmark::State& state)
{
    const auto campo = camposgrandes::Todos[state.range(0)];
    state.SetLabel(camposgrandes::Nome(campo).toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir temporaria, temporarios;
        DefineBaseTemporaria(temporarios.path());
        const QString saida = qEnvironmentVariable("BRAVENTO_SAIDA");
        const QDir pasta(saida.isEmpty() ? temporaria.path() : saida);
        const QString caminho = camposgrandes::CriaPlano(pasta.path(), campo, caracteres());
        JanelasTeste janelas;
        TMain principal;
        principal.DefineJanelas(&janelas);
        principal.SetBDBravento(bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"),
                                                       bv::db::OpenMode::ReadOnly));
        principal.load();
        DefinePrincipal(&principal);
        state.ResumeTiming();

        QElapsedTimer relogio;
        relogio.start();
        const bool aberto = principal.PlanoAbrirRecentFile(caminho) && principal.PlanoAberto();
        state.counters["abrir"] = relogio.nsecsElapsed() / 1e9;
        auto* impressao = dynamic_cast<Impressao::ImpressaoPlano*>(principal.Impressao());
        if (!aberto || !impressao) {
            state.SkipWithError("open failed");
            DefinePrincipal(nullptr);
            break;
        }
        relogio.restart();
        OpcoesImpressao opcoes;
        opcoes.periodo = OpcoesImpressao::Periodo::MesesAnos;
        Impressao::SaidaPdf pdf(pasta.filePath(camposgrandes::Nome(campo) + QStringLiteral(".pdf")));
        if (!impressao->MontarImpressao(principal.Plano()->NivelQuebra(), QStringLiteral("Repaginando ..."),
                                        &opcoes) ||
            !Impressao::ImpPln(*impressao->Visualizacao().Layout(), pdf))
            state.SkipWithError("print failed");
        state.counters["imprimir"] = relogio.nsecsElapsed() / 1e9;
        state.counters["paginas"] = double(impressao->Visualizacao().Layout()->TotalPaginas());

        relogio.restart();
        const QString exportado = pasta.filePath(camposgrandes::Nome(campo) + QStringLiteral("-exportado"));
        if (!impressao->MontarImpressao(principal.Plano()->NivelQuebra(), QStringLiteral("Exportação..."),
                                        nullptr) ||
            !impressao->PlanoExportarTextos(exportado) || !impressao->PlanoExportarPlanilha(exportado))
            state.SkipWithError("export failed");
        state.counters["exportar"] = relogio.nsecsElapsed() / 1e9;

        state.PauseTiming();
        principal.PlanoFechar();
        DefinePrincipal(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(CampoGrande)
    ->DenseRange(0, std::size(camposgrandes::Todos) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineServicoMensagens(std::make_unique<PromptSilencioso>());
    InstalaEntradaDeDados();
    Impressao::InstalaImpressao({});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
