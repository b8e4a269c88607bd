/*
 * Fills empty QTextDocuments with sample content that the round-trip tests pass through the RTF
 * writer and reader, one builder function per feature: accented text, character and paragraph
 * formats, tabs, tables, lists, pictures, page breaks and rules, page setup, an empty document and
 * imported HTML. Each builder starts its own cursor at the document start and works through
 * insertBlock, setBlockFormat and insert calls in document order. sampleDocuments pairs every
 * builder with the name used as the test name, and buildSample looks one up by that name.
 * samplePng and sampleJpeg encode a small two-colour picture for the pictures sample and for other
 * callers.
 */
#include "SampleDocuments.h"

#include "TextDocumentQueries.h"
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/Units.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <string_view>

using namespace bv::richtext;

namespace {

QByteArray encode(int w, int h, const char* fmt)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, h / 2, w / 2, h / 2, Qt::blue);
    // The painter must finish before save, or the encoded image could miss the fills.
    p.end();
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, fmt);
    return out;
}

// Mixes Latin accents, the euro sign, typographic quotes, an ellipsis and a character outside the
// Basic Multilingual Plane, which QString stores as a surrogate pair. It also adds backslash and
// braces, which RTF treats as control characters. The round-trip test rejects any byte at or above
// 0x80, so every one of these must come out escaped.
void accents(QTextDocument& d)
{
    QTextCursor c(&d);
    c.insertText(QStringLiteral("Ação e coração: pão, café, pingüim, ÇÃÉÜ."), font("Arial", 10));
    c.insertBlock();
    c.insertText(QStringLiteral("Preço 10 € — “aspas” ‘simples’ … 𝄞 \\ { } fim"), font("Arial", 10));
}

// Each run copies the base format f and changes one attribute, so a writer that leaks one run's
// attribute into the next changes the dump. The run "tudo" then stacks several attributes. The
// Times run uses a size that is not a whole point.
void charFormats(QTextDocument& d)
{
    QTextCursor c(&d);
    QTextCharFormat f = font("Arial", 10);
    c.insertText(QStringLiteral("normal "), f);
    QTextCharFormat b = f;
    b.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("negrito "), b);
    QTextCharFormat i = f;
    i.setFontItalic(true);
    c.insertText(QStringLiteral("itálico "), i);
    QTextCharFormat u = f;
    u.setFontUnderline(true);
    c.insertText(QStringLiteral("sublinhado "), u);
    QTextCharFormat s = f;
    s.setFontStrikeOut(true);
    c.insertText(QStringLiteral("riscado "), s);
    c.insertText(QStringLiteral("Times 14,5 "), font("Times New Roman", 14.5));
    QTextCharFormat col = f;
    col.setForeground(QColor(200, 10, 30));
    c.insertText(QStringLiteral("vermelho "), col);
    QTextCharFormat bg = f;
    bg.setBackground(QColor(255, 255, 0));
    c.insertText(QStringLiteral("marcado "), bg);
    QTextCharFormat all = f;
    all.setFontWeight(QFont::Bold);
    all.setFontItalic(true);
    all.setFontUnderline(true);
    all.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral("tudo "), all);
    QTextCharFormat sup = f;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("2"), sup);
}

// The document starts with one empty block, so only k>0 needs a new block. The text is long enough
// to wrap, which makes justification show.
void alignments(QTextDocument& d)
{
    QTextCursor c(&d);
    const Qt::Alignment al[4] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    for (int k = 0; k < 4; ++k) {
        if (k)
            c.insertBlock();
        QTextBlockFormat bf;
        bf.setAlignment(al[k]);
        c.setBlockFormat(bf);
        c.insertText(QStringLiteral("Parágrafo alinhado %1, com texto bastante longo para quebrar a linha em "
                                    "mais de uma e mostrar a justificação.")
                         .arg(k),
                     font("Arial", 10));
    }
}

