// What word processors read from our RTF and what we read from theirs: the
// fixtures are small texts of the shapes LibreOffice and Word write.
#include "SampleDocuments.h"
#include "TextDocumentQueries.h"
#include "platform/richtext/DocumentDump.h"
#include "platform/richtext/Formats.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/Units.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace bv::richtext;

namespace {

// Where the RTF, read group by group, ends a paragraph or resets the
// character formatting while a superscript or subscript is still on: the
// places where LibreOffice loses the text that follows.
std::vector<std::string> raisedTextLeftOpen(const QByteArray& rtf)
{
    // Walks the bytes once, keeping one flag per open group that says whether a raised or lowered
    // run is on there. Each place found is returned as a 40-byte excerpt that starts up to 30
    // bytes before the offending control word.
    std::vector<std::string> found;
    // The bottom entry stands for text outside every group and starts normal.
    std::vector<bool> raised{false};
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            // A new group inherits its parent's state, and leaving it brings back the parent's
            // state, which is how a group closes a raised run.
            raised.push_back(raised.back());
        } else if (c == '}') {
            // The bottom entry is never popped, so an unbalanced closing brace cannot empty the
            // stack and leave back() with nothing to read.
            if (raised.size() > 1)
                raised.pop_back();
        } else if (c == '\\' && i + 1 < rtf.size()) {
            int j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            if (word.isEmpty()) {
                // A backslash before a non-letter, as in \{ or \\, is a control symbol. Skipping
                // its one character keeps an escaped brace from being counted as a group.
                ++i; // an escaped symbol
                continue;
            }
            // Whole words are compared, so \pard, which only resets paragraph properties, is not
            // taken for \par.
            if (word == "super" || word == "sub" || word == "up" || word == "dn")
                raised.back() = true;
            else if (word == "nosupersub")
                raised.back() = false;
            else if ((word == "plain" || word == "par") && raised.back())
                found.push_back(rtf.mid(std::max(0, i - 30), 40).toStdString());
            i = j - 1;
        }
    }
    return found;
}

} // namespace

// Builds runs that switch between normal, superscript and subscript within a line, plus a
// paragraph whose mark itself is raised. It then checks that the written RTF never reaches \par or
// \plain with a raised state still open, and that reading it back keeps the text and each run's
// alignment.
TEST(RtfInterchange, SuperscriptAndSubscriptRunsAreClosedByTheirGroup)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    const QTextCharFormat body = font("Arial", 11);
    QTextCharFormat up = body, down = body;
    up.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    down.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // Each insertText call makes its own run, so the superscript 2 sits between two body runs and
    // must be ended before " no centro".
    c.insertText(QStringLiteral("Área útil de 120 m"), body);
    c.insertText(QStringLiteral("2"), up);
    c.insertText(QStringLiteral(" no centro; H"), body);
    c.insertText(QStringLiteral("2"), down);
    c.insertText(QStringLiteral("O no 1"), body);
    c.insertText(QStringLiteral("º"), up);
    // The character format given to insertBlock becomes the new block's own, so the writer must
    // also close a raised paragraph mark before its \par.
    c.insertBlock(QTextBlockFormat(), up); // a paragraph whose mark is raised
    c.insertText(QStringLiteral("andar"), up);
    c.insertBlock();
    c.insertText(QStringLiteral("fim"), body);

    const QByteArray rtf = writeRtf(doc);
    // An empty list means every raised run was closed by its group; on failure the whole RTF is
    // printed.
    EXPECT_EQ(raisedTextLeftOpen(rtf), std::vector<std::string>{}) << rtf.toStdString();

    QTextDocument back;
    readRtf(rtf, back);
    // Equal plain text shows that no text after a raised run was lost on reading.
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    QTextCursor at(&back);
    // QTextCursor::charFormat reports the character before the position. Stepping from just before
    // " no centro" to its start therefore reads the superscript 2, and one more step reads the
    // normal space after it.
    at.setPosition(back.find(QStringLiteral(" no centro")).selectionStart() - 1);
    at.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(at.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    at.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(at.charFormat().verticalAlignment(), QTextCharFormat::AlignNormal);
}

