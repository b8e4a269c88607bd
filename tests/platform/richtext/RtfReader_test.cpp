/*
 * Tests of the RTF reader and writer on QTextDocument: reading a whole text with readRtf, which
 * replaces the document's contents; pasting with insertRtf at a cursor; and writing a document or
 * a selection with writeRtf, often read back to compare. Parameterised cases pin down how escapes,
 * code pages and malformed input decode into text. Others check character, paragraph, table,
 * picture and page formats in twips through layoutToTwips. The rest bound what damaged or extreme
 * input can do: mutated and random bytes, pictures and lengths beyond any page, and characters no
 * reader accepts. Each test builds its own documents, so no state is shared.
 */
#include "PngComDefeitos.h"
#include "SampleDocuments.h"
#include "TextDocumentQueries.h"
#include "Vigia.h"
#include "platform/richtext/DocumentDump.h"
#include "platform/richtext/Formats.h"
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/PageLayout.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/Units.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace bv::richtext;

// The empty paragraph that the print layout appends after every topic.
TEST(RtfReader, PrintLayoutParagraphLiteralInsertsAnEmptyArialParagraph)
{
    // \sl200 with no \slmult is a minimum line height of 200 twips, \fs20 is 10 points, and the
    // \par ends one empty paragraph.
    const QByteArray literal =
        "{\\rtf1\\ansi \\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;"
        "\\red255\\green255\\blue255;}\\deftab65535\\plain \\f0 \\fs20 \\pard\\sl200 \\par }";
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Texto do tópico"));
    c.insertBlock();
    // The cursor sits in the empty second block. The literal's paragraph goes in before it, giving
    // three blocks, and the cursor ends in the last one.
    insertRtf(c, literal);
    ASSERT_EQ(doc.blockCount(), 3);
    const QTextBlock inserted = doc.findBlockByNumber(1);
    EXPECT_TRUE(inserted.text().isEmpty());
    EXPECT_EQ(inserted.blockFormat().lineHeightType(), QTextBlockFormat::MinimumHeight);
    EXPECT_EQ(layoutToTwips(inserted.blockFormat().lineHeight()), 200);
    EXPECT_EQ(fontFamilyOf(inserted.charFormat(), doc), QStringLiteral("Arial"));
    EXPECT_EQ(pointSizeOf(inserted.charFormat(), doc), 10.0);
    EXPECT_EQ(doc.findBlockByNumber(0).text(), QStringLiteral("Texto do tópico"));
    EXPECT_EQ(c.block().blockNumber(), 2);
}

// One decoding case: the RTF bytes, and the UTF-16 text that toRawText must give, separators
// included.
struct TextCase {
    const char* rtf;
    const char16_t* text;
};

