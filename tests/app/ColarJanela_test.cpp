// Copy and paste in the text topics of the real window, through the Edit
// commands: a picture copied from one topic into another is kept, saved,
// printed and exported; HTML and RTF as other programs put them on the
// clipboard paste with their formatting, table and pictures, and keep them
// after the plan is saved and opened again; plain text stays plain.
#include "ApoioImpressao.h"
#include "ApoioJanela.h"
#include "LibreOfficeTeste.h"
#include "PngComDefeitos.h"
#include "dataentry/EntradaDeDados.h"
#include "foundation/Comando.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "platform/richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace {

const QColor Verde(0x2E, 0x8B, 0x57);
const QColor Laranja(0xE8, 0x7A, 0x1E);

QImage figura(const QColor& cor)
{
    QImage i(60, 30, QImage::Format_RGB32);
    i.fill(cor);
    return i;
}

QByteArray png(const QImage& i)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

QByteArray hex(const QByteArray& b)
{
    QByteArray h = b.toHex();
    for (qsizetype i = 64; i < h.size(); i += 65)
        h.insert(i, '\n');
    return h;
}

// The pictures of a document as they show: a picture whose data the
// document cannot find shows as a broken-image icon.
struct Figuras {
    QList<QRgb> cores; // the centre pixel of each picture that shows
    int quebradas = 0;
};

Figuras figuras(const QTextDocument& d)
{
    Figuras r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat())
                continue;
            const QVariant v = d.resource(QTextDocument::ImageResource,
                                          QUrl(it.fragment().charFormat().toImageFormat().name()));
            QImage img;
            if (v.typeId() == QMetaType::QByteArray)
                img = QImage::fromData(v.toByteArray());
            else if (v.typeId() == QMetaType::QImage)
                img = v.value<QImage>();
            else if (v.typeId() == QMetaType::QPixmap)
                img = v.value<QPixmap>().toImage();
            if (img.isNull())
                ++r.quebradas;
            else
                r.cores << img.pixel(img.width() / 2, img.height() / 2);
        }
    return r;
}

QList<QRgb> cores(std::initializer_list<QColor> c)
{
    QList<QRgb> r;
    for (const QColor& x : c)
        r << x.rgb();
    return r;
}

// Where a text shows a background of its own (a highlight, a paragraph or
// cell shading): the texts of those places, one a line.
QString fundos(const QTextDocument& d)
{
    QStringList r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().background().style() != Qt::NoBrush)
            r << QStringLiteral("parágrafo: ") + b.text();
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().background().style() != Qt::NoBrush)
                r << it.fragment().text();
    }
    for (const QTextFormat& f : d.allFormats())
        if (f.isTableCellFormat() && f.background().style() != Qt::NoBrush)
            r << QStringLiteral("célula");
    return r.join(QLatin1Char('\n'));
}

QTextTable* primeiraTabela(const QTextDocument& d)
{
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        if (QTextTable* t = QTextCursor(b).currentTable())
            return t;
    return nullptr;
}

QTextCharFormat formatoDe(const QTextDocument& d, const QString& texto)
{
    const QTextCursor c = d.find(texto);
    QTextCursor dentro(c);
    dentro.setPosition(c.selectionStart() + 1);
    return dentro.charFormat();
}

// Page `pagina` of a PDF as pdftoppm draws it; a null image without it.
QImage paginaPdf(const QString& pdf, int pagina)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        return {};
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                         QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                                         QString::number(pagina), QStringLiteral("-singlefile"), pdf, pdf});
    if (!p.waitForFinished(60000))
        return {};
    return QImage(pdf + QStringLiteral(".png"));
}

int pixelsDaCor(const QImage& img, const QColor& cor)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - cor.red()) < 24 && std::abs(c.green() - cor.green()) < 24 &&
                std::abs(c.blue() - cor.blue()) < 24)
                ++n;
        }
    return n;
}

// The height in pixels of the tallest black band across a page: lines of
// consecutive rows each holding a run of nearly black pixels 40 pixels
// long. Letters make no such run, a table's rule makes a band one or two
// rows high, a line of text under a black bar one as high as the line.
int tarjaEscura(const QImage& img)
{
    int maior = 0, altura = 0;
    for (int y = 0; y < img.height(); ++y) {
        int trecho = 0;
        bool longo = false;
        for (int x = 0; x < img.width() && !longo; ++x) {
            trecho = qGray(img.pixel(x, y)) < 60 ? trecho + 1 : 0;
            longo = trecho >= 40;
        }
        altura = longo ? altura + 1 : 0;
        maior = std::max(maior, altura);
    }
    return maior;
}