// LibreOffice writes superscripts as raised text.
TEST(RtfInterchange, RaisedAndLoweredTextIsReadAsSuperscriptAndSubscript)
{
    QTextDocument doc;
    readRtf("{\\rtf1 m{\\up8 2} H{\\dn2 2}O{\\up0 x}}", doc);
    ASSERT_EQ(doc.toPlainText(), QStringLiteral("m2 H2Ox"));
    QTextCursor c(&doc);
    // One entry per character of "m2 H2Ox": only the 2 after m is raised and only the 2 of H2O is
    // lowered.
    const QTextCharFormat::VerticalAlignment expected[] = {
        QTextCharFormat::AlignNormal, QTextCharFormat::AlignSuperScript, QTextCharFormat::AlignNormal,
        QTextCharFormat::AlignNormal, QTextCharFormat::AlignSubScript,   QTextCharFormat::AlignNormal,
        QTextCharFormat::AlignNormal};
    for (int i = 0; i < 7; ++i) {
        // Position i + 1 makes charFormat report character i.
        c.setPosition(i + 1);
        EXPECT_EQ(c.charFormat().verticalAlignment(), expected[i]) << i;
    }
}

// One drawing-object fixture. Its name becomes the instance's suffix, its RTF is spliced between
// "a" and "b", and the sizes are those the anchored picture must take.
struct FloatingCase {
    const char* name;
    QByteArray shape;  // %1 stands for the picture's hex data
    int width, height; // twips expected
};

// Parameterised over FloatingCase, so each shape goes through the same reading checks.
class FloatingPicture : public ::testing::TestWithParam<FloatingCase> {};

// Pictures anchored to a paragraph arrive inside a drawing object; they are
// placed in the text where they are anchored, at the size of their frame.
TEST_P(FloatingPicture, IsPlacedInTheTextWhereItIsAnchored)
{
    // A 4 by 2 PNG in hex, as \pict data carries it; it replaces every %1 in the shape.
    const QByteArray hex = samplePng(4, 2).toHex();
    QByteArray rtf = "{\\rtf1 \\pard a" + GetParam().shape + "b\\par\\pard next\\par}";
    rtf.replace("%1", hex);
    QTextDocument doc;
    readRtf(rtf, doc);
    // Two blocks means the shape added no paragraph of its own, even where the fixture's \shprslt
    // holds a \par and a second picture.
    ASSERT_EQ(doc.blockCount(), 2) << doc.toPlainText().toStdString();
    // U+FFFC is the object character QTextDocument puts where an image sits. So exactly one
    // picture lands between a and b, and no fallback picture is added.
    ASSERT_EQ(doc.firstBlock().text(), QStringLiteral("a\uFFFCb"));
    QTextCursor c(&doc);
    // Position 2 is just after the object character, so charFormat is the picture's format.
    c.setPosition(2);
    const QTextImageFormat img = c.charFormat().toImageFormat();
    ASSERT_TRUE(img.isValid());
    // The frame decides the size. From \shpright and \shpbottom this gives 1200 by 600; from 1600
    // - 100 and 950 - 200 it gives 1500 by 750. With no frame, the 300 by 150 goal is used.
    EXPECT_EQ(layoutToTwips(img.width()), GetParam().width);
    EXPECT_EQ(layoutToTwips(img.height()), GetParam().height);
}

// The lambda names each instance after FloatingCase::name, as in
// Shapes/FloatingPicture.IsPlacedInTheTextWhereItIsAnchored/word.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FloatingPicture,
    ::testing::Values(
        // LibreOffice: the frame in the shape, the picture in its "pib" property.
        FloatingCase{
            "libreoffice",
            "{\\shp{\\*\\shpinst\\shpwr2\\shpwrk3\\shpbypara\\shpbyignore\\shptop0\\shpbottom600"
            "\\shpbxcolumn\\shpbxignore\\shpleft0\\shpright1200{\\sp{\\sn shapeType}{\\sv 75}}"
            "{\\sp{\\sn wzName}{\\sv Imagem 1}}{\\sp{\\sn pib}{\\sv {\\pict\\picscalex100\\picscaley100"
            "\\picw4\\pich2\\picwgoal60\\pichgoal30\\pngblip %1}}}}}",
            1200, 600},
        // Word: a result for older readers follows, with a paragraph of its own.
        FloatingCase{"word",
                     "{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1600\\shpbottom950\\shpfhdr0"
                     "\\shpbxcolumn\\shpbypara\\shpwr2\\shpwrk0\\shpfblwtxt0\\shpz0\\shplid2049"
                     "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fFlipH}{\\sv 0}}"
                     "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw4\\pich2 %1}}}}"
                     "{\\shprslt\\par\\pard\\ql {\\pict\\wmetafile8\\picw4\\pich2 0102}\\par}}",
                     1500, 750},
        // A shape without a frame keeps the picture's own size.
        FloatingCase{"noFrame",
                     "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw4\\pich2"
                     "\\picwgoal300\\pichgoal150 %1}}}}}",
                     300, 150}),
    [](const auto& info) { return std::string(info.param.name); });