class ReaderText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReaderText, ReadsTheText)
{
    QTextDocument doc;
    readRtf(QByteArray(GetParam().rtf), doc);
    // toRawText keeps U+2028 and U+2029 for \line and \par, which toPlainText would turn into
    // newlines.
    EXPECT_EQ(doc.toRawText().toStdU16String(), std::u16string(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderText,
    ::testing::Values(
        TextCase{"{\\rtf1\\ansi\\ansicpg1252 A\\'e7\\'e3o \\'80 \\'93x\\'94}", u"Ação € “x”"},
        TextCase{"{\\rtf1 \\uc1\\u231\\'e7\\u227?o}", u"ção"},
        TextCase{"{\\rtf1 \\uc2\\u8364\\'80\\'80x{\\uc0\\u252}y}", u"€xüy"},
        TextCase{"{\\rtf1 \\u-10188?\\u-8930?}", u"\U0001D11E"},
        TextCase{"{\\rtf1 a{\\*\\unknowndest hidden {nested}}b\\unknownword c}", u"abc"},
        TextCase{"{\\rtf1 {\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s1 Heading;}}{\\info{\\title T}}x}", u"x"},
        TextCase{"{\\rtf1 a\\tab b\\line c\\par d}", u"a\tb\u2028c\u2029d"},
        TextCase{"{\\rtf1 \\{\\}\\\\ \\~\\emdash\\endash\\lquote\\rquote}",
                 u"{}\\ \u00a0\u2014\u2013\u2018\u2019"},
        TextCase{"{\\rtf1 \\bullet\\ldblquote\\rdblquote\\emspace\\enspace\\_}",
                 u"\u2022\u201c\u201d\u2003\u2002\u2011"},
        TextCase{"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}", u"link"},
        TextCase{"{\\rtf1 {\\listtext\\'95\\tab}item}", u"item"},
        // Other code pages, for the document and for a font's character set.
        TextCase{"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"При"},
        TextCase{"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset238 Arial CE;}}"
                 "\\f1 \\'e8\\f0 \\'e8}",
                 u"čè"},
        TextCase{"{\\rtf1\\ansi\\ansicpg932\\uc2 \\'82\\'a0\\u12354\\'82\\'a0}", u"ああ"},
        // Malformed input: read as far as sound.
        TextCase{"{\\rtf1 unbalanced {\\b bold", u"unbalanced bold"},
        TextCase{"{\\rtf1 extra}} after", u"extra"}, TextCase{"{\\rtf1 trunc\\'4", u"trunc"},
        TextCase{"{\\rtf1 big\\fs99999999999999999999 x\\li-99999999999999 y}", u"bigxy"},
        TextCase{"{\\rtf1 \\bin4 {}{}x}", u"x"}, TextCase{"", u""}));

TEST(RtfReader, CharacterFormatsFollowGroupsAndPlain)
{
    QTextDocument doc;
    readRtf(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\f0\\fs20 a{\\b\\i\\ul\\strike\\cf1\\highlight2\\f1\\fs30 b}c\\b d\\b0 e\\ul f\\ulnone g\\plain h}",
        doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("abcdefgh"));
    const QTextCharFormat a = charAt(doc, 0), b = charAt(doc, 1), c = charAt(doc, 2);
    EXPECT_EQ(fontFamilyOf(a, doc), QStringLiteral("Arial"));
    EXPECT_EQ(pointSizeOf(a, doc), 10.0);
    EXPECT_FALSE(isBold(a));
    EXPECT_EQ(fontFamilyOf(b, doc), QStringLiteral("Times New Roman"));
    // \fs30 is 15 points, half of 30.
    EXPECT_EQ(pointSizeOf(b, doc), 15.0);
    EXPECT_TRUE(isBold(b));
    EXPECT_TRUE(b.fontItalic());
    EXPECT_TRUE(b.fontUnderline());
    EXPECT_TRUE(b.fontStrikeOut());
    EXPECT_EQ(b.foreground().color(), QColor(255, 0, 0));
    // \highlight2 takes the second colour table entry, blue, as background; \cf1 takes the first,
    // red, as text colour.
    EXPECT_EQ(b.background().color(), QColor(0, 0, 255));
    EXPECT_FALSE(isBold(c));
    // Closing the group brings back the base formatting for c.
    EXPECT_EQ(pointSizeOf(c, doc), 10.0);
    EXPECT_TRUE(isBold(charAt(doc, 3)));
    EXPECT_FALSE(isBold(charAt(doc, 4)));
    EXPECT_TRUE(charAt(doc, 5).fontUnderline());
    EXPECT_FALSE(charAt(doc, 6).fontUnderline());
    EXPECT_EQ(pointSizeOf(charAt(doc, 7), doc), 12.0); // \plain: 12 points
}

TEST(RtfReader, ParagraphFormatsAndTabs)
{
    QTextDocument doc;
    readRtf("{\\rtf1 "
            "\\pard\\qc\\li720\\ri360\\fi-240\\sb120\\sa60\\sl360\\slmult1\\tx1440\\tqr\\tx5000\\tqc\\tx3000 "
            "one\\par\\pard\\qj two\\par\\pard\\brdrt\\brdrs\\brdrw15 three\\page four}",
            doc);
    ASSERT_EQ(doc.blockCount(), 4);
    const QTextBlockFormat f = doc.findBlockByNumber(0).blockFormat();
    // alignmentCode gives 2 for \qc here and 3 for \qj below.
    EXPECT_EQ(alignmentCode(f.alignment()), 2);
    EXPECT_EQ(layoutToTwips(f.leftMargin()), 720);
    EXPECT_EQ(layoutToTwips(f.rightMargin()), 360);
    // \fi-240 is a hanging first line, a negative text indent.
    EXPECT_EQ(layoutToTwips(f.textIndent()), -240);
    EXPECT_EQ(layoutToTwips(f.topMargin()), 120);
    EXPECT_EQ(layoutToTwips(f.bottomMargin()), 60);
    // \sl360 with \slmult1 is a multiple of single spacing: 360 / 240 = 1.5, stored as 150 per
    // cent.
    EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_EQ(f.lineHeight(), 150);
    const auto tabs = f.tabPositions();
    // Tab stops keep the order given, each typed by the \tqr or \tqc before its \tx: 1440 left,
    // 5000 right, 3000 centre.
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(layoutToTwips(tabs[0].position), 1440);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    EXPECT_EQ(tabs[2].type, QTextOption::CenterTab);
    EXPECT_EQ(alignmentCode(doc.findBlockByNumber(1).blockFormat().alignment()), 3);
    // \brdrt with \brdrw15 is kept as a rule above, of width 15, under kRuleAboveProperty.
    EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().intProperty(kRuleAboveProperty), 15);
    // \page starts a new block that breaks the page before it.
    EXPECT_TRUE(doc.findBlockByNumber(3).blockFormat().pageBreakPolicy() &
                QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(doc.findBlockByNumber(3).text(), QStringLiteral("four"));
}

TEST(RtfReader, TableWithHorizontalMergeByWideCell)
{
    // Word writes a merged cell as one wider cell: the grid comes from the
    // boundaries of all rows.
    QTextDocument doc;
    readRtf("{\\rtf1 \\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
            "\\trowd\\cellx4000\\pard\\intbl wide\\cell\\row\\pard after}",
            doc);
    // Takes the last table frame in the root frame; this text has only one.
    QTextTable* t = nullptr;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* tt = qobject_cast<QTextTable*>(it.currentFrame()))
            t = tt;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    // Row 1's single boundary at 4000 spans both columns that row 0's boundaries at 2000 and 4000
    // make.
    EXPECT_EQ(t->cellAt(1, 0).columnSpan(), 2);
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("after"));
}

