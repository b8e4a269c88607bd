#include "platform/richtext/PageLayout.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/RichTextControl.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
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

} // namespace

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
