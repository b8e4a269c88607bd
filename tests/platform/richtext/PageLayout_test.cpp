#include "platform/richtext/PageLayout.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/PagedTables.h"
#include "platform/richtext/Units.h"
#include "platform/richtextedit/RichTextControl.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace bv::richtext;

namespace {

// Prints every page of the document into a PDF with the same page set-up and
// answers the path.
QString printToPdf(const QTextDocument& doc, const QString& path, int* counted)
{
    const PageSetup s = pageSetup(doc);
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QSizeF(s.width / 1440.0, s.height / 1440.0), QPageSize::Inch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    PageLayout layout(doc, &pdf);
    *counted = layout.pageCount();
    QPainter p(&pdf);
    for (int n = 1; n <= layout.pageCount(); ++n) {
        if (n > 1)
            pdf.newPage();
        layout.paintPage(n, p);
    }
    p.end();
    return path;
}

int pdfPages(const QString& path)
{
    QProcess pr;
    pr.start(QStringLiteral("pdfinfo"), {path});
    pr.waitForFinished(30000);
    const QString out = QString::fromUtf8(pr.readAllStandardOutput());
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QString pdfPageText(const QString& path, int page)
{
    QProcess pr;
    pr.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                           QString::number(page), path, QStringLiteral("-")});
    pr.waitForFinished(30000);
    return QString::fromUtf8(pr.readAllStandardOutput());
}

