// The screen factories of both families and their registry: keys in any
// case, reuse with and without a refresh, a new instance on request, the
// scenario screen in each family, an unknown key, and the release of every
// screen handed out.
#include "PromptRoteirizado.h"
#include "dataentry/detailed/TelasDetalhado.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/FormularioED.h"
#include "dataentry/framework/RegistroFormulariosED.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "dataentry/simplified/TelasSimplificado.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A screen that counts its refreshes.
class TelaContada : public FormularioED {
public:
    // Loading, writing and the full check always succeed, so only the registry's choice of
    // instance and its refreshes are under test.
    explicit TelaContada(const QString& nome) : FormularioED(nome) {}
    bool LeDadosPlanilha() override { return true; }
    bool EscreveDadosPlanilha() override { return true; }
    bool ConsistenciaCompleta(bool, TInconsistencia*) override { return true; }
    // Counts each refresh the registry asks of a reused screen, which tells reuse with a refresh
    // apart from reuse without one.
    void RefreshEntDad() override { ++refreshes; }
    int refreshes = 0;
};

// Builds an entry from its keys, the screen name and whether reuse refreshes. Its factory makes a
// new TelaContada with that name on each call, and the last member is left default.
TelaED tela(QStringList chaves, const QString& nome, bool refresh)
{
    return TelaED{std::move(chaves), nome, refresh, [nome] { return std::make_unique<TelaContada>(nome); }, {}};
}

std::vector<TelaED> familia()
{
    // ENTMOD and ENTMOI share one entry that refreshes on reuse, ENTINVINI is reused without a
    // refresh, and CENARIOS comes from TelaCenarios.
    return {tela({QStringLiteral("ENTMOD"), QStringLiteral("ENTMOI")}, QStringLiteral("AddUni_frmEntMOI"), true),
            tela({QStringLiteral("ENTINVINI")}, QStringLiteral("AddUni_frmEntinvIni"), false),
            TelaCenarios({QStringLiteral("CENARIOS")}, true)};
}

class Registro : public ::testing::Test {
protected:
    // Each test gets its own PromptInstalado, and the tests read prompt->caixas to see which
    // message boxes were shown.
    PromptInstalado prompt;
};

} // namespace

// Keys match regardless of case. "entmoi" creates the screen and "EntMod", another key of the same
// entry, hands back that same instance, so only one screen is loaded.
TEST_F(Registro, ChaveEmQualquerCaixaEscolheAMesmaTela)
{
    RegistroFormulariosED r(familia(), true);
    FormularioED* a = r.Cria(QStringLiteral("entmoi"), false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->NomeFormulario(), QStringLiteral("AddUni_frmEntMOI"));
    EXPECT_EQ(r.Cria(QStringLiteral("EntMod"), false), a);
    EXPECT_EQ(r.Carregados(), 1);
}

// A new screen starts at 0 refreshes and each reuse of ENTMOI adds one, while ENTINVINI stays at
// 0. Passing true forces a second ENTMOI, so three screens are loaded: two ENTMOI and one
// ENTINVINI.
TEST_F(Registro, ReusoComESemRefreshENovaInstancia)
{
    RegistroFormulariosED r(familia(), true);
    auto* moi = static_cast<TelaContada*>(r.Cria(QStringLiteral("ENTMOI"), false));
    EXPECT_EQ(moi->refreshes, 0); // a new screen is not refreshed
    r.Cria(QStringLiteral("ENTMOI"), false);
    EXPECT_EQ(moi->refreshes, 1);
    auto* inv = static_cast<TelaContada*>(r.Cria(QStringLiteral("ENTINVINI"), false));
    r.Cria(QStringLiteral("ENTINVINI"), false);
    EXPECT_EQ(inv->refreshes, 0);

    FormularioED* outra = r.Cria(QStringLiteral("ENTMOI"), true);
    EXPECT_NE(outra, moi);
    EXPECT_EQ(r.Carregados(), 3);
    // The newest instance is the one handed out from then on.
    EXPECT_EQ(r.Cria(QStringLiteral("ENTMOI"), false), outra);
}

