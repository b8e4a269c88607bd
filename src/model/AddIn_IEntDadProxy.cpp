/*
 * Holds the one main-object reference that every contract object shares, the replaceable factory
 * behind CriaEntradaDeDados, and the base class's default answers. The factory starts as the
 * minimal one; DefineFabricaEntDad swaps it, and an empty function brings the minimal one back.
 */
#include "model/AddIn_IEntDadProxy.h"

namespace {
// File-wide, so SetMainObject on any contract object changes what MainObject and MainObjectED
// answer for all of them.
TMain* g_principal = nullptr;

std::unique_ptr<AddIn_IEntDadProxy> fabricaMinima(const QString& classe)
{
    // Upper-cased so the class name matches in any case; the simplified family gets a minimal
    // object with the flag true.
    const QString c = classe.toUpper();
    if (c == QLatin1String("ADDUNI_CLSENTDADPROXY"))
        return std::make_unique<AddIn_EntDadMinimo>(false);
    if (c == QLatin1String("ADDSIMP_CLSENTDADPROXY"))
        return std::make_unique<AddIn_EntDadMinimo>(true);
    return nullptr;
}

FabricaEntDad& fabrica()
{
    // Made on the first call from CriaEntradaDeDados or DefineFabricaEntDad and kept for the rest
    // of the run.
    static FabricaEntDad f = fabricaMinima;
    return f;
}
} // namespace

void AddIn_IEntDadProxy::SetMainObject(TMain* principal)
{
    g_principal = principal;
}
TMain* AddIn_IEntDadProxy::MainObject() const
{
    return g_principal;
}
TMain* MainObjectED()
{
    return g_principal;
}

// The defaults: nothing to show, nothing checked, the workbook untouched.
void AddIn_IEntDadProxy::MensagemEntradaDeDadosAtivada() {}
IFormularioED* AddIn_IEntDadProxy::GetFormularioEntradaDeDados(const QString&, bool)
{
    return nullptr;
}
IFormularioED* AddIn_IEntDadProxy::GetFormularioConsulta(const QString&)
{
    return nullptr;
}
// Updating and preparing the workbook answer false by default, as does clearing the product
// sheets; the hiding steps and ZeraEDsPerPlanejamento answer true.
bool AddIn_IEntDadProxy::AtualizaED(bv::sheet::Workbook&, bv::sheet::Workbook&)
{
    return false;
}
bool AddIn_IEntDadProxy::PreparaPlanilhaED(bv::sheet::Workbook&, bv::sheet::Workbook&)
{
    return false;
}
// A newly made TInconsistencia on each call, with nothing added to it.
std::unique_ptr<TInconsistencia> AddIn_IEntDadProxy::ConsisteED(bool)
{
    return std::make_unique<TInconsistencia>();
}
std::unique_ptr<TInconsistencia> AddIn_IEntDadProxy::ConsisteTodasED()
{
    return std::make_unique<TInconsistencia>();
}
bool AddIn_IEntDadProxy::EscondeLinhasColunasNaoUsadas(bool, bool)
{
    return true;
}
bool AddIn_IEntDadProxy::LimpaPlanilhasProdutos()
{
    return false;
}
bool AddIn_IEntDadProxy::EscondeLinhasImpressaoPlanilha(bv::sheet::Workbook&)
{
    return true;
}
bool AddIn_IEntDadProxy::EscondeLinhasOcultas(bv::sheet::Workbook&)
{
    return true;
}
bool AddIn_IEntDadProxy::EscondeAnosVisualizacao(bv::sheet::Workbook&, int)
{
    return true;
}
bool AddIn_IEntDadProxy::EscondeAnosPerPlanejamentoImpressao(bv::sheet::Workbook&, int)
{
    return true;
}
bool AddIn_IEntDadProxy::EscondeAnosImpressao(bv::sheet::Workbook&, int)
{
    return true;
}
bool AddIn_IEntDadProxy::EscondeMesesImpressao(bv::sheet::Workbook&, int)
{
    return true;
}
bool AddIn_IEntDadProxy::EscondeTituloVisualizacao(bv::sheet::Workbook&, bool)
{
    return true;
}
bool AddIn_IEntDadProxy::ZeraEDsPerPlanejamento()
{
    return true;
}
bool AddIn_IEntDadProxy::EscondeColunas(bv::sheet::Workbook&, int)
{
    return true;
}

std::unique_ptr<AddIn_IEntDadProxy> CriaEntradaDeDados(const QString& classe)
{
    return fabrica()(classe);
}

void DefineFabricaEntDad(FabricaEntDad f)
{
    fabrica() = f ? std::move(f) : FabricaEntDad(fabricaMinima);
}