TEST(RtfReader, WordPictureGroupsGiveOnePicture)
{
    // A 4 by 2 PNG in hex; the \nonshppict fallback after it must add no second picture.
    QByteArray png = samplePng(4, 2).toHex();
    QTextDocument doc;
    readRtf(
        "{\\rtf1 "
        "a{\\*\\shppict{\\pict\\pngblip\\picw4\\pich2\\picwgoal600\\pichgoal300\\picscalex50\\picscaley200 " +
            png + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}",
        doc);
    ASSERT_EQ(doc.toRawText(), QStringLiteral("a\uFFFCb"));
    QTextCursor c(&doc);
    c.setPosition(2);
    const QTextImageFormat img = c.charFormat().toImageFormat();
    ASSERT_TRUE(img.isValid());
    // Goals are scaled by per cent: 600 at 50% is 300 twips wide, and 300 at 200% is 600 high.
    EXPECT_EQ(layoutToTwips(img.width()), 300);
    EXPECT_EQ(layoutToTwips(img.height()), 600);
}

TEST(RtfReader, LoadingLeavesNothingToUndo)
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("antigo"));
    ASSERT_TRUE(doc.isUndoAvailable());
    // readRtf replaces the text and clears the undo stack, yet leaves undo on for later edits.
    readRtf("{\\rtf1 novo}", doc);
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("novo"));
}

TEST(RtfReader, PageSetupIsRead)
{
    QTextDocument doc;
    readRtf("{\\rtf1\\paperw12240\\paperh15840\\margl1000\\margr900\\margt800\\margb700 x}", doc);
    const PageSetup p = pageSetup(doc);
    // PageSetup is compared field by field: width, height, then left, right, top and bottom
    // margins.
    EXPECT_EQ(p, (PageSetup{12240, 15840, 1000, 900, 800, 700}));
}

TEST(RtfReader, InsertAtCursorReplacesSelection)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("um dois três"));
    // Positions 3 to 7 select "dois", which the bold 2 replaces.
    c.setPosition(3);
    c.setPosition(7, QTextCursor::KeepAnchor);
    insertRtf(c, "{\\rtf1 {\\b 2}}");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("um 2 três"));
    EXPECT_TRUE(isBold(charAt(doc, 3)));
}

TEST(RtfWriter, SelectionIsWrittenAlone)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("antes "));
    QTextCharFormat b;
    b.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("meio"), b);
    c.insertText(QStringLiteral(" depois"), QTextCharFormat());
    // Positions 6 to 10 cover only "meio"; the written RTF must hold that word alone, still bold.
    c.setPosition(6);
    c.setPosition(10, QTextCursor::KeepAnchor);
    QTextDocument back;
    readRtf(writeRtf(c), back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("meio"));
    EXPECT_TRUE(isBold(charAt(back, 0)));
}