// insertBlock copies the current block format, so every block gets a fresh QTextBlockFormat;
// otherwise the margins of the first block would carry into the line-height blocks. The first
// block has a negative (hanging) first-line indent. The others cover proportional, minimum and
// fixed line height, plus an extreme 5 % proportional value.
void indentsAndSpacing(QTextDocument& d)
{
    QTextCursor c(&d);
    QTextBlockFormat bf;
    bf.setLeftMargin(twipsToLayout(720));
    bf.setRightMargin(twipsToLayout(360));
    bf.setTextIndent(twipsToLayout(-240));
    bf.setTopMargin(twipsToLayout(120));
    bf.setBottomMargin(twipsToLayout(240));
    c.setBlockFormat(bf);
    c.insertText(QStringLiteral("Recuos e espaços"), font("Arial", 10));
    c.insertBlock();
    QTextBlockFormat l1;
    l1.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    c.setBlockFormat(l1);
    c.insertText(QStringLiteral("Entrelinha 150 %"), font("Arial", 10));
    c.insertBlock();
    QTextBlockFormat l2;
    l2.setLineHeight(twipsToLayout(200), QTextBlockFormat::MinimumHeight);
    c.setBlockFormat(l2);
    c.insertText(QStringLiteral("Pelo menos 200"), font("Arial", 10));
    c.insertBlock();
    QTextBlockFormat l3;
    l3.setLineHeight(twipsToLayout(300), QTextBlockFormat::FixedHeight);
    c.setBlockFormat(l3);
    c.insertText(QStringLiteral("Exatamente 300"), font("Arial", 10));
    c.insertBlock();
    QTextBlockFormat l4;
    l4.setLineHeight(5, QTextBlockFormat::ProportionalHeight);
    c.setBlockFormat(l4);
    c.insertText(QStringLiteral("Cinco por cento"), font("Arial", 10));
}

// Sets left, centre and right stops at 1440, 4320 and 8640 twips, and the three tabs in the text
// reach all three. The second block inherits the stops from insertBlock and holds U+2028, a line
// break inside one paragraph.
void tabStops(QTextDocument& d)
{
    QTextCursor c(&d);
    QTextBlockFormat bf;
    bf.setTabPositions({QTextOption::Tab(twipsToLayout(1440), QTextOption::LeftTab),
                        QTextOption::Tab(twipsToLayout(4320), QTextOption::CenterTab),
                        QTextOption::Tab(twipsToLayout(8640), QTextOption::RightTab)});
    c.setBlockFormat(bf);
    c.insertText(QStringLiteral("a\tb\tc\td"), font("Arial", 10));
    c.insertBlock();
    c.insertText(QStringLiteral("linha\x2028quebrada"), font("Arial", 10));
}

// The table format zeroes border, spacing and padding, so only the per-cell settings below decide
// the look. The left border grows by column (15, 30, 45 twips), and only row 0 has a top border.
// Left padding is 60, 90 and 120 twips, and top padding is 0 or 30 by row. Cells where r+k is odd,
// that is (0,1), (1,0) and (1,2), are shaded grey. Vertical alignment follows the column, and cell
// (1,2) gets a second 9-point paragraph.
void table(QTextDocument& d)
{
    QTextCursor c(&d);
    c.insertText(QStringLiteral("Antes da tabela"), font("Arial", 10));
    c.insertBlock();
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(0);
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, twipsToLayout(1500)),
                                  QTextLength(QTextLength::FixedLength, twipsToLayout(2500)),
                                  QTextLength(QTextLength::FixedLength, twipsToLayout(3000))});
    QTextTable* t = c.insertTable(2, 3, tf);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k) {
            QTextTableCell cell = t->cellAt(r, k);
            QTextTableCellFormat f;
            f.setLeftBorder(twipsToLayout(15 * (k + 1)));
            f.setTopBorder(twipsToLayout(r == 0 ? 30 : 0));
            f.setRightBorder(twipsToLayout(15));
            f.setBottomBorder(twipsToLayout(61));
            for (auto s :
                 {&QTextTableCellFormat::setLeftBorderStyle, &QTextTableCellFormat::setTopBorderStyle,
                  &QTextTableCellFormat::setRightBorderStyle, &QTextTableCellFormat::setBottomBorderStyle})
                (f.*s)(QTextFrameFormat::BorderStyle_Solid);
            f.setLeftPadding(twipsToLayout(60 + k * 30));
            f.setTopPadding(twipsToLayout(30 * r));
            f.setRightPadding(twipsToLayout(90));
            f.setBottomPadding(twipsToLayout(120));
            if ((r + k) % 2)
                f.setBackground(QColor(192, 192, 192));
            f.setVerticalAlignment(k == 0   ? QTextCharFormat::AlignTop
                                   : k == 1 ? QTextCharFormat::AlignMiddle
                                            : QTextCharFormat::AlignBottom);
            cell.setFormat(f);
            QTextCursor cc = cell.firstCursorPosition();
            cc.insertText(QStringLiteral("Célula %1,%2").arg(r).arg(k), font("Arial", 10));
            if (r == 1 && k == 2) {
                cc.insertBlock();
                cc.insertText(QStringLiteral("segunda linha"), font("Arial", 9));
            }
        }
    // insertTable leaves the cursor in the first cell, so without this jump the closing text would
    // land in cell (0,0).
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("Depois da tabela"), font("Arial", 10));
}

