// What a plan or a paste may hold at the extremes never ends nor freezes
// the program: figures near the largest a number can be open, show, print
// and export; spacings of millions of pages, pasted or stored in a text
// topic, are kept to a page; characters no reader takes are exported as the
// replacement character; a failure inside an event is told, with the plan
// open and whole. Run under the program's own application object.
#include "ApoioImpressao.h"
#include "LibreOfficeTeste.h"
#include "PlanoTeste.h"
#include "TelasJanela.h"
#include "Vigia.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "foundation/FonteMensagensBanco.h"
#include "model/PlanilhaPlano.h"
#include "model/TModelo.h"
#include "platform/db/Database.h"
#include "platform/richtext/Units.h"
#include "platform/sheet/CellPainter.h"
#include "platform/sheet/Value.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheetview/GridView.h"

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <stdexcept>

namespace {

const QString FluxoDeCaixa = QStringLiteral("Projeção Fluxo de Caixa");

// The 38 bytes that froze the program: a paragraph asking for a line and a
// space after it of a hundred million twips each.
const QByteArray RtfDeEspacosEnormes = "{\\rtf1 \\sa99999999\\sl-99999999 i\\par}";

class Extremos : public TelasJanela {
protected:
    Extremos() : TelasJanela(QStringLiteral("Extremos.plnx"), QStringLiteral("PIC")) {}
    void SetUp() override
    {
        TelasJanela::SetUp();
        Impressao::InstalaImpressao([this] { return std::make_unique<DialogosRoteiro>(roteiro); });
        // The error reports find their texts in the template database, as
        // in the program.
        mensagens = std::make_unique<FonteMensagensBanco>(bv::db::Database::open(
            PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly));
        DefineFonteMensagens(mensagens.get());
    }
    void TearDown() override
    {
        TelasJanela::TearDown();
        DefineFabricaImpressao({});
        DefineFonteMensagens(nullptr);
    }

    // A new plan of the fixture's template named `arquivo`, whose file
    // holds `valor` in topic `topico` as another program may have written
    // it; a topic of the data-entry store (topico 0) gets the store the
    // program would write, with the one cell `celula` holding `valor`.
    void planoComValor(const QString& arquivo, qint64 topico, const QString& valor)
    {
        caminho = CriaPlanoTeste(pasta.path(), arquivo, {.modelo = QStringLiteral("PIC")});
        ASSERT_FALSE(caminho.isEmpty());
        bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive)
            .execute(QStringLiteral("insert or replace into Informacao (PlnSig, TopCod, InfSta, infval) "
                                    "values ((select PlnSig from Plano), ?, 2, ?)"),
                     {topico, valor});
    }
    void planoComFigura(const QString& arquivo, int linha, int coluna, double valor)
    {
        caminho = CriaPlanoTeste(pasta.path(), arquivo, {.modelo = QStringLiteral("PIC")});
        ASSERT_TRUE(main->AplicacaoInicializa(caminho));
        const std::optional<QString> armazem = PlanilhaPlano(*main->Planilha(), QString()).EntradaDados();
        ASSERT_TRUE(armazem);
        const qint64 topico = main->Plano()->Modelo()->CodigoTopicoPlanilha();
        ASSERT_TRUE(main->PlanoFechar());
        QStringList linhas = armazem->split(QStringLiteral("\r\n"));
        ASSERT_GE(linhas.size(), linha);
        QStringList campos = linhas[linha - 1].split(QLatin1Char('\t'));
        while (campos.size() < coluna)
            campos << QString();
        campos[coluna - 1] = bv::sheet::invariantNumber(valor);
        linhas[linha - 1] = campos.join(QLatin1Char('\t'));
        planoComValor(arquivo, topico, linhas.join(QStringLiteral("\r\n")));
    }

    // Opens the plan in the shown window and lets the events after the
    // opening run (the grids fit their columns to the figures then).
    void abre()
    {
        abreNaJanela();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(main->PlanoAberto());
    }

