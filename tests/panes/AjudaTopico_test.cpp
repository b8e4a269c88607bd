// The topic title dialog, the learning pane, the expert-opinion catalogue and
// the guidance display.
#include "AbridorTeste.h"
#include "PromptRoteirizado.h"
#include "foundation/EnderecosWeb.h"
#include "foundation/Pastas.h"
#include "panes/frmConsultoria.h"
#include "panes/frmEdiTitTop.h"
#include "panes/frmExibeTexto.h"
#include "panes/frmMaisInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// ----------------------------------------------------------- title dialog

TEST(TituloTopico, TituloSoDeBrancosERecusadoComAMensagem)
{
    // prompt->caixas collects every message box the code under test asks for, so each test below
    // can read its text, title and icon.
    PromptInstalado prompt;
    frmEdiTitTop d;
    d.SetTituloOriginal(QStringLiteral("Sumário Executivo"));
    // A title of four blanks must count as empty. Ok() trims it before the check, so Resultado
    // stays Nenhum and exactly one box explains why.
    d.SetTitulo(QStringLiteral("    "));
    d.Ok();
    EXPECT_EQ(d.Resultado, frmEdiTitTop::Nenhum);
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("Por favor, informe o título do tópico do Plano de Negócio."));
    EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(prompt->caixas[0].icone, Icone::Informacao);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Título do tópico do Plano de Negócios"));
    // The original title is shown beside the new one and cannot be edited there.
    EXPECT_EQ(d.txtTitOriginal->text(), QStringLiteral("Sumário Executivo"));
    EXPECT_TRUE(d.txtTitOriginal->isReadOnly());
}

TEST(TituloTopico, AceitaSemBrancosNasPontasECancelarDaOito)
{
    PromptInstalado prompt;
    frmEdiTitTop d;
    // Blanks at both ends are trimmed on acceptance: "  Resumo da padaria  " is returned as
    // "Resumo da padaria", with no message.
    d.SetTitulo(QStringLiteral("  Resumo da padaria  "));
    d.Ok();
    EXPECT_EQ(d.Resultado, frmEdiTitTop::Aceito);
    EXPECT_EQ(d.Titulo(), QStringLiteral("Resumo da padaria"));
    EXPECT_TRUE(prompt->caixas.isEmpty());

    frmEdiTitTop c;
    c.SetTitulo(QStringLiteral("Outro"));
    // Cancelling through the button sets Resultado to Cancelado, whatever was typed in the field.
    c.bcancela->click();
    EXPECT_EQ(c.Resultado, frmEdiTitTop::Cancelado);
}

TEST(TituloTopico, NaoAceitaOQuinquagesimoPrimeiroCaractere)
{
    frmEdiTitTop d;
    d.SetTitulo(QString());
    // The dialog is shown and the field focused so that QTest::keyClicks reaches it as typing
    // would. Of the 60 'a's typed, only 50 are kept, which proves the limit applies to input and
    // not only to what Titulo() returns.
    d.show();
    d.txtTitulo->setFocus();
    QTest::keyClicks(d.txtTitulo, QString(60, QLatin1Char('a')));
    EXPECT_EQ(d.Titulo().size(), 50);
}

// ------------------------------------------------------------ learning pane