// A shape with only a fill, and a text box in its \shprslt, adds nothing. Neither the box's x nor
// its paragraph mark reaches the text, which stays "ab" with no separator.
TEST(RtfInterchange, ShapesWithoutPicturesLeaveNoTrace)
{
    QTextDocument doc;
    readRtf(
        "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shpright100{\\sp{\\sn shapeType}{\\sv 1}}"
        "{\\sp{\\sn fillColor}{\\sv 255}}}{\\shprslt{\\*\\do\\dobxcolumn\\dptxbx{\\dptxbxtext x\\par}}}}b}",
        doc);
    EXPECT_EQ(doc.toRawText(), QStringLiteral("ab"));
}

// Style s1 brings a level, alignment, spacing, font, size and weight, and s2 brings italics. The
// later paragraphs lay their own words on top of a style.
TEST(RtfInterchange, StyleSheetGivesHeadingsTheirLevelsAndFormatting)
{
    QTextDocument doc;
    readRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Georgia;}}"
            "{\\stylesheet{\\s0\\f0\\fs22 Normal;}"
            "{\\s1\\sbasedon0\\snext0\\outlinelevel0\\qc\\sb240\\sa120\\f1\\fs32\\b T\\u237?tulo 1;}"
            "{\\s2\\sbasedon0\\snext0\\i\\fs28 heading 2;}"
            "{\\*\\cs10 Default Paragraph Font;}}"
            "\\pard\\plain\\s1 Um\\par"
            "\\pard\\plain\\s2 Dois\\par"
            "\\pard\\plain\\s0\\outlinelevel2 Tr\\u234?s\\par"
            "\\pard\\plain\\s1\\ql\\f0\\fs24 Direto\\par"
            "\\pard\\plain Corpo\\par}",
            doc);
    ASSERT_EQ(doc.blockCount(), 5) << doc.toPlainText().toStdString();
    // Outline levels count from 0. So s1's \outlinelevel0 gives heading 1, and the third
    // paragraph's own \outlinelevel2 gives 3. s2 has no \outlinelevel and is still expected at 2,
    // and the unstyled last paragraph is no heading.
    const int levels[] = {1, 2, 3, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(doc.findBlockByNumber(i).blockFormat().headingLevel(), levels[i]) << i;

    const QTextBlock one = doc.findBlockByNumber(0);
    // alignmentCode maps \qc to 2 here and \ql to 0 below.
    EXPECT_EQ(alignmentCode(one.blockFormat().alignment()), 2);
    EXPECT_EQ(layoutToTwips(one.blockFormat().topMargin()), 240);
    EXPECT_EQ(layoutToTwips(one.blockFormat().bottomMargin()), 120);
    const QTextCharFormat oneText = one.begin().fragment().charFormat();
    EXPECT_EQ(fontFamilyOf(oneText, doc), QStringLiteral("Georgia"));
    // \fs counts half-points: s1's \fs32 is 16 points, and the fourth paragraph's \fs24 is 12.
    EXPECT_EQ(pointSizeOf(oneText, doc), 16.0);
    EXPECT_TRUE(isBold(oneText));
    EXPECT_TRUE(doc.findBlockByNumber(1).begin().fragment().charFormat().fontItalic());
    // What the paragraph says overrides its style.
    const QTextBlock direct = doc.findBlockByNumber(3);
    // Its \ql and \f0 replace s1's centring and Georgia, while it keeps s1's heading level.
    EXPECT_EQ(alignmentCode(direct.blockFormat().alignment()), 0);
    EXPECT_EQ(pointSizeOf(direct.begin().fragment().charFormat(), doc), 12.0);
    EXPECT_EQ(fontFamilyOf(direct.begin().fragment().charFormat(), doc), QStringLiteral("Arial"));
    // \plain with no \s falls back to s0, which has no \b.
    EXPECT_FALSE(isBold(doc.findBlockByNumber(4).begin().fragment().charFormat()));
}

