/*
 * Tests for RichTextControl, whose properties are read and set on a range chosen with setSelStart
 * and setSelLength. Getters answer a neutral value where the range mixes formats. The tests cover
 * character and paragraph formats, the native and RTF transfer of text, tables addressed by id and
 * position, pictures, the page model, and working on an existing editor's cursor. Each test builds
 * its own control, and fill gives two paragraphs in different fonts.
 */
#include "SampleDocuments.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtextedit/RichTextControl.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace bv::richtext;

namespace {

// "Primeiro" (positions 0 to 7) ends up Arial 10 bold, and everything from position 9 to the end
// is Times New Roman 12, since a length of -1 runs to the end. The space at position 8 is left in
// the default format.
void fill(RichTextControl& rt)
{
    rt.setText(QStringLiteral("Primeiro parágrafo\nSegundo parágrafo"));
    rt.setSelStart(0);
    rt.setSelLength(8);
    rt.setFontName(QStringLiteral("Arial"));
    rt.setFontSize(10);
    rt.setBold(true);
    rt.setSelStart(9);
    rt.setSelLength(-1);
    rt.setFontName(QStringLiteral("Times New Roman"));
    rt.setFontSize(12);
}

} // namespace

TEST(RichTextControl, SelectionAndText)
{
    RichTextControl rt;
    rt.setText(QStringLiteral("abc\ndef"));
    EXPECT_EQ(rt.textLength(), 7);
    rt.setSelStart(2);
    rt.setSelLength(3);
    EXPECT_EQ(rt.selStart(), 2);
    EXPECT_EQ(rt.selLength(), 3);
    // The three characters from position 2 of "abc\ndef" are "c", the paragraph break and "d". The
    // break reads back as CR LF, and replacing the range joins the two paragraphs into "abXef".
    EXPECT_EQ(rt.selText(), QStringLiteral("c\r\nd"));
    rt.setSelText(QStringLiteral("X"));
    EXPECT_EQ(rt.text(), QStringLiteral("abXef"));
    // A start past the end is clamped to textLength.
    rt.setSelStart(1000);
    EXPECT_EQ(rt.selStart(), rt.textLength());
}

TEST(RichTextControl, MixedCharacterFormatAnswers)
{
    RichTextControl rt;
    fill(rt);
    rt.setSelStart(0);
    rt.setSelLength(5);
    EXPECT_EQ(rt.fontName(), QStringLiteral("Arial"));
    EXPECT_EQ(rt.fontSize(), 10.0);
    EXPECT_EQ(rt.bold(), On);
    rt.setSelStart(0);
    rt.setSelLength(-1);
    // Over the whole text the names and sizes differ, so the font name answers empty and the size
    // 0. Bold answers Mixed, while italic, off everywhere, answers Off.
    EXPECT_EQ(rt.fontName(), QString());
    EXPECT_EQ(rt.fontSize(), 0.0);
    EXPECT_EQ(rt.bold(), Mixed);
    EXPECT_EQ(rt.italic(), Off);
    rt.setSelLength(5);
    // An empty name and a size of 0 leave the format as it was: the first five characters stay
    // Arial 10.
    rt.setFontName(QString());
    rt.setFontSize(0);
    EXPECT_EQ(rt.fontName(), QStringLiteral("Arial"));
    EXPECT_EQ(rt.fontSize(), 10.0);
    rt.setSelLength(-1);
    rt.setTextColor(QColor(10, 20, 30));
    EXPECT_EQ(rt.textColor(), QColor(10, 20, 30));
    // An invalid color clears the text color, so the getter answers an invalid QColor.
    rt.setTextColor(QColor());
    EXPECT_FALSE(rt.textColor().isValid());
}

TEST(RichTextControl, ParagraphFormats)
{
    RichTextControl rt;
    rt.setText(QStringLiteral("um\ndois\ntrês"));
    rt.setSelStart(0);
    rt.setAlignment(2);
    rt.setLeftIndent(720);
    rt.setLineSpacing(150);
    EXPECT_EQ(rt.alignment(), 2);
    EXPECT_EQ(rt.leftIndent(), 720);
    EXPECT_EQ(rt.lineSpacing(), 150);
    rt.setLineSpacing(5);
    EXPECT_EQ(rt.lineSpacing(), 100) << "lines drawn over each other";
    rt.setLineSpacing(150);
    rt.setSelLength(-1);
    // Only the first paragraph received the alignment and indent, so across all three the
    // alignment answers -1 and the indent kMixedIndent.
    EXPECT_EQ(rt.alignment(), -1);
    EXPECT_EQ(rt.leftIndent(), kMixedIndent);
    rt.setAlignment(3);
    EXPECT_EQ(rt.alignment(), 3);

    QList<TabStop> tabs;
    // Twenty stops are given in descending positions, alternating Center (even i) and Right (odd
    // i). The result is expected to be sorted by position and cut to kMaxTabStops, starting at
    // 3500 Right (i = 13) and ending at 10000 Center (i = 0).
    for (int i = 0; i < 20; ++i)
        tabs << TabStop{(20 - i) * 500, i % 2 ? TabKind::Right : TabKind::Center};
    rt.setSelStart(0);
    rt.setTabStops(tabs);
    const auto got = rt.tabStops();
    ASSERT_EQ(got.size(), kMaxTabStops);
    EXPECT_EQ(got.first(), (TabStop{3500, TabKind::Right}));
    EXPECT_EQ(got.last(), (TabStop{10000, TabKind::Center}));

    rt.setFrameStyle(FrameTop);
    EXPECT_EQ(rt.frameStyle(), FrameTop);
}

