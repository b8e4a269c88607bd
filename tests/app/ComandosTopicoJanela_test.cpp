// The topic commands of the real window: "Inserir Figura...", "Alterar
// Título do Tópico", learning mode (F10) with its pane and the expert pane
// that follow the topic.
#include "ApoioJanela.h"
#include "PngComDefeitos.h"
#include "foundation/Comando.h"
#include "foundation/Objetos.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "panes/OperacoesTexto.h"
#include "panes/frmConsultoria.h"
#include "panes/frmEdicaoTexto.h"
#include "panes/frmMaisInfo.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/Units.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"
#include "shell/SeletorArquivo.h"
#include "shell/mdlCommandBars.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTreeWidget>

namespace {

class ComandosTopico : public JanelaReal {
protected:
    ComandosTopico() : JanelaReal(QStringLiteral("Topicos.plnx")) {}

    void abre()
    {
        ASSERT_TRUE(main->AplicacaoInicializa(caminho));
        ASSERT_TRUE(main->PlanoAberto());
    }
    int primeiro(ClasseTopico classe)
    {
        for (long k = 1; k <= main->Sumario()->Count(); ++k)
            if (main->Sumario()->Item(k)->Classe() == classe)
                return int(k);
        return 0;
    }
    int imagens(QTextEdit* t)
    {
        int n = 0;
        for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    ++n;
        return n;
    }
    QWidget* editorDaClasse(ClasseTopico c) const
    {
        return c == ClasseTopico::Texto      ? janela->FormEdicaoTextos()
               : c == ClasseTopico::Planilha ? janela->FormEdicaoPlanilhas()
                                             : janela->FormEdicaoEDs();
    }
    QWidget* central() const { return qobject_cast<QStackedWidget*>(janela->centralWidget())->currentWidget(); }
};

} // namespace

TEST_F(ComandosTopico, FiguraInseridaGravadaELidaDeVoltaDoPlano)
{
    abre();
    const int k = primeiro(ClasseTopico::Texto);
    ASSERT_TRUE(main->NavegadorMoverPara(k));
    QImage figura(40, 20, QImage::Format_RGB32);
    figura.fill(QColor(0x2E, 0x8B, 0x57));
    const QString arquivo = pasta.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(figura.save(arquivo));
    aplicacao->RespostaFigura = [&] { return std::optional<QString>(arquivo); };
    janela->ExecutaAcao(Comando::InserirFigura);
    EXPECT_EQ(imagens(janela->tTexto()), 1);
    EXPECT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_TRUE(main->PlanoFechar());

    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    ASSERT_TRUE(main->NavegadorMoverPara(k));
    EXPECT_EQ(imagens(janela->tTexto()), 1);
}

// "Inserir Figura..." of a picture other programs show although its file
// breaks a rule of the format (a wrong checksum), and of one whose file
// states a resolution no picture has (one dot a metre wide): each goes in
// at its own size, one pixel, not as a refusal nor across the page.
TEST_F(ComandosTopico, FiguraDeUmPixelEntraNoSeuTamanho)
{
    abre();
    ASSERT_TRUE(main->NavegadorMoverPara(primeiro(ClasseTopico::Texto)));
    QImage ponto(1, 1, QImage::Format_RGB32);
    ponto.fill(Qt::red);
    ponto.setDotsPerMeterX(1);
    ponto.setDotsPerMeterY(1);
    const QString metro = pasta.filePath(QStringLiteral("metro.png"));
    ASSERT_TRUE(ponto.save(metro));
    const QString defeito = pasta.filePath(QStringLiteral("defeito.png"));
    QFile f(defeito);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(PngVermelho({.fim = true}));
    f.close();
    for (const QString& arquivo : {metro, defeito}) {
        SCOPED_TRACE(arquivo.toStdString());
        prompt->caixas.clear();
        janela->tTexto()->moveCursor(QTextCursor::End);
        aplicacao->RespostaFigura = [&] { return std::optional<QString>(arquivo); };
        janela->ExecutaAcao(Comando::InserirFigura);
        EXPECT_TRUE(prompt->caixas.isEmpty());
        QTextImageFormat imagem;
        for (QTextBlock b = janela->tTexto()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    imagem = it.fragment().charFormat().toImageFormat();
        ASSERT_TRUE(imagem.isValid());
        // One pixel at 96 dpi: 15 twips.
        EXPECT_NEAR(imagem.width(), bv::richtext::twipsToLayout(15), 0.01);
        EXPECT_NEAR(imagem.height(), bv::richtext::twipsToLayout(15), 0.01);
        janela->ExecutaAcao(Comando::Desfazer);
    }
}

TEST_F(ComandosTopico, FiguraIlegivelExplicaENaoMudaOTexto)
{
    abre();
    ASSERT_TRUE(main->NavegadorMoverPara(primeiro(ClasseTopico::Texto)));
    QTest::keyClicks(janela->tTexto(), QStringLiteral("Texto"));
    const QString antes = janela->tTexto()->toHtml();
    const QString arquivo = pasta.filePath(QStringLiteral("falsa.png"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma figura");
    f.close();
    aplicacao->RespostaFigura = [&] { return std::optional<QString>(arquivo); };
    janela->ExecutaAcao(Comando::InserirFigura);
    EXPECT_EQ(janela->tTexto()->toHtml(), antes);
    ASSERT_FALSE(prompt->caixas.isEmpty());
    EXPECT_TRUE(prompt->caixas.last().texto.contains(QStringLiteral("Não foi possível inserir a figura")));
    // Cancelling the file dialog changes nothing and says nothing.
    const int caixas = int(prompt->caixas.size());
    aplicacao->RespostaFigura = [] { return std::optional<QString>(); };
    janela->ExecutaAcao(Comando::InserirFigura);
    EXPECT_EQ(janela->tTexto()->toHtml(), antes);
    EXPECT_EQ(int(prompt->caixas.size()), caixas);
}

namespace {

// The user's own desktop folders for one test: the settings folder named
// while it lives, holding the desktop's list of folders (pictures and
// documents).
class PastasDoUsuario {
public:
    PastasDoUsuario() : m_antes(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(casa.filePath(QStringLiteral("config")));
        QDir().mkpath(documentos());
        QFile lista(casa.filePath(QStringLiteral("config/user-dirs.dirs")));
        if (lista.open(QIODevice::WriteOnly))
            lista.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(figuras()) + "\"\nXDG_DOCUMENTS_DIR=\"" +
                        QFile::encodeName(documentos()) + "\"\n");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa.filePath(QStringLiteral("config"))));
    }
    ~PastasDoUsuario() { qputenv("XDG_CONFIG_HOME", m_antes); }
    QString figuras() const { return casa.filePath(QStringLiteral("Imagens")); }
    QString documentos() const { return casa.filePath(QStringLiteral("Documentos")); }

private:
    QTemporaryDir casa;
    QByteArray m_antes;
};

} // namespace

