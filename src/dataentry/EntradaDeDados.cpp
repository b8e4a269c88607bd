#include "dataentry/EntradaDeDados.h"

#include "dataentry/detailed/TelasDetalhado.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "dataentry/simplified/TelasSimplificado.h"

std::unique_ptr<AddIn_IEntDadProxy> CriaEntDadProxy(const QString& classe)
{
    const QString c = classe.toUpper();
    if (c == QLatin1String("ADDUNI_CLSENTDADPROXY"))
        return std::make_unique<AddUni_clsEntDadProxy>(TelasDetalhado());
    if (c == QLatin1String("ADDSIMP_CLSENTDADPROXY"))
        return std::make_unique<AddSimp_clsEntDadProxy>(TelasSimplificado());
    return nullptr;
}

void InstalaEntradaDeDados()
{
    DefineFabricaEntDad(CriaEntDadProxy);
}