class PainelAprendizado : public ::testing::Test {
protected:
    // Points the program folder at one temporary directory and QSettings' user scope at another.
    // The help file and any settings the pane writes then stay inside directories the test owns.
    void SetUp() override
    {
        ASSERT_TRUE(programa.isValid());
        // Kept so TearDown can restore the folder; otherwise later tests would look into a
        // directory that is already deleted.
        anterior = PastaPrograma();
        DefinePastaPrograma(programa.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
        QDir().mkpath(programa.filePath(QStringLiteral("Bin/inf")));
        QFile f(programa.filePath(QStringLiteral("Bin/inf/T0010.info")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\f0 Escreva o sum\\u225?rio por \\b \\u250?ltimo\\b0 .\\par}");
    }
    void TearDown() override { DefinePastaPrograma(anterior); }
    QTemporaryDir programa, configuracao;
    QString anterior;
};

TEST_F(PainelAprendizado, TextoDoContextoSeguidoDoConvite)
{
    frmMaisInfo p;
    p.LoadFromFile(QStringLiteral("T0010"));
    const QString texto = p.tTexto->toPlainText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Escreva o sumário por último.")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Você é um consultor, professor ou especialista nesse assunto e deseja "
                                              "contribuir com esse espaço ou com a área 'Opinião dos Especialistas'?")));
    // The invitation to contribute comes after the topic's own text and ends with the address from
    // EmailContato().
    EXPECT_TRUE(texto.endsWith(QStringLiteral("Envie suas sugestões para ") + EmailContato()));
    EXPECT_EQ(p.Contexto(), QStringLiteral("T0010"));
    EXPECT_FALSE(p.tTexto->isHidden());
    EXPECT_EQ(p.lbltitulo->text(), QStringLiteral("MODO APRENDIZAGEM - Orientações Detalhadas"));
    EXPECT_EQ(p.bVoltarEdicao->text(), QStringLiteral("Retornar ao modo de edição"));
}

TEST_F(PainelAprendizado, ArquivoQueFaltaMostraOCaminhoEmVermelhoSemConvite)
{
    frmMaisInfo p;
    p.LoadFromFile(QStringLiteral("T9999"));
    // The missing path is expected with the platform's native separators.
    const QString caminho = QDir::toNativeSeparators(programa.filePath(QStringLiteral("Bin/inf/T9999.info")));
    EXPECT_EQ(p.tTexto->toPlainText(), QStringLiteral("Não foi possível exibir instruções sobre este tópico.\n\nO arquivo ") +
                                           caminho + QStringLiteral(" não foi encontrado."));
    const QTextBlock b = p.tTexto->document()->firstBlock();
    // The missing-file message is centred, italic and dark red (0x80, 0, 0), and unlike a found
    // text it carries no invitation.
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat f = b.begin().fragment().charFormat();
    EXPECT_TRUE(f.fontItalic());
    EXPECT_EQ(f.foreground().color(), QColor(0x80, 0, 0));
    // The help context is kept also when its file is missing.
    EXPECT_EQ(p.Contexto(), QStringLiteral("T9999"));
}