// The words of a PDF page with their boxes, in points.
struct PdfWord {
    QString text;
    QRectF box;
};
QList<PdfWord> pdfWords(const QString& path, int page)
{
    QProcess pr;
    pr.start(QStringLiteral("pdftotext"),
             {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
              QString::number(page), path, QStringLiteral("-")});
    pr.waitForFinished(30000);
    QList<PdfWord> words;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(QString::fromUtf8(pr.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

} // namespace

// A paragraph's left and right indents and its first-line indent print as
// the editor lays them out: a hanging bullet ("•", a tab, the text) shows
// its bullet, the text after its tab and its wrapped lines where the
// editor shows them, and a paragraph indented from both sides wraps within
// the same width.
TEST(PageLayout, IndentsPrintAsTheEditorLaysThemOut)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext ausente";
    QTextDocument doc;
    PageSetup setup;
    setup.marginLeft = 1440;
    setPageSetup(doc, setup);
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("DejaVu Sans")});
    f.setFontPointSize(11);
    QTextBlockFormat marca;
    marca.setLeftMargin(twipsToLayout(720));
    marca.setTextIndent(twipsToLayout(-360));
    c.setBlockFormat(marca);
    c.insertText(
        QStringLiteral(
            "\u2022\tAlfa beta gama delta epsilon zeta eta teta iota capa lambda mi ni csi omicron pi "
            "ro sigma tau upsilon fi qui psi omega Final."),
        f);
    QTextBlockFormat recuado;
    recuado.setLeftMargin(twipsToLayout(1440));
    recuado.setRightMargin(twipsToLayout(2880));
    c.insertBlock(recuado);
    c.insertText(
        QStringLiteral("Recuado de um lado e de outro, com texto bastante para quebrar a linha mais de uma "
                       "vez dentro da largura que sobra entre os recuos Fim."),
        f);
    // Where the editor puts each word: the document laid out on the screen.
    doc.setPageSize(QSizeF(setup.width * layoutDpi() / 1440.0, setup.height * layoutDpi() / 1440.0));
    QTextFrameFormat ff = doc.rootFrame()->frameFormat();
    ff.setMargin(0);
    ff.setLeftMargin(twipsToLayout(setup.marginLeft));
    ff.setRightMargin(twipsToLayout(setup.marginRight));
    doc.rootFrame()->setFrameFormat(ff);
    doc.documentLayout()->documentSize();
    // The left edge of each line of each paragraph, in points, and where
    // the text after the bullet's tab starts.
    QList<QList<double>> onScreen;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        onScreen.append(QList<double>());
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            onScreen.last() << (r.left() + b.layout()->lineAt(i).x()) * 72.0 / layoutDpi();
    }
    const QTextBlock first = doc.begin();
    const double afterTab =
        (doc.documentLayout()->blockBoundingRect(first).left() + first.layout()->lineAt(0).cursorToX(2)) *
        72.0 / layoutDpi();
    ASSERT_GE(onScreen[0].size(), 2);
    ASSERT_GE(onScreen[1].size(), 2);

    QTemporaryDir dir;
    int counted = 0;
    const QString pdf = printToPdf(doc, dir.filePath(QStringLiteral("recuos.pdf")), &counted);
    // The printed lines, top to bottom: each one's first word and its box.
    QList<QList<PdfWord>> printed;
    for (const PdfWord& w : pdfWords(pdf, 1)) {
        if (printed.isEmpty() || std::abs(printed.last().first().box.top() - w.box.top()) > 2)
            printed.append(QList<PdfWord>());
        printed.last().append(w);
    }
    ASSERT_GE(printed.size(), 4);
    const int linesOfFirst = int(
        std::find_if(printed.begin(), printed.end(),
                     [](const QList<PdfWord>& l) { return l.first().text == QStringLiteral("Recuado"); }) -
        printed.begin());
    ASSERT_GE(linesOfFirst, 2);
    ASSERT_LT(linesOfFirst + 1, printed.size());
    EXPECT_EQ(printed[0][0].text, QStringLiteral("\u2022"));
    // the hanging indent: the bullet at 0.25", the wrapped lines at 0.5"
    EXPECT_NEAR(onScreen[0][0], 72 + 18, 0.5);
    EXPECT_NEAR(onScreen[0][1], 72 + 36, 0.5);
    EXPECT_NEAR(printed[0][0].box.left(), onScreen[0][0], 1.5) << "the bullet";
    EXPECT_NEAR(printed[0][1].box.left(), afterTab, 1.5) << "the text after the tab";
    EXPECT_NEAR(printed[1][0].box.left(), onScreen[0][1], 1.5) << "the wrapped line";
    EXPECT_NEAR(printed[linesOfFirst][0].box.left(), onScreen[1][0], 1.5) << "the indented paragraph";
    EXPECT_NEAR(printed[linesOfFirst + 1][0].box.left(), onScreen[1][1], 1.5);
    // and it wraps before its right indent: 2" from the paper's right edge
    for (qsizetype i = linesOfFirst; i < printed.size(); ++i)
        for (const PdfWord& w : printed[i])
            EXPECT_LE(w.box.right(), setup.width / 20.0 - 144 + 1) << w.text.toStdString();
}

TEST(PageLayout, ThreePagesCountedAreThreePagesPrinted)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("DejaVu Sans")});
    f.setFontPointSize(11);
    // Flowing text that ends on the third page.
    int i = 0;
    for (; i < 200; ++i) {
        if (i)
            c.insertBlock();
        c.insertText(QStringLiteral("Linha %1 do texto corrido da página").arg(i), f);
    }
    QTemporaryDir dir;
    // Grow or shrink the text until the printer's pagination says three pages.
    int counted = 0;
    printToPdf(doc, dir.filePath(QStringLiteral("probe.pdf")), &counted);
    while (counted > 3) {
        QTextCursor e(&doc);
        e.movePosition(QTextCursor::End);
        e.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        e.removeSelectedText();
        e.deletePreviousChar();
        printToPdf(doc, dir.filePath(QStringLiteral("probe.pdf")), &counted);
    }
    ASSERT_EQ(counted, 3);
    const QString path = printToPdf(doc, dir.filePath(QStringLiteral("out.pdf")), &counted);
    EXPECT_EQ(pdfPages(path), 3);
    EXPECT_TRUE(pdfPageText(path, 1).contains(QStringLiteral("Linha 0 ")));
    const QString last = doc.lastBlock().text();
    EXPECT_TRUE(pdfPageText(path, 3).contains(last)) << last.toStdString();
    EXPECT_FALSE(pdfPageText(path, 2).contains(last));
}

