/*
 * Tests the data access object of the template database: how BraventoKey joins key parts, what its
 * members report before a database is loaded, and how Carrega_Modelo builds the contract object,
 * fills the topic and parameter caches and shares the main object. BaseModelo supplies a loaded
 * dao and avisos(), the list of reported notice codes. The plain TDAOBravento test builds its own
 * unloaded object with only a prompt installed. ContratoContado adds to g_frees on each Free, so a
 * test can see when the dao releases a contract object.
 */
#include "BaseTeste.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "model/TTopico.h"

namespace {
// A global counter of ContratoContado::Free calls; a test must set it to zero before relying on
// it.
int g_frees = 0;
class ContratoContado : public AddIn_IEntDadProxy {
public:
    void Free() override { ++g_frees; }
};
} // namespace

TEST(BraventoKey, BuildsKeysFromThePresentParts)
{
    struct Caso {
        std::optional<QVariant> top, mod, pln, par;
        QString chave;
    };
    // Each present part adds its value and then its suffix; an empty optional adds nothing, so
    // four empty parts give an empty key. The topic part comes before the plan and parameter
    // parts, so -3 and SIGLA give -3T.SIGLAP., and zero or negative codes are written as plain
    // numbers.
    const Caso casos[] = {
        {QVariant(15), {}, {}, {}, "15T."},
        {{}, QVariant("PIC"), {}, {}, "PICM."},
        {{}, {}, {}, QVariant("ConNomEmp"), "ConNomEmpPR."},
        {QVariant(15), {}, {}, QVariant("ConNomEmp"), "15T.ConNomEmpPR."},
        {{}, {}, {}, {}, ""},
        {QVariant(0), {}, {}, {}, "0T."},
        {QVariant(-3), {}, QVariant("SIGLA"), {}, "-3T.SIGLAP."},
        {QVariant(), {}, {}, {}, "T."}, // supplied but absent: suffix alone
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TDAOBravento::BraventoKey(c.top, c.mod, c.pln, c.par), c.chave) << c.chave.toStdString();
}

TEST(TDAOBravento, MembersBeforeLoadReportMisuse)
{
    // Installs a prompt that records each reported error, so the notices can be read back from
    // prompt->erros afterwards.
    PromptInstalado prompt;
    TDAOBravento dao;
    EXPECT_FALSE(dao.Carrega_Modelo("TESTE"));
    EXPECT_EQ(dao.Topicos(), nullptr);
    EXPECT_EQ(dao.ModeloAtual(), nullptr);
    EXPECT_FALSE(dao.BD_DAOBravento().isOpen());
    QStringList a;
    // numeroAvisoOriginal is collected here; each of the four members called without a database
    // reports its own .1.2 notice, in call order.
    for (const auto& r : prompt->erros)
        a << r.numeroAvisoOriginal;
    EXPECT_EQ(a, QStringList({"Bravento.TDAOBravento.CarMod.1.2", "Bravento.TDAOBravento.GetTopicos.1.2",
                              "Bravento.TDAOBravento.GetModAtu.1.2", "Bravento.TDAOBravento.GetBD.1.2"}));
}

TEST_F(BaseModelo, TopicsBeforeAnyTemplateReportTheSelection)
{
    // Before any Carrega_Modelo there is no current template, so Topicos answers null and reports
    // CargTopic rather than a misuse notice.
    EXPECT_EQ(dao->Topicos(), nullptr);
    EXPECT_EQ(avisos(), QStringList({"Bravento.TDAOBravento.CargTopic.0.91"}));
}

TEST_F(BaseModelo, LoadingATemplateCreatesItsContractObject)
{
    ASSERT_TRUE(dao->Carrega_Modelo("TESTE"));
    // Both TESTE and SIMPLES yield an AddIn_EntDadMinimo; the two templates differ only in
    // Simplificado.
    auto* uni = dynamic_cast<AddIn_EntDadMinimo*>(dao->EntradasDeDados());
    ASSERT_NE(uni, nullptr);
    EXPECT_FALSE(uni->Simplificado());
    ASSERT_TRUE(dao->Carrega_Modelo("SIMPLES")); // class name in any letter case
    auto* simp = dynamic_cast<AddIn_EntDadMinimo*>(dao->EntradasDeDados());
    ASSERT_NE(simp, nullptr);
    EXPECT_TRUE(simp->Simplificado());
    EXPECT_EQ(dao->ModeloAtual()->Nome(), "SIMPLES");
    EXPECT_TRUE(avisos().isEmpty());
}

TEST_F(BaseModelo, UnknownClassLeavesNoContractObject)
{
    // SEMCLASSE gives no contract object: the load fails, EntradasDeDados stays null and one
    // CargAddED notice is reported.
    EXPECT_FALSE(dao->Carrega_Modelo("SEMCLASSE"));
    EXPECT_EQ(dao->EntradasDeDados(), nullptr);
    EXPECT_EQ(avisos(), QStringList({"Bravento.TDAOBravento.CargAddED.0.91"}));
}

