// The consistency checks of the data-entry screens as the application object
// runs them: the report pane gets every list, a silent check of the current
// screen with findings brings the pane forward, and a check aloud lets the
// user decide whether to go on.
#include "ApoioApp.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/TInconsistencia.h"

namespace {

// A family whose screens find `achados` inconsistencies in one topic; -1
// stands for a check that could not run.
class ContratoComAchados final : public AddIn_IEntDadProxy {
public:
    explicit ContratoComAchados(int achados) : m_achados(achados) {}
    void Free() override {}
    std::unique_ptr<TInconsistencia> ConsisteED(bool) override { return lista(); }
    std::unique_ptr<TInconsistencia> ConsisteTodasED() override { return lista(); }

private:
    std::unique_ptr<TInconsistencia> lista() const
    {
        if (m_achados < 0)
            return nullptr;
        auto l = std::make_unique<TInconsistencia>();
        for (int k = 0; k < m_achados; ++k)
            l->AddInconsistencia(QStringLiteral("Receitas: informe o preço do produto %1.").arg(k + 1));
        if (m_achados == 0)
            l->AddInconsistencia(QStringLiteral("Todos os dados estão consistentes."), QString(), 0, 2);
        l->AddInconsistencia(QStringLiteral("Receitas"), QStringLiteral("12"), 12, 1);
        return l;
    }
    int m_achados;
};

class ConsistenciaTeste : public AppTeste {
protected:
    void abre(int achados, const QString& nome = QStringLiteral("Plano"))
    {
        DefineFabricaEntDad([achados](const QString&) { return std::make_unique<ContratoComAchados>(achados); });
        ASSERT_NO_FATAL_FAILURE(abrePlano(nome));
        janelas.relatorios = 0;
        janelas.avisosMostrados = 0;
        prompt->caixas.clear();
    }
    void TearDown() override
    {
        DefineFabricaEntDad({});
        AppTeste::TearDown();
    }
};

} // namespace

TEST_F(ConsistenciaTeste, SemAchadosSegue)
{
    abre(0);
    EXPECT_TRUE(main->ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TelaAtual));
    EXPECT_TRUE(main->ConsisteEntradaDeDados(ModoConsistencia::Pergunta, AlcanceConsistencia::TodasAsTelas));
    EXPECT_EQ(janelas.relatorios, 2);
    EXPECT_TRUE(caixas().isEmpty());
}

TEST_F(ConsistenciaTeste, SilenciosaDaTelaAtualMostraOPainel)
{
    abre(2);
    EXPECT_FALSE(main->ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TelaAtual));
    EXPECT_EQ(janelas.avisosMostrados, 1);
    // All screens, silently: the pane is filled but not brought forward.
    EXPECT_FALSE(
        main->ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TodasAsTelas));
    EXPECT_EQ(janelas.avisosMostrados, 1);
    EXPECT_EQ(janelas.relatorios, 2);
    EXPECT_TRUE(caixas().isEmpty());
}

// The question names the count in the singular or the plural it takes.
class ConsistenciaContada : public ConsistenciaTeste, public ::testing::WithParamInterface<int> {};