TEST(PageLayout, PageBreaksAndEmptyDocument)
{
    QTextDocument empty;
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    EXPECT_EQ(pageCount(empty, &pdf), 1);

    RichTextControl rt;
    rt.setText(QStringLiteral("um\ndois\ntrês"));
    QTextDocument& doc = rt.document();
    for (int n : {1, 2}) {
        QTextCursor c(doc.findBlockByNumber(n));
        QTextBlockFormat bf;
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(bf);
    }
    EXPECT_EQ(pageCount(doc, &pdf), 3);
    QTemporaryDir dir;
    int counted = 0;
    const QString path = printToPdf(doc, dir.filePath(QStringLiteral("b.pdf")), &counted);
    EXPECT_EQ(pdfPages(path), 3);
    EXPECT_TRUE(pdfPageText(path, 2).contains(QStringLiteral("dois")));
    EXPECT_FALSE(pdfPageText(path, 2).contains(QStringLiteral("três")));
}

TEST(PageLayout, SmallerPageMeansMorePages)
{
    RichTextControl rt;
    QString t;
    for (int i = 0; i < 120; ++i)
        t += QStringLiteral("Linha %1\n").arg(i);
    rt.setText(t);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    pdf.setResolution(300);
    const int a4 = pageCount(rt.document(), &pdf);
    rt.setPageHeight(rt.pageHeight() / 2);
    const int half = pageCount(rt.document(), &pdf);
    EXPECT_GT(half, a4);
    rt.setPageMarginT(rt.pageHeight() / 4);
    EXPECT_GT(pageCount(rt.document(), &pdf), half);
}

// The layout asks whether to go on between paragraphs, as it goes: told to
// stop, it stops there and says so.
TEST(PageLayout, AskedBetweenParagraphsItStopsWhenTold)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    for (int i = 0; i < 3000; ++i) {
        c.insertText(
            QStringLiteral("Parágrafo %1, que ocupa uma linha e um pouco da seguinte quando a página "
                           "é a de uma carta ou de uma folha A4.")
                .arg(i));
        c.insertBlock();
    }
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    pdf.setResolution(1200);
    int perguntas = 0;
    const PageLayout inteira(doc, &pdf, [&perguntas] { return ++perguntas > 0; });
    EXPECT_TRUE(inteira.complete());
    EXPECT_GE(perguntas, 3000);
    EXPECT_EQ(inteira.pageCount(), PageLayout(doc, &pdf).pageCount());

    perguntas = 0;
    const PageLayout parada(doc, &pdf, [&perguntas] { return ++perguntas < 100; });
    EXPECT_FALSE(parada.complete());
    EXPECT_EQ(perguntas, 100);
}

TEST(PageLayout, PageWithoutRoomForTextIsOnePage)
{
    RichTextControl rt;
    rt.setText(QStringLiteral("rodapé\nsegunda linha"));
    rt.setPageHeight(0);
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    EXPECT_EQ(pageCount(rt.document(), &pdf), 1);
    rt.setPageHeight(2000);
    rt.setPageMarginT(1000);
    rt.setPageMarginB(1000);
    EXPECT_EQ(pageCount(rt.document(), &pdf), 1);
}

// --- tables on pages ----------------------------------------------------------------------