// A page as LibreOffice Writer puts it on the clipboard as HTML: every
// paragraph and heading has "background: transparent", the cells have
// borders of their own, one picture comes as a data: URL and one as a
// local file.
QString htmlLibreOffice(const QByteArray& figuraDados, const QString& arquivoFigura)
{
    const QString borda = QStringLiteral(
        "border-top: 1px solid #808080; border-bottom: 1px solid #808080; border-left: 1px solid #808080; "
        "border-right: 1px solid #808080; padding: 0.04in");
    const QString bordaCorpo = QStringLiteral(
        "border-top: none; border-bottom: 1px solid #808080; border-left: 1px solid #808080; "
        "border-right: 1px solid #808080; padding-top: 0in; padding-bottom: 0.04in; padding-left: 0.04in; "
        "padding-right: 0.04in");
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta http-equiv=\"content-type\" content=\"text/html; "
               "charset=utf-8\"/><meta name=\"generator\" content=\"LibreOffice 7.4.7.2 (Linux)\"/>\n"
               "<style type=\"text/css\">\n"
               "p { line-height: 115%; margin-bottom: 0.1in; background: transparent }\n"
               "h1 { margin-bottom: 0.08in; background: transparent; page-break-after: avoid }\n"
               "h1.western { font-family: \"Liberation Serif\", serif; font-size: 24pt; font-weight: bold }\n"
               "td p { orphans: 0; widows: 0; background: transparent }\n"
               "th p { font-weight: bold; text-align: center; orphans: 0; widows: 0; background: transparent "
               "}\n"
               "</style></head>\n<body lang=\"pt-BR\" dir=\"ltr\"><h1 class=\"western\">Mercado "
               "consumidor</h1>\n"
               "<p>O bairro tem <b>três mil famílias</b> e nenhuma padaria <i>artesanal</i>.</p>\n"
               "<ul><li><p style=\"margin-bottom: 0in\">Padaria Central</p>\n"
               "<li><p>Supermercado Bom Preço</p></ul>\n"
               "<table width=\"162\" cellpadding=\"4\" cellspacing=\"0\"><col width=\"83\"/><col "
               "width=\"60\"/>\n"
               "<tr><th width=\"83\" style=\"%1\"><p>Produto</p></th><th width=\"60\" "
               "style=\"%1\"><p>Preço</p></th></tr>\n"
               "<tr><td width=\"83\" style=\"%2\"><p>Pão francês</p></td><td width=\"60\" style=\"%2\"><p>R$ "
               "0,80</p></td></tr>\n"
               "</table>\n"
               "<p>Logotipo: <img src=\"data:image/png;base64,%3\" name=\"Image1\" alt=\"logo\" "
               "align=\"bottom\" "
               "width=\"60\" height=\"30\" border=\"0\"/> fim da linha.</p>\n"
               "<p>Fachada: <img src=\"%4\" name=\"Image2\" alt=\"fachada\" width=\"60\" height=\"30\" "
               "border=\"0\"/> e <img src=\"https://exemplo.invalid/mapa.png\" alt=\"mapa do bairro\"/> do "
               "bairro.</p>\n"
               "<p>Última linha depois da figura.</p>\n</body></html>")
        .arg(borda, bordaCorpo, QString::fromLatin1(figuraDados.toBase64()),
             QUrl::fromLocalFile(arquivoFigura).toString());
}

// RTF as a word processor puts it on the clipboard: a font and colour
// table, a table with cell borders, a picture in a shape group with a
// metafile stand-in for older readers.
QByteArray rtfDeProcessador(const QByteArray& figuraPng)
{
    const QByteArray celula = "\\clbrdrt\\brdrs\\brdrw15\\brdrcf1\\clbrdrl\\brdrs\\brdrw15\\brdrcf1"
                              "\\clbrdrb\\brdrs\\brdrw15\\brdrcf1\\clbrdrr\\brdrs\\brdrw15\\brdrcf1";
    QByteArray r = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Liberation Serif;}"
                   "{\\f1\\fswiss\\fprq2\\fcharset0 Liberation Sans;}}"
                   "{\\colortbl;\\red128\\green128\\blue128;\\red192\\green0\\blue0;}\n"
                   "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}\n"
                   "\\pard\\plain\\f1\\fs36\\b Concorrentes\\par\n"
                   "\\pard\\plain\\f0\\fs24 Pre\\u231\\'e7os de {\\b\\cf2 outubro}:\\par\n"
                   "\\trowd\\trgaph70\\trleft0" +
                   celula + "\\cellx2000" + celula +
                   "\\cellx4000\n"
                   "\\pard\\plain\\intbl\\f0\\fs24 P\\u227\\'e3o\\cell Bolo\\cell\\row\n"
                   "\\trowd\\trgaph70\\trleft0" +
                   celula + "\\cellx2000" + celula +
                   "\\cellx4000\n"
                   "\\pard\\plain\\intbl\\f0\\fs24 0,80\\cell 12,00\\cell\\row\n"
                   "\\pard\\plain\\f0\\fs24 Logo: {\\*\\shppict{\\pict\\picscalex100\\picscaley100\\piccropl0"
                   "\\piccropr0\\piccropt0\\piccropb0\\picw60\\pich30\\picwgoal900\\pichgoal450\\pngblip\n" +
                   hex(figuraPng) +
                   "}}{\\nonshppict{\\pict\\wmetafile8\\picw60\\pich30 0100090000}} depois do logo.\\par\n}";
    return r;
}

