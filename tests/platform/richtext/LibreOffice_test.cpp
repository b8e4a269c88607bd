/*
 * Checks that RTF from LibreOffice Writer is read with its formats, and that a document built here
 * survives a round trip through LibreOffice. Two fixture tests read saved RTF files from the
 * source tree. The LibreOfficeInterop suite builds a document in buildOriginal and writes it with
 * writeRtf. SetUpTestSuite then has LibreOffice convert that RTF and a small .fodt to RTF once,
 * keeping the results in static members. Each test reads those results back with readRtf and
 * compares them with original_. Lengths are compared in twips after layoutToTwips, usually within
 * a tolerance.
 */
#include "LibreOfficeTeste.h"
#include "SampleDocuments.h"
#include "TextDocumentQueries.h"
#include "platform/richtext/DocumentDump.h"
#include "platform/richtext/Formats.h"
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/Units.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace bv::richtext;

namespace {

// Reads a length property of the cell's format, held in layout units, and returns it in twips, so
// the tests can compare it with whole RTF values; an unset property reads as 0.0.
int cellProp(const QTextTableCell& cell, QTextFormat::Property p)
{
    return layoutToTwips(cell.format().toTableCellFormat().doubleProperty(p));
}

} // namespace

// A document that LibreOffice Writer saved as RTF, made from the .fodt beside it.
TEST(LibreOfficeFixture, ReadsWithItsFormats)
{
    // The path is joined by literal concatenation, so BV_TEST_SOURCE_DIR must expand to a string
    // literal.
    QFile f(QStringLiteral(BV_TEST_SOURCE_DIR "/fixtures/libreoffice-sample.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextDocument doc;
    readRtf(f.readAll(), doc);

    const QTextBlock title = blockWith(doc, QStringLiteral("Plano de Negócios"));
    // If the heading is not found, the whole plain text is printed to show what was read instead.
    ASSERT_TRUE(title.isValid()) << doc.toPlainText().toStdString();
    EXPECT_EQ(alignmentCode(title.blockFormat().alignment()), 2);
    EXPECT_EQ(fontFamilyOf(formatOf(doc, QStringLiteral("Plano")), doc), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(pointSizeOf(formatOf(doc, QStringLiteral("Plano")), doc), 14.0);

    const QTextBlock body = blockWith(doc, QStringLiteral("Texto com"));
    EXPECT_EQ(alignmentCode(body.blockFormat().alignment()), 3);
    // 720 twips is half an inch of left indent, and 144 twips is 7.2 points of space above.
    EXPECT_EQ(layoutToTwips(body.blockFormat().leftMargin()), 720);
    EXPECT_EQ(layoutToTwips(body.blockFormat().topMargin()), 144);
    // Accented letters, the diaeresis and the euro sign must survive the RTF character encoding.
    EXPECT_TRUE(body.text().contains(QStringLiteral("ação, pão, pingüim, 10 €.")));
    EXPECT_TRUE(isBold(formatOf(doc, QStringLiteral("negrito"))));
    EXPECT_FALSE(isBold(formatOf(doc, QStringLiteral("Texto"))));
    EXPECT_TRUE(formatOf(doc, QStringLiteral("itálico")).fontItalic());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("sublinhado")).fontUnderline());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("riscado")).fontStrikeOut());
    EXPECT_EQ(formatOf(doc, QStringLiteral("vermelho")).foreground().color(), QColor(192, 0, 0));
    EXPECT_EQ(pointSizeOf(formatOf(doc, QStringLiteral("Texto")), doc), 11.0);

    QTextTable* t = tableAt(doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    // Each width constraint's raw value is in layout units: 2160 twips is 1.5 inches and 3600
    // twips is 2.5 inches.
    const auto widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(layoutToTwips(widths[0].rawValue()), 2160);
    EXPECT_EQ(layoutToTwips(widths[1].rawValue()), 3600);
    // Row 1 is the second row, the one below the header.
    const QTextTableCell a = t->cellAt(1, 0), b = t->cellAt(1, 1);
    EXPECT_EQ(a.format().background().color(), QColor(192, 192, 192));
    EXPECT_EQ(b.format().background().style(), Qt::NoBrush);
    // A top border of 10 twips is half a point; padding of 72 twips is 0.05 inch.
    EXPECT_EQ(cellProp(a, QTextFormat::TableCellTopBorder), 10);
    EXPECT_EQ(cellProp(a, QTextFormat::TableCellLeftPadding), 72);
    EXPECT_EQ(b.format().toTableCellFormat().verticalAlignment(), QTextCharFormat::AlignMiddle);
    // Selecting from the cell's first position to the end of its block takes only the cell's first
    // paragraph.
    QTextCursor inCell = a.firstCursorPosition();
    inCell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    EXPECT_EQ(inCell.selectedText(), QStringLiteral("Custos"));
    EXPECT_EQ(alignmentCode(inCell.block().blockFormat().alignment()), 1);

    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("Fim do documento."));
    EXPECT_EQ(alignmentCode(doc.lastBlock().blockFormat().alignment()), 1);
}

