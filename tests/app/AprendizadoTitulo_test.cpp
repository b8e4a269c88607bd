// The topic title command, the learning mode and the panes that follow the
// topic, on the application object with headless windows.
#include "ApoioApp.h"
#include "foundation/Objetos.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "platform/sheet/Workbook.h"

class TituloTeste : public AppTeste {
protected:
    void SetUp() override
    {
        AppTeste::SetUp();
        abrePlano(QStringLiteral("Titulos"));
    }
    // Walks the summary by its 1-based positions, 1 to Count(), and returns the first topic of the
    // given class whose Tipo is not "P"; it returns 0 when none matches, which callers reject with
    // ASSERT_GT. For example, if positions 1 and 2 hold "P" items and position 3 holds a Planilha
    // topic, the result is 3.
    int posicaoDaClasse(ClasseTopico classe)
    {
        TSumario* s = main->Sumario();
        for (long k = 1; k <= s->Count(); ++k)
            if (s->Item(k)->Classe() == classe && s->Item(k)->Tipo() != QStringLiteral("P"))
                return static_cast<int>(k);
        return 0;
    }
};

TEST_F(TituloTeste, TituloProprioMostraOOriginalEntreColchetesEVoltaAoDoModelo)
{
    const QString original = main->ItemAtual()->ItemModelo()->Titulo();
    // The queued answer is taken by the next title prompt, so it must be pushed before
    // TopicoAlterarTitulo runs.
    janelas.titulos.push_back(QStringLiteral("Resumo da padaria"));
    main->TopicoAlterarTitulo();
    ASSERT_EQ(janelas.titulosPedidos.size(), 1u);
    // The prompt is asked with the template's title as its first value, whatever the plan's title
    // is.
    EXPECT_EQ(janelas.titulosPedidos[0].first, original);
    EXPECT_EQ(main->ItemAtual()->Titulo(), QStringLiteral("Resumo da padaria"));
    // For example, with the template title "Resumo", the full title reads "Resumo da padaria
    // [Resumo]".
    EXPECT_EQ(main->ItemAtual()->TituloCompleto(), QStringLiteral("Resumo da padaria [") + original + ']');
    EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    EXPECT_GE(janelas.atualizacoesNavegador, 1);
    EXPECT_EQ(janelas.atualizacoes.last(), QStringLiteral("N"));

    // Saved and read back.
    ASSERT_TRUE(main->PlanoSalvar(true));
    // Closing and reopening from caminho checks that the title was stored in the file, not only
    // held in memory.
    ASSERT_TRUE(main->PlanoFechar());
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    EXPECT_EQ(main->ItemAtual()->Titulo(), QStringLiteral("Resumo da padaria"));

    // The template's title, letter for letter, clears the plan's own.
    janelas.titulos.push_back(original);
    main->TopicoAlterarTitulo();
    // An answer equal to the template's title stores an empty plan title rather than a copy of it.
    EXPECT_EQ(main->ItemAtual()->ItemPlano()->Titulo(), QString());
    EXPECT_EQ(main->ItemAtual()->TituloCompleto(), original);
}

TEST_F(TituloTeste, CancelarNaoMudaNada)
{
    const QString antes = main->ItemAtual()->TituloCompleto();
    // An empty optional answers the prompt as cancelled.
    janelas.titulos.push_back(std::nullopt);
    main->TopicoAlterarTitulo();
    EXPECT_EQ(main->ItemAtual()->TituloCompleto(), antes);
    EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
}

TEST_F(TituloTeste, TopicoDePlanilhaEscreveOTituloNaCelulaA3)
{
    const int k = posicaoDaClasse(ClasseTopico::Planilha);
    ASSERT_GT(k, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(k));
    // The sheet number is read before the change, because TextSRC needs it to reach the topic's
    // cells.
    const int pasta = main->ItemAtual()->Pasta();
    const QString original = main->ItemAtual()->ItemModelo()->Titulo();
    janelas.titulos.push_back(QStringLiteral("Resultados esperados"));
    main->TopicoAlterarTitulo();
    // Row 3, column 1 of that sheet is cell A3.
    EXPECT_EQ(main->Planilha()->TextSRC(pasta, 3, 1), QStringLiteral("Resultados esperados"));
    janelas.titulos.push_back(original);
    main->TopicoAlterarTitulo();
    EXPECT_EQ(main->Planilha()->TextSRC(pasta, 3, 1), original);
}

TEST_F(TituloTeste, PainelDeAprendizadoEOpinioesSeguemOTopico)
{
    const QString contexto = main->ItemAtual()->ContextID();
    ASSERT_FALSE(contexto.isEmpty());
    // Opening the plan already gave the panes the first topic's context and template code.
    EXPECT_EQ(janelas.contextos.last(), contexto);
    EXPECT_EQ(janelas.topicosConsultoria.back(), main->ItemAtual()->ItemModelo()->codigo());
    ASSERT_TRUE(main->NavegadorMoverAvancar());
    EXPECT_EQ(janelas.contextos.last(), main->ItemAtual()->ContextID());
    EXPECT_EQ(janelas.topicosConsultoria.back(), main->ItemAtual()->ItemModelo()->codigo());
}

TEST_F(TituloTeste, ModoAprendizadoTomaOLugarDosEditoresESaidaDevolveOEditor)
{
    // Clearing first means only the refreshes caused by this switch are compared.
    janelas.atualizacoes.clear();
    main->ModoAprendizado(true);
    EXPECT_TRUE(main->EmModoAprendizado());
    EXPECT_EQ(janelas.aprendizado, std::vector<bool>({true}));
    EXPECT_EQ(janelas.atualizacoes, QStringList({QStringLiteral("A")}));

    janelas.atualizacoes.clear();
    main->ModoAprendizado(false);
    EXPECT_FALSE(main->EmModoAprendizado());
    EXPECT_EQ(janelas.aprendizado.back(), false);
    EXPECT_EQ(janelas.atualizacoes, QStringList({QStringLiteral("T")}));

    // Closing the plan ends the mode; without a plan it does not start.
    main->ModoAprendizado(true);
    // Closing the plan must also turn the mode off.
    ASSERT_TRUE(main->PlanoFechar());
    EXPECT_FALSE(main->EmModoAprendizado());
    // With no plan open, asking for the mode leaves it off.
    main->ModoAprendizado(true);
    EXPECT_FALSE(main->EmModoAprendizado());
}