// Cells are filled before merging, so each merged cell keeps the text of every cell it absorbed.
void mergedTable(QTextDocument& d)
{
    QTextCursor c(&d);
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(0);
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, twipsToLayout(1000)),
                                  QTextLength(QTextLength::FixedLength, twipsToLayout(2000)),
                                  QTextLength(QTextLength::FixedLength, twipsToLayout(3000))});
    QTextTable* t = c.insertTable(3, 3, tf);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            t->cellAt(r, k).firstCursorPosition().insertText(QStringLiteral("%1%2").arg(r).arg(k),
                                                             font("Arial", 10));
    // Joins columns 0 and 1 of row 0 across the width, then rows 1 and 2 of column 2 down the
    // height.
    t->mergeCells(0, 0, 1, 2);
    t->mergeCells(1, 2, 2, 1);
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("Bloco 2x2:"), font("Arial", 10));
    c.insertBlock();
    // Reuses the first table format, changing only the widths to four equal 1200-twip columns.
    tf.setColumnWidthConstraints(
        QList<QTextLength>(4, QTextLength(QTextLength::FixedLength, twipsToLayout(1200))));
    QTextTable* block = c.insertTable(4, 4, tf);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            block->cellAt(r, k).firstCursorPosition().insertText(QStringLiteral("b%1%2").arg(r).arg(k),
                                                                 font("Arial", 10));
    // Merges the centre 2x2 block, cells (1,1) to (2,2), so the spanned cell touches no table
    // edge.
    block->mergeCells(1, 1, 2, 2);
}

// New blocks from insertBlock stay in the list of the block before them. That is how the items
// "segundo" and "sub dois" join their lists without another createList call.
void nestedList(QTextDocument& d)
{
    QTextCursor c(&d);
    c.insertText(QStringLiteral("Lista:"), font("Arial", 10));
    c.insertBlock();
    QTextListFormat outer;
    outer.setStyle(QTextListFormat::ListDisc);
    outer.setIndent(1);
    QTextList* l1 = c.createList(outer);
    c.insertText(QStringLiteral("primeiro"), font("Arial", 10));
    c.insertBlock();
    c.insertText(QStringLiteral("segundo"), font("Arial", 10));
    c.insertBlock();
    QTextListFormat inner;
    inner.setStyle(QTextListFormat::ListDecimal);
    inner.setIndent(2);
    // Turns the third item into the first entry of a decimal list one level deeper.
    c.createList(inner);
    c.insertText(QStringLiteral("sub um"), font("Arial", 10));
    c.insertBlock();
    c.insertText(QStringLiteral("sub dois"), font("Arial", 10));
    c.insertBlock();
    // Moves the block back from the inner list to the outer one, so the outer list resumes after
    // the nested one.
    l1->add(c.block());
    c.insertText(QStringLiteral("terceiro"), font("Arial", 10));
    c.insertBlock();
    // Replacing the block format drops the list the block inherited, so "Fim." is a plain
    // paragraph.
    c.setBlockFormat(QTextBlockFormat());
    c.insertText(QStringLiteral("Fim."), font("Arial", 10));
}

// Each picture gets a display size in twips apart from its pixel size, so both the image data and
// the scaling have to survive the round trip.
void pictures(QTextDocument& d)
{
    QTextCursor c(&d);
    c.insertText(QStringLiteral("PNG: "), font("Arial", 10));
    QTextImageFormat png = addImage(d, samplePng(), "png");
    png.setWidth(twipsToLayout(600));
    png.setHeight(twipsToLayout(300));
    c.insertImage(png);
    c.insertText(QStringLiteral(" JPEG: "), font("Arial", 10));
    QTextImageFormat jpg = addImage(d, sampleJpeg(), "jpg");
    jpg.setWidth(twipsToLayout(960));
    jpg.setHeight(twipsToLayout(720));
    c.insertImage(jpg);
}

