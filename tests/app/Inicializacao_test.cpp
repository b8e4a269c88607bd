// The start-up's command line, the second-copy question and the failure box.
#include "ApoioApp.h"
#include "app/mdlBvento20.h"
#include "model/ErroModelo.h"
#include "platform/db/Error.h"

#include <QDir>

TEST_F(AppTeste, LinhaComandoAbrirPedeArquivoECancelarSegue)
{
    EXPECT_TRUE(main->AplicacaoInicializa(QStringLiteral("abrir")));
    ASSERT_EQ(janelas.pedidosArquivo.size(), 1u);
    EXPECT_EQ(janelas.pedidosArquivo[0].acao, 1);
    EXPECT_FALSE(main->PlanoAberto());
    EXPECT_EQ(janelas.estado, 1);
}

TEST_F(AppTeste, LinhaComandoCriarPedeModelo)
{
    EXPECT_TRUE(main->AplicacaoInicializa(QStringLiteral("CRIAR")));
    EXPECT_EQ(janelas.modelosPedidos, 1);
    EXPECT_TRUE(janelas.pedidosArquivo.empty());
}

TEST_F(AppTeste, LinhaComandoCaminhoAusenteAvisaESegue)
{
    const QString ausente = pasta.filePath(QStringLiteral("Nao existe.plnx"));
    EXPECT_TRUE(main->AplicacaoInicializa(QLatin1Char('"') + ausente + QLatin1Char('"')));
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_TRUE(caixas()[0].texto.startsWith(QStringLiteral("O Plano [%1] ").arg(ausente)));
    EXPECT_TRUE(caixas()[0].texto.endsWith(
        QStringLiteral(" não pôde ser encontrado. Favor verificar se o arquivo ainda existe.")));
    EXPECT_FALSE(main->PlanoAberto());
}

TEST_F(AppTeste, LinhaComandoEmBrancoNadaFaz)
{
    EXPECT_TRUE(main->AplicacaoInicializa(QStringLiteral("   ")));
    EXPECT_TRUE(caixas().isEmpty());
    EXPECT_TRUE(janelas.pedidosArquivo.empty());
    EXPECT_EQ(janelas.modelosPedidos, 0);
}

TEST_F(AppTeste, LinhaComandoComCaminhoAbreOPlano)
{
    const QString caminho = criaPlano(QStringLiteral("Linha"));
    EXPECT_TRUE(main->AplicacaoInicializa(caminho));
    EXPECT_TRUE(main->PlanoAberto());
    EXPECT_EQ(janelas.estado, 2);
}

TEST_F(AppTeste, SegundaInstanciaPerguntaESoSegueComSim)
{
    const QString trava = QDir(pasta.path()).filePath(QStringLiteral("trava.lock"));
    InstanciaPrograma primeira(trava);
    EXPECT_FALSE(primeira.OutraEmExecucao());
    EXPECT_TRUE(primeira.PermiteContinuar());
    EXPECT_TRUE(prompt->caixas.isEmpty());

    InstanciaPrograma segunda(trava);
    EXPECT_TRUE(segunda.OutraEmExecucao());
    prompt->respostas.push_back(Resposta::Nao);
    EXPECT_FALSE(segunda.PermiteContinuar());
    prompt->respostas.push_back(Resposta::Sim);
    EXPECT_TRUE(segunda.PermiteContinuar());
    ASSERT_EQ(prompt->caixas.size(), 2);
    EXPECT_EQ(prompt->caixas[0].texto,
              QStringLiteral("O Bravento já está sendo executado. Deseja carregar outra instância do software?"));
    EXPECT_EQ(prompt->caixas[0].botoes, Botoes::SimNao);
}

TEST(LinhaComando, JuntaOsArgumentos)
{
    EXPECT_EQ(LinhaComando({QStringLiteral("bravento")}), QString());
    EXPECT_EQ(LinhaComando({QStringLiteral("bravento"), QStringLiteral("/tmp/Meu"), QStringLiteral("Plano.plnx")}),
              QStringLiteral("/tmp/Meu Plano.plnx"));
}

// A failure that escapes the start-up is shown with its own number in the
// box's title; a start-up that ends normally shows nothing.
TEST(ExecutaInicializacao, CaixaComONumeroDaFalha)
{
    struct Caso {
        std::function<int()> passos;
        QString titulo; // empty: no box
        int codigo;
    };
    const Caso casos[] = {
        {[]() -> int { throw bv::db::Error(bv::db::err::NotADatabase, QStringLiteral("not a database")); },
         QStringLiteral("Bravento.Main.3343"), 1},
        {[]() -> int { throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("no object")); },
         QStringLiteral("Bravento.Main.91"), 1},
        {[]() -> int { throw std::runtime_error("unknown"); }, QStringLiteral("Bravento.Main.0"), 1},
        {[] { return 0; }, QString(), 0},
    };
    for (const Caso& c : casos) {
        PromptInstalado prompt;
        EXPECT_EQ(ExecutaInicializacao(c.passos), c.codigo) << c.titulo.toStdString();
        if (c.titulo.isEmpty()) {
            EXPECT_TRUE(prompt->caixas.isEmpty());
            continue;
        }
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].titulo, c.titulo);
        EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("Ocorreram erros na inicialização do Bravento,"));
        EXPECT_EQ(prompt->caixas[0].icone, Icone::Critico);
    }
}
