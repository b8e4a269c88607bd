// The rich-text editor's clipboard: what a copy offers other programs, and
// the pastes that must neither lose text nor leave an empty picture frame.
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/Units.h"
#include "platform/richtextedit/RichTextEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

using namespace bv::richtext;

QByteArray png(const QImage& i)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

QImage figura(int w, int h, const QColor& cor)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(cor);
    return i;
}

std::vector<QTextImageFormat> figuras(const QTextDocument& d)
{
    std::vector<QTextImageFormat> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                r.push_back(it.fragment().charFormat().toImageFormat());
    return r;
}

// The picture's data as the document holds it, decoded.
QImage dados(const QTextDocument& d, const QTextImageFormat& f)
{
    return QImage::fromData(encodedImage(d, f.name()).bytes);
}

// An editor on a page of 12000 twips with margins of 1440, as the topics'.
class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        PageSetup p;
        p.width = 12000;
        p.marginLeft = p.marginRight = 1440;
        setPageSetup(*editor.document(), p);
    }
    void cola(QMimeData* dados)
    {
        QApplication::clipboard()->setMimeData(dados);
        editor.paste();
    }
    RichTextEdit editor;
};

} // namespace

// A copy offers RTF with the picture's bytes (word processors), HTML with
// the picture as a data: URL (mail, web editors) and the plain text without
// the picture's placeholder.
TEST_F(Editor, CopiaOfereceAFiguraAOutrosProgramas)
{
    QTextCursor c(editor.document());
    c.insertText(QStringLiteral("Logo: "));
    c.insertImage(addPicture(*editor.document(), png(figura(40, 20, Qt::darkCyan))));
    c.insertText(QStringLiteral(" fim"));
    editor.selectAll();
    editor.copy();
    const QMimeData* m = QApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), QStringLiteral("Logo:  fim"));
    for (const char* tipo : {"text/rtf", "application/rtf"}) {
        QTextDocument lido;
        readRtf(m->data(QString::fromLatin1(tipo)), lido);
        EXPECT_EQ(lido.toPlainText(), QStringLiteral("Logo: \uFFFC fim")) << tipo;
        const auto f = figuras(lido);
        ASSERT_EQ(f.size(), 1u) << tipo;
        EXPECT_EQ(dados(lido, f[0]).pixel(5, 5), QColor(Qt::darkCyan).rgb()) << tipo;
    }
    const QString html = m->html();
    const qsizetype i = html.indexOf(QLatin1String("src=\"data:image/png;base64,"));
    ASSERT_GE(i, 0);
    EXPECT_FALSE(html.contains(QLatin1String("bvimg:")));
    const qsizetype inicio = html.indexOf(QLatin1Char(','), i) + 1;
    const QByteArray base64 = html.mid(inicio, html.indexOf(QLatin1Char('"'), inicio) - inicio).toLatin1();
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(base64)).pixel(5, 5), QColor(Qt::darkCyan).rgb());
}