namespace {

constexpr int Milimetro = 1440 * 10 / 254; // twips, rounded down

// A table as the editor inserts it (columns sharing the editor's text width,
// 25.4 mm margins), every cell written, after `antes` paragraphs of text.
QTextTable* primeiraTabela(const QTextDocument& doc);

void tabelaDoEditor(RichTextControl& rt, int antes, int linhas, int colunas, double espaco = 0)
{
    // The second paragraph starts `espaco` lower (the first one's space
    // above would be dropped at the top of the page).
    QTextCursor c(&rt.document());
    QTextBlockFormat afastado;
    afastado.setTopMargin(espaco);
    for (int i = 0; i < antes; ++i) {
        c.insertText(QStringLiteral("Parágrafo %1 antes da tabela.").arg(i + 1));
        c.insertBlock(i == 0 ? afastado : QTextBlockFormat());
    }
    rt.setCursor(c);
    ASSERT_GT(rt.insertTable(linhas, colunas), 0);
    QTextTable* t = primeiraTabela(rt.document());
    ASSERT_NE(t, nullptr);
    for (int r = 0; r < linhas; ++r)
        for (int k = 0; k < colunas; ++k)
            t->cellAt(r, k).firstCursorPosition().insertText(
                r == 0 ? QStringLiteral("Coluna %1").arg(k + 1) : QStringLiteral("%1.%2").arg(r).arg(k + 1));
}

QTextTable* primeiraTabela(const QTextDocument& doc)
{
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

// Page 1 of the document painted at 100 dpi; `paginas` receives the count.
QImage primeiraPagina(const QTextDocument& doc, int* paginas = nullptr)
{
    const PageSetup s = pageSetup(doc);
    QImage img(s.width * 100 / 1440, s.height * 100 / 1440, QImage::Format_RGB32);
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(3937);
    img.fill(Qt::white);
    PageLayout layout(doc, &img);
    if (paginas)
        *paginas = layout.pageCount();
    QPainter p(&img);
    layout.paintPage(1, p);
    p.end();
    return img;
}

// The rightmost inked column of page 1, in twips.
int direitaDaTinta(const QTextDocument& doc)
{
    const QImage img = primeiraPagina(doc);
    for (int x = img.width() - 1; x >= 0; --x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128)
                return (x + 1) * 1440 / 100;
    return 0;
}

} // namespace

// A table typed on the editor's page runs past the right margin of a page
// with wider margins; fitted, it keeps within them, columns in proportion.
TEST(PagedTables, TableWiderThanTheTextIsNarrowedToIt)
{
    RichTextControl rt;
    tabelaDoEditor(rt, 1, 4, 4);
    QTextDocument& doc = rt.document();
    PageSetup s = pageSetup(doc);
    s.marginLeft = s.marginRight = 30 * Milimetro;
    setPageSetup(doc, s);
    const int margemDireita = s.width - s.marginRight;
    ASSERT_GT(direitaDaTinta(doc), margemDireita + 2 * Milimetro); // runs past it as typed
    EXPECT_EQ(fitTablesToPage(doc), 1);
    EXPECT_LE(direitaDaTinta(doc), margemDireita);
    const QList<QTextLength> larguras = primeiraTabela(doc)->format().columnWidthConstraints();
    ASSERT_EQ(larguras.size(), 4);
    for (const QTextLength& l : larguras)
        EXPECT_NEAR(l.rawValue(), larguras[0].rawValue(), 1e-6);
    // A table that fits stays as it is.
    EXPECT_EQ(fitTablesToPage(doc), 0);
    s.marginLeft = s.marginRight = 10 * Milimetro;
    setPageSetup(doc, s);
    EXPECT_EQ(fitTablesToPage(doc), 0);
}

// Wherever a table falls near the foot of a page, the page never ends with
// its header and a single row while the table goes on (the header repeats
// on the continuation page).
TEST(PagedTables, HeaderNeverEndsAPageWithASingleRow)
{
    int movidas = 0, divididas = 0;
    for (int espaco = 0; espaco < 100; espaco += 3) {
        const int antes = 58;
        RichTextControl rt;
        tabelaDoEditor(rt, antes, 12, 3, espaco);
        QTextDocument& doc = rt.document();
        repeatTableHeaders(doc);
        QTextTable* t = primeiraTabela(doc);
        ASSERT_EQ(t->format().headerRowCount(), 1);
        QImage medida(10, 10, QImage::Format_RGB32);
        PageLayout antesDe(doc, &medida);
        const bool moveu = keepTableHeadersWithRows(doc, antesDe);
        movidas += moveu ? 1 : 0;
        // The pagination that followed the move is the document's own.
        PageLayout l(doc, &medida);
        EXPECT_EQ(antesDe.pageCount(), l.pageCount());
        for (int r = 0; r < t->rows(); ++r)
            EXPECT_EQ(antesDe.pageOf(t->cellAt(r, 0).firstPosition()),
                      l.pageOf(t->cellAt(r, 0).firstPosition()));
        const int cabecalho = l.pageOf(t->cellAt(0, 0).firstPosition());
        int naPagina = 0;
        for (int r = 1; r < t->rows(); ++r)
            naPagina += l.pageOf(t->cellAt(r, 0).firstPosition()) == cabecalho ? 1 : 0;
        const bool dividida = l.pageOf(t->cellAt(t->rows() - 1, 0).firstPosition()) > cabecalho;
        if (dividida) {
            ++divididas;
            EXPECT_GE(naPagina, 2) << espaco << " de espaço antes";
        }
    }
    EXPECT_GT(movidas, 0);
    EXPECT_GT(divididas, 0);
}

// A table that runs on over the next page ends the first one with a closed
// row: no cell is left open down to the foot of the page.
TEST(PagedTables, RowBeforeThePageBreakIsClosed)
{
    RichTextControl rt;
    tabelaDoEditor(rt, 3, 80, 4);
    QTextDocument& doc = rt.document();
    const PageSetup s = pageSetup(doc);
    int paginas = 0;
    const QImage img = primeiraPagina(doc, &paginas);
    ASSERT_GE(paginas, 2);
    // The lowest inked line of the page is a border across the table.
    int y = img.height() - 1;
    auto tinta = [&img](int linha) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, linha)) < 128 ? 1 : 0;
        return n;
    };
    while (y > 0 && tinta(y) == 0)
        --y;
    const int largura = (s.width - s.marginLeft - s.marginRight) * 100 / 1440;
    EXPECT_GT(tinta(y), largura * 9 / 10) << "linha " << y;
}

