#include "model/AddIn_IEntDadProxy.h"

namespace {
TMain* g_principal = nullptr;

std::unique_ptr<AddIn_IEntDadProxy> fabricaMinima(const QString& classe)
{
    const QString c = classe.toUpper();
    if (c == QLatin1String("ADDUNI_CLSENTDADPROXY"))
        return std::make_unique<AddUni_clsEntDadProxy>();
    if (c == QLatin1String("ADDSIMP_CLSENTDADPROXY"))
        return std::make_unique<AddSimp_clsEntDadProxy>();
    return nullptr;
}

FabricaEntDad& fabrica()
{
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

std::unique_ptr<AddIn_IEntDadProxy> CriaEntradaDeDados(const QString& classe)
{
    return fabrica()(classe);
}

void DefineFabricaEntDad(FabricaEntDad f)
{
    fabrica() = f ? std::move(f) : FabricaEntDad(fabricaMinima);
}