class ColarJanela : public JanelaReal {
protected:
    ColarJanela() : JanelaReal(QStringLiteral("Colar.plnx")) {}

    void SetUp() override
    {
        JanelaReal::SetUp();
        InstalaEntradaDeDados();
        Impressao::InstalaImpressao([this] { return std::make_unique<DialogosRoteiro>(roteiro); });
    }
    void TearDown() override
    {
        JanelaReal::TearDown();
        DefineFabricaImpressao({});
    }

    // Opens the plan; `textos` gets its text topics in outline order.
    void abre()
    {
        ASSERT_TRUE(main->AplicacaoInicializa(caminho));
        ASSERT_TRUE(main->PlanoAberto());
        for (long k = 1; k <= main->Sumario()->Count(); ++k)
            if (main->Sumario()->Item(k)->Classe() == ClasseTopico::Texto)
                textos << int(k);
        ASSERT_GE(textos.size(), 3);
    }
    QTextDocument& documento() const { return *janela->tTexto()->document(); }
    void vaiPara(int topico)
    {
        ASSERT_TRUE(main->NavegadorMoverPara(topico));
        janela->tTexto()->moveCursor(QTextCursor::End);
    }
    // Puts the data on the clipboard as another program would, and pastes
    // with Editar > Colar.
    void cola(QMimeData* dados)
    {
        QApplication::clipboard()->setMimeData(dados);
        janela->ExecutaAcao(Comando::Colar);
    }
    void gravaFechaReabre()
    {
        janela->ExecutaAcao(Comando::Salvar);
        ASSERT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
        ASSERT_TRUE(main->PlanoFechar());
        ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    }
    // Prints the current topic to a PDF file; its first page, drawn.
    QImage imprimeTopico(const QString& nome)
    {
        roteiro.pdf = pasta.filePath(nome + QStringLiteral(".pdf"));
        janela->ExecutaAcao(Comando::ImprimirTopico);
        EXPECT_TRUE(QFile::exists(roteiro.pdf));
        return paginaPdf(roteiro.pdf, 1);
    }
    // Exports the texts (only) and answers the RTF written.
    QByteArray exportaTextos()
    {
        prompt->respostas.push_back(Resposta::Sim); // the empty plan's figures do not add up: go on
        OpcoesExportacao e;
        e.textos = true;
        e.nome = QStringLiteral("Exportado");
        e.pasta = pasta.path();
        roteiro.exportacoes.push_back(e);
        janela->ExecutaAcao(Comando::Exportar);
        QFile f(pasta.filePath(QStringLiteral("Exportado.rtf")));
        if (!f.open(QIODevice::ReadOnly)) {
            QStringList caixas;
            for (const auto& c : prompt->caixas)
                caixas << c.texto;
            ADD_FAILURE() << "sem exportação; mensagens: "
                          << caixas.join(QStringLiteral(" | ")).toStdString();
            return {};
        }
        return f.readAll();
    }