// A paragraph of 300,000 characters, laid out where Qt's layout coordinates
// run out after some 47 pages (a resolution of 60,000 dpi stands for a
// document of thousands of pages at the printer's): every page is laid out
// and printed, as many as at 1200 dpi, each position is found on its page,
// and the pages hold the document's text in order, once. Laid out as one
// paragraph in one run, it counted one page, and each page analysed the
// whole paragraph again.
TEST(PageLayout, AnyLengthOfTextIsLaidOutAndPrinted)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("DejaVu Sans")});
    f.setFontPointSize(11);
    c.insertText(QStringLiteral("Antes do texto longo."), f);
    c.insertBlock();
    QString longo;
    for (int n = 1; longo.size() < 300000; ++n)
        longo += QStringLiteral("palavra%1 ").arg(n);
    c.insertText(longo, f);
    c.insertBlock();
    c.insertText(QStringLiteral("Depois do texto longo."), f);
    setPageSetup(doc, PageSetup{});
    const QString esperado = doc.toPlainText().simplified();

    QTemporaryDir dir;
    int paginas[2] = {0, 0};
    int k = 0;
    for (const int dpi : {1200, 60000}) {
        const QString path = dir.filePath(QStringLiteral("texto%1.pdf").arg(dpi));
        QPdfWriter pdf(path);
        pdf.setResolution(dpi);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        PageLayout layout(doc, &pdf);
        paginas[k++] = layout.pageCount();
        int anterior = 1;
        for (int p = 0; p < doc.characterCount(); p += 997) {
            const int pagina = layout.pageOf(p);
            EXPECT_GE(pagina, anterior) << dpi << " dpi, position " << p;
            anterior = pagina;
        }
        EXPECT_EQ(layout.pageOf(doc.characterCount() - 1), layout.pageCount()) << dpi;
        // A page break given to the last paragraph, in the last run.
        if (dpi == 60000) {
            const int depois = doc.lastBlock().position();
            const int antes = layout.pageCount();
            layout.change(depois, [](QTextDocument& copia, int p) { startParagraphOnNewPage(copia, p); });
            EXPECT_EQ(layout.pageCount(), antes + 1);
            EXPECT_EQ(layout.pageOf(depois), layout.pageCount());
            EXPECT_EQ(layout.pageOf(depois - 2), antes);
            startParagraphOnNewPage(doc, depois);
        }
        QPainter painter(&pdf);
        for (int n = 1; n <= layout.pageCount(); ++n) {
            if (n > 1)
                pdf.newPage();
            layout.paintPage(n, painter);
        }
        painter.end();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            continue;
        EXPECT_EQ(pdfPages(path), layout.pageCount());
        QProcess pr;
        pr.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        pr.waitForFinished(60000);
        EXPECT_EQ(QString::fromUtf8(pr.readAllStandardOutput()).simplified(), esperado) << dpi << " dpi";
    }
    EXPECT_GT(paginas[0], 60);
    EXPECT_EQ(paginas[1], paginas[0]);
}

