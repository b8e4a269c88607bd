// The contract objects of both families: the factory, the shared main
// object, and what they answer without an open plan.
#include "dataentry/EntradaDeDados.h"
#include "dataentry/detailed/TelasDetalhado.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "dataentry/simplified/TelasSimplificado.h"
#include "model/TDAOBravento.h"
#include "platform/sheet/Workbook.h"

#include <gtest/gtest.h>

TEST(ContratoEntDad, FabricaEscolhePelaClasseEmQualquerCaixa)
{
    EXPECT_NE(dynamic_cast<AddUni_clsEntDadProxy*>(CriaEntDadProxy("addUNI_clsEntDadProxy").get()), nullptr);
    EXPECT_NE(dynamic_cast<AddSimp_clsEntDadProxy*>(CriaEntDadProxy("AddSimp_clsEntDadProxy").get()),
              nullptr);
    EXPECT_EQ(CriaEntDadProxy("AddOutra_clsEntDadProxy"), nullptr);
    InstalaEntradaDeDados();
    EXPECT_NE(dynamic_cast<AddSimp_clsEntDadProxy*>(CriaEntradaDeDados("ADDSIMP_CLSENTDADPROXY").get()),
              nullptr);
    DefineFabricaEntDad({});
    EXPECT_NE(dynamic_cast<AddIn_EntDadMinimo*>(CriaEntradaDeDados("ADDSIMP_CLSENTDADPROXY").get()), nullptr);
}

TEST(ContratoEntDad, AsDuasFamiliasLeemOMesmoObjetoPrincipal)
{
    auto* principal = reinterpret_cast<TMain*>(0x10); // only compared
    AddUni_clsEntDadProxy uni(TelasDetalhado());
    AddSimp_clsEntDadProxy simp(TelasSimplificado());
    uni.SetMainObject(principal);
    EXPECT_EQ(simp.MainObject(), principal);
    simp.SetMainObject(nullptr);
    EXPECT_EQ(uni.MainObject(), nullptr);
}

TEST(ContratoEntDad, SemPlanoAbertoNadaEVerificado)
{
    for (const char* classe : {"AddUni_clsEntDadProxy", "AddSimp_clsEntDadProxy"}) {
        auto ed = CriaEntDadProxy(classe);
        ASSERT_NE(ed, nullptr);
        ed->SetMainObject(nullptr);
        // A key the family does not know gives no screen.
        EXPECT_EQ(ed->GetFormularioEntradaDeDados("NENHUMA"), nullptr);
        // The current screen: none, so nothing found; all screens: not
        // checked, which is never taken for consistent.
        EXPECT_EQ(ed->ConsisteED(true)->Count(), 0);
        EXPECT_EQ(ed->ConsisteTodasED(), nullptr);
        ed->Free();
        ed->Free();
    }
}

TEST(ContratoEntDad, SemPlanoAbertoAsOperacoesDoPlanoNaoFazemNada)
{
    AddUni_clsEntDadProxy uni(TelasDetalhado());
    AddSimp_clsEntDadProxy simp(TelasSimplificado());
    uni.SetMainObject(nullptr);
    EXPECT_TRUE(uni.EscondeLinhasColunasNaoUsadas(true, true));
    EXPECT_TRUE(simp.EscondeLinhasColunasNaoUsadas(false, true));
    EXPECT_TRUE(uni.ZeraEDsPerPlanejamento());
    EXPECT_TRUE(simp.ZeraEDsPerPlanejamento());
    // a workbook of one sheet: its titles alone
    bv::sheet::Workbook wb;
    if (wb.NumSheets() == 0)
        wb.InsertSheets(1);
    ASSERT_EQ(wb.NumSheets(), 1);
    EXPECT_TRUE(uni.EscondeTituloVisualizacao(wb, true));
    EXPECT_TRUE(wb.isRowHidden(1, 2));
}
