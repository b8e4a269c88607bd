// What the user waits for when printing a whole plan: laying it out and
// paginating it (cover, contents, numbered sections, the projection sheets
// shaped for print), printing it to a PDF file, and exporting its texts
// (RTF) and spreadsheets (.xlsx).
//
// The plan: the bakery of the print tests (UNIVERSAL, three products, five
// years, the bakery's figures) with its texts written several times over,
// about a hundred pages in all.
#include "JanelasTeste.h"
#include "PlanoPadaria.h"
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
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Repeticoes = 17; // about a hundred pages

class PromptSilencioso : public IServicoMensagens {
public:
    Resposta caixa(const QString&, const QString&, Botoes, Icone, Resposta padrao) override { return padrao; }
    void erro(const RelatorioErro&) override {}
};

struct Ambiente {
    QTemporaryDir pasta, temporarios;
    JanelasTeste janelas;
    TMain principal;
    Impressao::ImpressaoPlano* impressao = nullptr;
    OpcoesImpressao opcoes;

    Ambiente()
    {
        DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
        DefineBaseTemporaria(temporarios.path());
        InstalaEntradaDeDados();
        Impressao::InstalaImpressao({});
        principal.DefineJanelas(&janelas);
        principal.SetBDBravento(bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"),
                                                       bv::db::OpenMode::ReadOnly));
        principal.load();
        DefinePrincipal(&principal);
        if (!principal.PlanoAbrirRecentFile(padaria::CriaArquivo(pasta.path())))
            return;
        padaria::Preenche(principal,
                          QStringLiteral(BV_BENCH_SOURCE_DIR "/../../tests/print/padaria_textos.md"),
                          Repeticoes);
        impressao = dynamic_cast<Impressao::ImpressaoPlano*>(principal.Impressao());
        opcoes.periodo = OpcoesImpressao::Periodo::MesesAnos;
    }
    bool monta()
    {
        return impressao && impressao->MontarImpressao(principal.Plano()->NivelQuebra(),
                                                       QStringLiteral("Repaginando ..."), &opcoes);
    }
};

// Made on first use and released before the application object goes: the
// plan's windows and timers must not outlive it.
std::unique_ptr<Ambiente>& ambienteCriado()
{
    static std::unique_ptr<Ambiente> a;
    return a;
}
Ambiente& ambiente()
{
    auto& a = ambienteCriado();
    if (!a)
        a = std::make_unique<Ambiente>();
    return *a;
}

void MontarPlanoCemPaginas(benchmark::State& state)
{
    Ambiente& a = ambiente();
    for (auto _ : state) {
        // A change of the plan: the layout is built anew.
        a.principal.Plano()->Marca(TPlano::StatusModificado);
        if (!a.monta())
            state.SkipWithError("layout failed");
    }
    if (a.impressao && a.impressao->Visualizacao().Layout())
        state.counters["paginas"] = double(a.impressao->Visualizacao().Layout()->TotalPaginas());
}
BENCHMARK(MontarPlanoCemPaginas)->Unit(benchmark::kMillisecond);

void ImprimirPlanoEmPdf(benchmark::State& state)
{
    Ambiente& a = ambiente();
    if (!a.monta()) {
        state.SkipWithError("layout failed");
        return;
    }
    const QString pdf = a.pasta.filePath(QStringLiteral("plano.pdf"));
    for (auto _ : state) {
        Impressao::SaidaPdf saida(pdf);
        if (!Impressao::ImpPln(*a.impressao->Visualizacao().Layout(), saida))
            state.SkipWithError("print failed");
    }
    state.counters["paginas"] = double(a.impressao->Visualizacao().Layout()->TotalPaginas());
}
BENCHMARK(ImprimirPlanoEmPdf)->Unit(benchmark::kMillisecond);

void ExportarPlano(benchmark::State& state)
{
    Ambiente& a = ambiente();
    if (!a.impressao) {
        state.SkipWithError("no plan");
        return;
    }
    const QString caminho = a.pasta.filePath(QStringLiteral("exportado"));
    for (auto _ : state) {
        // After a change: the export layout is built, then both files.
        a.principal.Plano()->Marca(TPlano::StatusModificado);
        if (!a.impressao->MontarImpressao(a.principal.Plano()->NivelQuebra(), QStringLiteral("Exportação..."),
                                          nullptr) ||
            !a.impressao->PlanoExportarTextos(caminho) || !a.impressao->PlanoExportarPlanilha(caminho))
            state.SkipWithError("export failed");
    }
}
BENCHMARK(ExportarPlano)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    DefineServicoMensagens(std::make_unique<PromptSilencioso>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ambienteCriado().reset();
    DefinePrincipal(nullptr);
    return 0;
}
