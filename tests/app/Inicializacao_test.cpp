// The start-up's command line, the second-copy question and the failure box.
#include "ApoioApp.h"
#include "app/mdlBvento20.h"
#include "model/ErroModelo.h"
#include "platform/db/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

TEST_F(AppTeste, LinhaComandoAbrirPedeArquivoECancelarSegue)
{
    // The command "abrir" leads to exactly one file request, with the Open action. No plan opens
    // from it, yet start-up still returns true and the interface stays in the no-plan state.
    EXPECT_TRUE(main->AplicacaoInicializa(QStringLiteral("abrir")));
    ASSERT_EQ(janelas.pedidosArquivo.size(), 1u);
    EXPECT_EQ(janelas.pedidosArquivo[0].acao, AcaoArquivo::Abrir);
    EXPECT_FALSE(main->PlanoAberto());
    EXPECT_EQ(janelas.estado, EstadoInterface::SemPlano);
}

TEST_F(AppTeste, LinhaComandoCriarPedeModelo)
{
    // Written in capitals here, the create command asks for a template once and makes no file
    // request.
    EXPECT_TRUE(main->AplicacaoInicializa(QStringLiteral("CRIAR")));
    EXPECT_EQ(janelas.modelosPedidos, 1);
    EXPECT_TRUE(janelas.pedidosArquivo.empty());
}

TEST_F(AppTeste, LinhaComandoCaminhoAusenteAvisaESegue)
{
    const QString ausente = pasta.filePath(QStringLiteral("Nao existe.plnx"));
    // The path is wrapped in double quotes, as a path with spaces would arrive. The message must
    // name the bare path, so the quotes are stripped before the lookup.
    EXPECT_TRUE(main->AplicacaoInicializa(QLatin1Char('"') + ausente + QLatin1Char('"')));
    // Exactly one box appears and start-up still returns true, so a missing plan is a warning and
    // not a failure.
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_TRUE(caixas()[0].texto.startsWith(QStringLiteral("O Plano [%1] ").arg(ausente)));
    EXPECT_TRUE(caixas()[0].texto.endsWith(
        QStringLiteral(" não pôde ser encontrado. Favor verificar se o arquivo ainda existe.")));
    EXPECT_FALSE(main->PlanoAberto());
}

TEST_F(AppTeste, LinhaComandoEmBrancoNadaFaz)
{
    // A line of spaces only counts as empty, so there is no box, no file request and no template
    // request.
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
    EXPECT_EQ(janelas.estado, EstadoInterface::PlanoAberto);
}

// `cd ~/Planos && bravento Padaria.plnx`: the plan is found in the folder
// the user started from, although the start-up moves to the program's
// folder before it opens the plan.
TEST_F(AppTeste, LinhaComandoRelativaAPastaDeInicio)
{
    const QFileInfo plano(criaPlano(QStringLiteral("Padaria")));
    // The guard restores the working folder even when an ASSERT returns early, so later tests do
    // not run from the plan's folder.
    const QString antes = QDir::currentPath();
    const auto volta = qScopeGuard([&] { QDir::setCurrent(antes); });
    ASSERT_TRUE(QDir::setCurrent(plano.absolutePath()));
    // The line holds only the plan's file name, relative to the folder made current just above.
    const QString linha = LinhaComando({QStringLiteral("bravento"), plano.fileName()});
    // This step runs during start-up and moves to the program's folder, yet the plan must still
    // resolve against the folder that was current before it.
    EXPECT_TRUE(main->AplicacaoInicializa(linha, [] { return QDir::setCurrent(PastaPrograma()); }));
    // When a box did appear, its text is printed to show why the plan was not found.
    EXPECT_TRUE(caixas().isEmpty()) << (caixas().isEmpty() ? std::string() : caixas()[0].texto.toStdString());
    ASSERT_TRUE(main->PlanoAberto());
    // Canonical paths are compared, so two spellings of the same file still match.
    EXPECT_EQ(QFileInfo(main->Plano()->Path()).canonicalFilePath(), plano.canonicalFilePath());
}

TEST_F(AppTeste, SegundaInstanciaPerguntaESoSegueComSim)
{
    const QString trava = QDir(pasta.path()).filePath(QStringLiteral("trava.lock"));
    // The first object on the lock file sees no other copy running, so it continues without
    // asking.
    InstanciaPrograma primeira(trava);
    EXPECT_FALSE(primeira.OutraEmExecucao());
    EXPECT_TRUE(primeira.PermiteContinuar());
    EXPECT_TRUE(prompt->caixas.isEmpty());

    // A second object on the same lock file reports another copy running while the first still
    // exists.
    InstanciaPrograma segunda(trava);
    EXPECT_TRUE(segunda.OutraEmExecucao());
    // An answer is queued before each call. No stops the start-up and Yes lets it continue, and
    // each call asks once, hence the two boxes.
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
    // The arguments after the program name are joined with single spaces, rebuilding a path that
    // was split at its space.
    EXPECT_EQ(LinhaComando({QStringLiteral("bravento"), QStringLiteral("/tmp/Meu"), QStringLiteral("Plano.plnx")}),
              QStringLiteral("/tmp/Meu Plano.plnx"));
    // A relative path is taken from the folder given; the commands and an
    // absolute path stand as they are.
    EXPECT_EQ(LinhaComando({QStringLiteral("bravento"), QStringLiteral("Planos/Meu Plano.plnx")},
                           QStringLiteral("/home/ana")),
              QStringLiteral("/home/ana/Planos/Meu Plano.plnx"));
    // The surrounding quotes are removed before the relative path is resolved, and ".." is folded
    // away.
    EXPECT_EQ(LinhaComando({QStringLiteral("bravento"), QStringLiteral("\"../Meu Plano.plnx\"")},
                           QStringLiteral("/home/ana/Planos")),
              QStringLiteral("/home/ana/Meu Plano.plnx"));
    for (const char* c : {"CRIAR", "abrir", "/tmp/Plano.plnx"})
        EXPECT_EQ(LinhaComando({QStringLiteral("bravento"), QLatin1String(c)}, QStringLiteral("/home/ana")),
                  QLatin1String(c));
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
    // The database error and the numbered model error each put their own number after
    // "Bravento.Main."; any other exception uses 0. Every throwing case returns 1.
    const Caso casos[] = {
        {[]() -> int { throw bv::db::Error(bv::db::err::NotADatabase, QStringLiteral("not a database")); },
         QStringLiteral("Bravento.Main.3343"), 1},
        {[]() -> int { throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("no object")); },
         QStringLiteral("Bravento.Main.91"), 1},
        {[]() -> int { throw std::runtime_error("unknown"); }, QStringLiteral("Bravento.Main.0"), 1},
        {[] { return 0; }, QString(), 0},
    };
    for (const Caso& c : casos) {
        // A fresh prompt is installed for each case, so boxes never carry over from the previous
        // case.
        PromptInstalado prompt;
        EXPECT_EQ(ExecutaInicializacao(c.passos), c.codigo) << c.titulo.toStdString();
        if (c.titulo.isEmpty()) {
            EXPECT_TRUE(prompt->caixas.isEmpty());
            continue;
        }
        // Only the title differs between failures; the box count, text and critical icon are
        // fixed.
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].titulo, c.titulo);
        EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("Ocorreram erros na inicialização do Bravento,"));
        EXPECT_EQ(prompt->caixas[0].icone, Icone::Critico);
    }
}