// A word longer than many lines (30,000 letters without a space, in a
// paragraph short enough to be laid out whole otherwise), between words of
// the same paragraph, and a run of syllables as long without a space but
// with a slash after each, which lines may break after: every letter is
// printed once, in order, each position is found on its page, and the run
// of syllables breaks only after its slashes.
TEST(PageLayout, AWordLongerThanManyLinesIsPrintedWhole)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("DejaVu Sans")});
    f.setFontPointSize(11);
    QString palavra;
    for (int n = 0; palavra.size() < 30000; ++n)
        palavra += QChar(u'a' + n % 26);
    c.insertText(QStringLiteral("Antes da palavra longa: ") + palavra + QStringLiteral(" e depois dela."), f);
    c.insertBlock();
    c.insertText(QStringLiteral("ab/").repeated(3000), f);
    c.insertBlock();
    c.insertText(QStringLiteral("Fim."), f);
    setPageSetup(doc, PageSetup{});
    QString esperado = doc.toPlainText();
    esperado.remove(QRegularExpression(QStringLiteral("\\s")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("palavra.pdf"));
    QPdfWriter pdf(path);
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    PageLayout layout(doc, &pdf);
    EXPECT_GE(layout.pageCount(), 5);
    int anterior = 1;
    for (int p = 0; p < doc.characterCount(); p += 97) {
        const int pagina = layout.pageOf(p);
        EXPECT_GE(pagina, anterior) << "position " << p;
        anterior = pagina;
    }
    EXPECT_EQ(layout.pageOf(0), 1);
    EXPECT_EQ(layout.pageOf(doc.lastBlock().position()), layout.pageCount());
    QPainter painter(&pdf);
    for (int n = 1; n <= layout.pageCount(); ++n) {
        if (n > 1)
            pdf.newPage();
        layout.paintPage(n, painter);
    }
    painter.end();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext not installed";
    EXPECT_EQ(pdfPages(path), layout.pageCount());
    QProcess pr;
    pr.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    pr.waitForFinished(60000);
    const QString saida = QString::fromUtf8(pr.readAllStandardOutput());
    int silabas = 0;
    for (const QString& linha : saida.split(QLatin1Char('\n'))) {
        if (!QRegularExpression(QStringLiteral("^[ab/]+$")).match(linha).hasMatch())
            continue;
        ++silabas;
        EXPECT_TRUE(linha.endsWith(QLatin1Char('/'))) << linha.toStdString();
    }
    EXPECT_GT(silabas, 50);
    QString impresso = saida;
    impresso.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(impresso, esperado);
}
