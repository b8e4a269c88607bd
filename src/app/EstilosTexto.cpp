#include "app/EstilosTexto.h"

#include "foundation/CorPaleta.h"
#include "model/TPlano.h"
#include "platform/richtext/Formats.h"

#include <QTextCursor>
#include <algorithm>
#include <cstdint>

namespace {

EstiloTexto fixo(double tamanho, int alinhamento = 0, bool negrito = false, QColor cor = Qt::black)
{
    EstiloTexto e;
    e.fonte = QStringLiteral("Arial");
    e.tamanho = tamanho;
    e.alinhamento = alinhamento;
    e.negrito = negrito;
    e.cor = cor;
    return e;
}

EstiloTexto doPlano(const TPlano& plano, int nivel)
{
    // The plan keeps styles for levels 0 to 4; deeper headings look like
    // level 4 in every attribute, never like an empty style.
    const int n = std::clamp(nivel, 0, TPlano::NiveisEstilo - 1);
    EstiloTexto e;
    e.fonte = plano.Fonte(n);
    e.tamanho = plano.TamanhoFonte(n) > 0 ? plano.TamanhoFonte(n) : 11;
    e.alinhamento = plano.Alinhamento(n);
    const int efeito = plano.Efeito(n);
    e.negrito = TestaBit(efeito, 1);
    e.italico = TestaBit(efeito, 2);
    e.sublinhado = TestaBit(efeito, 4);
    const QColor cor = CorPaleta(static_cast<int>(plano.CorFonte(n)));
    e.cor = cor.isValid() ? cor : QColor(Qt::black);
    return e;
}

} // namespace

bool TestaBit(int valor, int mascara)
{
    return static_cast<std::int16_t>(valor & mascara) > 0;
}

EstiloTexto Estilo(const TPlano& plano, int estilo)
{
    switch (estilo) {
    case EstiloCorpo:
    case EstiloCorpoAlternativo:
        return doPlano(plano, 0);
    case EstiloCapaTitulo:
        return fixo(12, 2, false, CorPaleta(7));
    case EstiloCapaData:
        return fixo(12, 2);
    case EstiloCapaNome:
        return fixo(20, 2);
    case EstiloCapaEmpresa:
    case EstiloCapaEndereco:
        return fixo(10);
    case EstiloIndice1:
        return fixo(10, 0, true);
    case EstiloIndice2:
        return fixo(10);
    default:
        break;
    }
    if (estilo >= 1 && estilo <= 9)
        return doPlano(plano, estilo);
    if (estilo >= EstiloIndice3)
        return fixo(9);
    return doPlano(plano, 0);
}

QTextCharFormat FormatoCaractere(const EstiloTexto& e)
{
    QTextCharFormat c;
    if (!e.fonte.isEmpty())
        c.setFontFamilies({e.fonte});
    c.setFontPointSize(e.tamanho);
    c.setFontWeight(e.negrito ? QFont::Bold : QFont::Normal);
    c.setFontItalic(e.italico);
    c.setFontUnderline(e.sublinhado);
    c.setFontStrikeOut(false);
    c.setForeground(e.cor);
    return c;
}

QTextBlockFormat FormatoParagrafo(const EstiloTexto& e)
{
    QTextBlockFormat b;
    b.setAlignment(bv::richtext::alignmentFromCode(e.alinhamento));
    return b;
}

void AplicaEstilo(QTextCursor& cursor, const EstiloTexto& e)
{
    cursor.mergeBlockFormat(FormatoParagrafo(e));
    const QTextCharFormat c = FormatoCaractere(e);
    cursor.mergeCharFormat(c);
    if (!cursor.hasSelection())
        cursor.mergeBlockCharFormat(c);
}