// setBlockFormat replaces the inherited format, so only "Página dois" has the page break. The same
// holds for the rule properties on the blocks after it.
void pageBreakAndRules(QTextDocument& d)
{
    QTextCursor c(&d);
    c.insertText(QStringLiteral("Página um"), font("Arial", 10));
    c.insertBlock();
    QTextBlockFormat bf;
    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.setBlockFormat(bf);
    c.insertText(QStringLiteral("Página dois"), font("Arial", 10));
    c.insertBlock();
    QTextBlockFormat rule;
    rule.setProperty(kRuleAboveProperty, 15);
    c.setBlockFormat(rule);
    c.insertText(QStringLiteral("com linha acima"), font("Arial", 10));
    c.insertBlock();
    QTextBlockFormat below;
    below.setProperty(kRuleBelowProperty, 30);
    c.setBlockFormat(below);
    c.insertText(QStringLiteral("com linha abaixo"), font("Arial", 10));
    // The two trailing empty paragraphs carry only their block character formats, Arial 10 and
    // then Courier New 8, which checks that an empty paragraph keeps its font.
    c.insertBlock(QTextBlockFormat(), font("Arial", 10));
    c.insertBlock(QTextBlockFormat(), font("Courier New", 8));
}

// The four margins all differ, so a swap of left with right or top with bottom changes the result.
// The page setup is applied before any text goes in.
void pageSetupDoc(QTextDocument& d)
{
    PageSetup p;
    p.width = 12240;
    p.height = 15840;
    p.marginLeft = 1800;
    p.marginRight = 1700;
    p.marginTop = 550;
    p.marginBottom = 450;
    setPageSetup(d, p);
    QTextCursor c(&d);
    c.insertText(QStringLiteral("Carta"), font("Arial", 12));
}

// Leaves the single empty block the document starts with.
void emptyDoc(QTextDocument&) {}

// What the editor holds after a paste of HTML from another program.
void pastedHtml(QTextDocument& d)
{
    // setHtml replaces the whole content. The heading, inline colours, nested bullets, numbered
    // list, bordered table and right alignment all come from Qt's HTML importer rather than from
    // formats set by hand.
    d.setHtml(QStringLiteral(
        "<h1>Título</h1><p>Texto <b>forte</b>, <i>ênfase</i>, <u>sub</u>, <s>risco</s>, "
        "<span style='color:#336699;background:#ffff00'>cor</span> e <big>grande</big>.</p>"
        "<ul><li>um</li><li>dois<ul><li>dois.um</li></ul></li></ul>"
        "<ol><li>primeiro</li></ol>"
        "<table border='1' cellpadding='4' cellspacing='0' width='300'>"
        "<tr><td width='100' bgcolor='#c0c0c0'>a</td><td width='200' valign='bottom'>b</td></tr>"
        "<tr><td>c</td><td>d</td></tr></table>"
        "<p align='right'>fim</p>"));
}

} // namespace

QByteArray samplePng(int w, int h)
{
    return encode(w, h, "PNG");
}

QByteArray sampleJpeg(int w, int h)
{
    return encode(w, h, "JPEG");
}

// The static table is built once on first use, and the reference stays valid for the whole run.
// The lambda in INSTANTIATE_TEST_SUITE_P uses each name as a googletest name, so names must be
// unique and made only of letters, digits and underscores.
const std::vector<SampleDocument>& sampleDocuments()
{
    static const std::vector<SampleDocument> docs = {
        {"accents", accents},         {"charFormats", charFormats},
        {"alignments", alignments},   {"indentsAndSpacing", indentsAndSpacing},
        {"tabStops", tabStops},       {"table", table},
        {"mergedTable", mergedTable}, {"nestedList", nestedList},
        {"pictures", pictures},       {"pageBreakAndRules", pageBreakAndRules},
        {"pageSetup", pageSetupDoc},  {"empty", emptyDoc},
        {"pastedHtml", pastedHtml},
    };
    return docs;
}

// Compares names as string views and builds each matching entry. An unknown name leaves doc as it
// was.
void buildSample(const char* name, QTextDocument& doc)
{
    for (const SampleDocument& s : sampleDocuments())
        if (std::string_view(s.name) == name)
            s.build(doc);
}
