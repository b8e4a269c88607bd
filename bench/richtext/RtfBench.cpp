// Load and save of a long text: about 200 pages of paragraphs with tables and
// pictures, the size of the longest topics and of a whole printed plan. The
// same RTF is also given to unrtf, where it is installed, for comparison.
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/PageLayout.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/Units.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <benchmark/benchmark.h>

using namespace bv::richtext;

namespace {

QByteArray picture(const char* fmt, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int i = 0; i < 8; ++i)
        p.fillRect(i * w / 8, 0, w / 16, h, QColor::fromHsv(i * 40, 200, 220));
    p.end();
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, fmt);
    return out;
}

void buildLongText(QTextDocument& doc)
{
    QTextCursor c(&doc);
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("Arial")});
    body.setFontPointSize(10);
    QTextCharFormat bold = body;
    bold.setFontWeight(QFont::Bold);
    const QString sentence = QStringLiteral(
        "O mercado consumidor da região apresenta crescimento contínuo e a empresa pretende atender "
        "à demanda com produtos de qualidade, preço competitivo e atendimento diferenciado. ");
    const QByteArray png = picture("PNG", 320, 160);
    const QByteArray jpg = picture("JPEG", 320, 160);
    for (int section = 0; section < 160; ++section) {
        c.insertText(QStringLiteral("%1. Seção do plano com título").arg(section + 1), bold);
        for (int p = 0; p < 9; ++p) {
            c.insertBlock();
            QTextBlockFormat bf;
            bf.setAlignment(Qt::AlignJustify);
            bf.setBottomMargin(twipsToLayout(120));
            c.setBlockFormat(bf);
            c.insertText(sentence + sentence + sentence, body);
        }
        c.insertBlock();
        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setBorderCollapse(true);
        tf.setCellSpacing(0);
        QList<QTextLength> widths;
        for (int k = 0; k < 4; ++k)
            widths << QTextLength(QTextLength::FixedLength, twipsToLayout(2200));
        tf.setColumnWidthConstraints(widths);
        QTextTable* t = c.insertTable(5, 4, tf);
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 4; ++k) {
                QTextTableCell cell = t->cellAt(r, k);
                QTextTableCellFormat cf;
                cf.setBorder(twipsToLayout(15));
                cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                cf.setPadding(twipsToLayout(60));
                if (r == 0)
                    cf.setBackground(QColor(192, 192, 192));
                cell.setFormat(cf);
                cell.firstCursorPosition().insertText(r == 0 ? QStringLiteral("Ano %1").arg(k + 1)
                                                             : QStringLiteral("%1.234,%2").arg(r * k).arg(k),
                                                      body);
            }
        c.movePosition(QTextCursor::End);
        if (section % 2 == 0) {
            QTextImageFormat img = addImage(doc, section % 4 == 0 ? png : jpg, "");
            img.setWidth(twipsToLayout(4800));
            img.setHeight(twipsToLayout(2400));
            c.insertImage(img);
            c.insertBlock();
        }
    }
}

const QByteArray& longRtf()
{
    static const QByteArray rtf = [] {
        QTextDocument doc;
        buildLongText(doc);
        return writeRtf(doc);
    }();
    return rtf;
}

void BM_ReadRtf(benchmark::State& state)
{
    const QByteArray& rtf = longRtf();
    for (auto _ : state) {
        QTextDocument doc;
        readRtf(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State& state)
{
    QTextDocument doc;
    readRtf(longRtf(), doc);
    for (auto _ : state) {
        const QByteArray out = writeRtf(doc);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * longRtf().size());
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

void BM_PaginatePdf(benchmark::State& state)
{
    QTextDocument doc;
    readRtf(longRtf(), doc);
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&sink);
    pdf.setResolution(1200);
    int pages = 0;
    for (auto _ : state) {
        PageLayout layout(doc, &pdf);
        pages = layout.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginatePdf)->Unit(benchmark::kMillisecond);

// The same file through unrtf (to HTML), run as a process as a user would;
// registered only where unrtf is installed.
void BM_UnrtfSameFile(benchmark::State& state, const QString& unrtf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("longo.rtf"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(longRtf());
    f.close();
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setWorkingDirectory(dir.path());
        p.start(unrtf, {QStringLiteral("--html"), path});
        p.waitForFinished(-1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QByteArray& rtf = longRtf();
    // For a side-by-side run in other programs (LibreOffice's import).
    if (const QString dump = qEnvironmentVariable("BV_BENCH_RTF_OUT"); !dump.isEmpty()) {
        QFile f(dump);
        if (f.open(QIODevice::WriteOnly))
            f.write(rtf);
    }
    {
        QTextDocument doc;
        readRtf(rtf, doc);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&sink);
        pdf.setResolution(1200);
        std::printf("Long text: %lld bytes of RTF, %d pages on A4\n", static_cast<long long>(rtf.size()),
                    pageCount(doc, &pdf));
    }
    if (const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf")); !unrtf.isEmpty())
        benchmark::RegisterBenchmark("BM_UnrtfSameFile", BM_UnrtfSameFile, unrtf)
            ->Unit(benchmark::kMillisecond);
    else
        std::printf("unrtf is not installed: no comparison with it\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
