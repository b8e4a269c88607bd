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
    void abre(int achados)
    {
        DefineFabricaEntDad([achados](const QString&) { return std::make_unique<ContratoComAchados>(achados); });
        ASSERT_NO_FATAL_FAILURE(abrePlano());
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
    EXPECT_TRUE(main->ConsisteEntradaDeDados(true, true));
    EXPECT_TRUE(main->ConsisteEntradaDeDados(false, false));
    EXPECT_EQ(janelas.relatorios, 2);
    EXPECT_TRUE(caixas().isEmpty());
}

TEST_F(ConsistenciaTeste, SilenciosaDaTelaAtualMostraOPainel)
{
    abre(2);
    EXPECT_FALSE(main->ConsisteEntradaDeDados(true, true));
    EXPECT_EQ(janelas.avisosMostrados, 1);
    // All screens, silently: the pane is filled but not brought forward.
    EXPECT_FALSE(main->ConsisteEntradaDeDados(true, false));
    EXPECT_EQ(janelas.avisosMostrados, 1);
    EXPECT_EQ(janelas.relatorios, 2);
    EXPECT_TRUE(caixas().isEmpty());
}

TEST_F(ConsistenciaTeste, EmVozAltaPerguntaComONumero)
{
    abre(2);
    for (const auto& [resposta, esperado] : {std::pair{Resposta::Nao, false}, std::pair{Resposta::Sim, true}}) {
        prompt->caixas.clear();
        prompt->respostas.push_back(resposta);
        EXPECT_EQ(main->ConsisteTodasEntradaDeDados(QStringLiteral("imprimir")), esperado);
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].texto,
                  QStringLiteral("O documento possui pelo menos 2 inconsistências. As Projeções Financeiras podem "
                                 "apresentar erros ou informações distorcidadas.\n\nDeseja continuar assim mesmo?"));
        EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Atenção"));
    }
    // Closing checks silently.
    prompt->caixas.clear();
    EXPECT_FALSE(main->ConsisteTodasEntradaDeDados(QStringLiteral("Fechar")));
    EXPECT_TRUE(prompt->caixas.isEmpty());
}

// A check that could not run is never "consistent": silently it answers
// false and leaves the pane alone; aloud the user decides.
TEST_F(ConsistenciaTeste, VerificacaoQueNaoRodaNaoEConsistente)
{
    abre(-1);
    EXPECT_FALSE(main->ConsisteEntradaDeDados(true, false));
    EXPECT_FALSE(main->ConsisteEntradaDeDados(true, true));
    EXPECT_EQ(janelas.relatorios, 0);
    for (const auto& [resposta, esperado] : {std::pair{Resposta::Nao, false}, std::pair{Resposta::Sim, true}}) {
        prompt->caixas.clear();
        prompt->respostas.push_back(resposta);
        EXPECT_EQ(main->ConsisteTodasEntradaDeDados(QStringLiteral("EXPORTAR")), esperado);
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("Não foi possível verificar a consistência dos dados de "
                                                          "entrada.\n\nDeseja continuar assim mesmo?"));
    }
}