// "Inserir Figura..." opens in the user's pictures folder (the documents
// folder when there is none), never in the program's; once a picture was
// chosen, in its folder, also when the program is started again.
TEST_F(ComandosTopico, FiguraAbreNaPastaDasFigurasEDepoisNaUltima)
{
    PastasDoUsuario usuario;
    EXPECT_EQ(aplicacao->DialogoFigura()->directory().absolutePath(), usuario.documentos());
    ASSERT_TRUE(QDir().mkpath(usuario.figuras()));
    EXPECT_EQ(aplicacao->DialogoFigura()->directory().absolutePath(), usuario.figuras());

    abre();
    ASSERT_TRUE(main->NavegadorMoverPara(primeiro(ClasseTopico::Texto)));
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("logos")));
    QImage figura(8, 8, QImage::Format_RGB32);
    figura.fill(Qt::blue);
    const QString arquivo = pasta.filePath(QStringLiteral("logos/logo.png"));
    ASSERT_TRUE(figura.save(arquivo));
    aplicacao->RespostaFigura = [&] { return std::optional<QString>(arquivo); };
    janela->ExecutaAcao(Comando::InserirFigura);
    ASSERT_EQ(imagens(janela->tTexto()), 1);
    EXPECT_EQ(aplicacao->DialogoFigura()->directory().absolutePath(),
              pasta.filePath(QStringLiteral("logos")));
    // Another run of the program reads the folder from the user's settings.
    AplicacaoPrincipal outra(*main);
    EXPECT_EQ(outra.DialogoFigura()->directory().absolutePath(), pasta.filePath(QStringLiteral("logos")));
}

// Text typed after a picture or after a table, and in a new table's cells,
// takes the plan's body font, as the rest of the text, on screen and in the
// topic's RTF, which the printed plan is made from.
TEST_F(ComandosTopico, TextoAposFiguraETabelaNaFonteDoCorpo)
{
    abre();
    main->Plano()->setFonte(0, QStringLiteral("Times New Roman"));
    main->Plano()->setTamanhoFonte(0, 13);
    const int k = primeiro(ClasseTopico::Texto);
    ASSERT_TRUE(main->NavegadorMoverPara(primeiro(ClasseTopico::EntradaDados)));
    ASSERT_TRUE(main->NavegadorMoverPara(k));
    QTextEdit* t = janela->tTexto();
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Delete);
    QImage figura(8, 8, QImage::Format_RGB32);
    figura.fill(Qt::blue);
    const QString arquivo = pasta.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(figura.save(arquivo));
    aplicacao->RespostaFigura = [&] { return std::optional<QString>(arquivo); };
    janela->ExecutaAcao(Comando::InserirFigura);
    QTest::keyClicks(t, QStringLiteral("depois da figura"));
    QTest::keyClick(t, Qt::Key_Return);
    janela->PerguntaTamanhoTabela = [] { return std::optional<std::pair<int, int>>({2, 2}); };
    janela->ExecutaAcao(Comando::InserirTabela);
    QTest::keyClicks(t, QStringLiteral("na celula"));
    t->moveCursor(QTextCursor::End);
    QTest::keyClicks(t, QStringLiteral("depois da tabela"));

    // Each piece of text, as the editor shows it and as the RTF keeps it.
    QTextDocument lido;
    lido.setDefaultFont(QFont(QStringLiteral("Courier New"), 8));
    bv::richtext::readRtf(OperacoesTexto::Le(*t), lido);
    for (const QString& pedaco : {QStringLiteral("depois da figura"), QStringLiteral("na celula"),
                                  QStringLiteral("depois da tabela")}) {
        SCOPED_TRACE(pedaco.toStdString());
        for (QTextDocument* doc : {t->document(), &lido}) {
            const QTextCursor achado = doc->find(pedaco);
            ASSERT_FALSE(achado.isNull());
            const QFont fonte = achado.charFormat().font().resolve(doc->defaultFont());
            EXPECT_EQ(fonte.family(), QStringLiteral("Times New Roman")) << (doc == &lido ? "RTF" : "editor");
            EXPECT_EQ(fonte.pointSizeF(), 13.0) << (doc == &lido ? "RTF" : "editor");
        }
    }
}

