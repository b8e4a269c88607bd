#include "dataentry/simplified/TelasSimplificado.h"

#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/simplified/AddSimp_frmEntCusVar.h"
#include "dataentry/simplified/AddSimp_frmEntCusfix.h"
#include "dataentry/simplified/AddSimp_frmEntMOI.h"
#include "dataentry/simplified/AddSimp_frmEntTer.h"
#include "dataentry/simplified/AddSimp_frmEntinvIni.h"
#include "dataentry/simplified/AddSimp_frmEntrec.h"
#include "dataentry/simplified/AddSimp_frmEstCap.h"

namespace {

// `refresh`: a screen handed out again first follows the plan's settings.
template <typename Tela> TelaED tela(const QStringList& chaves, const QString& nome, bool refresh)
{
    TelaED t;
    t.chaves = chaves;
    t.nomeFormulario = nome;
    t.refresh = refresh;
    t.cria = [] { return std::make_unique<Tela>(); };
    return t;
}

} // namespace

const std::vector<TelaED>& TelasSimplificado()
{
    static const std::vector<TelaED> telas{
        tela<AddSimp_frmEntinvIni>({QStringLiteral("ENTINVINI")}, QStringLiteral("AddSimp_frmEntinvIni"), false),
        tela<AddSimp_frmEntMOI>({QStringLiteral("ENTMOD"), QStringLiteral("ENTMOI"), QStringLiteral("ENTPROD")},
                                QStringLiteral("AddSimp_frmEntMOI"), true),
        tela<AddSimp_frmEntTer>({QStringLiteral("AUTONOMOS")}, QStringLiteral("AddSimp_frmEntTer"), true),
        tela<AddSimp_frmEntCusfix>({QStringLiteral("ENTCUSFIX")}, QStringLiteral("AddSimp_frmEntCusfix"), true),
        tela<AddSimp_frmEntCusVar>({QStringLiteral("ENTCUSVAR")}, QStringLiteral("AddSimp_frmEntCusVar"), true),
        tela<AddSimp_frmEntrec>({QStringLiteral("ENTREC")}, QStringLiteral("AddSimp_frmEntrec"), true),
        tela<AddSimp_frmEstCap>({QStringLiteral("ESTCAP"), QStringLiteral("FONTESUSOS")},
                                QStringLiteral("AddSimp_frmEstCap"), false),
        TelaCenarios({QStringLiteral("CENARIOS")}, false),
    };
    return telas;
}