// Random and mutated input never crashes nor hangs; every run ends.
TEST(RtfReaderFuzz, RandomAndMutatedInputIsReadSafely)
{
    // The seed is a text with colours, a table with merges and borders, a picture and a list item,
    // read and then written again. Mutations therefore start from the writer's own output.
    QTextDocument seedDoc;
    readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
            "\\trowd\\clcbpat1\\clbrdrt\\brdrs\\brdrw15\\clvmgf\\cellx1000\\clmrg\\cellx2000"
            "\\pard\\intbl a\\cell b\\cell\\row{\\pict\\pngblip\\picw1\\pich1 89504e47}"
            "\\ls1\\ilvl2 x\\u233?\\'e9\\par}",
            seedDoc);
    const QByteArray seed = writeRtf(seedDoc);
    // The alphabet leans on RTF syntax: braces, backslash, quote, star, letters, digits and minus.
    // sizeof - 1 leaves out the terminating NUL.
    const char alphabet[] = "{}\\\\'*abcdefghijklmnopqrstuvwxyz0123456789- ;\n";
    // A fixed seed makes every run the same, so a failure can be replayed.
    QRandomGenerator rng(12345);
    for (int i = 0; i < 3000; ++i) {
        QByteArray in = seed;
        // Each input gets 1 to 20 edits. Each edit either inserts one alphabet byte, removes 1 to
        // 8 bytes, or overwrites one byte with any value.
        const int edits = 1 + int(rng.bounded(20));
        for (int e = 0; e < edits; ++e) {
            const int pos = int(rng.bounded(in.size() + 1));
            switch (rng.bounded(3)) {
            case 0:
                in.insert(pos, alphabet[rng.bounded(int(sizeof alphabet - 1))]);
                break;
            case 1:
                if (pos < in.size())
                    in.remove(pos, 1 + int(rng.bounded(8)));
                break;
            default:
                if (pos < in.size())
                    in[pos] = char(rng.bounded(256));
                break;
            }
        }
        // Every third input is also cut at a random length, down to nothing.
        if (i % 3 == 0)
            in.truncate(int(rng.bounded(in.size() + 1)));
        QTextDocument doc;
        readRtf(in, doc);
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        // The same bytes are also pasted at the end of what was read, and the whole is then
        // written. Reader, insertion and writer therefore all see the damaged state.
        insertRtf(c, in);
        (void)writeRtf(doc);
    }
    // Pure noise.
    for (int i = 0; i < 500; ++i) {
        QByteArray in("{\\rtf1 ");
        const int n = int(rng.bounded(2000));
        for (int k = 0; k < n; ++k)
            in.append(char(rng.bounded(256)));
        QTextDocument doc;
        readRtf(in, doc);
    }
    // A grid far too large for a table keeps its text.
    QByteArray grid("{\\rtf1 ");
    // Each row has its own two boundaries, r * 2 + 1 and r * 2 + 2, so all the rows together make
    // 2400 distinct columns. Whatever becomes of the table, each row's a must remain, 1200 in all.
    for (int r = 0; r < 1200; ++r) {
        grid += "\\trowd";
        for (int k = 0; k < 2; ++k)
            grid += "\\cellx" + QByteArray::number(r * 2 + k + 1);
        grid += "\\pard\\intbl a\\cell b\\cell\\row ";
    }
    grid += "}";
    {
        QTextDocument doc;
        readRtf(grid, doc);
        EXPECT_EQ(doc.toPlainText().count(QLatin1Char('a')), 1200);
    }
    // Deep nesting and long words.
    QTextDocument doc;
    // 100,000 groups that are never closed, then a control word of 100,000 letters. The second
    // read replaces the first, leaving only y.
    readRtf(QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x", doc);
    readRtf(QByteArray("{\\rtf1 \\") + QByteArray(100000, 'a') + " y}", doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("y"));
}