TEST_P(ConsistenciaContada, EmVozAltaPerguntaComONumero)
{
    const int n = GetParam();
    abre(n);
    const QString achados =
        n == 1 ? QStringLiteral("1 inconsistência") : QStringLiteral("%1 inconsistências").arg(n);
    for (const auto& [resposta, esperado] : {std::pair{Resposta::Nao, false}, std::pair{Resposta::Sim, true}}) {
        prompt->caixas.clear();
        prompt->respostas.push_back(resposta);
        EXPECT_EQ(main->ConsisteTodasEntradaDeDados(AcaoConsistencia::Imprimir), esperado);
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(
            prompt->caixas[0].texto,
            QStringLiteral("O documento possui pelo menos %1. As Projeções Financeiras podem "
                           "apresentar erros ou informações distorcidas.\n\nDeseja continuar assim mesmo?")
                .arg(achados));
        EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Atenção"));
    }
    // The check command checks silently.
    prompt->caixas.clear();
    EXPECT_FALSE(main->ConsisteTodasEntradaDeDados(AcaoConsistencia::Verificar));
    EXPECT_TRUE(prompt->caixas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(UmaEDuas, ConsistenciaContada, ::testing::Values(1, 2));

// A check that could not run is never "consistent": silently it answers
// false and leaves the pane alone; aloud the user decides.
TEST_F(ConsistenciaTeste, VerificacaoQueNaoRodaNaoEConsistente)
{
    abre(-1);
    EXPECT_FALSE(
        main->ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TodasAsTelas));
    EXPECT_FALSE(main->ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TelaAtual));
    EXPECT_EQ(janelas.relatorios, 0);
    for (const auto& [resposta, esperado] : {std::pair{Resposta::Nao, false}, std::pair{Resposta::Sim, true}}) {
        prompt->caixas.clear();
        prompt->respostas.push_back(resposta);
        EXPECT_EQ(main->ConsisteTodasEntradaDeDados(AcaoConsistencia::Exportar), esperado);
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("Não foi possível verificar a consistência dos dados de "
                                                          "entrada.\n\nDeseja continuar assim mesmo?"));
    }
}

namespace {
int primeiraTelaED(TMain& m)
{
    TSumario* s = m.Sumario();
    for (long k = 1; s && k <= s->Count(); ++k)
        if (s->Item(k)->Classe() == ClasseTopico::EntradaDados)
            return static_cast<int>(k);
    return 0;
}
} // namespace

// The report keeps the findings of the topics checked before; the check of
// the current screen answers for that screen alone: a clean screen passes
// (no report brought forward) and its topic can be concluded, a screen with
// a finding of its own cannot.
TEST_F(ConsistenciaTeste, TelaAtualRespondePorSeusProprosAchados)
{
    struct Caso {
        int proprios, deOutros;
        bool passa;
    };
    int n = 0;
    for (const Caso& k : {Caso{0, 2, true}, Caso{1, 0, false}, Caso{1, 2, false}}) {
        abre(k.proprios, QStringLiteral("Plano%1").arg(++n));
        janelas.achadosDeOutrosTopicos = k.deOutros;
        const int e = primeiraTelaED(*main);
        ASSERT_GT(e, 0);
        const auto linha = main->Sumario()->Item(e);
        linha->SetStatusEdicao(StatusTopico::EmEdicao);

        EXPECT_EQ(main->ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TelaAtual),
                  k.passa)
            << k.proprios << ' ' << k.deOutros;
        EXPECT_EQ(janelas.avisosMostrados, k.passa ? 0 : 1) << k.proprios << ' ' << k.deOutros;
        main->ItemStatusEdicao(*linha, StatusTopico::Concluido, false);
        EXPECT_EQ(linha->StatusEdicao(), k.passa ? StatusTopico::Concluido : StatusTopico::EmEdicao)
            << k.proprios << ' ' << k.deOutros;
        // A check of every screen still goes by the whole report.
        EXPECT_EQ(
            main->ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TodasAsTelas),
            k.proprios + k.deOutros == 0);
        prompt->respostas.push_back(Resposta::Nao);
        main->PlanoFechar();
    }
}

// A change of a screen that its check has not seen yet is checked before
// the screen is left, so that the report does not keep a finding the screen
// no longer has; with nothing owed, leaving checks nothing.
TEST_F(ConsistenciaTeste, SairDaTelaComMudancaAindaNaoVerificadaVerificaAntes)
{
    abre(1);
    const int e = primeiraTelaED(*main);
    ASSERT_GT(e, 0);
    const int outro = e == 1 ? 2 : 1;
    ASSERT_TRUE(main->NavegadorMoverPara(e));
    janelas.relatorios = 0;
    main->AtualizaConsistenciaED(); // the user changed a value
    ASSERT_TRUE(janelas.verificacaoPendente);
    ASSERT_TRUE(main->NavegadorMoverPara(outro));
    EXPECT_EQ(janelas.relatorios, 1);
    EXPECT_FALSE(janelas.verificacaoPendente);

    ASSERT_TRUE(main->NavegadorMoverPara(e));
    ASSERT_TRUE(main->NavegadorMoverPara(outro));
    EXPECT_EQ(janelas.relatorios, 1);
}