// Writes headings of levels 1 and 2 around a body paragraph. It then checks the style sheet, the
// words that open each paragraph and a read-back.
TEST(RtfInterchange, HeadingsAreWrittenWithStylesAndOutlineLevels)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat h1;
    h1.setHeadingLevel(1);
    h1.setAlignment(Qt::AlignHCenter);
    QTextBlockFormat h2;
    h2.setHeadingLevel(2);
    QTextCharFormat big = font("Arial", 16);
    big.setFontWeight(QFont::Bold);
    c.setBlockFormat(h1);
    c.insertText(QStringLiteral("Plano"), big);
    c.insertBlock(h2);
    c.insertText(QStringLiteral("Mercado"), font("Arial", 13));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Texto"), font("Arial", 11));
    c.insertBlock(h2);
    c.insertText(QStringLiteral("Concorrência"), font("Arial", 11));

    const QString rtf = QString::fromLatin1(writeRtf(doc));
    // Captures what follows the s0 entry up to the sheet's closing brace at the end of a line,
    // that is, the heading styles.
    const QRegularExpression sheet(QStringLiteral("\\{\\\\stylesheet\\{\\\\s0[^}]* Normal;\\}(.*)\\}\\n"));
    const QRegularExpressionMatch m = sheet.match(rtf);
    ASSERT_TRUE(m.hasMatch()) << rtf.toStdString();
    // Heading 1 must carry \outlinelevel0 and the centring and bold of its paragraph; heading 2
    // must carry \outlinelevel1.
    EXPECT_TRUE(m.captured(1).contains(QRegularExpression(
        QStringLiteral("\\{\\\\s1\\\\[^}]*\\\\outlinelevel0\\\\qc[^}]*\\\\b heading 1;\\}"))))
        << m.captured(1).toStdString();
    EXPECT_TRUE(m.captured(1).contains(
        QRegularExpression(QStringLiteral("\\{\\\\s2\\\\[^}]*\\\\outlinelevel1[^}]* heading 2;\\}"))));
    // One level-1 paragraph and two level-2 ones, each naming its style and its outline level
    // right after \pard.
    EXPECT_EQ(rtf.count(QStringLiteral("\\pard\\s1\\outlinelevel0")), 1);
    EXPECT_EQ(rtf.count(QStringLiteral("\\pard\\s2\\outlinelevel1")), 2);

    QTextDocument back;
    // The RTF is 8-bit, so the Latin-1 round trip gives back the same bytes.
    readRtf(rtf.toLatin1(), back);
    EXPECT_EQ(dumpDocument(back).toStdString(), dumpDocument(doc).toStdString());
    // Block 3 is "Concorrência", the second level-2 heading.
    EXPECT_EQ(back.findBlockByNumber(3).blockFormat().headingLevel(), 2);

    // A text without headings needs no style sheet.
    QTextDocument plain;
    QTextCursor(&plain).insertText(QStringLiteral("só texto"));
    // With no heading level anywhere, the writer emits no \stylesheet group.
    EXPECT_FALSE(writeRtf(plain).contains("\\stylesheet"));
}

// LibreOffice and Word indent a list level's text by \li and hang its marker
// by \fi; this program draws the marker in the list's own indent.
TEST(RtfInterchange, ListParagraphsTakeTheirLevelsIndents)
{
    QTextDocument doc;
    readRtf("{\\rtf1{\\*\\listtable{\\list\\listtemplateid1"
            "{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext \\'01\\u8226 ?;}"
            "{\\levelnumbers;}\\fi-283\\li709}"
            "{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext \\'02\\'01.;}"
            "{\\levelnumbers\\'01;}\\fi-283\\li1418}\\listid7}}"
            "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
            "\\pard{\\listtext\\'95\\tab}\\ilvl0\\ls1 \\li709\\ri0\\lin709\\rin0\\fi-283 um\\par"
            "\\pard{\\listtext 1.\\tab}\\ilvl1\\ls1 \\li1418\\fi-283 dois\\par"
            "\\pard\\ilvl0\\ls1 tr\\u234?s\\par"
            "\\pard\\ilvl0\\ls1\\li709\\fi0 recuo\\par"
            "\\pard fim\\par}",
            doc);
    ASSERT_EQ(doc.blockCount(), 5) << doc.toPlainText().toStdString();
    // indentWidth is the width QTextDocument gives each list indent step. A list of indent n
    // already shifts its text by n steps, so the block keeps only what remains of \li.
    const double step = doc.indentWidth();
    struct Expect {
        int indent;
        int left, first; // twips
        QTextListFormat::Style style;
    };
    // Level 0 (\li709) gets indent 1 and level 1 (\li1418) gets indent 2. A -283 that matches the
    // level's \fi leaves no first-line indent. The third paragraph states no indents and takes its
    // level's. The fourth paragraph's \fi0 against the level's -283 leaves +283.
    const Expect expected[] = {
        {1, 709 - layoutToTwips(step), 0, QTextListFormat::ListDisc},
        {2, 1418 - layoutToTwips(2 * step), 0, QTextListFormat::ListDecimal},
        {1, 709 - layoutToTwips(step), 0, QTextListFormat::ListDisc}, // the level's indents
        {1, 709 - layoutToTwips(step), 283, QTextListFormat::ListDisc},
    };
    for (int i = 0; i < 4; ++i) {
        const QTextBlock b = doc.findBlockByNumber(i);
        // Paragraphs 0 to 3 are items; the fifth has no \ls and must stay outside any list.
        ASSERT_NE(b.textList(), nullptr) << i;
        EXPECT_EQ(b.textList()->format().indent(), expected[i].indent) << i;
        EXPECT_EQ(b.textList()->format().style(), expected[i].style) << i;
        // Within one twip, for the rounding of the unit conversions.
        EXPECT_NEAR(layoutToTwips(b.blockFormat().leftMargin()), expected[i].left, 1) << i;
        EXPECT_NEAR(layoutToTwips(b.blockFormat().textIndent()), expected[i].first, 1) << i;
    }
    EXPECT_EQ(doc.findBlockByNumber(4).textList(), nullptr);
}

