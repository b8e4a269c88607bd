/*
 * Makes the print copy of the open plan's workbook and hides in it, through the template's
 * data-entry contract, what a print leaves out. SemEdicao turns the main window's edit flag off
 * while the copy is taken and restores the earlier value afterwards.
 */
#include "print/CopiaPlano.h"

#include "app/TMain.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/TDAOBravento.h"
#include "platform/sheet/Workbook.h"

namespace Impressao {

namespace {

// Restores the saved flag in its destructor, also when the copy throws.
class SemEdicao {
public:
    explicit SemEdicao(TMain& m) : m_m(m), m_antes(m.Edicao()) { m_m.SetEdicao(false); }
    ~SemEdicao() { m_m.SetEdicao(m_antes); }
    SemEdicao(const SemEdicao&) = delete;
    SemEdicao& operator=(const SemEdicao&) = delete;

private:
    TMain& m_m;
    bool m_antes;
};

} // namespace

std::unique_ptr<bv::sheet::Workbook> CopiaPlanilhaPlano(TMain& principal)
{
    bv::sheet::Workbook* plano = principal.PlanilhaCarregada() ? principal.Planilha() : nullptr;
    if (!plano)
        return nullptr;
    auto copia = std::make_unique<bv::sheet::Workbook>();
    // Made only after a workbook is found and the copy allocated, so the flag changes just around
    // copyAll.
    SemEdicao semEdicao(principal);
    copia->copyAll(*plano);
    return copia;
}

AddIn_IEntDadProxy* ContratoEntradaDados(TMain& principal)
{
    TDAOBravento* dao = principal.DaoBravento();
    return dao ? dao->EntradasDeDados() : nullptr;
}

void FormaCopiaImpressao(bv::sheet::Workbook& copia, AddIn_IEntDadProxy* contrato, int periodoPlano,
                         OpcoesImpressao::Periodo periodo)
{
    // Without a contract the copy is left whole.
    if (!contrato)
        return;
    contrato->EscondeAnosPerPlanejamentoImpressao(copia, periodoPlano);
    contrato->EscondeLinhasImpressaoPlanilha(copia);
    // Any other period value hides nothing more.
    if (periodo == OpcoesImpressao::Periodo::Meses)
        contrato->EscondeAnosImpressao(copia, periodoPlano);
    else if (periodo == OpcoesImpressao::Periodo::Anos)
        contrato->EscondeMesesImpressao(copia, periodoPlano);
}

} // namespace Impressao
