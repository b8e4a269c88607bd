// The screens of the detailed (monthly) family, by topic key.
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntDiv.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntTer.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/FormularioEDIndisponivel.h"
#include "dataentry/framework/RegistroFormulariosED.h"

const std::vector<TelaED>& TelasDetalhado()
{
    static const std::vector<TelaED> telas{
        TelaIndisponivel({QStringLiteral("ENTINVINI")}, QStringLiteral("AddUni_frmEntinvIni"), false),
        TelaEquipe(),
        TelaTerceiros(),
        TelaDividendos(),
        TelaIndisponivel({QStringLiteral("ENTCUSVAR")}, QStringLiteral("AddUni_frmEntCusVar"), true),
        TelaCustosFixos(),
        TelaIndisponivel({QStringLiteral("ENTREC")}, QStringLiteral("AddUni_frmEntrec"), true),
        TelaIndisponivel({QStringLiteral("ENTIMP")}, QStringLiteral("AddUni_frmEntImp"), true),
        TelaIndisponivel({QStringLiteral("ESTCAP"), QStringLiteral("ENTRATEIO"), QStringLiteral("FONTESUSOS")},
                         QStringLiteral("AddUni_frmEstCap"), false),
        TelaCenarios({QStringLiteral("BALANCO"), QStringLiteral("CENARIOS")}, true),
    };
    return telas;
}
