#pragma once
// A plan open in the application object for the data-entry benchmarks: the
// real template database and workbook, a new plan of the template with ten
// products, and headless windows (opening a plan loads the navigator, so it
// needs them) or the real main window, whose spreadsheet pane holds the
// plan's workbook as the simplified screens expect.
#include "JanelasTeste.h"
#include "PlanoTeste.h"
#include "PromptPadrao.h"
#include "app/TMain.h"
#include "foundation/Pastas.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/TDAOBravento.h"
#include "platform/db/Database.h"
#include "platform/sheet/Workbook.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

class PlanoBench {
public:
    enum class Janelas { Teste, Reais };

    explicit PlanoBench(const QString& modelo, Janelas tipo = Janelas::Teste)
    {
        if (tipo == Janelas::Reais) {
            aplicacao = std::make_unique<AplicacaoPrincipal>(main);
            janela =
                std::make_unique<MDIBravento>(&main, std::make_unique<FabricaFormulariosPlano>(*aplicacao));
            aplicacao->DefineJanela(janela.get());
            main.DefineJanelas(aplicacao.get());
        } else {
            main.DefineJanelas(&janelas);
        }
        main.SetBDBravento(
            bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
        main.load();
        DefinePrincipal(&main);
        const QString caminho =
            CriaPlanoTeste(pasta.path(), modelo + QStringLiteral(".plnx"), {.modelo = modelo, .produtos = 10});
        aberto = !caminho.isEmpty() && main.PlanoAbrirRecentFile(caminho) && main.PlanoAberto() &&
                 main.PlanilhaCarregada();
    }
    ~PlanoBench()
    {
        if (main.PlanoAberto())
            main.PlanoFechar();
        if (aplicacao)
            aplicacao->DefineJanela(nullptr);
        main.DefineJanelas(nullptr);
        DefinePrincipal(nullptr);
    }
    PlanoBench(const PlanoBench&) = delete;
    PlanoBench& operator=(const PlanoBench&) = delete;

    // The screen of a data-entry key, as the contract hands it out.
    IFormularioED* tela(const QString& chave)
    {
        return aberto ? main.DaoBravento()->EntradasDeDados()->GetFormularioEntradaDeDados(chave) : nullptr;
    }
    // A cell of the store ("EntradaDados").
    bv::sheet::Value valor(int linha, int coluna)
    {
        bv::sheet::Workbook& wb = *main.Planilha();
        return wb.value(int(NumeroPlanilhaPorNome(wb, QStringLiteral("EntradaDados"))), linha, coluna);
    }
    void define(int linha, int coluna, const bv::sheet::Value& v)
    {
        bv::sheet::Workbook& wb = *main.Planilha();
        wb.setValue(int(NumeroPlanilhaPorNome(wb, QStringLiteral("EntradaDados"))), linha, coluna, v);
    }

    QTemporaryDir pasta;
    JanelasTeste janelas;
    TMain main;
    std::unique_ptr<AplicacaoPrincipal> aplicacao;
    std::unique_ptr<MDIBravento> janela;
    bool aberto = false;
};

// The process set-up of a benchmark's main(), after the application object:
// the build's program folder, a private temporary folder (the settings are
// the run's own, see tests/support/AmbienteProprio.cxx), the default-answering
// prompt and, unless told otherwise, the Brazilian number format.
inline void PreparaBench(bool formatoBrasileiro = true)
{
    static QTemporaryDir temporarios;
    DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
    DefineBaseTemporaria(temporarios.path());
    DefineServicoMensagens(std::make_unique<PromptPadrao>());
    if (formatoBrasileiro)
        DefineLocalUsuario(QLocale(QLocale::Portuguese, QLocale::Brazil));
}
