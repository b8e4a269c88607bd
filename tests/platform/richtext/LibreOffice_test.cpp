#include "SampleDocuments.h"
#include "platform/richtext/DocumentDump.h"
#include "platform/richtext/Formats.h"
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/Units.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace bv::richtext;

namespace {

QTextTable* firstTable(const QTextDocument& doc)
{
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()))
            return t;
    return nullptr;
}

// The format of the first occurrence of a word.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& word)
{
    const QTextCursor found = doc.find(word);
    if (found.isNull())
        return {};
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

QTextBlock blockWith(const QTextDocument& doc, const QString& word)
{
    return doc.find(word).block();
}

int cellProp(const QTextTableCell& cell, QTextFormat::Property p)
{
    return layoutToTwips(cell.format().toTableCellFormat().doubleProperty(p));
}

} // namespace

// A document that LibreOffice Writer saved as RTF, made from the .fodt beside it.
TEST(LibreOfficeFixture, ReadsWithItsFormats)
{
    QFile f(QStringLiteral(BV_TEST_SOURCE_DIR "/fixtures/libreoffice-sample.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTextDocument doc;
    readRtf(f.readAll(), doc);

    const QTextBlock title = blockWith(doc, QStringLiteral("Plano de Negócios"));
    ASSERT_TRUE(title.isValid()) << doc.toPlainText().toStdString();
    EXPECT_EQ(alignmentCode(title.blockFormat().alignment()), 2);
    EXPECT_EQ(fontFamilyOf(formatOf(doc, QStringLiteral("Plano")), doc), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(pointSizeOf(formatOf(doc, QStringLiteral("Plano")), doc), 14.0);

    const QTextBlock body = blockWith(doc, QStringLiteral("Texto com"));
    EXPECT_EQ(alignmentCode(body.blockFormat().alignment()), 3);
    EXPECT_EQ(layoutToTwips(body.blockFormat().leftMargin()), 720);
    EXPECT_EQ(layoutToTwips(body.blockFormat().topMargin()), 144);
    EXPECT_TRUE(body.text().contains(QStringLiteral("ação, pão, pingüim, 10 €.")));
    EXPECT_TRUE(isBold(formatOf(doc, QStringLiteral("negrito"))));
    EXPECT_FALSE(isBold(formatOf(doc, QStringLiteral("Texto"))));
    EXPECT_TRUE(formatOf(doc, QStringLiteral("itálico")).fontItalic());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("sublinhado")).fontUnderline());
    EXPECT_TRUE(formatOf(doc, QStringLiteral("riscado")).fontStrikeOut());
    EXPECT_EQ(formatOf(doc, QStringLiteral("vermelho")).foreground().color(), QColor(192, 0, 0));
    EXPECT_EQ(pointSizeOf(formatOf(doc, QStringLiteral("Texto")), doc), 11.0);

    QTextTable* t = firstTable(doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    const auto widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(layoutToTwips(widths[0].rawValue()), 2160);
    EXPECT_EQ(layoutToTwips(widths[1].rawValue()), 3600);
    const QTextTableCell a = t->cellAt(1, 0), b = t->cellAt(1, 1);
    EXPECT_EQ(a.format().background().color(), QColor(192, 192, 192));
    EXPECT_EQ(b.format().background().style(), Qt::NoBrush);
    EXPECT_EQ(cellProp(a, QTextFormat::TableCellTopBorder), 10);
    EXPECT_EQ(cellProp(a, QTextFormat::TableCellLeftPadding), 72);
    EXPECT_EQ(b.format().toTableCellFormat().verticalAlignment(), QTextCharFormat::AlignMiddle);
    QTextCursor inCell = a.firstCursorPosition();
    inCell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    EXPECT_EQ(inCell.selectedText(), QStringLiteral("Custos"));
    EXPECT_EQ(alignmentCode(inCell.block().blockFormat().alignment()), 1);

    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("Fim do documento."));
    EXPECT_EQ(alignmentCode(doc.lastBlock().blockFormat().alignment()), 1);
}

// Our RTF opened in LibreOffice keeps its text, formats and tables: LibreOffice
// converts it and what it writes back is compared with the original.
TEST(LibreOfficeInterop, OurOutputKeepsTextFormatsAndTables)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    QTextDocument original;
    for (const auto& s : sampleDocuments())
        if (std::string(s.name) == "table")
            s.build(original);
    QTextCursor c(&original);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontFamilies({QStringLiteral("Arial")});
    bold.setFontPointSize(14);
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Título € “ok”"), bold);
    QTextCharFormat ital = bold;
    ital.setFontWeight(QFont::Normal);
    ital.setFontItalic(true);
    ital.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral(" itálico azul"), ital);

    c.insertBlock();
    QTextImageFormat png = addImage(original, samplePng(), "png");
    png.setWidth(twipsToLayout(1200));
    png.setHeight(twipsToLayout(600));
    c.insertImage(png);
    QTextImageFormat jpg = addImage(original, sampleJpeg(), "jpg");
    jpg.setWidth(twipsToLayout(960));
    jpg.setHeight(twipsToLayout(720));
    c.insertImage(jpg);

    const QString in = dir.filePath(QStringLiteral("nosso.rtf"));
    QFile out(in);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(writeRtf(original));
    out.close();
    const QString outDir = dir.filePath(QStringLiteral("lo"));
    QDir().mkpath(outDir);
    QProcess lo;
    lo.start(soffice,
             {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("perfil")),
              QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
              QStringLiteral("--outdir"), outDir, in});
    ASSERT_TRUE(lo.waitForFinished(240000));
    QFile back(outDir + QStringLiteral("/nosso.rtf"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly)) << lo.readAllStandardError().toStdString();
    QTextDocument doc;
    readRtf(back.readAll(), doc);

    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Antes da tabela")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Depois da tabela")));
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

    QList<QSize> pictures;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                pictures << QSize(layoutToTwips(f.width()), layoutToTwips(f.height()));
            }
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_NEAR(pictures[0].width(), 1200, 15);
    EXPECT_NEAR(pictures[0].height(), 600, 15);
    EXPECT_NEAR(pictures[1].width(), 960, 15);
    EXPECT_NEAR(pictures[1].height(), 720, 15);

    QTextTable* t = firstTable(doc);
    QTextTable* o = firstTable(original);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->rows(), o->rows());
    ASSERT_EQ(t->columns(), o->columns());
    const auto wt = t->format().columnWidthConstraints();
    const auto wo = o->format().columnWidthConstraints();
    for (int k = 0; k < t->columns(); ++k)
        EXPECT_NEAR(layoutToTwips(wt[k].rawValue()), layoutToTwips(wo[k].rawValue()), 2) << k;
    for (int r = 0; r < t->rows(); ++r)
        for (int k = 0; k < t->columns(); ++k) {
            const QTextTableCell a = t->cellAt(r, k), b = o->cellAt(r, k);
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
            QTextCursor ca = a.firstCursorPosition(), cb = b.firstCursorPosition();
            ca.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cb.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            EXPECT_EQ(ca.selectedText(), cb.selectedText());
        }
}
