#include "app/Funcoes.h"

#include "app/TMain.h"
#include "foundation/MTrataErro.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/ErroModelo.h"
#include "model/IFormularioED.h"
#include "model/TDAOBravento.h"
#include "model/TItemSumario.h"
#include "model/TPlano.h"
#include "platform/sheet/Workbook.h"

bool AtualPerPlan(TMain& principal)
{
    try {
        if (!principal.PlanoAberto() || !principal.PlanilhaCarregada())
            return true;
        TDAOBravento* dao = principal.DaoBravento();
        AddIn_IEntDadProxy* ed = dao ? dao->EntradasDeDados() : nullptr;
        bv::sheet::Workbook* pasta = principal.Planilha();
        const auto plano = principal.Plano();
        if (!ed || !pasta || !plano)
            return true;
        const int periodo = plano->PeriodoPlanejamento();
        // The steps report their own failures and the next ones still run.
        bool ok = ed->ZeraEDsPerPlanejamento();
        ok = ed->EscondeAnosVisualizacao(*pasta, periodo) && ok;
        ok = ed->EscondeColunas(*pasta, periodo) && ok;
        return ok;
    } catch (const std::exception& e) {
        TrataErro(NumeroErro(e), QStringLiteral("Funcoes"), QStringLiteral("AtualPerPlan"), 0,
                  QString::fromUtf8(e.what()));
    } catch (...) {
        TrataErro(0, QStringLiteral("Funcoes"), QStringLiteral("AtualPerPlan"));
    }
    return false;
}

namespace {
AddIn_IEntDadProxy* contratoDe(TMain& principal)
{
    TDAOBravento* dao = principal.DaoBravento();
    return dao ? dao->EntradasDeDados() : nullptr;
}
} // namespace

bool InicializaFormED(TMain& principal)
{
    try {
        if (!principal.PlanoAberto())
            return true;
        AddIn_IEntDadProxy* ed = contratoDe(principal);
        TSumario* sumario = principal.Sumario();
        if (!ed || !sumario)
            return true;
        IJanelasPlano* j = principal.Janelas();
        // A key the family does not know gives no screen; the family's
        // factory has said so where it speaks, and the host then shows its
        // notice for that topic.
        for (const auto& linha : *sumario) {
            if (linha && linha->Classe() == ClasseTopico::EntradaDados)
                ed->GetFormularioEntradaDeDados(linha->EntradaDadosKey(), false);
            if (j)
                j->ProcessaEventos();
        }
        return true;
    } catch (const std::exception& e) {
        TrataErro(NumeroErro(e), QStringLiteral("Funcoes"), QStringLiteral("InicializaFormED"), 0,
                  QString::fromUtf8(e.what()));
    } catch (...) {
        TrataErro(0, QStringLiteral("Funcoes"), QStringLiteral("InicializaFormED"));
    }
    return false;
}

IFormularioED* MostraFormED(TMain& principal, TItemSumario& linha)
{
    AddIn_IEntDadProxy* ed = contratoDe(principal);
    IFormularioED* tela = ed ? ed->GetFormularioEntradaDeDados(linha.EntradaDadosKey(), false) : nullptr;
    if (tela && !linha.LoadForm()) {
        tela->LeDadosPlanilha();
        linha.SetLoadForm(true);
    }
    return tela;
}

bool GravaFormED(TMain& principal, TItemSumario& linha)
{
    AddIn_IEntDadProxy* ed = contratoDe(principal);
    IFormularioED* tela = ed ? ed->GetFormularioEntradaDeDados(linha.EntradaDadosKey(), false) : nullptr;
    // A screen never read holds no values of the plan: writing it would
    // overwrite the store with its empty controls.
    if (!tela || !linha.LoadForm())
        return false;
    return tela->EscreveDadosPlanilha();
}
