/*
 * Turns values into message text, then fills a message's numbered placeholders with them and
 * finally its line-break marker.
 */
#include "foundation/mdlMultiLanguage.h"

#include "foundation/mdlRegional.h"
#include "foundation/mdlStrInt.h"

QString ValorMensagem(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale l = LocalUsuario();
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        // The shortest form that reads back as the same double, without grouping: with the
        // Brazilian default, 1234.5 shows as "1234,5".
        return l.toString(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    default:
        return valor.toString();
    }
}

QString FormataMensagemLista(const QString& texto, const QStringList& valores)
{
    QString resultado = texto;
    for (qsizetype n = 0; n < valores.size(); ++n)
        SubstituiTexto(resultado, QStringLiteral("%%1%").arg(n + 1), valores[n]);
    SubstituiTexto(resultado, QStringLiteral("%NL%"), QString(QuebraLinha));
    return resultado;
}

QString FormataMensagem(const QString& texto, const QVariantList& valores)
{
    QStringList textos;
    textos.reserve(valores.size());
    for (const QVariant& v : valores)
        textos.append(ValorMensagem(v));
    return FormataMensagemLista(texto, textos);
}