    // What a pasted LibreOffice page must show: its text, emphasis,
    // heading, list, bordered table and pictures, and no background.
    void confereHtmlColado(const QTextDocument& d, const std::string& onde)
    {
        SCOPED_TRACE(onde);
        const QString texto = d.toPlainText();
        for (const char* t :
             {"Mercado consumidor", "três mil famílias", "artesanal", "Padaria Central",
              "Supermercado Bom Preço", "Produto", "Pão francês", "R$ 0,80", "Logotipo:", "fim da linha.",
              "Fachada:", "mapa do bairro", "do bairro.", "Última linha depois da figura."})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
        EXPECT_EQ(fundos(d).toStdString(), "");
        EXPECT_TRUE(formatoDe(d, QStringLiteral("três mil")).font().bold());
        EXPECT_TRUE(formatoDe(d, QStringLiteral("artesanal")).font().italic());
        EXPECT_FALSE(formatoDe(d, QStringLiteral("nenhuma")).font().bold());
        const QTextCharFormat titulo = formatoDe(d, QStringLiteral("Mercado"));
        EXPECT_TRUE(titulo.font().bold());
        EXPECT_GE(titulo.fontPointSize(), 20);
        EXPECT_NE(QTextCursor(d.find(QStringLiteral("Padaria Central"))).currentList(), nullptr);
        QTextTable* t = primeiraTabela(d);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rows(), 2);
        EXPECT_EQ(t->columns(), 2);
        EXPECT_EQ(t->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("Pão francês"));
        // Each cell is drawn with its lines: the borders of cells are drawn
        // only where the table's borders collapse into them.
        EXPECT_TRUE(t->format().borderCollapse());
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                const QTextTableCellFormat f = t->cellAt(r, c).format().toTableCellFormat();
                EXPECT_GT(f.leftBorder(), 0) << r << c;
                EXPECT_GT(f.rightBorder(), 0) << r << c;
                EXPECT_GT(f.bottomBorder(), 0) << r << c;
                EXPECT_NE(f.leftBorderStyle(), QTextFrameFormat::BorderStyle_None) << r << c;
            }
        EXPECT_GT(t->cellAt(0, 0).format().toTableCellFormat().topBorder(), 0);
        // Lengths in inches: the cells' padding, the space after paragraphs.
        EXPECT_NEAR(t->cellAt(1, 0).format().toTableCellFormat().leftPadding(), 0.04 * 96, 0.6);
        EXPECT_NEAR(d.find(QStringLiteral("O bairro")).block().blockFormat().bottomMargin(), 0.1 * 96, 0.6);
        // The two pictures that could be read show; the one on the web
        // left its description, no empty frame.
        const Figuras f = figuras(d);
        EXPECT_EQ(f.quebradas, 0);
        EXPECT_EQ(f.cores, cores({Verde, Laranja}));
    }

    RoteiroImpressao roteiro;
    QList<int> textos;
};

} // namespace

// A topic's whole text with a picture from "Inserir Figura...", copied and
// pasted into another topic: the picture shows there, stays after the plan
// is saved and opened again, and is printed and exported.
TEST_F(ColarJanela, FiguraCopiadaParaOutroTopicoFicaNaGravacaoImpressaoEExportacao)
{
    abre();
    vaiPara(textos[0]);
    QTest::keyClicks(janela->tTexto(), QStringLiteral("Logotipo da padaria: "));
    const QString arquivo = pasta.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(figura(Verde).save(arquivo));
    aplicacao->RespostaFigura = [&] { return std::optional<QString>(arquivo); };
    janela->ExecutaAcao(Comando::InserirFigura);
    QTest::keyClicks(janela->tTexto(), QStringLiteral(" usado nas embalagens."));
    janela->ExecutaAcao(Comando::SelecionarTudo);
    janela->ExecutaAcao(Comando::Copiar);
    vaiPara(textos[1]);
    QTest::keyClicks(janela->tTexto(), QStringLiteral("Colado: "));
    janela->ExecutaAcao(Comando::Colar);
    EXPECT_TRUE(documento().toPlainText().contains(QStringLiteral("Colado: Logotipo da padaria: ")));
    Figuras f = figuras(documento());
    EXPECT_EQ(f.quebradas, 0);
    EXPECT_EQ(f.cores, cores({Verde}));
    // Pasted again in the same topic: two pictures.
    janela->ExecutaAcao(Comando::Colar);
    EXPECT_EQ(figuras(documento()).cores, cores({Verde, Verde}));

    gravaFechaReabre();
    vaiPara(textos[1]);
    f = figuras(documento());
    EXPECT_EQ(f.quebradas, 0);
    EXPECT_EQ(f.cores, cores({Verde, Verde}));
    EXPECT_TRUE(documento().toPlainText().contains(QStringLiteral("usado nas embalagens.")));

    const QImage pagina = imprimeTopico(QStringLiteral("topico"));
    if (!pagina.isNull()) {
        EXPECT_GT(pixelsDaCor(pagina, Verde), 2 * 200); // two pictures of about 30 x 15 points
    }

    const QByteArray rtf = exportaTextos();
    ASSERT_FALSE(rtf.isEmpty());
    QTextDocument exportado;
    bv::richtext::readRtf(rtf, exportado);
    // The first topic's picture and the two pasted ones.
    EXPECT_EQ(figuras(exportado).cores, cores({Verde, Verde, Verde}));
}