// Each list of the table keeps its own markers: the outline list of the
// headings (no number) read first, then a list of circles. The headings
// stay paragraphs of their own; the items are circles.
TEST(RtfInterchange, EachListKeepsTheMarkersOfItsOwnLevels)
{
    QTextDocument doc;
    readRtf("{\\rtf1{\\*\\listtable"
            "{\\list\\listtemplateid1{\\listlevel\\levelnfc255\\levelfollow2{\\leveltext \\'01\\'00;}"
            "{\\levelnumbers\\'01;}\\fi-432\\li432}\\listid1}"
            "{\\list\\listtemplateid2{\\listlevel\\levelnfc23\\levelfollow0{\\leveltext \\'01o;}"
            "{\\levelnumbers;}\\fi-360\\li720}\\listid2}}"
            "{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
            "{\\listoverride\\listid2\\listoverridecount0\\ls2}}"
            "\\pard\\outlinelevel0\\ilvl0\\ls1\\li432\\fi-432\\b Concorr\\u234?ncia\\par"
            "\\pard\\ilvl0\\ls2\\li720\\fi-360\\b0 Padaria Central\\par"
            "\\pard\\ilvl0\\ls2\\li720\\fi-360 Supermercado\\par"
            "\\pard\\outlinelevel0\\ilvl0\\ls1\\li432\\fi-432\\b Pre\\u231?os\\par}",
            doc);
    // Paragraphs 0 and 3 use ls1, whose only level has \levelnfc255, and carry \outlinelevel0.
    // They must be level-1 headings outside any list.
    ASSERT_EQ(doc.blockCount(), 4) << doc.toPlainText().toStdString();
    for (int i : {0, 3}) {
        const QTextBlock b = doc.findBlockByNumber(i);
        EXPECT_EQ(b.textList(), nullptr) << b.text().toStdString();
        EXPECT_EQ(b.blockFormat().headingLevel(), 1) << b.text().toStdString();
    }
    // Paragraphs 1 and 2 use ls2, whose level draws "o" with \levelnfc23. They must become circle
    // lists rather than take the first list's markers.
    for (int i : {1, 2}) {
        const QTextBlock b = doc.findBlockByNumber(i);
        ASSERT_NE(b.textList(), nullptr) << b.text().toStdString();
        EXPECT_EQ(b.textList()->format().style(), QTextListFormat::ListCircle) << b.text().toStdString();
    }
}