// LibreOffice keeps its headings in an outline list whose levels show no
// number (\levelnfc255), made from the .fodt beside the fixture: read or
// pasted, each heading stays a heading of its level with its own format,
// starts where LibreOffice starts it, and carries no list marker.
TEST(LibreOfficeFixture, HeadingsOfAnUnnumberedOutlineAreNoListItems)
{
    QFile f(QStringLiteral(BV_TEST_SOURCE_DIR "/fixtures/libreoffice-titulos.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    // The fixture must really hold an unnumbered level and a list reference, or the checks below
    // could pass without testing anything.
    ASSERT_TRUE(rtf.contains("\\levelnfc255") && rtf.contains("\\ls1"));
    QTextDocument lido, colado;
    readRtf(rtf, lido);
    // The paste target already holds a paragraph, so insertRtf inserts at the start of a second
    // block rather than into an empty document.
    QTextCursor c(&colado);
    c.insertText(QStringLiteral("Antes."));
    c.insertBlock();
    insertRtf(c, rtf);
    // Both the read and the pasted document must give the same results; SCOPED_TRACE labels each
    // failure with the one that failed.
    for (QTextDocument* doc : {&lido, &colado}) {
        SCOPED_TRACE(doc == &lido ? "lido" : "colado");
        struct Titulo {
            const char* texto;
            int nivel;
            double tamanho;
        };
        // Expected heading level and point size for each of the two headings in the fixture.
        for (const Titulo t :
             {Titulo{"Concorrência no bairro", 1, 15.5}, Titulo{"Preços praticados", 2, 13.5}}) {
            const QTextBlock b = blockWith(*doc, QString::fromUtf8(t.texto));
            ASSERT_TRUE(b.isValid()) << t.texto;
            EXPECT_EQ(b.textList(), nullptr) << t.texto;
            EXPECT_EQ(b.blockFormat().headingLevel(), t.nivel) << t.texto;
            EXPECT_TRUE(isBold(formatOf(*doc, QString::fromUtf8(t.texto)))) << t.texto;
            EXPECT_EQ(pointSizeOf(formatOf(*doc, QString::fromUtf8(t.texto)), *doc), t.tamanho) << t.texto;
            // The first line at the margin (the hang of an empty marker).
            EXPECT_EQ(layoutToTwips(b.blockFormat().leftMargin() + b.blockFormat().textIndent()), 0)
                << t.texto;
        }
        // No block at all may end up in a list, not only the headings.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            EXPECT_EQ(b.textList(), nullptr) << b.text().toStdString();
    }
}

// LibreOffice converts our RTF, and a document of its own with a floating
// picture, to RTF once for the tests below; what it writes is read back.
class LibreOfficeInterop : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    // Frees the shared document and the temporary directory; deleting the QTemporaryDir removes
    // the input files written in SetUpTestSuite.
    static void TearDownTestSuite()
    {
        delete original_;
        original_ = nullptr;
        delete dir_;
        dir_ = nullptr;
    }
    // Runs before each test. With no soffice, every test is skipped. Otherwise a failure recorded
    // by SetUpTestSuite fails the test.
    void SetUp() override
    {
        if (soffice_.isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: interoperability not checked";
        // With no failure recorded, both results must be non-empty; an empty one means LibreOffice
        // left empty files.
        ASSERT_FALSE(failure_.isEmpty() && (ours_.isEmpty() || floating_.isEmpty()))
            << "LibreOffice converted nothing";
        ASSERT_TRUE(failure_.isEmpty()) << failure_.toStdString();
    }

    static void buildOriginal(QTextDocument& doc);

    // Path to LibreOffice, empty when it was not found; SetUp skips on that.
    static inline QString soffice_;
    // Holds the input files for the conversion; it is created only when the cache has no output
    // yet.
    static inline QTemporaryDir* dir_ = nullptr;
    static inline QTextDocument* original_ = nullptr;
    static inline QByteArray ours_, floating_; // LibreOffice's RTF of each
    // Message from SetUpTestSuite; empty when setup went through.
    static inline QString failure_;
};

// Headings, raised and lowered text, lists, a table with coloured dashed
// borders and pictures around the sample table.
void LibreOfficeInterop::buildOriginal(QTextDocument& doc)
{
    // The text in each part of this document is what the tests later find with blockWith, so
    // changing it means changing those tests.
    QTextCursor c(&doc);
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("Arial")});
    body.setFontPointSize(11);
    QTextCharFormat title = body;
    title.setFontPointSize(16);
    title.setFontWeight(QFont::Bold);
    QTextBlockFormat h1;
    h1.setHeadingLevel(1);
    c.setBlockFormat(h1);
    c.insertText(QStringLiteral("Plano de Negócios"), title);
    QTextBlockFormat h2;
    h2.setHeadingLevel(2);
    c.insertBlock(h2);
    // insertText keeps its own copy of the format, so enlarging title afterwards leaves the first
    // heading at 16 points.
    title.setFontPointSize(13);
    c.insertText(QStringLiteral("Localização"), title);

    c.insertBlock(QTextBlockFormat());
    QTextCharFormat up = body, down = body;
    up.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    down.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // Superscript and subscript runs in the middle of one paragraph: "m2", "H2O" and "1º"; the
    // raised-text test checks the format at each of them.
    c.insertText(QStringLiteral("Área útil de 120 m"), body);
    c.insertText(QStringLiteral("2"), up);
    c.insertText(QStringLiteral(" no centro; H"), body);
    c.insertText(QStringLiteral("2"), down);
    c.insertText(QStringLiteral("O filtrada no 1"), body);
    c.insertText(QStringLiteral("º"), up);
    c.insertText(QStringLiteral(" andar."), body);

    c.insertBlock();
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    // A disc list at indent 1; after it comes a circle list at indent 2 nested under it.
    QTextList* outer = c.createList(bullets);
    c.insertText(
        QStringLiteral("Ponto comercial com estacionamento e acesso fácil para clientes e fornecedores "
                       "durante todo o horário de funcionamento"),
        body);
    c.insertBlock();
    QTextListFormat inner;
    inner.setStyle(QTextListFormat::ListCircle);
    inner.setIndent(2);
    c.createList(inner);
    c.insertText(QStringLiteral("Vagas cobertas"), body);
    c.insertBlock();
    // Puts the third item back into the outer disc list, after the nested circle item.
    outer->add(c.block());
    c.insertText(QStringLiteral("Vitrine para a rua"), body);
    c.insertBlock();
    c.setBlockFormat(QTextBlockFormat());
    c.insertText(QStringLiteral("Etapas:"), body);
    c.insertBlock();
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(1);
    c.createList(numbers);
    c.insertText(QStringLiteral("Reforma"), body);
    c.insertBlock();
    c.insertText(QStringLiteral("Inauguração"), body);
    c.insertBlock();
    c.setBlockFormat(QTextBlockFormat());

    QTextTableFormat tf;
    // The table itself has no border; each cell gets its own dashed border below.
    tf.setBorder(0);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, twipsToLayout(2400)),
                                  QTextLength(QTextLength::FixedLength, twipsToLayout(2400))});
    // insertTable leaves the cursor in the first cell, so the cell loop uses cell cursors, and the
    // move to End afterwards leaves the table.
    QTextTable* t = c.insertTable(1, 2, tf);
    for (int k = 0; k < 2; ++k) {
        QTextTableCellFormat cf;
        // 30-twip dashed borders, red for the first cell and blue for the second, with 60 twips of
        // padding.
        cf.setBorder(twipsToLayout(30));
        cf.setBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
        cf.setBorderBrush(k == 0 ? QColor(255, 0, 0) : QColor(0, 0, 255));
        cf.setPadding(twipsToLayout(60));
        t->cellAt(0, k).setFormat(cf);
        t->cellAt(0, k).firstCursorPosition().insertText(
            k == 0 ? QStringLiteral("Aluguel") : QStringLiteral("R$ 3.500,00"), body);
    }
    c.movePosition(QTextCursor::End);

    QTextDocument sample;
    buildSample("table", sample);
    // The sample table becomes the document's second table, the one the table test compares cell
    // by cell.
    c.insertFragment(QTextDocumentFragment(&sample));
    c.insertBlock();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontFamilies({QStringLiteral("Arial")});
    bold.setFontPointSize(14);
    bold.setFontWeight(QFont::Bold);
    // The euro sign and the curly quotes exercise the character encoding in a centred, bold
    // 14-point title.
    c.insertText(QStringLiteral("Título € “ok”"), bold);
    QTextCharFormat ital = bold;
    ital.setFontWeight(QFont::Normal);
    ital.setFontItalic(true);
    ital.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral(" itálico azul"), ital);

    c.insertBlock();
    // The picture sizes are set in layout units from twips (1200 × 600 and 960 × 720), and the
    // picture test expects them back within 15 twips.
    QTextImageFormat png = addImage(doc, samplePng(), "png");
    png.setWidth(twipsToLayout(1200));
    png.setHeight(twipsToLayout(600));
    c.insertImage(png);
    QTextImageFormat jpg = addImage(doc, sampleJpeg(), "jpg");
    jpg.setWidth(twipsToLayout(960));
    jpg.setHeight(twipsToLayout(720));
    c.insertImage(jpg);
    // The picture test's block count checks that this empty last paragraph comes back.
    c.insertBlock(); // an empty last paragraph
}

