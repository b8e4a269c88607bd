#include "platform/sheet/CellPainter.h"
#include "platform/sheet/TextWidths.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace bv::sheet;

namespace {

// Texts a sheet shows: figures as formatted, labels, pairs a font kerns or
// joins, characters outside Latin-1 and the ones summed apart never.
const QString kTextos[] = {
    QString(),
    QStringLiteral("0"),
    QStringLiteral("R$ 1.234.567,89"),
    QStringLiteral("(12.345,00)"),
    QStringLiteral("-7,5%"),
    QStringLiteral("1,23E+15"),
    QStringLiteral("########"),
    QStringLiteral("AVATAR Wo Ty To"),
    QStringLiteral("office fluffy ffi"),
    QStringLiteral("Ação Éxito ñ Ü ß"),
    QStringLiteral("a\u00ADb"),
    QStringLiteral("a\tb"),
    QStringLiteral("日本 €"),
    QStringLiteral("x\U0001F600y"),
};

struct Estilo {
    const char* fonte;
    double tamanho;
    bool negrito, italico, sublinhado;
    int recuo;
};
const Estilo kEstilos[] = {
    {"Liberation Sans", 10, false, false, false, 0},   {"Liberation Sans", 10, true, false, false, 1},
    {"Liberation Serif", 12.5, false, true, false, 0}, {"DejaVu Sans", 8, false, false, true, 2},
    {"Fonte Que Não Existe", 0, true, true, false, 0}, // size below 1 as fontFor() lifts it
};

// Every text in every style, on the device given, asked twice (the second
// answer comes from what was kept): the same as textWidth() answers.
void confere(TextWidths& larguras, QPaintDevice* device, double escala)
{
    larguras.setDevice(device);
    CellPaintOptions opcoes;
    opcoes.fontScale = escala;
    opcoes.padding = 3;
    for (int vez = 0; vez < 2; ++vez)
        for (const Estilo& e : kEstilos)
            for (const QString& t : kTextos) {
                CellStyle estilo;
                estilo.fontName = QString::fromUtf8(e.fonte);
                estilo.fontSize = e.tamanho;
                estilo.bold = e.negrito;
                estilo.italic = e.italico;
                estilo.underline = e.sublinhado;
                estilo.indent = e.recuo;
                CellData d;
                d.type = CellType::Text;
                d.display = t;
                EXPECT_EQ(larguras.width(d, estilo, opcoes), textWidth(d, estilo, opcoes, device))
                    << qPrintable(t) << " em " << e.fonte << " " << e.tamanho << " escala " << escala;
            }
}

TEST(TextWidths, MedemOQueTextWidthMede)
{
    TextWidths larguras;
    confere(larguras, nullptr, 1.0);
    confere(larguras, nullptr, 1.5);
}

// What was measured on the screen is not taken for another resolution.
TEST(TextWidths, OutroDispositivoMedeDeNovo)
{
    TextWidths larguras;
    confere(larguras, nullptr, 1.0);
    QImage tela(10, 10, QImage::Format_RGB32), papel(10, 10, QImage::Format_RGB32);
    tela.setDotsPerMeterX(3780); // 96 dpi
    tela.setDotsPerMeterY(3780);
    papel.setDotsPerMeterX(11811); // 300 dpi
    papel.setDotsPerMeterY(11811);
    confere(larguras, &tela, 1.0);
    confere(larguras, &papel, 1.0);
    // The same image at another resolution.
    papel.setDotsPerMeterX(23622);
    papel.setDotsPerMeterY(23622);
    confere(larguras, &papel, 1.0);
    confere(larguras, &papel, 72.0 / 600);
}

} // namespace