// Writes the sample nestedList and compares each level's indents in the list table with those on
// every paragraph of that level.
TEST(RtfInterchange, ListParagraphsHangTheirMarkersAsTheirLevelsSay)
{
    QTextDocument doc;
    buildSample("nestedList", doc);
    const QString rtf = QString::fromLatin1(writeRtf(doc));
    // Each level's indents in the list table...
    std::map<std::pair<int, int>, std::pair<int, int>> levels; // (list, level) -> (li, fi)
    const QRegularExpression list(
        QStringLiteral("\\{\\\\list\\\\listtemplateid\\d+(.*?)\\\\listid(\\d+)\\}"));
    // Matches one \listlevel group, allowing groups nested one deep such as \leveltext and
    // \levelnumbers.
    const QRegularExpression level(QStringLiteral("\\{\\\\listlevel[^{}]*(?:\\{[^}]*\\}[^{}]*)*\\}"));
    // Anchored to the group's end, so \fi then \li must be the last words of each level.
    const QRegularExpression indents(QStringLiteral("\\\\fi(-?\\d+)\\\\li(\\d+)\\}$"));
    for (auto l = list.globalMatch(rtf); l.hasNext();) {
        const auto lm = l.next();
        int n = 0;
        // n counts the levels in order, so it equals the \ilvl that a paragraph of that level
        // carries.
        for (auto v = level.globalMatch(lm.captured(1)); v.hasNext(); ++n) {
            const auto vm = indents.match(v.next().captured(0));
            ASSERT_TRUE(vm.hasMatch());
            // The paragraph's \ls number serves below as the key's list number, so the check
            // relies on the writer numbering \ls and \listid alike.
            levels[{lm.captured(2).toInt(), n}] = {vm.captured(2).toInt(), vm.captured(1).toInt()};
        }
    }
    ASSERT_FALSE(levels.empty()) << rtf.toStdString();
    // ... are the list paragraphs' own.
    const QRegularExpression para(
        QStringLiteral("\\\\pard\\\\ql\\\\li(\\d+)\\\\fi(-?\\d+)\\\\ls(\\d+)\\\\ilvl(\\d+)"));
    int paragraphs = 0;
    // A list paragraph is counted only if it starts with \pard\ql\li..\fi..\ls..\ilvl.. in that
    // order.
    for (auto p = para.globalMatch(rtf); p.hasNext(); ++paragraphs) {
        const auto pm = p.next();
        const auto key = std::make_pair(pm.captured(3).toInt(), pm.captured(4).toInt());
        ASSERT_TRUE(levels.count(key)) << pm.captured(0).toStdString();
        EXPECT_EQ(pm.captured(1).toInt(), levels[key].first) << pm.captured(0).toStdString();
        EXPECT_EQ(pm.captured(2).toInt(), levels[key].second) << pm.captured(0).toStdString();
        // A negative \fi hangs the marker left of the text, as word processors lay it out.
        EXPECT_LT(levels[key].second, 0);
    }
    // The sample's five list paragraphs must all have matched.
    EXPECT_EQ(paragraphs, 5) << rtf.toStdString();
}