// CTest runs each test in a process of its own: the conversion is made once
// for the same input and LibreOffice, under a lock, and the others read it.
void LibreOfficeInterop::SetUpTestSuite()
{
    // With no LibreOffice, nothing is built and failure_ stays empty, so SetUp skips every test.
    soffice_ = Soffice();
    if (soffice_.isEmpty())
        return;
    original_ = new QTextDocument;
    buildOriginal(*original_);
    const QByteArray rtf = writeRtf(*original_);

    // A paragraph with a picture anchored to it, as LibreOffice keeps it.
    const QByteArray fodt =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
        " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
        " xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.2\""
        " office:mimetype=\"application/vnd.oasis.opendocument.text\">"
        "<office:body><office:text>"
        "<text:p>Antes da figura.</text:p>"
        "<text:p><draw:frame draw:name=\"Figura1\" text:anchor-type=\"paragraph\" svg:x=\"0cm\" svg:y=\"0cm\""
        " svg:width=\"2.54cm\" svg:height=\"1.27cm\"><draw:image><office:binary-data>" +
        samplePng(40, 20).toBase64() +
        "</office:binary-data></draw:image></draw:frame>Texto ao lado da figura.</text:p>"
        "<text:p>Depois da figura.</text:p>"
        "</office:text></office:body></office:document>\n";

    // The canonical path resolves links, so the same installation gives the same key whatever path
    // reaches it.
    const QFileInfo program(QFileInfo(soffice_).canonicalFilePath());
    // The key is the first 16 hex characters of a SHA-1 over both inputs, the program's path and
    // its modification time. A change to buildOriginal, to the .fodt or to the installed
    // LibreOffice therefore gives a new cache directory.
    const QByteArray key = QCryptographicHash::hash(rtf + fodt + program.filePath().toUtf8() +
                                                        program.lastModified().toString(Qt::ISODate).toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    // The cache lives in the shared temporary directory, so processes running the tests one by one
    // find the same results.
    const QString cache =
        QDir::temp().filePath(QStringLiteral("bravento-libreoffice-") + QString::fromLatin1(key));
    QLockFile lock(cache + QStringLiteral(".lock"));
    // A stale time of 0 means the lock is never treated as stale, so a waiting process cannot
    // break it during a slow conversion.
    lock.setStaleLockTime(0); // held for as long as LibreOffice takes
    // lock() waits until the lock is free; it returns false only when it cannot be taken at all.
    if (!lock.lock()) {
        failure_ = QStringLiteral("cannot lock ") + cache;
        return;
    }
    const QString outDir = cache + QStringLiteral("/lo");
    // LibreOffice names each output after its input with an .rtf suffix, so flutuante.fodt becomes
    // flutuante.rtf.
    QFile a(outDir + QStringLiteral("/nosso.rtf")), b(outDir + QStringLiteral("/flutuante.rtf"));
    // The conversion runs only when either output is absent; otherwise a previous process's
    // results are reused.
    if (!a.exists() || !b.exists()) {
        dir_ = new QTemporaryDir;
        const QString ours = dir_->filePath(QStringLiteral("nosso.rtf"));
        const QString floating = dir_->filePath(QStringLiteral("flutuante.fodt"));
        QFile out(ours), in(floating);
        // A short write counts as a failure as much as a failed open.
        if (!out.open(QIODevice::WriteOnly) || out.write(rtf) != rtf.size() ||
            !in.open(QIODevice::WriteOnly) || in.write(fodt) != fodt.size()) {
            failure_ = QStringLiteral("cannot write into ") + dir_->path();
            return;
        }
        // The files are closed so that their contents are flushed before LibreOffice reads them.
        out.close();
        in.close();
        QDir().mkpath(outDir);
        QString output;
        // LibreOffice's own output is kept so that it can be reported when no RTF appears.
        ConverteNoLibreOffice({ours, floating}, QStringLiteral("rtf"), outDir, 240000, &output);
        if (!a.exists() || !b.exists()) {
            failure_ = QStringLiteral("LibreOffice wrote no RTF: ") + output;
            return;
        }
    }
    // The lock is released only when this function returns, so reading is covered too.
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) {
        failure_ = QStringLiteral("cannot read ") + outDir;
        return;
    }
    ours_ = a.readAll();
    floating_ = b.readAll();
}