// The topic's text loads while the pane is still hidden (the mode is being
// turned on); shown, it opens at its first heading, not a few pixels below.
TEST_F(PainelAprendizado, AbreNoTopoQuandoExibidoDepoisDeCarregar)
{
    QFile f(programa.filePath(QStringLiteral("Bin/inf/T0020.info")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\sb240\\sa120\\b\\fs36 Apresentar o empreendimento\\b0\\fs20\\par");
    for (int i = 0; i < 60; ++i)
        rtf += "\\pard Uma linha da orienta\\u231?\\u227?o detalhada.\\par";
    f.write(rtf + "}");
    f.close();
    // The main window's centre shows one pane at a time; the learning pane
    // joins it only when the mode is turned on.
    QWidget janela;
    // A stacked widget stands in for the main window's centre, with a placeholder as its first
    // page, so the pane is added only after loading.
    auto* centro = new QStackedWidget(&janela);
    centro->addWidget(new QWidget);
    (new QVBoxLayout(&janela))->addWidget(centro);
    janela.resize(600, 400);
    janela.show();
    QApplication::processEvents();
    auto* p = new frmMaisInfo(&janela);
    // The order matters: the text loads while the pane is hidden, and only then is the pane added,
    // shown and made current. The events are processed before the scroll position is read.
    p->hide();
    p->LoadFromFile(QStringLiteral("T0020"));
    centro->addWidget(p);
    p->show();
    centro->setCurrentWidget(p);
    QApplication::processEvents();
    ASSERT_GT(p->tTexto->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(p->tTexto->verticalScrollBar()->value(), 0);
    // The point (2, 2) lies at the top of the viewport, so the block found there must be the
    // heading, not a line below it.
    EXPECT_EQ(p->tTexto->cursorForPosition(QPoint(2, 2)).block().text(), QStringLiteral("Apresentar o empreendimento"));
}

TEST_F(PainelAprendizado, BotaoRetornarPedeOFimDoModo)
{
    frmMaisInfo p;
    int pedidos = 0;
    // Counts emissions of VoltarEdicao: one click must make exactly one request to leave the mode.
    QObject::connect(&p, &frmMaisInfo::VoltarEdicao, [&] { ++pedidos; });
    p.bVoltarEdicao->click();
    EXPECT_EQ(pedidos, 1);
}

// ---------------------------------------------------------------- catalogue

// A small catalogue: topics 10 and 20 in row 1, then 0 (the end of the
// topic columns) and a 30 that is never reached.
std::unique_ptr<bv::sheet::Workbook> acervo()
{
    // Row 1 holds the topic codes from column 9 on. The 0 in column 11 ends the scan, so topic 30
    // in column 12 is never found.
    auto p = std::make_unique<bv::sheet::Workbook>();
    bv::sheet::Workbook& w = *p;
    w.SetNumberSRC(1, 1, 9, 10);
    w.SetNumberSRC(1, 1, 10, 20);
    w.SetNumberSRC(1, 1, 11, 0);
    w.SetNumberSRC(1, 1, 12, 30);
    struct Linha {
        const char* codigo;
        const char* tipo;
        const char* titulo;
        const char* t10;
        const char* t20;
        const char* t30;
    };
    // Each Linha fills one row from row 3: label in column 2, code in 3, type in 4, title in 5,
    // author in 6, description in 7, address in 8, and marks in 9, 10 and 12 for topics 10, 20 and
    // 30.
    const Linha linhas[] = {
        {"a", "vídeo", "Como começar", "X", "", "X"},
        {"b", "TEXTO", "Guia <b>negrito</b> & cia", "X", "X", ""},
        {"c", "ÁUDIO", "Entrevista", "", "X", ""},
        {"d", "APRESENTAÇÃO", "Slides", "X", "", ""},
        {"e", "planilha", "Modelo", "X", "", ""},
        {"", "TEXTO", "Depois da linha vazia", "X", "X", "X"},
        {"g", "TEXTO", "Nunca listado", "X", "X", "X"},
    };
    // Rows are a=3, b=4, c=5, d=6, e=7, the code-less line=8 and g=9. That is why the second item
    // of topic 20 is in row 5.
    int r = 3;
    for (const Linha& l : linhas) {
        w.SetTextSRC(1, r, 2, QStringLiteral("Sebrae"));
        // The sixth line gets no code; the scan stops at it, so g in row 9 is never listed
        // although it is marked for every topic.
        if (*l.codigo)
            w.SetTextSRC(1, r, 3, QString::fromUtf8(l.codigo));
        w.SetTextSRC(1, r, 4, QString::fromUtf8(l.tipo));
        w.SetTextSRC(1, r, 5, QString::fromUtf8(l.titulo));
        w.SetTextSRC(1, r, 6, QStringLiteral("Autor ") + QString::fromUtf8(l.codigo));
        w.SetTextSRC(1, r, 7, QStringLiteral("Descrição ") + QString::fromUtf8(l.codigo));
        w.SetTextSRC(1, r, 8, QStringLiteral("https://exemplo.com.br/") + QString::fromUtf8(l.codigo));
        if (*l.t10)
            w.SetTextSRC(1, r, 9, QStringLiteral("X"));
        if (*l.t20)
            w.SetTextSRC(1, r, 10, QStringLiteral("X"));
        if (*l.t30)
            w.SetTextSRC(1, r, 12, QStringLiteral("X"));
        ++r;
    }
    return p;
}

QStringList titulos(const std::vector<ConteudoAcervo>& lista)
{
    QStringList r;
    for (const auto& c : lista)
        r << c.titulo;
    return r;
}

TEST(Acervo, SoAsLinhasDoTopicoAteAPrimeiraSemCodigo)
{
    const auto w = acervo();
    // Topic 10 keeps rows a, b, d and e, in catalogue order; the marked rows after the code-less
    // one are left out.
    EXPECT_EQ(titulos(ConteudosDoTopico(*w, 10)),
              QStringList({QStringLiteral("Como começar"), QStringLiteral("Guia <b>negrito</b> & cia"),
                           QStringLiteral("Slides"), QStringLiteral("Modelo")}));
    EXPECT_EQ(titulos(ConteudosDoTopico(*w, 20)),
              QStringList({QStringLiteral("Guia <b>negrito</b> & cia"), QStringLiteral("Entrevista")}));
    // After a column holding 0, and absent from row 1: nothing.
    EXPECT_TRUE(ConteudosDoTopico(*w, 30).empty());
    EXPECT_TRUE(ConteudosDoTopico(*w, 99).empty());
    const auto c = ConteudosDoTopico(*w, 20);
    // For topic 20, c[1] is "Entrevista", in row 5, with its own author, description and address.
    EXPECT_EQ(c[1].linha, 5);
    EXPECT_EQ(c[1].autor, QStringLiteral("Autor c"));
    EXPECT_EQ(c[1].descricao, QStringLiteral("Descrição c"));
    EXPECT_EQ(c[1].endereco, QStringLiteral("https://exemplo.com.br/c"));
}

// The catalogue read as any stored workbook: a topic code kept as a text
// typed the Brazilian way is that number, and a mark of blanks only is no
// mark.
TEST(Acervo, CodigoComoTextoEMarcaEmBranco)
{
    const auto w = acervo();
    // The topic code in row 1, column 10 becomes the text "20,0", still read as 20. Row 5's mark
    // becomes blanks and stops counting, so topic 20 keeps only row 4's line.
    w->setValue(1, 1, 10, bv::sheet::Value::fromText(QStringLiteral("20,0")));
    w->setValue(1, 5, 10, bv::sheet::Value::fromText(QStringLiteral("  ")));
    EXPECT_EQ(titulos(ConteudosDoTopico(*w, 20)), QStringList{QStringLiteral("Guia <b>negrito</b> & cia")});
}

TEST(Acervo, IconePeloTipoEmMaiusculas)
{
    // Icons by type, compared in upper case, accented letters included: video 1, text 2,
    // presentation 4, audio 5, and any other type, or none, gives 3.
    const std::pair<const char*, int> casos[] = {{"VÍDEO", 1}, {"vídeo", 1}, {"TEXTO", 2}, {"Texto", 2},
                                                 {"APRESENTAÇÃO", 4}, {"áudio", 5}, {"planilha", 3}, {"", 3}};
    for (const auto& [tipo, icone] : casos)
        EXPECT_EQ(TipoConteudoIcone(QString::fromUtf8(tipo)), icone) << tipo;
}

TEST(Acervo, TextosDoAcervoSaoEscapados)
{
    ConteudoAcervo c;
    c.titulo = QStringLiteral("Guia <b>negrito</b> & cia");
    c.autor = QStringLiteral("<img src=x>");
    c.rotulo = QStringLiteral("Sebrae");
    // Title and author from the catalogue come out HTML-escaped. The author is set inside real
    // bold tags, so only the markup the code adds is live.
    const QString t = TextoConteudo(c);
    EXPECT_FALSE(t.contains(QStringLiteral("<b>negrito")));
    EXPECT_FALSE(t.contains(QStringLiteral("<img")));
    EXPECT_TRUE(t.contains(QStringLiteral("Guia &lt;b&gt;negrito&lt;/b&gt; &amp; cia")));
    EXPECT_TRUE(t.contains(QStringLiteral("<b>&lt;img src=x&gt;</b>")));
}

TEST(Acervo, SoAbrePaginasDaInternetEDocumentosDaDocumentacao)
{
    QTemporaryDir programa;
    QDir().mkpath(programa.filePath(QStringLiteral("Documentacao")));
    // The files are created empty. Bin.sh sits outside Documentacao, so any path reaching it must
    // be refused.
    QFile(programa.filePath(QStringLiteral("Documentacao/Guia.pdf"))).open(QIODevice::WriteOnly);
    QFile(programa.filePath(QStringLiteral("Bin.sh"))).open(QIODevice::WriteOnly);
    const QString docs = programa.filePath(QStringLiteral("Documentacao"));
    // The result tests false when refused and otherwise equals the URL to open.
    auto abre = [&](const QString& e) { return EnderecoPermitido(e, programa.path(), docs); };
    EXPECT_EQ(abre(QStringLiteral("https://sebrae.com.br/x")), QUrl(QStringLiteral("https://sebrae.com.br/x")));
    EXPECT_TRUE(abre(QStringLiteral("http://www.gov.br")));
    EXPECT_EQ(abre(QStringLiteral("Documentacao/Guia.pdf")),
              QUrl::fromLocalFile(QFileInfo(programa.filePath(QStringLiteral("Documentacao/Guia.pdf"))).canonicalFilePath()));
    EXPECT_TRUE(abre(programa.filePath(QStringLiteral("Documentacao/Guia.pdf"))));
    // Refused: a ".." that climbs out of Documentacao, files outside it, other schemes, a missing
    // document, the folder itself, an address with no host, and the empty string.
    for (const char* recusado :
         {"Documentacao/../Bin.sh", "Bin.sh", "/bin/sh", "file:///bin/sh", "javascript:alert(1)", "mailto:a@b.c",
          "Documentacao/Falta.pdf", "Documentacao", "ftp://x.org/a", "https://", ""})
        EXPECT_FALSE(abre(QString::fromUtf8(recusado))) << recusado;
}

TEST(Acervo, PainelListaClicaEAbre)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Acervo.dpp"));
    // The catalogue is saved and then loaded from disk, as the pane does at run time.
    acervo()->save(arquivo);
    PromptInstalado prompt;
    frmConsultoria p;
    QList<QUrl> abertos;
    // Abridor is replaced so that opening only records the URL.
    p.Abridor = [&](const QUrl& u) { abertos << u; };
    ASSERT_TRUE(p.CarregaAcervo(arquivo));
    // Topic 20 lists lines b and c, with nothing chosen, so OK starts disabled.
    p.AtualizaOpiniaoEspecialistas(20);
    ASSERT_EQ(p.tvwAcervo->topLevelItemCount(), 2);
    EXPECT_FALSE(p.bOk->isEnabled());
    QTreeWidgetItem* item = p.tvwAcervo->topLevelItem(1);
    p.tvwAcervo->setCurrentItem(item);
    EXPECT_TRUE(p.bOk->isEnabled());
    // The list's tooltip follows the chosen line as "type: description".
    EXPECT_EQ(p.tvwAcervo->toolTip(), QStringLiteral("ÁUDIO: Descrição c"));
    auto* rotulo = qobject_cast<QLabel*>(p.tvwAcervo->itemWidget(item, 0));
    ASSERT_TRUE(rotulo);
    EXPECT_TRUE(rotulo->text().contains(QStringLiteral("<b>Autor c</b>")));
    p.bOk->click();
    EXPECT_EQ(abertos, QList<QUrl>({QUrl(QStringLiteral("https://exemplo.com.br/c"))}));
    // Another topic lists its own lines, in the catalogue's order, each
    // with its own text, nothing chosen: from topic to topic, back to one
    // seen before, and to the same one again.
    const auto mostrados = [&p] {
        QStringList r;
        for (int i = 0; i < p.tvwAcervo->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = p.tvwAcervo->topLevelItem(i);
            auto* l = qobject_cast<QLabel*>(p.tvwAcervo->itemWidget(it, 0));
            // The label shows the author of the line's own row.
            const QString autor = QStringLiteral("Autor ") + it->toolTip(0).right(1);
            r << it->data(0, Qt::AccessibleTextRole).toString().section(QLatin1Char('|'), 0, 0).trimmed() +
                     (l && l->text().contains(autor) ? "" : " (texto de outra)");
        }
        return r;
    };
    const QStringList do10 = {"Como começar", "Guia <b>negrito</b> & cia", "Slides", "Modelo"};
    const QStringList do20 = {"Guia <b>negrito</b> & cia", "Entrevista"};
    // The rounds move between topics, repeat one topic, pass through topic 30 (which lists
    // nothing) and come back. Each list must be rebuilt with its own labels and no selection.
    const std::pair<qint64, QStringList> rodada[] = {
        {10, do10}, {20, do20}, {30, {}}, {10, do10}, {10, do10}, {20, do20}, {10, do10},
    };
    for (const auto& [topico, esperado] : rodada) {
        p.AtualizaOpiniaoEspecialistas(topico);
        EXPECT_EQ(mostrados(), esperado) << "tópico " << topico;
        EXPECT_EQ(p.tvwAcervo->currentItem(), nullptr);
        EXPECT_FALSE(p.bOk->isEnabled());
    }
    // A line chosen after the changes opens its own address.
    p.tvwAcervo->setCurrentItem(p.tvwAcervo->topLevelItem(2));
    p.bOk->click();
    EXPECT_EQ(abertos.last(), QUrl(QStringLiteral("https://exemplo.com.br/d")));
    EXPECT_TRUE(prompt->caixas.isEmpty());
}

// "Visualizar o conteúdo selecionado..." on a document of the program on a
// machine with no program for PDF files: a message says so and where the
// file is, instead of nothing happening; a page of the internet with no
// browser says that.
TEST(Acervo, SemProgramaParaAbrirAvisaOndeEstaOArquivo)
{
    QTemporaryDir programa;
    const QString anterior = PastaPrograma();
    DefinePastaPrograma(programa.path());
    QDir().mkpath(programa.filePath(QStringLiteral("Documentacao")));
    QFile pdf(programa.filePath(QStringLiteral("Documentacao/Exemplo - Padaria.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    auto w = acervo();
    // Line a, the first one for topic 10, now points at a document under Documentacao whose name
    // has spaces. The file exists, so the address is permitted.
    w->SetTextSRC(1, 3, 8, QStringLiteral("Documentacao/Exemplo - Padaria.pdf"));
    w->save(programa.filePath(QStringLiteral("Acervo.dpp")));
    const QString caminho = QFileInfo(pdf.fileName()).canonicalFilePath();
    // Two runs, told apart by the trace: without xdg-open, and with one exiting with 3, which
    // stands for no reader.
    for (const std::optional<int> saida : {std::optional<int>(), std::optional<int>(3)}) {
        SCOPED_TRACE(saida ? "xdg-open sem leitor" : "sem xdg-open");
        PromptInstalado prompt;
        AbridorTeste abridor(saida);
        // Abridor is left as constructed, so the pane's own opening runs against what AbridorTeste
        // sets up.
        frmConsultoria p; // the real opener
        ASSERT_TRUE(p.CarregaAcervo(programa.filePath(QStringLiteral("Acervo.dpp"))));
        p.AtualizaOpiniaoEspecialistas(10);
        p.tvwAcervo->setCurrentItem(p.tvwAcervo->topLevelItem(0));
        p.bOk->click();
        // The message only comes once the opening attempt has finished, so the test waits for it
        // first.
        AbridorTeste::Espera();
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].texto,
                  QStringLiteral("Não foi encontrado neste computador um programa para abrir arquivos PDF.\n\n"
                                 "O arquivo está em:\n%1\n\nInstale um leitor de PDF para abri-lo.")
                      .arg(caminho));
        if (saida) {
            // When the opener did run, it was given the canonical path of the file.
            EXPECT_EQ(abridor.Argumento(), caminho);
        }

        // A page of the internet with no browser.
        prompt->caixas.clear();
        // Item 1 of topic 10 is line b, an https page, which gets the message about a missing
        // browser.
        p.tvwAcervo->setCurrentItem(p.tvwAcervo->topLevelItem(1));
        p.bOk->click();
        AbridorTeste::Espera();
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].texto,
                  QStringLiteral("Não foi encontrado neste computador um navegador para abrir o endereço:\n\n"
                                 "https://exemplo.com.br/b"));
    }
    DefinePastaPrograma(anterior);
}

TEST(Acervo, EnderecoRecusadoExplicaENaoAbre)
{
    QTemporaryDir pasta;
    auto w = acervo();
    // An absolute path outside Documentacao. AbreSelecionado must explain the refusal, naming the
    // path, and call no opener.
    w->SetTextSRC(1, 3, 8, QStringLiteral("/usr/bin/xterm"));
    w->save(pasta.filePath(QStringLiteral("Acervo.dpp")));
    PromptInstalado prompt;
    frmConsultoria p;
    int abertos = 0;
    p.Abridor = [&](const QUrl&) { ++abertos; };
    ASSERT_TRUE(p.CarregaAcervo(pasta.filePath(QStringLiteral("Acervo.dpp"))));
    p.AtualizaOpiniaoEspecialistas(10);
    p.tvwAcervo->setCurrentItem(p.tvwAcervo->topLevelItem(0));
    p.AbreSelecionado();
    EXPECT_EQ(abertos, 0);
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.contains(QStringLiteral("/usr/bin/xterm")));
}