// The registry built with true answers an unknown key with null and one "Atenção" box. The one
// built with false returns null without a box, so the count stays at 1.
TEST_F(Registro, ChaveDesconhecidaNaoDaTela)
{
    RegistroFormulariosED detalhado(familia(), true);
    EXPECT_EQ(detalhado.Cria(QStringLiteral("ENTPROD"), false), nullptr);
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("Entrada de dados inválida."));
    EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Atenção"));

    RegistroFormulariosED simplificado(familia(), false);
    EXPECT_EQ(simplificado.Cria(QStringLiteral("DIRETORIA"), false), nullptr);
    EXPECT_EQ(prompt->caixas.size(), 1);
}

// QPointer turns null when its screen is deleted, which shows what Libera released, CENARIOS
// included.
TEST_F(Registro, LiberaTodasAsTelasACenariosInclusive)
{
    RegistroFormulariosED r(familia(), true);
    QPointer<FormularioED> moi = r.Cria(QStringLiteral("ENTMOI"), false);
    QPointer<FormularioED> cen = r.Cria(QStringLiteral("CENARIOS"), false);
    {
        // A screen destroyed with the window that hosted it leaves the
        // registry by itself.
        QWidget host;
        r.Cria(QStringLiteral("ENTINVINI"), false)->setParent(&host);
    }
    // Three screens were handed out, and the one deleted along with host is no longer counted.
    EXPECT_EQ(r.Carregados(), 2);
    r.Libera();
    EXPECT_TRUE(moi.isNull());
    EXPECT_TRUE(cen.isNull());
    EXPECT_EQ(r.Carregados(), 0);
    r.Libera(); // nothing left: nothing happens
}

TEST_F(Registro, AsFamiliasReaisConhecemSuasChaves)
{
    // Each key gets a fresh registry of the detailed family.
    for (const char* k : {"ENTINVINI", "ENTMOD", "ENTMOI", "AUTONOMOS", "DIRETORIA", "ENTCUSVAR", "ENTCUSFIX",
                          "ENTREC", "ENTIMP", "ESTCAP", "ENTRATEIO", "FONTESUSOS", "BALANCO", "CENARIOS"})
        EXPECT_TRUE(RegistroFormulariosED(TelasDetalhado(), true).ConheceChave(QLatin1String(k))) << k;
    for (const char* k : {"ENTINVINI", "ENTMOD", "ENTMOI", "ENTPROD", "AUTONOMOS", "ENTCUSFIX", "ENTCUSVAR",
                          "ENTREC", "ESTCAP", "FONTESUSOS", "CENARIOS"})
        EXPECT_TRUE(RegistroFormulariosED(TelasSimplificado(), false).ConheceChave(QLatin1String(k))) << k;
    // These four detailed keys are absent from the simplified family.
    for (const char* k : {"DIRETORIA", "ENTIMP", "ENTRATEIO", "BALANCO"})
        EXPECT_FALSE(RegistroFormulariosED(TelasSimplificado(), false).ConheceChave(QLatin1String(k))) << k;
}

TEST_F(Registro, CenariosDeCadaFamiliaUsamSuasLinhas)
{
    AddUni_clsEntDadProxy uni(TelasDetalhado());
    AddSimp_clsEntDadProxy simp(TelasSimplificado());
    // In the detailed family BALANCO also resolves to the scenario screen class, and the
    // lower-case key still matches.
    auto* a = dynamic_cast<AddSimp_frmCenarios*>(uni.GetFormularioEntradaDeDados(QStringLiteral("balanco")));
    auto* b = dynamic_cast<AddSimp_frmCenarios*>(simp.GetFormularioEntradaDeDados(QStringLiteral("CENARIOS")));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->EDUniversal);
    EXPECT_FALSE(b->EDUniversal);
    EXPECT_EQ(a->Proxy(), &uni);
    EXPECT_EQ(b->Proxy(), &simp);
    // The pointer goes null once Free deletes the screen that the simplified proxy handed out.
    QPointer<FormularioED> viva = b;
    simp.Free();
    EXPECT_TRUE(viva.isNull());
    EXPECT_EQ(uni.GetFormularioEntradaDeDados(QStringLiteral("XYZ")), nullptr);
}
