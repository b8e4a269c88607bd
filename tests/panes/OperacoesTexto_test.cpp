// The text pane's operations on a real editor.
#include "panes/OperacoesTexto.h"

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>
#include <QTextEdit>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/RtfWriter.h"
#include <gtest/gtest.h>

TEST(OperacoesTexto, LimparApagaSemTocarNaAreaDeTransferencia)
{
    QTextEdit e;
    e.setPlainText(QStringLiteral("manter apagar manter"));
    // The clipboard gets a known value, so the check at the end shows that Limpar did not cut the
    // selection.
    QApplication::clipboard()->setText(QStringLiteral("anterior"));
    QTextCursor c(e.document());
    c.setPosition(7);
    // The selection spans positions 7 to 14, which is "apagar " with its trailing space, so the
    // result keeps a single space.
    c.setPosition(14, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    OperacoesTexto::Limpar(e);
    EXPECT_EQ(e.toPlainText(), QStringLiteral("manter manter"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("anterior"));
}

TEST(OperacoesTexto, RtfIdaEVolta)
{
    QTextEdit e;
    e.setHtml(QStringLiteral("<p><b>Negrito</b> e <i>itálico</i></p><table><tr><td>a</td><td>b</td></tr></table>"));
    // Le serializes the editor to RTF bytes, and Carrega loads those bytes into a second editor.
    const QByteArray rtf = OperacoesTexto::Le(e);
    QTextEdit outro;
    OperacoesTexto::Carrega(outro, rtf);
    EXPECT_TRUE(outro.toPlainText().contains(QStringLiteral("Negrito e itálico")));
    // Loading must leave the document unmodified and with no undo step, so a load does not count
    // as an edit.
    EXPECT_FALSE(outro.document()->isModified());
    EXPECT_FALSE(outro.document()->isUndoAvailable());
    QTextCursor c(outro.document());
    // A cursor reports the format of the character before it, so one step right reads the format
    // of the bold "N".
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_TRUE(c.charFormat().fontWeight() > QFont::Normal);
    // \trowd starts a table row in RTF, so finding it shows that the table survived the round
    // trip.
    EXPECT_NE(OperacoesTexto::Le(outro).indexOf("\\trowd"), -1);
}

TEST(OperacoesTexto, LocalizarESubstituir)
{
    QTextEdit e;
    e.setPlainText(QStringLiteral("Custo fixo, custo variável, CUSTO total"));
    // The search ignores case: the first match is "Custo" at 0 and the next one is "custo" at 12.
    EXPECT_TRUE(OperacoesTexto::LocalizaProxima(e, QStringLiteral("custo")));
    EXPECT_EQ(e.textCursor().selectionStart(), 0);
    EXPECT_TRUE(OperacoesTexto::LocalizaProxima(e, QStringLiteral("custo")));
    EXPECT_EQ(e.textCursor().selectionStart(), 12);
    EXPECT_FALSE(OperacoesTexto::LocalizaProxima(e, QStringLiteral("receita")));
    // A replacement that contains the searched text ends.
    EXPECT_EQ(OperacoesTexto::SubstituiTodos(e, QStringLiteral("custo"), QStringLiteral("custos")), 3);
    // Every match, whatever its case, becomes the exact replacement text, so "CUSTO" also turns
    // into "custos".
    EXPECT_EQ(e.toPlainText(), QStringLiteral("custos fixo, custos variável, custos total"));
    // One undo step takes it all back.
    e.undo();
    EXPECT_EQ(e.toPlainText(), QStringLiteral("Custo fixo, custo variável, CUSTO total"));
}

TEST(OperacoesTexto, TextoCarregadoApareceNaTela)
{
    // \fs22 gives an 11-point size in half-points, and \colortbl is empty, so the text colour
    // comes from defaults.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n{\\colortbl;}\n"
                           "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\n"
                           "\\pard\\ql \\plain\\f0\\fs22 Nossa padaria \\plain\\f0\\fs22\\b todos os dias}";
    QTextEdit e;
    // The editor gets a real size so the grabbed viewport has pixels to inspect.
    e.resize(600, 300);
    OperacoesTexto::Carrega(e, rtf);
    QTextCursor c(e.document());
    c.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat f = c.charFormat();
    EXPECT_GT(f.fontPointSize(), 8) << f.fontPointSize();
    if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        EXPECT_NE(f.foreground().style(), Qt::NoBrush);
        EXPECT_EQ(f.foreground().color().alpha(), 255);
    }
    // Text is counted as visible when more than 50 pixels of the grab have a grey level below 100.
    const QImage img = e.viewport()->grab().toImage();
    int escuros = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++escuros;
    EXPECT_GT(escuros, 50);
}

TEST(OperacoesTexto, FiguraCarregadaVaiComOTexto)
{
    QTextDocument origem;
    QImage figura(8, 8, QImage::Format_RGB32);
    figura.fill(Qt::red);
    // The image is registered as a document resource under the name that the image format refers
    // to.
    origem.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("figura1")), figura);
    QTextCursor c(&origem);
    c.insertText(QStringLiteral("antes "));
    QTextImageFormat f;
    f.setName(QStringLiteral("figura1"));
    c.insertImage(f);
    const QByteArray rtf = bv::richtext::writeRtf(origem);
    // \pict is the RTF picture group, so the image was written into the bytes.
    ASSERT_NE(rtf.indexOf("\\pict"), -1);
    QTextEdit e;
    // The editor holds earlier text so the last check can show that Carrega replaces its content
    // instead of appending to it.
    e.setPlainText(QStringLiteral("tópico anterior"));
    OperacoesTexto::Carrega(e, bv::richtext::writeRtf(origem));
    bool achou = false;
    for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString nome = it.fragment().charFormat().toImageFormat().name();
                // Non-empty encoded bytes under the fragment's image name show that the picture
                // data was loaded along with the text.
                achou = !bv::richtext::encodedImage(*e.document(), nome).bytes.isEmpty();
            }
    EXPECT_TRUE(achou);
    EXPECT_FALSE(e.toPlainText().contains(QStringLiteral("anterior")));
}