// \trleft-108 puts the row 108 twips left of the margin, while \cellx still counts from the
// margin. So the first column spans 2000 - (-108) = 2108 twips.
TEST(RtfInterchange, TablesKeepANegativeLeftEdge)
{
    QTextDocument doc;
    readRtf("{\\rtf1 \\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
            "\\pard depois}",
            doc);
    QTextTable* t = tableAt(doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(layoutToTwips(t->format().leftMargin()), -108);
    const auto widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(layoutToTwips(widths[0].rawValue()), 2108);
    // The writer must give back the negative edge, not zero.
    EXPECT_TRUE(writeRtf(doc).contains("\\trleft-108"));
}

TEST(RtfInterchange, CellBordersKeepTheirStyleAndColour)
{
    QTextDocument doc;
    // Colour table index 1 is red and index 2 is blue. The empty first entry is index 0, which is
    // expected as black, as is a border with no \brdrcf.
    readRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
            "\\trowd\\clbrdrt\\brdrdash\\brdrw30\\brdrcf1\\clbrdrl\\brdrdot\\brdrw15\\brdrcf2"
            "\\clbrdrb\\brdrdb\\brdrw45\\clbrdrr\\brdrs\\brdrw10\\brdrcf0\\cellx2000"
            "\\clbrdrt\\brdrnone\\clbrdrb\\brdrthtnsg\\brdrw20\\brdrcf2\\cellx4000"
            "\\pard\\intbl a\\cell b\\cell\\row}",
            doc);
    QTextTable* t = tableAt(doc);
    ASSERT_NE(t, nullptr);
    const QTextTableCellFormat a = t->cellAt(0, 0).format().toTableCellFormat();
    const QTextTableCellFormat b = t->cellAt(0, 1).format().toTableCellFormat();
    const QTextTableFormat tf = t->format();
    // Side numbers as cellBorderStyle takes them: 0 is paired with \clbrdrl, 1 with \clbrdrt, 2
    // with \clbrdrr and 3 with \clbrdrb.
    struct Side {
        const QTextTableCellFormat* cell;
        int side;
        QTextFrameFormat::BorderStyle style;
        QColor color;
    };
    // Cell b's \brdrnone top is no border, and its \brdrthtnsg bottom is expected as Double.
    const Side sides[] = {
        {&a, 1, QTextFrameFormat::BorderStyle_Dashed, QColor(255, 0, 0)},
        {&a, 0, QTextFrameFormat::BorderStyle_Dotted, QColor(0, 0, 255)},
        {&a, 3, QTextFrameFormat::BorderStyle_Double, QColor(Qt::black)},
        {&a, 2, QTextFrameFormat::BorderStyle_Solid, QColor(Qt::black)},
        {&b, 1, QTextFrameFormat::BorderStyle_None, QColor(Qt::black)},
        {&b, 3, QTextFrameFormat::BorderStyle_Double, QColor(0, 0, 255)},
    };
    for (const Side& s : sides) {
        EXPECT_EQ(cellBorderStyle(*s.cell, tf, s.side), s.style) << s.side;
        EXPECT_EQ(cellBorderColor(*s.cell, tf, s.side), s.color) << s.side;
    }

    const QByteArray rtf = writeRtf(doc);
    // Style, width and a colour index must appear in that order for the first two sides of cell a.
    EXPECT_TRUE(rtf.contains("\\clbrdrt\\brdrdash\\brdrw30\\brdrcf")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\clbrdrl\\brdrdot\\brdrw15\\brdrcf")) << rtf.toStdString();
    QTextDocument back;
    readRtf(rtf, back);
    // Equal dumps show that every border survives writing and reading.
    EXPECT_EQ(dumpDocument(back).toStdString(), dumpDocument(doc).toStdString());
}

TEST(RtfInterchange, ATrailingEmptyParagraphIsEndedForWordProcessors)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Texto"), font("Arial", 11));
    c.insertBlock();
    const QByteArray rtf = writeRtf(doc);
    // Word processors drop text after the last \par that holds no characters.
    const int lastPar = rtf.lastIndexOf("\\par");
    ASSERT_GE(lastPar, 0);
    // Only the closing brace may follow the last \par, so the empty last paragraph is ended
    // explicitly.
    EXPECT_EQ(rtf.mid(lastPar + 4).trimmed(), QByteArray("}")) << rtf.toStdString();
    // The lookahead keeps \pard from being counted as a paragraph end.
    const QRegularExpression par(QStringLiteral("\\\\par(?![a-z])"));
    // Two \par words, one after "Texto" and one after the empty paragraph.
    EXPECT_EQ(QString::fromLatin1(rtf).count(par), 2);

    // Read back, put into an empty document or read as a document, it is the
    // same two paragraphs.
    QTextDocument read, inserted;
    readRtf(rtf, read);
    QTextCursor at(&inserted);
    // insertRtf into an empty document must add or lose no paragraph compared with readRtf.
    insertRtf(at, rtf);
    EXPECT_EQ(dumpDocument(read).toStdString(), dumpDocument(doc).toStdString());
    EXPECT_EQ(dumpDocument(inserted).toStdString(), dumpDocument(doc).toStdString());

    // A selection leaves its last paragraph open, to join the text after it.
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    const QByteArray selection = writeRtf(all);
    // The whole document, written as a selection, has only one \par: its last paragraph is left
    // open so that a paste joins the text after it.
    EXPECT_EQ(QString::fromLatin1(selection).count(par), 1) << selection.toStdString();
}

// The document's default is a generic family name that must not be written; each real family goes
// into the font table with a class and \fcharset0.
TEST(RtfInterchange, FontTableNamesRealFontsWithTheirFamilies)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Sans Serif")));
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("padrão "));
    c.insertText(QStringLiteral("arial "), font("Arial", 10));
    c.insertText(QStringLiteral("times "), font("Times New Roman", 10));
    c.insertText(QStringLiteral("courier "), font("Courier New", 10));
    c.insertText(QStringLiteral("liberation"), font("Liberation Serif", 10));
    const QString rtf = QString::fromLatin1(writeRtf(doc));
    EXPECT_FALSE(rtf.contains(QStringLiteral("Sans Serif"))) << rtf.toStdString();
    // Each entry must read \class\fcharset0 Family; with the class its pair gives.
    for (const auto& [family, cls] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("Arial"), QStringLiteral("fswiss")},
             {QStringLiteral("Times New Roman"), QStringLiteral("froman")},
             {QStringLiteral("Courier New"), QStringLiteral("fmodern")},
             {QStringLiteral("Liberation Serif"), QStringLiteral("froman")}})
        EXPECT_TRUE(rtf.contains(QStringLiteral("\\%1\\fcharset0 %2;").arg(cls, family)))
            << family.toStdString();
    // The default font is written as the font the system uses for it.
    const QString chosen = fontFamilyOf(QTextCharFormat(), doc);
    // fontFamilyOf with an empty format resolves the document's default font. That family must
    // differ from the generic name and still appear in the table.
    EXPECT_NE(chosen, QStringLiteral("Sans Serif"));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fcharset0 %1;").arg(chosen)));
}

