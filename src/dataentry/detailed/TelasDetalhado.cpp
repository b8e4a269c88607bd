// The screens of the detailed (monthly) family, by topic key.
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/FormularioEDIndisponivel.h"
#include "dataentry/framework/RegistroFormulariosED.h"

const std::vector<TelaED>& TelasDetalhado()
{
    static const std::vector<TelaED> telas{
        TelaIndisponivel({QStringLiteral("ENTINVINI")}, QStringLiteral("AddUni_frmEntinvIni"), false),
        TelaIndisponivel({QStringLiteral("ENTMOD"), QStringLiteral("ENTMOI")}, QStringLiteral("AddUni_frmEntMOI"), true),
        TelaIndisponivel({QStringLiteral("AUTONOMOS")}, QStringLiteral("AddUni_frmEntTer"), true),
        TelaIndisponivel({QStringLiteral("DIRETORIA")}, QStringLiteral("AddUni_frmEntDiv"), true),
        TelaIndisponivel({QStringLiteral("ENTCUSVAR")}, QStringLiteral("AddUni_frmEntCusVar"), true),
        TelaIndisponivel({QStringLiteral("ENTCUSFIX")}, QStringLiteral("AddUni_frmEntCusfix"), true),
        TelaIndisponivel({QStringLiteral("ENTREC")}, QStringLiteral("AddUni_frmEntrec"), true),
        TelaIndisponivel({QStringLiteral("ENTIMP")}, QStringLiteral("AddUni_frmEntImp"), true),
        TelaIndisponivel({QStringLiteral("ESTCAP"), QStringLiteral("ENTRATEIO"), QStringLiteral("FONTESUSOS")},
                         QStringLiteral("AddUni_frmEstCap"), false),
        TelaCenarios({QStringLiteral("BALANCO"), QStringLiteral("CENARIOS")}, true),
    };
    return telas;
}
