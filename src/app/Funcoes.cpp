#include "app/Funcoes.h"

#include "app/TMain.h"
#include "foundation/MTrataErro.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/ErroModelo.h"
#include "model/TDAOBravento.h"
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