    // What the boxes and error reports said, but the notice about the
    // screen's size (the offscreen screen is a small one).
    QStringList avisos() const
    {
        QStringList r;
        for (const auto& c : prompt->caixas)
            if (!c.texto.contains(QStringLiteral("1024 X 768")))
                r << c.texto;
        for (const auto& e : prompt->erros)
            r << e.numeroAviso + QStringLiteral(": ") + e.mensagem + QStringLiteral(" / ") +
                     e.mensagemOriginal;
        return r;
    }
    void limpaAvisos()
    {
        prompt->caixas.clear();
        prompt->erros.clear();
    }

    // The whole plan printed into a PDF file (the plan's figures do not add
    // up: "Sim", go on); its text, all pages.
    QString imprime(const QString& nome)
    {
        prompt->respostas.push_back(Resposta::Sim);
        roteiro.pdf = pasta.filePath(nome + QStringLiteral(".pdf"));
        janela->ExecutaAcao(Comando::Imprimir);
        EXPECT_TRUE(QFile::exists(roteiro.pdf)) << avisos().join(QStringLiteral(" | ")).toStdString();
        return textoPdf(roteiro.pdf);
    }
    static QString textoPdf(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished(120000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The texts and the workbook exported under `nome`.
    void exporta(const QString& nome)
    {
        OpcoesExportacao e;
        e.textos = true;
        e.planilhas = true;
        e.nome = nome;
        e.pasta = pasta.path();
        roteiro.exportacoes.push_back(e);
        prompt->respostas.push_back(Resposta::Sim);
        janela->ExecutaAcao(Comando::Exportar);
    }

    // A cell's value as the exported workbook keeps it (nullopt when
    // openpyxl could not read it).
    static std::optional<double> valorExportado(const QString& xlsx, const QString& folha,
                                                const QString& celula)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import openpyxl,sys; w=openpyxl.load_workbook(sys.argv[1], data_only=True); "
                                "print(repr(float(w[sys.argv[2]][sys.argv[3]].value)))"),
                 xlsx, folha, celula});
        p.waitForFinished(60000);
        bool ok = false;
        const double v = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble(&ok);
        if (!ok)
            ADD_FAILURE() << p.readAllStandardError().toStdString();
        return ok ? std::optional<double>(v) : std::nullopt;
    }

    bv::sheet::Workbook& planilha() { return *main->Planilha(); }
    int folha(const QString& nome) { return planilha().findSheet(nome); }

    RoteiroImpressao roteiro;
    std::unique_ptr<FonteMensagensBanco> mensagens;
};

// The first summary position of a text topic and its template code.
std::pair<long, qint64> primeiroTexto(TMain& m)
{
    TSumario* s = m.Sumario();
    for (long k = 1; k <= s->Count(); ++k)
        if (s->Item(k)->Classe() == ClasseTopico::Texto)
            return {k, s->Item(k)->ItemModelo()->codigo()};
    return {0, 0};
}

// Every paragraph length of a text beyond what a page holds.
QStringList alemDaPagina(const QTextDocument& doc)
{
    QStringList r;
    const double pagina = bv::richtext::twipsToLayout(15840) + 0.5;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        for (double v : {f.topMargin(), f.bottomMargin(),
                         f.lineHeightType() == QTextBlockFormat::ProportionalHeight ? 0.0 : f.lineHeight()})
            if (!(std::abs(v) <= pagina))
                r << QStringLiteral("parágrafo %1: %2").arg(b.blockNumber()).arg(v);
    }
    return r;
}

} // namespace

