// The screens of the simplified (yearly) family, by topic key.
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/FormularioEDIndisponivel.h"
#include "dataentry/framework/RegistroFormulariosED.h"

const std::vector<TelaED>& TelasSimplificado()
{
    static const std::vector<TelaED> telas{
        TelaIndisponivel({QStringLiteral("ENTINVINI")}, QStringLiteral("AddSimp_frmEntinvIni"), false),
        TelaIndisponivel({QStringLiteral("ENTMOD"), QStringLiteral("ENTMOI"), QStringLiteral("ENTPROD")},
                         QStringLiteral("AddSimp_frmEntMOI"), true),
        TelaIndisponivel({QStringLiteral("AUTONOMOS")}, QStringLiteral("AddSimp_frmEntTer"), true),
        TelaIndisponivel({QStringLiteral("ENTCUSFIX")}, QStringLiteral("AddSimp_frmEntCusfix"), true),
        TelaIndisponivel({QStringLiteral("ENTCUSVAR")}, QStringLiteral("AddSimp_frmEntCusVar"), true),
        TelaIndisponivel({QStringLiteral("ENTREC")}, QStringLiteral("AddSimp_frmEntrec"), true),
        TelaIndisponivel({QStringLiteral("ESTCAP"), QStringLiteral("FONTESUSOS")}, QStringLiteral("AddSimp_frmEstCap"),
                         false),
        TelaCenarios({QStringLiteral("CENARIOS")}, false),
    };
    return telas;
}