TEST_F(BaseModelo, MissingTemplateStaysCurrentUnloaded)
{
    // For a name with no row the load fails, but ModeloAtual still holds an unloaded TModelo, so
    // later calls reach it instead of null.
    EXPECT_FALSE(dao->Carrega_Modelo("NENHUM"));
    EXPECT_EQ(dao->EntradasDeDados(), nullptr);
    ASSERT_NE(dao->ModeloAtual(), nullptr);
    EXPECT_FALSE(dao->ModeloAtual()->carregado());
    // Drops the notices of the failed load so that only the one from Topicos is checked.
    limpaAvisos();
    ASSERT_NE(dao->Topicos(), nullptr); // the unloaded template answers an empty name
    EXPECT_EQ(dao->Topicos()->Count(), 0);
    // The topic list is empty, and the only notice comes from reading the unloaded template's
    // name.
    EXPECT_EQ(avisos(), QStringList({"Bravento.TModelo.GetNom.1.2"}));
}

TEST_F(BaseModelo, EachLoadFreesThePreviousContractObject)
{
    g_frees = 0;
    // The factory now builds counting objects, so the release of the first contract object during
    // the second load shows in g_frees.
    DefineFabricaEntDad([](const QString&) { return std::make_unique<ContratoContado>(); });
    ASSERT_TRUE(dao->Carrega_Modelo("TESTE"));
    auto primeiro = dao->ModeloAtual();
    ASSERT_TRUE(dao->Carrega_Modelo("TESTE"));
    // Exactly one Free: the previous object is released on reload while the new one is still held.
    EXPECT_EQ(g_frees, 1);
    // Each load also makes a new TModelo instead of reusing the current one.
    EXPECT_NE(dao->ModeloAtual(), primeiro);
    // An empty factory is set again so later tests do not get counting objects.
    DefineFabricaEntDad({});
}

TEST_F(BaseModelo, TopicCacheFillsOnceAndHoldsTheOutlineTopics)
{
    ASSERT_TRUE(dao->Carrega_Modelo("TESTE"));
    ColecaoTopicos* t = dao->Topicos();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Count(), 6);
    // The first Topicos call fills the cache with the six outline topics; the second returns the
    // same pointer, so it is filled only once.
    EXPECT_EQ(dao->Topicos(), t);
    // The lowercase key 4t. still finds topic 4, whose data-entry key is ENTMOI.
    EXPECT_EQ(t->Item("4t.")->EntradaDadosKey(), "ENTMOI");
    // The same load fills the parameter cache with four parameters.
    EXPECT_EQ(dao->Parametros()->Count(), 4);
}

TEST_F(BaseModelo, ContractObjectsShareTheMainObject)
{
    auto* principal = reinterpret_cast<TMain*>(0x1234); // only compared, never used
    dao->SetMain(principal);
    ASSERT_TRUE(dao->Carrega_Modelo("TESTE"));
    EXPECT_EQ(dao->EntradasDeDados()->MainObject(), principal);
    // A contract object made outside the dao reports the same main object, and after
    // SetMain(nullptr) and a reload it reports null too, so the reference is not fixed when the
    // object is built.
    AddIn_EntDadMinimo outro(true);
    EXPECT_EQ(outro.MainObject(), principal); // one reference for both families
    outro.Free();
    outro.Free(); // a second call finds nothing to do
    dao->SetMain(nullptr);
    ASSERT_TRUE(dao->Carrega_Modelo("SIMPLES"));
    EXPECT_EQ(outro.MainObject(), nullptr);
}

// Asked with no plan set, the access object hands out an empty plan and
// keeps it: the same object comes back until another plan is set.
TEST_F(BaseModelo, PlanoAtualSemPlanoDaUmPlanoVazioEOGuarda)
{
    const std::shared_ptr<TPlano> vazio = dao->PlanoAtual();
    ASSERT_NE(vazio, nullptr);
    EXPECT_FALSE(vazio->carregado());
    EXPECT_EQ(dao->PlanoAtual(), vazio);
    auto outro = std::make_shared<TPlano>();
    dao->SetPlanoAtual(outro);
    EXPECT_EQ(dao->PlanoAtual(), outro);
    // Setting null clears the plan, so the next PlanoAtual makes a fresh empty plan that is not
    // the one just set.
    dao->SetPlanoAtual(nullptr);
    const std::shared_ptr<TPlano> novo = dao->PlanoAtual();
    ASSERT_NE(novo, nullptr);
    EXPECT_NE(novo, outro);
    EXPECT_TRUE(avisos().isEmpty());
}