// Merging a table's cells must not make reading slower than linear: every
// edit of the document ends with a scan of its frames (and, in an editor, a
// notice to its layout), so the table is built in one edit however many cells
// it merges.
TEST(RtfInterchange, MergedCellsAreBuiltInOneEdit)
{
    // Each row defines 40 boundaries 100 twips apart, alternating \clmgf and \clmrg, and fills 20
    // cells. That makes 20 merges per row: 200 for 10 rows and 1600 for 80.
    for (const int rows : {10, 80}) {
        QByteArray rtf("{\\rtf1 \\trowd");
        for (int k = 0; k < 40; ++k)
            rtf +=
                (k % 2 ? "\\clmrg" : "\\clmgf") + QByteArray("\\cellx") + QByteArray::number((k + 1) * 100);
        for (int r = 0; r < rows; ++r) {
            rtf += " \\pard\\intbl";
            for (int k = 0; k < 20; ++k)
                rtf += " x\\cell";
            rtf += "\\row";
        }
        rtf += "}";
        QTextDocument doc;
        doc.documentLayout(); // as an editor's document, which reports each edit
        int edits = 0;
        // Counts contentsChange emissions during the read. The same bound of 5 holds for 10 and
        // for 80 rows, so the count cannot grow with the number of merges.
        QObject::connect(&doc, &QTextDocument::contentsChange, [&edits](int, int, int) { ++edits; });
        readRtf(rtf, doc);
        QTextTable* t = tableAt(doc);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rows(), rows);
        // Column 38 is where the last \clmgf starts (k = 38 is even), and it merges with column
        // 39.
        EXPECT_EQ(t->cellAt(rows - 1, 38).columnSpan(), 2);
        EXPECT_LE(edits, 5) << rows << " rows with " << rows * 20 << " merges";
    }
}

// A row may repeat the previous row's definition in four bytes: an 18 KB
// text could claim a table of a million cells.
TEST(RtfInterchange, ASmallTextCannotClaimAHugeTable)
{
    // One row definition with 1000 boundaries and a single cell, then 1000 \row words that each
    // end a row with that definition.
    QByteArray rtf("{\\rtf1 \\trowd");
    for (int k = 0; k < 1000; ++k)
        rtf += "\\cellx" + QByteArray::number((k + 1) * 10);
    rtf += "\\pard\\intbl a\\cell";
    for (int r = 0; r < 1000; ++r)
        rtf += "\\row";
    rtf += "\\pard fim}";
    // About 14,000 bytes: 9,893 for the boundaries and 4,000 for the \row words.
    ASSERT_LT(rtf.size(), 20000);
    QTextDocument doc;
    readRtf(rtf, doc);
    const QTextTable* t = tableAt(doc);
    const qint64 cells = t ? qint64(t->rows()) * t->columns() : 0;
    // For this text the bound is 4096 plus half its size, about 11,000 cells, against the million
    // that 1000 rows of 1000 columns would make. With no table at all, the count is 0 and passes
    // as long as the text stays.
    EXPECT_LE(cells, 4096 + rtf.size() / 2);
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("a")));
    EXPECT_TRUE(doc.toPlainText().endsWith(QStringLiteral("fim")));
    // Writing back must stay under 4 MiB, so a table that was read cannot swell on output either.
    EXPECT_LT(writeRtf(doc).size(), 4 * 1024 * 1024);

    // A table of a sensible size from a text as small is still a table.
    QByteArray small("{\\rtf1 ");
    // 60 rows of 8 cells, 480 in all, from about 9,400 bytes. The same bound, about 8,800 cells,
    // is far above 480, so this table must be kept whole.
    for (int r = 0; r < 60; ++r) {
        small += "\\trowd";
        for (int k = 0; k < 8; ++k)
            small += "\\cellx" + QByteArray::number((k + 1) * 1000);
        small += "\\pard\\intbl";
        for (int k = 0; k < 8; ++k)
            small += " c\\cell";
        small += "\\row";
    }
    small += "}";
    QTextDocument ok;
    readRtf(small, ok);
    ASSERT_NE(tableAt(ok), nullptr);
    EXPECT_EQ(tableAt(ok)->rows(), 60);
    EXPECT_EQ(tableAt(ok)->columns(), 8);
}