// A figure near the largest a number can be, stored in the data-entry store
// of a detailed plan (a fixed expense of the first month) as a file edited
// elsewhere holds it: the plan opens (the grids fit their columns to it,
// as wide as a column can be), the figure prints, as the screen shows it,
// and the plan exports, its workbook holding the figure. The smallest and
// the largest of them print and export.
TEST_F(Extremos, FiguraEnormeAbreImprimeEExporta)
{
    const struct {
        double valor;
        bool imprime;
    } casos[] = {{1e240, true}, {1e260, false}, {1e280, false}, {1.79e308, true}};
    int n = 0;
    for (const auto [valor, imprimeEExporta] : casos) {
        SCOPED_TRACE(valor);
        const QString nome = QStringLiteral("Enorme%1").arg(++n);
        planoComFigura(nome + QStringLiteral(".plnx"), AddUni_frmEntCusfix::LinhaItens, 2, valor);
        limpaAvisos();
        abre();
        EXPECT_TRUE(avisos().isEmpty()) << avisos().join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(planilha()
                      .value(folha(QStringLiteral("EntradaDados")), AddUni_frmEntCusfix::LinhaItens, 2)
                      .number,
                  valor);
        // The expenses' grid shows it in a column no wider than a column
        // can be.
        auto* tela = vaiPara<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
        ASSERT_NE(tela, nullptr);
        GradeED& grade = *tela->F1Valores();
        EXPECT_EQ(grade.Pasta().NumberSRC(1, 1, 2), valor);
        for (int c = 1; c <= grade.Pasta().lastCol(1); ++c)
            EXPECT_LE(grade.Pasta().colWidth(1, c), 255.0) << c;

        if (!imprimeEExporta) {
            ASSERT_TRUE(main->PlanoFechar());
            continue;
        }
        // On paper as on the screen: the cash flow's fixed expenses of the
        // first month.
        const int fc = folha(FluxoDeCaixa);
        int linha = 0;
        for (int r = 1; r <= planilha().lastRow(fc) && !linha; ++r)
            if (planilha().value(fc, r, 2).isNumber() && planilha().value(fc, r, 2).number == valor)
                linha = r;
        ASSERT_GT(linha, 0) << "the figure reaches the cash flow";
        const QString naTela = planilha().displayText(fc, linha, 2).trimmed();
        ASSERT_GT(naTela.size(), 240);
        limpaAvisos();
        const QString impresso = imprime(nome);
        EXPECT_TRUE(avisos().filter(QStringLiteral("Não foi possível")).isEmpty())
            << avisos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(prompt->erros.isEmpty()) << avisos().join(QStringLiteral(" | ")).toStdString();
        // The figure's first digits, as printed in its shrunk type.
        EXPECT_TRUE(impresso.contains(naTela.left(40))) << naTela.left(40).toStdString();

        limpaAvisos();
        exporta(nome);
        const QString xlsx = pasta.filePath(nome + QStringLiteral(".xlsx"));
        EXPECT_TRUE(QFile::exists(xlsx));
        EXPECT_TRUE(QFile::exists(pasta.filePath(nome + QStringLiteral(".rtf"))));
        EXPECT_TRUE(prompt->erros.isEmpty()) << avisos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(avisos().filter(QStringLiteral("exportadas com sucesso")).size(), 1)
            << avisos().join(QStringLiteral(" | ")).toStdString();
        if (TemOpenpyxl()) {
            const std::optional<double> exportado = valorExportado(
                xlsx, QStringLiteral("Projeção do Fluxo de Caixa"), QStringLiteral("B%1").arg(linha));
            ASSERT_TRUE(exportado);
            EXPECT_EQ(*exportado, valor);
        }
        ASSERT_TRUE(main->PlanoFechar());
    }
}

// The RTF that froze the program, pasted into a text topic before its
// text: the paste ends, with its spacing kept to a page; the plan is saved,
// and both the topic and the whole plan print.
TEST_F(Extremos, RtfDeEspacosEnormesColadoEImpresso)
{
    abre();
    const auto [posicao, codigo] = primeiroTexto(*main);
    ASSERT_GT(posicao, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(int(posicao)));
    QTextEdit* texto = janela->tTexto();
    QTest::keyClicks(texto, QStringLiteral("Texto depois da colagem."));
    texto->moveCursor(QTextCursor::Start);
    {
        Vigia vigia("a colagem do RTF de espaços enormes", std::chrono::seconds(90));
        auto* dados = new QMimeData;
        dados->setData(QStringLiteral("text/rtf"), RtfDeEspacosEnormes);
        QApplication::clipboard()->setMimeData(dados);
        janela->ExecutaAcao(Comando::Colar);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        texto->moveCursor(QTextCursor::End);
        texto->ensureCursorVisible();
        QApplication::processEvents();
    }
    EXPECT_TRUE(texto->toPlainText().startsWith(QStringLiteral("i\n"))) << texto->toPlainText().toStdString();
    const QStringList alem = alemDaPagina(*texto->document());
    EXPECT_TRUE(alem.isEmpty()) << alem.join(QStringLiteral(", ")).toStdString();
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_FALSE(modificado());
    {
        Vigia vigia("a impressão do tópico colado", std::chrono::seconds(90));
        roteiro.pdf = pasta.filePath(QStringLiteral("topico.pdf"));
        janela->ExecutaAcao(Comando::ImprimirTopico);
        EXPECT_TRUE(QFile::exists(roteiro.pdf));
        EXPECT_LE(PaginasPdf(roteiro.pdf), 5);
    }
    {
        Vigia vigia("a impressão do plano", std::chrono::seconds(90));
        const QString impresso = imprime(QStringLiteral("plano"));
        EXPECT_TRUE(impresso.contains(QStringLiteral("Texto depois da colagem.")));
    }
    EXPECT_TRUE(prompt->erros.isEmpty()) << avisos().join(QStringLiteral(" | ")).toStdString();
}