// A picture stored with an absurd size (a goal of a thousand million twips,
// a scale of a million per cent, a drawing object's frame as wide, a page
// as large) fits the page's text, its proportions kept, whether the text is
// loaded as a document or pasted into one; a size within the page is kept.
TEST(RtfReader, PictureSizesAreBoundedToThePage)
{
    const QByteArray png = samplePng(1, 1).toHex();
    const QByteArray enorme = "{\\pict\\pngblip\\picw1\\pich1\\picwgoal1000000000\\pichgoal1000000000"
                              "\\picscalex1000000\\picscaley1000000 " +
                              png + "}";
    const QByteArray larga = "{\\pict\\pngblip\\picw1\\pich1\\picwgoal400000\\pichgoal2000 " + png + "}";
    const QByteArray moldura = "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright9000000\\shpbottom9000000"
                               "{\\sp{\\sn pib}{\\sv " +
                               enorme + "}}}}";
    const QByteArray pequena = "{\\pict\\pngblip\\picw1\\pich1\\picwgoal1440\\pichgoal720 " + png + "}";
    // The page's text below is 9120 twips wide and 12120 high; the largest
    // page's, 28800 by 28800.
    const struct {
        const char* nome;
        QByteArray corpo;
        QSize carregada, colada; // twips
    } casos[] = {
        {"Enorme", enorme, {9120, 9120}, {9120, 9120}},
        {"Larga", larga, {9120, 46}, {9120, 46}},
        {"MolduraEnorme", moldura, {9120, 9120}, {9120, 9120}},
        // A paste keeps the page of the document it goes into.
        {"PaginaEnorme", "\\paperw2000000000\\paperh2000000000 " + enorme, {28800, 28800}, {9120, 9120}},
        {"Pequena", pequena, {1440, 720}, {1440, 720}},
    };
    // A 12000 by 15000 page with 1440 margins leaves a text area of 12000 - 2880 = 9120 by 15000 -
    // 2880 = 12120 twips.
    PageSetup pagina;
    pagina.width = 12000;
    pagina.height = 15000;
    pagina.marginLeft = pagina.marginRight = pagina.marginTop = pagina.marginBottom = 1440;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A square picture is bounded by the narrower side, giving 9120 by 9120. The 400000 by
        // 2000 one keeps its ratio: 2000 × 9120 / 400000 = 45.6, so 46 high. Loaded, the huge
        // \paperw and \paperh replace the page, with a text area expected at 28800 square; pasted,
        // the 9120 area stays.
        const QByteArray rtf = "{\\rtf1\\ansi antes " + c.corpo + " depois}";
        for (const bool colada : {false, true}) {
            SCOPED_TRACE(colada ? "colada" : "carregada");
            QTextDocument doc;
            setPageSetup(doc, pagina);
            if (colada) {
                QTextCursor cursor(&doc);
                insertRtf(cursor, rtf);
            } else {
                readRtf(rtf, doc);
            }
            QTextImageFormat img;
            // The last image in the document is taken; each text holds one.
            for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
                for (auto it = b.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().isImageFormat())
                        img = it.fragment().charFormat().toImageFormat();
            ASSERT_TRUE(img.isValid());
            const QSize esperada = colada ? c.colada : c.carregada;
            // Two twips of slack absorb rounding in the conversions.
            EXPECT_NEAR(layoutToTwips(img.width()), esperada.width(), 2);
            EXPECT_NEAR(layoutToTwips(img.height()), esperada.height(), 2);
            // The text after the picture must survive whatever size was asked.
            EXPECT_TRUE(doc.toPlainText().endsWith(QStringLiteral("depois")));
        }
    }
}

namespace {

// The picture a document shows for its only image.
QImage shownPicture(const QTextDocument& doc, QTextImageFormat* format = nullptr)
{
    // Returns the first image fragment's picture, decoded from the resource the document stores
    // under the format's name, and passes that format out if asked. The image is null when there
    // is no image or the stored bytes do not decode.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                if (format)
                    *format = f;
                QImage img;
                img.loadFromData(doc.resource(QTextDocument::ImageResource, QUrl(f.name())).toByteArray());
                return img;
            }
    return {};
}

} // namespace