// A page written in LibreOffice and pasted as the HTML it puts on the
// clipboard: formatting, list, bordered table and pictures come along; the
// paragraphs' transparent background is no background, neither in the
// editor nor after saving, in the print or in the export.
TEST_F(ColarJanela, HtmlDoLibreOfficeComFigurasETabelaSemTarjaPreta)
{
    abre();
    const QString arquivo = pasta.filePath(QStringLiteral("fachada.png"));
    ASSERT_TRUE(figura(Laranja).save(arquivo, "PNG"));
    vaiPara(textos[1]);
    auto* dados = new QMimeData;
    dados->setHtml(htmlLibreOffice(png(figura(Verde)), arquivo));
    dados->setText(QStringLiteral("Mercado consumidor"));
    cola(dados);
    confereHtmlColado(documento(), "colado");
    // One paste is one step to undo.
    janela->ExecutaAcao(Comando::Desfazer);
    EXPECT_FALSE(documento().toPlainText().contains(QStringLiteral("Mercado consumidor")));
    janela->ExecutaAcao(Comando::Repetir);
    EXPECT_TRUE(documento().toPlainText().contains(QStringLiteral("Mercado consumidor")));

    QFile::remove(arquivo); // the pasted picture no longer needs its file
    gravaFechaReabre();
    vaiPara(textos[1]);
    confereHtmlColado(documento(), "reaberto");

    const QImage pagina = imprimeTopico(QStringLiteral("html"));
    if (!pagina.isNull()) {
        EXPECT_GT(pixelsDaCor(pagina, Verde), 200);
        EXPECT_GT(pixelsDaCor(pagina, Laranja), 200);
        EXPECT_LT(tarjaEscura(pagina), 4);
    }
    const QByteArray rtf = exportaTextos();
    ASSERT_FALSE(rtf.isEmpty());
    EXPECT_FALSE(rtf.contains("\\highlight"));
    QTextDocument exportado;
    bv::richtext::readRtf(rtf, exportado);
    EXPECT_EQ(fundos(exportado).toStdString(), "");
    EXPECT_EQ(figuras(exportado).cores, cores({Verde, Laranja}));
}

// RTF on the clipboard, under each name programs give it, pastes with its
// formatting, table and picture, also after saving.
TEST_F(ColarJanela, RtfDeOutroProgramaColaComTabelaEFigura)
{
    abre();
    const QStringList tipos{QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
    for (int i = 0; i < tipos.size(); ++i) {
        vaiPara(textos[i]);
        auto* dados = new QMimeData;
        dados->setData(tipos[i], rtfDeProcessador(png(figura(Verde))));
        cola(dados);
    }
    for (int passo = 0; passo < 2; ++passo) {
        for (int i = 0; i < tipos.size(); ++i) {
            SCOPED_TRACE(tipos[i].toStdString() + (passo ? " reaberto" : " colado"));
            vaiPara(textos[i]);
            const QString texto = documento().toPlainText();
            for (const char* t :
                 {"Concorrentes", "Preços de outubro:", "Pão", "12,00", "Logo: ", " depois do logo."})
                EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
            EXPECT_TRUE(formatoDe(documento(), QStringLiteral("outubro")).font().bold());
            EXPECT_EQ(formatoDe(documento(), QStringLiteral("outubro")).foreground().color(),
                      QColor(192, 0, 0));
            QTextTable* t = primeiraTabela(documento());
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->rows(), 2);
            EXPECT_GT(t->cellAt(1, 1).format().toTableCellFormat().leftBorder(), 0);
            const Figuras f = figuras(documento());
            EXPECT_EQ(f.quebradas, 0);
            EXPECT_EQ(f.cores, cores({Verde}));
        }
        if (passo == 0)
            gravaFechaReabre();
    }
}