// The same spacing stored in a text topic of the plan's file, with text
// after it: the plan opens, the topic shows and the whole plan prints, the
// topic's text among the others.
TEST_F(Extremos, RtfDeEspacosEnormesGuardadoNumTopicoImprime)
{
    caminho =
        CriaPlanoTeste(pasta.path(), QStringLiteral("Guardado.plnx"), {.modelo = QStringLiteral("PIC")});
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    const auto [posicao, codigo] = primeiroTexto(*main);
    ASSERT_GT(posicao, 0);
    ASSERT_TRUE(main->PlanoFechar());
    planoComValor(
        QStringLiteral("Guardado.plnx"), codigo,
        QString::fromLatin1("{\\rtf1 Antes\\par \\sa99999999\\sl-99999999 Meio\\par \\pard Depois\\par}"));
    QString impresso;
    {
        Vigia vigia("a abertura e a impressão do plano com o tópico guardado", std::chrono::seconds(90));
        abre();
        ASSERT_TRUE(main->NavegadorMoverPara(int(posicao)));
        QApplication::processEvents();
        EXPECT_EQ(janela->tTexto()->toPlainText(), QStringLiteral("Antes\nMeio\nDepois"));
        EXPECT_TRUE(alemDaPagina(*janela->tTexto()->document()).isEmpty());
        impresso = imprime(QStringLiteral("guardado"));
    }
    for (const char* t : {"Antes", "Meio", "Depois"})
        EXPECT_TRUE(impresso.contains(QLatin1String(t))) << t;
    EXPECT_TRUE(prompt->erros.isEmpty()) << avisos().join(QStringLiteral(" | ")).toStdString();
}