// A PNG that a tolerant reader shows, stored in a topic, shows the same in
// the program (not Qt's broken-image icon), at the size the text gives it
// or, with none, at its own; and the topic written again holds a picture
// every reader takes.
TEST(RtfReader, PicturesOthersShowWithSmallFaultsShow)
{
    // Each case is a one-pixel red PNG built with the listed faults. Each is read with no size,
    // with \picw and \pich only, and with goals of 600 twips.
    const struct {
        const char* name;
        DefeitosPng mistakes;
    } cases[] = {
        {"sound", {}},
        {"wrong header checksum", {.cabecalho = true}},
        {"wrong data checksum", {.dados = true}},
        {"wrong end checksum", {.fim = true}},
        {"no end", {.semFim = true}},
        {"rows without their filter byte", {.semFiltro = true}},
        {"image data short", {.curto = true}},
        {"all the checksums and no end", {.cabecalho = true, .dados = true, .fim = true, .semFim = true}},
        // Sound chunks whose image data a decoder refuses or doubts.
        {"image data long", {.longo = true}},
        {"a filter no decoder knows", {.filtro = true}},
        {"image data in two runs", {.partido = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray png = PngVermelho(c.mistakes);
        ASSERT_TRUE(png.startsWith("\x89PNG"));
        for (const QByteArray& sizes : {QByteArray(), QByteArray("\\picw1\\pich1"),
                                        QByteArray("\\picw1\\pich1\\picwgoal600\\pichgoal600")}) {
            SCOPED_TRACE(sizes.toStdString());
            QTextDocument doc;
            readRtf("{\\rtf1\\ansi antes {\\pict\\pngblip" + sizes + " " + png.toHex() + "} depois}", doc);
            QTextImageFormat f;
            const QImage shown = shownPicture(doc, &f);
            ASSERT_FALSE(shown.isNull());
            EXPECT_EQ(shown.size(), QSize(1, 1));
            EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
            // With no goal, a one-pixel picture is 1440 / 96 = 15 twips, a pixel at 96 dpi; with
            // goals, it is 600.
            const int twips = sizes.contains("goal") ? 600 : 15;
            EXPECT_NEAR(f.width(), twipsToLayout(twips), 0.01);
            EXPECT_NEAR(f.height(), twipsToLayout(twips), 0.01);

            QTextDocument again;
            // Written and read again, the picture must still decode to red, so what the writer
            // stored is readable too.
            readRtf(writeRtf(doc), again);
            EXPECT_EQ(shownPicture(again).pixelColor(0, 0), QColor(Qt::red));
        }
    }
    // A sound picture is kept byte for byte.
    QTextDocument doc;
    const QByteArray sound = PngVermelho();
    // addImage stores the given bytes, and a sound PNG must come back unchanged.
    const QTextImageFormat f = addImage(doc, sound, "png");
    EXPECT_EQ(doc.resource(QTextDocument::ImageResource, QUrl(f.name())).toByteArray(), sound);
    // Data beyond mending (not PNG data after its signature) is kept as it
    // came: nothing of a plan is lost.
    const QByteArray lixo = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x');
    QTextDocument guardado;
    readRtf("{\\rtf1\\ansi {\\pict\\pngblip\\picw1\\pich1 " + lixo.toHex() + "}}", guardado);
    EXPECT_TRUE(writeRtf(guardado).contains(lixo.toHex()));
}

// A picture inserted from a file shows at its own size: a resolution no
// picture has (a dot a metre wide) does not blow one pixel up to the page.
TEST(RtfReader, InsertedPictureOfAbsurdResolutionShowsAtItsSize)
{
    // A 2 by 1 red picture, saved as PNG at four densities.
    QImage img(2, 1, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (const int dotsPerMeter : {1, 100, 3780, 11811}) {
        SCOPED_TRACE(dotsPerMeter);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.save(&buf, "PNG"));
        QTextDocument doc;
        const QTextImageFormat f = addPicture(doc, png);
        // Below 3780 dots per metre, 96 dpi is assumed; from 3780 up, the file's own density is
        // used. 11811 × 0.0254 ≈ 300 dpi gives 2 × 1440 / 300 = 9.6, so 10 twips wide and 5 high.
        // 1 and 100 give 30 by 15.
        const double dpi = dotsPerMeter >= 3780 ? dotsPerMeter * 0.0254 : 96.0;
        EXPECT_NEAR(f.width(), twipsToLayout(int(std::lround(2 * 1440 / dpi))), 0.01);
        EXPECT_NEAR(f.height(), twipsToLayout(int(std::lround(1440 / dpi))), 0.01);
    }
}

namespace {

// What a page holds (11 inches), in the document's units, with the
// rounding of the conversion.
double umaPagina()
{
    // 15840 twips is 11 inches at 1440 per inch; the half unit allows for rounding in
    // twipsToLayout.
    return twipsToLayout(15840) + 0.5;
}

// Every length of a paragraph, a tab stop, a table and a page that is
// beyond what a page can hold, "onde: valor"; empty when none is.
QStringList alemDaPagina(const QTextDocument& doc)
{
    QStringList r;
    const double pagina = umaPagina();
    // Written as not-in-range, so that a NaN, which fails every comparison, is reported too.
    auto confere = [&](const QString& onde, double v, double minimo, double maximo) {
        if (!(v >= minimo && v <= maximo))
            r << QStringLiteral("%1: %2").arg(onde).arg(v);
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const QString n = QStringLiteral("parágrafo %1 ").arg(b.blockNumber());
        confere(n + QStringLiteral("antes"), f.topMargin(), 0, pagina);
        confere(n + QStringLiteral("depois"), f.bottomMargin(), 0, pagina);
        confere(n + QStringLiteral("recuo esquerdo"), f.leftMargin(), -pagina, pagina);
        confere(n + QStringLiteral("recuo direito"), f.rightMargin(), -pagina, pagina);
        confere(n + QStringLiteral("primeira linha"), f.textIndent(), -pagina, pagina);
        // A proportional height is a percentage. The bound 15840 × 100 / 240 = 6600% is a page's
        // height in lines of 240 twips.
        if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            confere(n + QStringLiteral("entrelinha %"), f.lineHeight(), 0, 15840 * 100.0 / 240);
        else if (f.lineHeightType() != QTextBlockFormat::SingleHeight)
            confere(n + QStringLiteral("entrelinha"), f.lineHeight(), 0, pagina);
        for (const QTextOption::Tab& t : f.tabPositions())
            confere(n + QStringLiteral("tabulação"), t.position, 0, pagina);
        // Blocks inside a table also check their cell's largest padding, the column widths summed
        // up to 2.01 of the largest page, and the table's left margin within one largest page
        // either way.
        if (QTextTable* t = QTextCursor(b).currentTable()) {
            const QTextTableCellFormat c = t->cellAt(b.position()).format().toTableCellFormat();
            confere(n + QStringLiteral("margem da célula"),
                    std::max({c.topPadding(), c.bottomPadding(), c.leftPadding(), c.rightPadding()}), 0,
                    pagina);
            double largura = 0;
            for (const QTextLength& l : t->format().columnWidthConstraints())
                largura += l.rawValue();
            confere(n + QStringLiteral("largura da tabela"), largura, 0, 2.01 * twipsToLayout(kLargestPage));
            confere(n + QStringLiteral("recuo da tabela"), t->format().leftMargin(),
                    -twipsToLayout(kLargestPage), twipsToLayout(kLargestPage));
        }
    }
    const PageSetup s = pageSetup(doc);
    // Page margins stay in twips and are checked against kLargestPage directly.
    for (int m : {s.marginLeft, s.marginRight, s.marginTop, s.marginBottom})
        confere(QStringLiteral("margem da página"), m, 0, kLargestPage);
    return r;
}

} // namespace

// Lengths a text asks for beyond any page (spacings, line heights, indents,
// tab stops, table widths and cell padding of millions of pages, in the
// text, its styles and its lists) are kept to a page: a text that asked for
// them, read or pasted, is laid out in pages as it is on screen, soon.
TEST(RtfReader, LengthsBeyondAPageAreKeptToAPage)
{
    // Each case pushes one kind of length to 99999999 twips or its negative. The kinds are:
    // spacing with fixed or minimum heights, proportional spacing, indents both ways, tab stops, a
    // table's gap, edge, padding and boundaries, a style's spacing, a list level's indents, and
    // page margins.
    const struct {
        const char* nome;
        const char* rtf;
    } casos[] = {
        {"DepoisEAlturaFixa", "{\\rtf1 \\sa99999999\\sl-99999999 i\\par}"},
        {"AntesEAlturaMinima", "{\\rtf1 \\sb99999999\\sl99999999 i\\par fim\\par}"},
        {"Proporcional", "{\\rtf1 \\sb-99999999\\sa99999999\\sl99999999\\slmult1 i\\par fim\\par}"},
        {"Recuos", "{\\rtf1 \\li99999999\\ri99999999\\fi-99999999 um dois tr\\'eas quatro\\par}"},
        {"RecuosNegativos", "{\\rtf1 \\li-99999999\\ri-99999999\\fi99999999 um dois\\par}"},
        {"Tabulacoes", "{\\rtf1 \\tx99999999\\tqr\\tx-99999999 a\\tab b\\tab c\\par}"},
        {"Tabela", "{\\rtf1 \\trowd\\trgaph99999999\\trleft-99999999\\trpaddt99999999\\trpaddft3"
                   "\\clpadt99999999\\clpadft3\\clpadb99999999\\clpadfb3\\clpadl99999999\\clpadfl3"
                   "\\cellx99999999\\cellx199999999\\pard\\intbl a\\cell b\\cell\\row\\pard fim\\par}"},
        {"Estilo",
         "{\\rtf1{\\stylesheet{\\s1\\sb99999999\\sa99999999\\sl-99999999 Alto;}}\\s1 i\\par fim\\par}"},
        {"Lista",
         "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23\\li99999999\\fi-99999999"
         "{\\leveltext\\'01\\u8226 ?;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
         "\\pard\\ls1\\ilvl0 item\\par}"},
        {"Pagina", "{\\rtf1\\margl99999999\\margr99999999\\margt99999999\\margb99999999 i\\par}"},
    };
    // A PDF writer at 1200 dpi aimed at /dev/null gives PageLayout a printer page without keeping
    // any output.
    QPdfWriter impressora(QStringLiteral("/dev/null"));
    impressora.setResolution(1200);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const bool colado : {false, true}) {
            SCOPED_TRACE(colado ? "colado" : "lido");
            QTextDocument doc;
            if (colado) {
                QTextCursor cursor(&doc);
                cursor.insertText(QStringLiteral("antes "));
                // Pasted after "antes ", the values enter an existing paragraph instead of a fresh
                // document.
                insertRtf(cursor, c.rtf);
            } else {
                readRtf(c.rtf, doc);
            }
            // Checked first: the layout of what is not kept would not end.
            const QStringList alem = alemDaPagina(doc);
            ASSERT_TRUE(alem.isEmpty()) << alem.join(QStringLiteral(", ")).toStdString();
            // The layout below runs while a Vigia, named for the case and given 60 seconds, is
            // alive.
            Vigia vigia(std::string("a paginação de ") + c.nome, std::chrono::seconds(60));
            PageLayout paginas(doc, &impressora);
            // Both the print layout and the document's own pagination at 800 by 1000 must stay
            // within 12 pages.
            EXPECT_LE(paginas.pageCount(), 12);
            doc.setPageSize(QSizeF(800, 1000));
            EXPECT_LE(doc.pageCount(), 12);
        }
    }
}

