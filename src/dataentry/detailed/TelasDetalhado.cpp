#include "dataentry/detailed/TelasDetalhado.h"

#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntDiv.h"
#include "dataentry/detailed/AddUni_frmEntImp.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntCusVar.h"
#include "dataentry/detailed/AddUni_frmEntTer.h"
#include "dataentry/detailed/AddUni_frmEntinvIni.h"
#include "dataentry/detailed/AddUni_frmEstCap.h"
#include "dataentry/detailed/AddUni_frmEntrec.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"

const std::vector<TelaED>& TelasDetalhado()
{
    static const std::vector<TelaED> telas{
        TelaInvestimentos(),
        TelaEquipe(),
        TelaTerceiros(),
        TelaDividendos(),
        TelaCustosVariaveis(),
        TelaCustosFixos(),
        TelaReceitas(),
        TelaImpostos(),
        TelaEstruturaCapital(),
        TelaCenarios({QStringLiteral("BALANCO"), QStringLiteral("CENARIOS")}, true),
    };
    return telas;
}