// A text holding characters no reader takes (a surrogate out of its pair,
// U+FFFE and U+FFFF) is exported with the replacement character in their
// place: the RTF holds no such character, and LibreOffice opens it with
// the text around them.
TEST_F(Extremos, CaracteresQueNenhumLeitorAceitaSaemComoSubstituto)
{
    abre();
    const auto [posicao, codigo] = primeiroTexto(*main);
    ASSERT_TRUE(main->NavegadorMoverPara(int(posicao)));
    QTextEdit* texto = janela->tTexto();
    texto->moveCursor(QTextCursor::End);
    QTest::keyClicks(texto, QStringLiteral(" Antes"));
    texto->textCursor().insertText(QString(QChar(0xD800)) + QStringLiteral("meio") + QChar(0xFFFE) +
                                   QChar(0xFFFF) + QStringLiteral("fim"));
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_FALSE(modificado());
    limpaAvisos();
    OpcoesExportacao e;
    e.textos = true;
    e.nome = QStringLiteral("Textos");
    e.pasta = pasta.path();
    roteiro.exportacoes.push_back(e);
    prompt->respostas.push_back(Resposta::Sim);
    janela->ExecutaAcao(Comando::Exportar);
    QFile f(pasta.filePath(QStringLiteral("Textos.rtf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << avisos().join(QStringLiteral(" | ")).toStdString();
    const QString rtf = QString::fromLatin1(f.readAll());
    QString escritos;
    static const QRegularExpression u(QStringLiteral("\\\\u(-?\\d+)"));
    for (auto it = u.globalMatch(rtf); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        escritos += QChar(char16_t(n < 0 ? n + 65536 : n));
    }
    int substitutos = 0;
    for (qsizetype i = 0; i < escritos.size(); ++i) {
        const QChar c = escritos[i];
        if (c.isHighSurrogate() && i + 1 < escritos.size() && escritos[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        EXPECT_FALSE(c.isSurrogate() || c.isNonCharacter()) << std::hex << int(c.unicode());
        substitutos += c == QChar(QChar::ReplacementCharacter) ? 1 : 0;
    }
    EXPECT_EQ(substitutos, 3);
    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice ausente: a abertura da exportação não foi conferida";
    const QString saida = pasta.filePath(QStringLiteral("lo"));
    QString mensagens;
    ASSERT_TRUE(ConverteNoLibreOffice({f.fileName()}, QStringLiteral("txt:Text (encoded):UTF8"), saida,
                                      180000, &mensagens))
        << mensagens.toStdString();
    QFile txt(saida + QStringLiteral("/Textos.txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly)) << mensagens.toStdString();
    const QChar r(QChar::ReplacementCharacter);
    EXPECT_TRUE(
        QString::fromUtf8(txt.readAll())
            .contains(QStringLiteral("Antes") + r + QStringLiteral("meio") + r + r + QStringLiteral("fim")));
}

// A figure that fills its data-entry column but for the currency sign:
// "R$" stays apart from it, and the column is wide enough for both.
TEST_F(Extremos, CifraoSeparadoDaFiguraQueEncheAColuna)
{
    abre();
    auto* tela = vaiPara<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(tela, nullptr);
    GradeED& grade = *tela->F1Valores();
    // The first month, typed on the items' page, is followed by the others.
    digitaCelula(*tela->F1Cargos(), 1, 2, QStringLiteral("999.999,99"));
    mostraPagina(&grade);
    QApplication::processEvents();
    ASSERT_EQ(grade.Pasta().NumberSRC(1, 1, 2), 999999.99);
    ASSERT_EQ(grade.Pasta().NumberSRC(1, 1, 13), 999999.99);
    bv::sheet::SheetAccess& folha = *grade.Grade().currentSheetAccess();
    for (int c = 2; c <= folha.maxCol(); ++c) {
        const bv::sheet::CellData d = folha.cell(1, c);
        if (d.type != bv::sheet::CellType::Number)
            continue;
        SCOPED_TRACE(c);
        const QString mostrado = d.display.simplified();
        EXPECT_TRUE(mostrado.startsWith(QStringLiteral("R$ "))) << mostrado.toStdString();
        // Painted whole, not as "###".
        const int largura =
            QFontMetrics(bv::sheet::fontFor(folha.style(1, c), 1.0)).horizontalAdvance(d.display);
        EXPECT_LE(largura + 2 * bv::sheet::GridView::CellPadding, grade.Grade().columnPixels(c))
            << mostrado.toStdString();
    }
}

// A failure that leaves an event (here a timer's) is told through the error
// report; the program goes on, the plan open, and what is typed next is
// saved. The same failure again is not told twice.
TEST_F(Extremos, FalhaNumEventoAvisaEOPlanoContinua)
{
    abre();
    limpaAvisos();
    auto falha = [] { throw std::runtime_error("Largura de coluna inválida"); };
    QTimer::singleShot(0, janela.get(), falha);
    QApplication::processEvents();
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_EQ(prompt->erros[0].mensagemOriginal.toStdString(), "Largura de coluna inválida");
    EXPECT_TRUE(main->PlanoAberto());
    QTimer::singleShot(0, janela.get(), falha);
    QApplication::processEvents();
    EXPECT_EQ(prompt->erros.size(), 1);

    const auto [posicao, codigo] = primeiroTexto(*main);
    ASSERT_TRUE(main->NavegadorMoverPara(int(posicao)));
    janela->tTexto()->moveCursor(QTextCursor::End);
    QTest::keyClicks(janela->tTexto(), QStringLiteral("Depois da falha"));
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_FALSE(modificado());
    ASSERT_TRUE(main->PlanoFechar());
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    ASSERT_TRUE(main->NavegadorMoverPara(int(posicao)));
    EXPECT_TRUE(janela->tTexto()->toPlainText().endsWith(QStringLiteral("Depois da falha")));
}