TEST(RichTextControl, TransferEmptyTextKeepsOrEmpties)
{
    RichTextControl rt;
    rt.setText(QStringLiteral("conteúdo"));
    // With the flag true, empty data leaves the text untouched; with it false, the same empty data
    // empties the control.
    rt.load(QByteArray(), FormatNative, true);
    EXPECT_EQ(rt.text(), QStringLiteral("conteúdo"));
    rt.load(QByteArray(), FormatNative, false);
    EXPECT_EQ(rt.text(), QString());
}

TEST(RichTextControl, TransferKeepsEveryCharacter)
{
    // Texts travel as RTF with \uN: characters outside code page 1252 survive.
    RichTextControl a;
    a.setText(QStringLiteral("Σ ≠ ∞ e ção €"));
    a.setSelStart(0);
    const QByteArray stored = a.contents(FormatNative, true);
    RichTextControl b;
    b.load(stored, FormatNative, true);
    EXPECT_EQ(b.text(), QStringLiteral("Σ ≠ ∞ e ção €"));
}

TEST(RichTextControl, SelectionRtfIsWholeTextWithoutSelection)
{
    RichTextControl rt;
    fill(rt);
    rt.setSelStart(3);
    RichTextControl copy;
    copy.loadRtf(rt.selectionRtf());
    EXPECT_EQ(copy.text(), rt.text());
}