// Pastes that could lose text or show an empty frame: a picture alone
// (wider than the page: it is made to fit), HTML with pictures that cannot
// be read, RTF that holds nothing readable beside HTML, a table pasted into
// a table cell.
TEST_F(Editor, ColagensSemPerdaDeTextoNemMolduraVazia)
{
    auto* imagem = new QMimeData;
    imagem->setImageData(figura(2000, 100, Qt::darkRed));
    cola(imagem);
    auto f = figuras(*editor.document());
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NEAR(f[0].width(), twipsToLayout(12000 - 2 * 1440), 0.5);
    EXPECT_NEAR(f[0].height(), f[0].width() / 20, 0.5);
    EXPECT_EQ(dados(*editor.document(), f[0]).pixel(1, 1), QColor(Qt::darkRed).rgb());

    editor.clear();
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<p>Antes <img src=\"http://exemplo.invalid/a.png\"> depois "
                                 "<img src=\"relativa.png\" alt=\"mapa\"><img src=\"file:///dev/zero\"> "
                                 "<span style=\"font-size: 16px; "
                                 "background-color: rgba(0, 0, 0, 0)\">fim</span></p>"));
    cola(html);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Antes  depois mapa fim"));
    EXPECT_TRUE(figuras(*editor.document()).empty());
    // A web page's size in pixels is the size it shows at; no background.
    QTextCursor fim(editor.document());
    fim.movePosition(QTextCursor::End);
    EXPECT_DOUBLE_EQ(fim.charFormat().fontPointSize(), 12.0);
    EXPECT_EQ(fim.charFormat().background().style(), Qt::NoBrush);

    editor.clear();
    auto* vazio = new QMimeData;
    vazio->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi{\\*\\generator x;}}");
    vazio->setHtml(QStringLiteral("<p>Do <b>HTML</b></p>"));
    cola(vazio);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Do HTML"));

    editor.clear();
    QTextCursor c(editor.document());
    c.insertTable(1, 2);
    editor.setTextCursor(c); // in the first cell
    auto* tabela = new QMimeData;
    tabela->setData(QStringLiteral("application/rtf"),
                    "{\\rtf1\\ansi Linha\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row"
                    "\\pard depois}");
    cola(tabela);
    const QString texto = editor.toPlainText();
    for (const char* t : {"Linha", "A", "B", "depois"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(t))) << t;
}

// Plain text from a word processor: its manual line break (U+000B) breaks
// the line, as it did there, and is written to the topic's RTF as a line
// break; the other control characters, which show nothing, go.
TEST_F(Editor, QuebraManualColadaQuebraALinha)
{
    auto* texto = new QMimeData;
    texto->setText(QStringLiteral("Rua das Palmeiras, 450\vRibeirão Preto\x01 (SP)\r\nFim"));
    cola(texto);
    EXPECT_EQ(editor.document()->toRawText(),
              QStringLiteral("Rua das Palmeiras, 450\u2028Ribeirão Preto (SP)\u2029Fim"));
    // Written and read again, the break is still one.
    const QByteArray rtf = writeRtf(*editor.document());
    EXPECT_TRUE(rtf.contains("450\\line Ribeir")) << rtf.toStdString();
    QTextDocument lido;
    readRtf(rtf, lido);
    EXPECT_EQ(lido.toRawText(), editor.document()->toRawText());
    // A document that holds one anyway (an older topic) writes it the same.
    QTextDocument antigo;
    QTextCursor(&antigo).insertText(QStringLiteral("a\vb"));
    EXPECT_TRUE(writeRtf(antigo).contains("a\\line b"));
}

// A read-only editor takes no paste.
TEST_F(Editor, SomenteLeituraNaoCola)
{
    editor.setPlainText(QStringLiteral("fixo"));
    editor.setReadOnly(true);
    auto* d = new QMimeData;
    d->setData(QStringLiteral("text/rtf"), "{\\rtf1 novo}");
    cola(d);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("fixo"));
}

// Paragraphs pasted into the middle of another: the first takes the pasted
// paragraph's format, and the rest of the paragraph pasted into keeps its
// own (its paragraph mark is still the target's); a last paragraph with
// nothing after it keeps the pasted format.
TEST_F(Editor, ParagrafosColadosNoMeioDeOutroGuardamOFormatoDeCadaUm)
{
    RichTextEdit origem;
    QTextCursor o(origem.document());
    o.insertText(QStringLiteral("primeiro"));
    QTextBlockFormat direita;
    direita.setAlignment(Qt::AlignRight);
    o.insertBlock(direita);
    o.insertText(QStringLiteral("segundo"));
    origem.selectAll();
    origem.copy();

    QTextCursor c(editor.document());
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centro);
    c.insertText(QStringLiteral("ABCD"));
    c.setPosition(2);
    editor.setTextCursor(c);
    editor.paste();
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("ABprimeiro\nsegundoCD"));
    EXPECT_EQ(editor.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(editor.document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);

    editor.moveCursor(QTextCursor::End);
    editor.paste();
    EXPECT_EQ(editor.document()->lastBlock().text(), QStringLiteral("segundo"));
    EXPECT_EQ(editor.document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}