TEST_F(LibreOfficeInterop, KeepsTextHeadingsRaisedTextAndPictures)
{
    QTextDocument doc;
    readRtf(ours_, doc);
    // Comparing as std::string makes gtest print both texts on failure.
    EXPECT_EQ(doc.toPlainText().toStdString(), original_->toPlainText().toStdString());

    const QTextBlock h1 = blockWith(doc, QStringLiteral("Plano de Negócios"));
    const QTextBlock h2 = blockWith(doc, QStringLiteral("Localização"));
    ASSERT_TRUE(h1.isValid() && h2.isValid()) << doc.toPlainText().toStdString();
    EXPECT_EQ(h1.blockFormat().headingLevel(), 1);
    EXPECT_EQ(h2.blockFormat().headingLevel(), 2);
    // A plain paragraph must not gain a heading level.
    EXPECT_EQ(blockWith(doc, QStringLiteral("Etapas:")).blockFormat().headingLevel(), 0);
    EXPECT_EQ(pointSizeOf(formatOf(doc, QStringLiteral("Plano")), doc), 16.0);
    EXPECT_TRUE(isBold(formatOf(doc, QStringLiteral("Plano"))));

    // The text after a superscript stays in its paragraph.
    const QTextBlock raised = blockWith(doc, QStringLiteral("Área útil"));
    EXPECT_EQ(raised.text(), QStringLiteral("Área útil de 120 m2 no centro; H2O filtrada no 1º andar."));
    QTextCursor at(&doc);
    // A cursor reports the format of the character before it. "Área útil de 120 m2" is 19
    // characters long, so this position reports the superscript "2".
    at.setPosition(raised.position() + QStringLiteral("Área útil de 120 m2").size());
    EXPECT_EQ(at.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    at.setPosition(raised.position() + QStringLiteral("Área útil de 120 m2 no centro; H2").size());
    EXPECT_EQ(at.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    // Just after the subscript's "O", the text is back to normal alignment.
    at.setPosition(raised.position() + QStringLiteral("Área útil de 120 m2 no centro; H2O").size());
    EXPECT_EQ(at.charFormat().verticalAlignment(), QTextCharFormat::AlignNormal);

    const QTextBlock title = blockWith(doc, QStringLiteral("Título € “ok”"));
    ASSERT_TRUE(title.isValid()) << doc.toPlainText().toStdString();
    EXPECT_EQ(alignmentCode(title.blockFormat().alignment()), 2);
    const QTextCharFormat t1 = formatOf(doc, QStringLiteral("Título"));
    EXPECT_TRUE(isBold(t1));
    EXPECT_EQ(pointSizeOf(t1, doc), 14.0);
    EXPECT_EQ(fontFamilyOf(t1, doc), QStringLiteral("Arial"));
    const QTextCharFormat t2 = formatOf(doc, QStringLiteral("itálico"));
    EXPECT_TRUE(t2.fontItalic());
    EXPECT_FALSE(isBold(t2));
    EXPECT_EQ(t2.foreground().color(), QColor(0, 0, 255));

    // The sizes are compared with those set in buildOriginal, within 15 twips.
    const QList<QSize> pictures = picturesOf(doc);
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_NEAR(pictures[0].width(), 1200, 15);
    EXPECT_NEAR(pictures[0].height(), 600, 15);
    EXPECT_NEAR(pictures[1].width(), 960, 15);
    EXPECT_NEAR(pictures[1].height(), 720, 15);
    // The empty last paragraph too.
    EXPECT_EQ(doc.blockCount(), original_->blockCount());
    EXPECT_TRUE(doc.lastBlock().text().isEmpty());
}

TEST_F(LibreOfficeInterop, KeepsListsWhereTheyWere)
{
    QTextDocument doc;
    readRtf(ours_, doc);
    int lists = 0;
    for (QTextBlock o = original_->begin(); o.isValid(); o = o.next()) {
        if (!o.textList())
            continue;
        ++lists;
        // Each list paragraph of the original is found again by its text.
        const QTextBlock b = blockWith(doc, o.text());
        ASSERT_TRUE(b.isValid()) << o.text().toStdString();
        ASSERT_NE(b.textList(), nullptr) << o.text().toStdString();
        EXPECT_EQ(b.textList()->format().indent(), o.textList()->format().indent()) << o.text().toStdString();
        // Only whether each list is numbered is compared; disc and circle bullets are not told
        // apart.
        EXPECT_EQ(b.textList()->format().style() == QTextListFormat::ListDecimal,
                  o.textList()->format().style() == QTextListFormat::ListDecimal)
            << o.text().toStdString();
        // Where the text starts and where its first line starts.
        const auto start = [](const QTextBlock& x, const QTextDocument& d) {
            // The text starts at the left margin plus one indent width for each list level, in
            // twips.
            return layoutToTwips(x.blockFormat().leftMargin() +
                                 d.indentWidth() * x.textList()->format().indent());
        };
        EXPECT_NEAR(start(b, doc), start(o, *original_), 15) << o.text().toStdString();
        EXPECT_NEAR(layoutToTwips(b.blockFormat().textIndent()), layoutToTwips(o.blockFormat().textIndent()),
                    15)
            << o.text().toStdString();
    }
    // The expected count matches the five list items buildOriginal writes: two in the disc list,
    // one in the circle list and two in the decimal list.
    EXPECT_EQ(lists, 5);
    // Both numbered steps must share one list, or the numbering would restart.
    EXPECT_EQ(blockWith(doc, QStringLiteral("Reforma")).textList(),
              blockWith(doc, QStringLiteral("Inauguração")).textList());
}

TEST_F(LibreOfficeInterop, KeepsTablesAndTheirBorders)
{
    QTextDocument doc;
    readRtf(ours_, doc);
    // The first table is the dashed one from buildOriginal, with red cell 0 and blue cell 1.
    QTextTable* dashed = tableAt(doc, 0);
    ASSERT_NE(dashed, nullptr);
    const QColor colours[2] = {QColor(255, 0, 0), QColor(0, 0, 255)};
    for (int k = 0; k < 2; ++k) {
        const QTextTableCellFormat f = dashed->cellAt(0, k).format().toTableCellFormat();
        // All four sides of each cell are checked for style and colour.
        for (int side = 0; side < 4; ++side) {
            EXPECT_EQ(cellBorderStyle(f, dashed->format(), side), QTextFrameFormat::BorderStyle_Dashed)
                << k << " side " << side;
            EXPECT_EQ(cellBorderColor(f, dashed->format(), side), colours[k]) << k << " side " << side;
        }
    }

    // The second table is the sample table, and the same table of the original is compared with it
    // cell by cell.
    QTextTable* t = tableAt(doc, 1);
    QTextTable* o = tableAt(*original_, 1);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rows(), o->rows());
    ASSERT_EQ(t->columns(), o->columns());
    const auto wt = t->format().columnWidthConstraints();
    const auto wo = o->format().columnWidthConstraints();
    // Column widths must match within 2 twips.
    for (int k = 0; k < t->columns(); ++k)
        EXPECT_NEAR(layoutToTwips(wt[k].rawValue()), layoutToTwips(wo[k].rawValue()), 2) << k;
    for (int r = 0; r < t->rows(); ++r)
        for (int k = 0; k < t->columns(); ++k) {
            const QTextTableCell a = t->cellAt(r, k), b = o->cellAt(r, k);
            // Only whether a cell has a background is compared, not its colour.
            EXPECT_EQ(a.format().background().style() == Qt::NoBrush,
                      b.format().background().style() == Qt::NoBrush)
                << r << k;
            for (auto p : {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellTopBorder,
                           QTextFormat::TableCellRightBorder, QTextFormat::TableCellBottomBorder,
                           QTextFormat::TableCellLeftPadding, QTextFormat::TableCellTopPadding,
                           QTextFormat::TableCellRightPadding, QTextFormat::TableCellBottomPadding})
                // LibreOffice keeps border widths to its own steps (61 twips comes back as 60).
                EXPECT_NEAR(cellProp(a, p), cellProp(b, p), 2)
                    << r << "," << k << " property " << std::hex << p;
            EXPECT_EQ(a.format().toTableCellFormat().verticalAlignment(),
                      b.format().toTableCellFormat().verticalAlignment());
            // The first paragraph of each cell must hold the same text.
            QTextCursor ca = a.firstCursorPosition(), cb = b.firstCursorPosition();
            ca.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cb.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            EXPECT_EQ(ca.selectedText(), cb.selectedText());
        }
}

// LibreOffice writes a picture anchored to a paragraph as a drawing object.
TEST_F(LibreOfficeInterop, AFloatingPictureOfItsOwnIsRead)
{
    QTextDocument doc;
    readRtf(floating_, doc);
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Antes da figura.")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Texto ao lado da figura.")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Depois da figura.")));
    const QList<QSize> pictures = picturesOf(doc);
    // On failure, the first 3000 bytes of LibreOffice's RTF are shown.
    ASSERT_EQ(pictures.size(), 1) << floating_.left(3000).toStdString();
    // The frame in the .fodt is 2.54 cm by 1.27 cm, one inch by half an inch, which is 1440 by 720
    // twips.
    EXPECT_NEAR(pictures[0].width(), 1440, 15);
    EXPECT_NEAR(pictures[0].height(), 720, 15);
}