TEST(RichTextControl, TablesById)
{
    RichTextControl rt;
    rt.setText(QStringLiteral("antes"));
    rt.setSelStart(5);
    // insertTable answers a positive id and leaves the input position in row 1, column 1.
    const int id = rt.insertTable(2, 3);
    ASSERT_GT(id, 0);
    EXPECT_EQ(rt.tableAtInputPos(), id);
    EXPECT_EQ(rt.tableRowAtInputPos(), 1);
    EXPECT_EQ(rt.tableColAtInputPos(), 1);
    EXPECT_EQ(rt.tableColumns(id), 3);

    // Row 0 addresses every row of a column. A width set at row 0, column 2 reads back at row 1,
    // and a background set at row 0, column 3 reads back at row 2, while column 2, never given a
    // background, answers -1.
    ASSERT_TRUE(rt.setTableCellAttribute(id, 0, 2, CellWidth, 2000));
    EXPECT_EQ(rt.tableCellAttribute(id, 1, 2, CellWidth), 2000);
    ASSERT_TRUE(rt.setTableCellAttribute(id, 0, 3, CellBackground, 0xC0C0C0));
    EXPECT_EQ(rt.tableCellAttribute(id, 2, 3, CellBackground), 0xC0C0C0);
    EXPECT_EQ(rt.tableCellAttribute(id, 2, 2, CellBackground), -1);
    struct {
        int attr, value;
    } cases[] = {{CellBorderLeft, 61},    {CellBorderTop, 31},     {CellBorderRight, 0},
                 {CellBorderBottom, 361}, {CellPaddingLeft, 360},  {CellPaddingTop, 30},
                 {CellPaddingRight, 0},   {CellPaddingBottom, 90}, {CellVerticalAlign, 1},
                 {CellVerticalAlign, 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(rt.setTableCellAttribute(id, 2, 1, c.attr, c.value)) << c.attr;
        EXPECT_EQ(rt.tableCellAttribute(id, 2, 1, c.attr), c.value) << c.attr;
    }
    // Row 3 of a two-row table and an unknown id both fail.
    EXPECT_FALSE(rt.setTableCellAttribute(id, 3, 1, CellBackground, 0));
    EXPECT_FALSE(rt.setTableCellAttribute(id + 1, 1, 1, CellBackground, 0));

    ASSERT_TRUE(rt.setTableCellText(id, 2, 3, QStringLiteral("x")));
    const int pos = rt.tableCellStart(id, 2, 3);
    rt.setSelStart(pos);
    EXPECT_EQ(rt.tableRowAtInputPos(), 2);
    EXPECT_EQ(rt.tableColAtInputPos(), 3);

    // The column added as the fourth carries column 3's background. After removing column 1, the
    // old column 2's width of 2000 is found in column 1.
    ASSERT_TRUE(rt.insertRows(id, 2));
    EXPECT_EQ(rt.tableRows(id), 3);
    ASSERT_TRUE(rt.insertColumns(id, 4));
    EXPECT_EQ(rt.tableColumns(id), 4);
    EXPECT_EQ(rt.tableCellAttribute(id, 1, 4, CellBackground), 0xC0C0C0);
    ASSERT_TRUE(rt.removeColumns(id, 1));
    EXPECT_EQ(rt.tableColumns(id), 3);
    EXPECT_EQ(rt.tableCellAttribute(id, 1, 1, CellWidth), 2000);
    ASSERT_TRUE(rt.removeRows(id, 1, 2));
    EXPECT_EQ(rt.tableRows(id), 1);

    // Attributes survive RTF.
    RichTextControl copy;
    copy.loadRtf(rt.documentRtf());
    copy.setSelStart(copy.text().indexOf(QLatin1Char('x')));
    const int id2 = copy.tableAtInputPos();
    ASSERT_GT(id2, 0);
    EXPECT_EQ(copy.tableCellAttribute(id2, 1, 1, CellWidth), 2000);

    rt.setSelStart(rt.tableCellStart(id, 1, 2));
    // From row 1, column 2, a row and a column are added. The input position's column becomes 3,
    // so the new column went in before it. The two removals at the input position then restore one
    // row and three columns.
    ASSERT_TRUE(rt.insertRowAtInputPos(true));
    ASSERT_TRUE(rt.insertColumnAtInputPos(false));
    EXPECT_EQ(rt.tableRows(id), 2);
    EXPECT_EQ(rt.tableColumns(id), 4);
    EXPECT_EQ(rt.tableColAtInputPos(), 3);
    ASSERT_TRUE(rt.removeColumnAtInputPos());
    ASSERT_TRUE(rt.removeRowAtInputPos());
    EXPECT_EQ(rt.tableColumns(id), 3);
    EXPECT_EQ(rt.tableRows(id), 1);

    // Outside any table the id and row answer 0, and edits at the input position fail.
    rt.setSelStart(0);
    EXPECT_EQ(rt.tableAtInputPos(), 0);
    EXPECT_EQ(rt.tableRowAtInputPos(), 0);
    EXPECT_FALSE(rt.insertRowAtInputPos());
    EXPECT_FALSE(rt.removeColumnAtInputPos());
}

TEST(RichTextControl, InsertPictureAtNaturalSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.png"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A 48 by 24 pixel image is expected as 720 by 360 twips in the RTF, that is 15 twips per
    // pixel. A file that does not exist makes insertPicture fail.
    f.write(samplePng(48, 24));
    f.close();
    RichTextControl rt;
    rt.setText(QStringLiteral("x"));
    rt.setSelStart(1);
    ASSERT_TRUE(rt.insertPicture(path));
    EXPECT_FALSE(rt.insertPicture(dir.filePath(QStringLiteral("nada.png"))));
    const QByteArray rtf = rt.documentRtf();
    EXPECT_TRUE(rtf.contains("\\pngblip"));
    EXPECT_TRUE(rtf.contains("\\picwgoal720\\pichgoal360")) << rtf.left(600).toStdString();
}

TEST(RichTextControl, PageModel)
{
    RichTextControl rt;
    rt.setPageWidth(12240);
    rt.setPageHeight(15840);
    rt.setPageMarginR(1000);
    EXPECT_EQ(rt.pageWidth(), 12240);
    EXPECT_EQ(rt.pageHeight(), 15840);
    EXPECT_EQ(rt.pageMarginR(), 1000);
    RichTextControl copy;
    copy.loadRtf(rt.documentRtf());
    // The whole page set-up survives a round trip through RTF.
    EXPECT_EQ(copy.pageSetup(), rt.pageSetup());
}

TEST(RichTextControl, WorksOnAnEditorsCursor)
{
    QTextEdit edit;
    // Built on a QTextEdit, the control acts on that editor's own document and cursor, so its
    // selection and bold show in edit.textCursor().
    RichTextControl rt(&edit);
    rt.setText(QStringLiteral("abc def"));
    rt.setSelStart(4);
    rt.setSelLength(3);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("def"));
    rt.setBold(true);
    EXPECT_EQ(edit.textCursor().charFormat().fontWeight(), QFont::Bold);
}