// A picture that other programs show although its file breaks a rule of
// the format (a wrong checksum, rows without their filter byte): pasted in
// RTF, it shows in the editor, stays after the plan is saved and opened
// again, and prints, at the size the text gives it, never as Qt's
// broken-image icon.
TEST_F(ColarJanela, FiguraQueOutrosMostramApareceEImprime)
{
    abre();
    const QByteArray figuras1x1[] = {PngVermelho({.fim = true}), PngVermelho({.semFiltro = true})};
    for (int i = 0; i < 2; ++i) {
        vaiPara(textos[i]);
        auto* dados = new QMimeData;
        dados->setData(QStringLiteral("text/rtf"),
                       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0\\fs24 Selo: "
                       "{\\pict\\pngblip\\picw1\\pich1\\picwgoal900\\pichgoal900 " +
                           hex(figuras1x1[i]) + "} fim.\\par}");
        cola(dados);
    }
    janela->show();
    for (int passo = 0; passo < 2; ++passo) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(std::to_string(i) + (passo ? " reaberto" : " colado"));
            vaiPara(textos[i]);
            const Figuras f = figuras(documento());
            EXPECT_EQ(f.quebradas, 0);
            EXPECT_EQ(f.cores, cores({Qt::red}));
            janela->tTexto()->moveCursor(QTextCursor::Start);
            QApplication::processEvents();
            // 900 twips: a square of 60 pixels on the screen.
            EXPECT_GT(pixelsDaCor(janela->tTexto()->viewport()->grab().toImage(), Qt::red), 50 * 50);
            if (passo == 1) {
                // 900 twips at 50 dpi: a square of 31 pixels on the page.
                const QImage pagina = imprimeTopico(QStringLiteral("selo%1").arg(i));
                ASSERT_FALSE(pagina.isNull());
                EXPECT_GT(pixelsDaCor(pagina, Qt::red), 25 * 25);
            }
        }
        if (passo == 0)
            gravaFechaReabre();
    }
}

// Plain text pastes as typed, in the format at the caret: nothing in it is
// read as markup.
TEST_F(ColarJanela, TextoSimplesFicaSimples)
{
    abre();
    vaiPara(textos[0]);
    janela->ExecutaAcao(Comando::SelecionarTudo);
    janela->ExecutaAcao(Comando::Limpar);
    QTest::keyClicks(janela->tTexto(), QStringLiteral("Antes "));
    const QTextCharFormat antes = janela->tTexto()->currentCharFormat();
    QApplication::clipboard()->setText(QStringLiteral("<b>Preço</b> {\\rtf1 R$ 10}\r\nsegunda linha"));
    janela->ExecutaAcao(Comando::Colar);
    EXPECT_EQ(documento().toPlainText(), QStringLiteral("Antes <b>Preço</b> {\\rtf1 R$ 10}\nsegunda linha"));
    for (QTextBlock b = documento().begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            EXPECT_FALSE(it.fragment().charFormat().font().bold());
            EXPECT_EQ(it.fragment().charFormat().font().family(), antes.font().family());
        }
}