TEST_F(ComandosTopico, TituloPeloMenuMudaONoDoNavegador)
{
    abre();
    aplicacao->RespostaTitulo = [](const QString&, const QString&) {
        return std::optional<QString>(QStringLiteral("Resumo da padaria"));
    };
    janela->ExecutaAcao(Comando::AlterarTituloTopico);
    QTreeWidget* arvore = janela->tNavegador();
    ASSERT_TRUE(arvore);
    const QString original = main->ItemAtual()->ItemModelo()->Titulo();
    EXPECT_EQ(arvore->topLevelItem(0)->text(0), QStringLiteral("Resumo da padaria [") + original + ']');
    EXPECT_TRUE(janela->windowTitle().contains(QStringLiteral("[Resumo da padaria]")));
}

TEST_F(ComandosTopico, F10TrocaOEditorPeloPainelDeAprendizadoQueSegueOTopico)
{
    abre();
    ASSERT_TRUE(main->NavegadorMoverPara(primeiro(ClasseTopico::Texto)));
    auto* aprendizado = qobject_cast<frmMaisInfo*>(janela->FormMaisInfo());
    ASSERT_TRUE(aprendizado);
    EXPECT_EQ(aprendizado->Contexto(), main->ItemAtual()->ContextID());
    QAction* f10 = janela->Comandos().Acao(Comando::ModoAprendizado);
    ASSERT_TRUE(f10->isEnabled());
    janela->ExecutaAcao(Comando::ModoAprendizado);
    EXPECT_TRUE(f10->isChecked());
    EXPECT_EQ(central(), aprendizado);
    EXPECT_FALSE(janela->Comandos().Acao(Comando::VerificarOrtografia)->isEnabled()); // text commands off

    // Moving on keeps the learning pane in front, with the next topic's text.
    ASSERT_TRUE(main->NavegadorMoverAvancar());
    EXPECT_EQ(central(), aprendizado);
    EXPECT_EQ(aprendizado->Contexto(), main->ItemAtual()->ContextID());

    // "Retornar ao modo de edição" brings the topic's editor back.
    aprendizado->bVoltarEdicao->click();
    EXPECT_FALSE(f10->isChecked());
    EXPECT_NE(central(), aprendizado);
    EXPECT_EQ(central(), editorDaClasse(main->ItemAtual()->Classe()));
    // And later moves bring the editors forward again.
    ASSERT_TRUE(main->NavegadorMoverPara(primeiro(ClasseTopico::Texto)));
    EXPECT_EQ(central(), janela->FormEdicaoTextos());
}

TEST_F(ComandosTopico, ModoAprendizadoNaoSobreviveAoPlano)
{
    abre();
    janela->ExecutaAcao(Comando::ModoAprendizado);
    ASSERT_TRUE(janela->Comandos().Acao(Comando::ModoAprendizado)->isChecked());
    ASSERT_TRUE(main->PlanoFechar());
    EXPECT_FALSE(janela->Comandos().Acao(Comando::ModoAprendizado)->isChecked());
    EXPECT_FALSE(janela->Comandos().Acao(Comando::ModoAprendizado)->isEnabled());
    // The next plan opens with its editors in front.
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    EXPECT_EQ(central(), janela->FormEdicaoTextos());
}

TEST_F(ComandosTopico, PainelDeOpinioesListaOAcervoDoTopico)
{
    abre();
    auto* opinioes = qobject_cast<frmConsultoria*>(janela->FormConsultoria());
    ASSERT_TRUE(opinioes);
    // The program's catalogue lists contents for the executive summary.
    EXPECT_GT(opinioes->tvwAcervo->topLevelItemCount(), 0);
    EXPECT_TRUE(prompt->caixas.isEmpty() ||
                !prompt->caixas.last().texto.contains(QStringLiteral("acervo de opinião")));
}