TEST(Acervo, SemAcervoAvisaEDesabilita)
{
    PromptInstalado prompt;
    frmConsultoria p;
    // A missing catalogue gives one message and disables the list and OK; asking for a topic
    // afterwards lists nothing.
    EXPECT_FALSE(p.CarregaAcervo(QStringLiteral("/nao/existe/Acervo.dpp")));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("Não foi possível localizar acervo de opinião dos especialistas. "
                                                      "A instalação pode estar corrompida."));
    EXPECT_FALSE(p.tvwAcervo->isEnabled());
    EXPECT_FALSE(p.bOk->isEnabled());
    p.AtualizaOpiniaoEspecialistas(10);
    EXPECT_EQ(p.tvwAcervo->topLevelItemCount(), 0);
}

TEST(Acervo, SugerirMostraComoContribuir)
{
    PromptInstalado prompt;
    frmConsultoria p;
    // The suggest button only shows how to contribute, ending with the contact address.
    p.bSugerir->click();
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Opinião dos Especialistas - Como Contribuir?"));
    EXPECT_TRUE(prompt->caixas[0].texto.endsWith(EmailContato()));
}

// ----------------------------------------------------------- text display

TEST(ExibeTexto, CadaTextoNovoAbreNoInicio)
{
    frmExibeTexto f(QStringLiteral("frmExibeTexto"));
    f.resize(300, 80);
    f.show();
    QString longo;
    for (int i = 0; i < 80; ++i)
        longo += QStringLiteral("Linha %1 da orientação\n").arg(i);
    // A long plain text, with the cursor moved to its end so the view scrolls down before the next
    // Define.
    f.Define(longo.toUtf8());
    f.tTexto()->moveCursor(QTextCursor::End);
    f.tTexto()->ensureCursorVisible();
    // RTF bytes are converted to text. A new text resets the cursor to 0 even though the previous
    // one was scrolled to its end.
    f.Define(QByteArray("{\\rtf1\\ansi Outra orienta\\u231?\\u227?o\\par}"));
    EXPECT_EQ(f.tTexto()->toPlainText(), QStringLiteral("Outra orientação"));
    EXPECT_EQ(f.tTexto()->textCursor().position(), 0);
    EXPECT_TRUE(f.tTexto()->isReadOnly());
    // Bytes that are not RTF are shown as plain text, unchanged.
    f.Define(QByteArray("Problema na carga da Orientação"));
    EXPECT_EQ(f.tTexto()->toPlainText(), QStringLiteral("Problema na carga da Orientação"));
}

} // namespace