// The user's path with LibreOffice itself: a page written in Writer
// (a bold word, a list, a bordered table, a picture), saved as the HTML and
// the RTF Writer puts on the clipboard and pasted into two topics.
TEST_F(ColarJanela, PaginaDoLibreOfficeEmHtmlEEmRtf)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) não instalado";
    const QString origem = pasta.filePath(QStringLiteral("pagina.fodt"));
    {
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(
                    R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="P1" style:family="paragraph"><style:text-properties fo:font-size="20pt" fo:font-weight="bold"/></style:style>
  <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="Tab1" style:family="table"><style:table-properties style:width="3in" table:align="left"/></style:style>
  <style:style style:name="Tab1.A" style:family="table-column"><style:table-column-properties style:column-width="1.5in"/></style:style>
  <style:style style:name="Tab1.C" style:family="table-cell"><style:table-cell-properties fo:padding="0.04in" fo:border="0.5pt solid #000000"/></style:style>
  <text:list-style style:name="L1"><text:list-level-style-bullet text:level="1" text:bullet-char="•"><style:list-level-properties text:list-level-position-and-space-mode="label-alignment"><style:list-level-label-alignment text:label-followed-by="listtab" text:list-tab-stop-position="0.5in" fo:text-indent="-0.25in" fo:margin-left="0.5in"/></style:list-level-properties></text:list-level-style-bullet></text:list-style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:h text:style-name="P1" text:outline-level="1">Mercado consumidor</text:h>
  <text:p>O bairro tem <text:span text:style-name="T1">três mil famílias</text:span> e nenhuma padaria artesanal.</text:p>
  <text:list text:style-name="L1"><text:list-item><text:p>Padaria Central</text:p></text:list-item><text:list-item><text:p>Supermercado Bom Preço</text:p></text:list-item></text:list>
  <table:table table:name="Precos" table:style-name="Tab1">
   <table:table-column table:style-name="Tab1.A" table:number-columns-repeated="2"/>
   <table:table-row><table:table-cell table:style-name="Tab1.C"><text:p>Produto</text:p></table:table-cell><table:table-cell table:style-name="Tab1.C"><text:p>Preço</text:p></table:table-cell></table:table-row>
   <table:table-row><table:table-cell table:style-name="Tab1.C"><text:p>Pão francês</text:p></table:table-cell><table:table-cell table:style-name="Tab1.C"><text:p>R$ 0,80</text:p></table:table-cell></table:table-row>
  </table:table>
  <text:p>Logotipo: <draw:frame draw:name="Logo" text:anchor-type="as-char" svg:width="0.625in" svg:height="0.3125in"><draw:image><office:binary-data>%1</office:binary-data></draw:image></draw:frame> fim da linha.</text:p>
  <text:p>Última linha depois da figura.</text:p>
 </office:text></office:body>
</office:document>
)")
                    .arg(QString::fromLatin1(png(figura(Verde)).toBase64()))
                    .toUtf8());
    }
    const QString saida = pasta.filePath(QStringLiteral("saida"));
    QDir().mkpath(saida);
    QString mensagens;
    ASSERT_TRUE(ConverteNoLibreOffice({origem}, QStringLiteral("rtf"), saida, 180000, &mensagens))
        << mensagens.toStdString();
    // Writer's clipboard carries its pictures inside the HTML.
    ASSERT_TRUE(ConverteNoLibreOffice({origem}, QStringLiteral("html:HTML (StarWriter):EmbedImages"), saida,
                                      180000, &mensagens))
        << mensagens.toStdString();
    QFile html(saida + QStringLiteral("/pagina.html")), rtf(saida + QStringLiteral("/pagina.rtf"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray htmlLo = html.readAll(), rtfLo = rtf.readAll();
    ASSERT_TRUE(htmlLo.contains("background: transparent")); // what made the black bars

    abre();
    vaiPara(textos[0]);
    auto* dadosHtml = new QMimeData;
    dadosHtml->setHtml(QString::fromUtf8(htmlLo));
    cola(dadosHtml);
    vaiPara(textos[1]);
    auto* dadosRtf = new QMimeData;
    dadosRtf->setData(QStringLiteral("text/rtf"), rtfLo);
    cola(dadosRtf);
    gravaFechaReabre();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i ? "rtf" : "html");
        vaiPara(textos[i]);
        const QString texto = documento().toPlainText();
        for (const char* t : {"Mercado consumidor", "três mil famílias", "Padaria Central", "Pão francês",
                              "Logotipo: ", " fim da linha.", "Última linha depois da figura."})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
        EXPECT_EQ(fundos(documento()).toStdString(), "");
        EXPECT_TRUE(formatoDe(documento(), QStringLiteral("três mil")).font().bold());
        EXPECT_FALSE(formatoDe(documento(), QStringLiteral("nenhuma")).font().bold());
        EXPECT_NE(QTextCursor(documento().find(QStringLiteral("Padaria Central"))).currentList(), nullptr);
        QTextTable* t = primeiraTabela(documento());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rows(), 2);
        EXPECT_TRUE(t->format().borderCollapse());
        EXPECT_GT(t->cellAt(1, 0).format().toTableCellFormat().leftBorder(), 0);
        const Figuras f = figuras(documento());
        EXPECT_EQ(f.quebradas, 0);
        EXPECT_EQ(f.cores, cores({Verde}));
        const QImage pagina = imprimeTopico(QStringLiteral("lo%1").arg(i));
        if (!pagina.isNull()) {
            EXPECT_GT(pixelsDaCor(pagina, Verde), 200);
            EXPECT_LT(tarjaEscura(pagina), 4);
        }
    }
}