// Characters no reader takes (a surrogate not in a pair, the code points
// Unicode keeps out of texts) are written as the replacement character, so
// that every program opens the file; a pair that makes a character beyond
// the first plane is written whole.
TEST(RtfWriter, CharactersNoReaderTakesAreWrittenAsTheReplacement)
{
    // U+1F600 is a character beyond the first plane, and U+1FFFE is a noncharacter there; fromUcs4
    // makes each a surrogate pair.
    const char32_t foraDoPlano[] = {0x1F600, 0x1FFFE};
    const QString sorriso = QString::fromUcs4(&foraDoPlano[0], 1);
    const QString naoCaractereAlto = QString::fromUcs4(&foraDoPlano[1], 1);
    // Between the letters are a lone high surrogate, U+FFFE, U+FFFF, a lone low surrogate, U+FDEF,
    // the plane-1 noncharacter, the valid pair and a trailing lone high surrogate.
    const QString texto = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xFFFE) +
                          QStringLiteral("c") + QChar(0xFFFF) + QStringLiteral("d") + QChar(0xDC00) +
                          QStringLiteral("e") + QChar(0xFDEF) + QStringLiteral("f") + naoCaractereAlto +
                          QStringLiteral("g") + sorriso + QStringLiteral("h") + QChar(0xDBFF);
    QTextDocument doc;
    QTextCursor(&doc).insertText(texto);
    // The document holds the bad characters as given, so it is the writer that must replace them.
    ASSERT_EQ(doc.toPlainText(), texto);
    const QByteArray rtf = writeRtf(doc);
    // The characters the file holds, from its \uN.
    QString escritos;
    static const QRegularExpression u(QStringLiteral("\\\\u(-?\\d+)"));
    for (auto it = u.globalMatch(QString::fromLatin1(rtf)); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        escritos += QChar(char16_t(n < 0 ? n + 65536 : n));
    }
    for (qsizetype i = 0; i < escritos.size(); ++i) {
        const QChar c = escritos[i];
        // A high surrogate followed by a low one is checked as one code point; anything else is
        // checked unit by unit.
        if (c.isHighSurrogate() && i + 1 < escritos.size() && escritos[i + 1].isLowSurrogate()) {
            EXPECT_FALSE(QChar::isNonCharacter(QChar::surrogateToUcs4(c, escritos[i + 1])));
            ++i;
            continue;
        }
        EXPECT_FALSE(c.isSurrogate()) << "U+" << std::hex << int(c.unicode());
        EXPECT_FALSE(c.isNonCharacter()) << "U+" << std::hex << int(c.unicode());
    }
    const QChar r(QChar::ReplacementCharacter);
    QTextDocument lido;
    readRtf(rtf, lido);
    // Seven replacement characters stand where the seven bad characters were; only the pair for
    // U+1F600 survives.
    EXPECT_EQ(lido.toPlainText(), QStringLiteral("a") + r + QStringLiteral("b") + r + QStringLiteral("c") +
                                      r + QStringLiteral("d") + r + QStringLiteral("e") + r +
                                      QStringLiteral("f") + r + QStringLiteral("g") + sorriso +
                                      QStringLiteral("h") + r);
}