// Headings written in LibreOffice Writer, pasted as the RTF Writer puts on
// the clipboard (a fixture Writer made): Writer keeps its headings in an
// outline list whose levels show no number, and they paste as headings of
// their levels, bold as they were, with no bullet before them, after the
// plan is saved and opened again and on the printed page.
TEST_F(ColarJanela, TituloDoLibreOfficeColadoSemMarcador)
{
    QFile f(QStringLiteral(BV_TEST_SOURCE_DIR "/../platform/richtext/fixtures/libreoffice-titulos.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    abre();
    vaiPara(textos[0]);
    auto* dados = new QMimeData;
    dados->setData(QStringLiteral("text/rtf"), f.readAll());
    cola(dados);
    for (int passo = 0; passo < 2; ++passo) {
        SCOPED_TRACE(passo ? "reaberto" : "colado");
        vaiPara(textos[0]);
        for (const char* t : {"Concorrência no bairro", "Preços praticados"}) {
            const QTextBlock b = documento().find(QString::fromUtf8(t)).block();
            ASSERT_TRUE(b.isValid()) << t;
            EXPECT_EQ(b.textList(), nullptr) << t;
            EXPECT_GE(b.blockFormat().headingLevel(), 1) << t;
            EXPECT_TRUE(formatoDe(documento(), QString::fromUtf8(t)).font().bold()) << t;
        }
        if (passo == 0)
            gravaFechaReabre();
    }
    roteiro.pdf = pasta.filePath(QStringLiteral("titulos.pdf"));
    janela->ExecutaAcao(Comando::ImprimirTopico);
    ASSERT_TRUE(QFile::exists(roteiro.pdf));
    if (TemPdftotext()) {
        const QString texto = TextoPaginaPdf(roteiro.pdf, 1);
        EXPECT_TRUE(texto.contains(QStringLiteral("Concorrência no bairro"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QChar(0x2022))) << texto.toStdString();
    }
}

// A bulleted paragraph as word processors write it (a hanging indent: the
// bullet, a tab, the text), pasted into a topic: on the printed page the
// bullet, the text after the tab and the wrapped lines stand where the
// editor shows them, measured from a paragraph at the margin.
TEST_F(ColarJanela, RecuoDeslocadoImpressoComoNoEditor)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    abre();
    vaiPara(textos[0]);
    janela->ExecutaAcao(Comando::SelecionarTudo);
    janela->ExecutaAcao(Comando::Limpar);
    auto* dados = new QMimeData;
    dados->setData(QStringLiteral("text/rtf"),
                   "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22"
                   "\\pard Margem do texto.\\par"
                   "\\pard\\li720\\fi-360\\tx720 \\u8226?\\tab Fornecedores de farinha com entrega semanal, "
                   "prazo de trinta dias e desconto para pedidos acima de cem sacos, o que reduz o custo "
                   "dos insumos de todos os produtos da padaria.\\par}");
    cola(dados);
    // The editor's layout of the topic, in points from its margin.
    const QTextDocument& doc = documento();
    const_cast<QTextDocument&>(doc).documentLayout()->documentSize();
    auto noEditor = [&](const QString& inicio, int linha, int caractere) {
        const QTextBlock b = doc.find(inicio).block();
        const QTextLine l = b.layout()->lineAt(linha);
        return (doc.documentLayout()->blockBoundingRect(b).left() + l.cursorToX(caractere)) * 72.0 / 96.0;
    };
    const double margem = noEditor(QStringLiteral("Margem"), 0, 0);
    const double marca = noEditor(QStringLiteral("Fornecedores"), 0, 0) - margem;
    const double texto = noEditor(QStringLiteral("Fornecedores"), 0, 2) - margem;
    const QTextBlock bloco = doc.find(QStringLiteral("Fornecedores")).block();
    ASSERT_GE(bloco.layout()->lineCount(), 2);
    const double quebra =
        noEditor(QStringLiteral("Fornecedores"), 1, bloco.layout()->lineAt(1).textStart()) - margem;
    EXPECT_NEAR(marca, 18, 1);  // 360 twips
    EXPECT_NEAR(quebra, 36, 1); // 720 twips

    roteiro.pdf = pasta.filePath(QStringLiteral("recuo.pdf"));
    janela->ExecutaAcao(Comando::ImprimirTopico);
    ASSERT_TRUE(QFile::exists(roteiro.pdf));
    const QList<PalavraPdf> palavras = PalavrasComTextoPdf(roteiro.pdf, 1);
    auto palavra = [&](const QString& t) {
        for (const PalavraPdf& p : palavras)
            if (p.texto == t)
                return p.caixa;
        return QRectF();
    };
    const QRectF m = palavra(QStringLiteral("Margem")), f = palavra(QStringLiteral("Fornecedores"));
    ASSERT_FALSE(m.isNull());
    ASSERT_FALSE(f.isNull());
    QRectF bala, segunda;
    for (const PalavraPdf& p : palavras) {
        if (p.texto == QStringLiteral("\u2022"))
            bala = p.caixa;
        // the first word of the line under the bullet's
        if (p.caixa.top() > f.bottom() &&
            (segunda.isNull() || p.caixa.top() < segunda.top() - 1 ||
             (std::abs(p.caixa.top() - segunda.top()) < 1 && p.caixa.left() < segunda.left())))
            segunda = p.caixa;
    }
    ASSERT_FALSE(bala.isNull());
    EXPECT_NEAR(bala.left() - m.left(), marca, 1.5) << "the bullet";
    EXPECT_NEAR(f.left() - m.left(), texto, 1.5) << "the text after the tab";
    EXPECT_NEAR(segunda.left() - m.left(), quebra, 1.5) << "the wrapped line";
}
