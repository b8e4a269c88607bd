#pragma once
// Fills the program's messages: "%1%", "%2%"... receive the values in order
// (a placeholder may repeat; one without a value stays as it is) and "%NL%",
// in any case, becomes a line break.
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <concepts>
#include <type_traits>

// The line break that "%NL%" becomes.
inline constexpr QLatin1StringView QuebraLinha{"\n"};

// A value as text: texts as they are, whole numbers in decimal, other numbers
// with the user's decimal separator (no grouping).
QString ValorMensagem(const QVariant& valor);
inline QString ValorMensagem(const QString& valor)
{
    return valor;
}
inline QString ValorMensagem(const char* valor)
{
    return QString::fromUtf8(valor);
}
inline QString ValorMensagem(QLatin1StringView valor)
{
    return QString(valor);
}
template <std::integral N> QString ValorMensagem(N valor)
{
    if constexpr (std::is_same_v<N, bool>)
        return ValorMensagem(QVariant(valor));
    else
        return QString::number(valor);
}
template <std::floating_point N> QString ValorMensagem(N valor)
{
    return ValorMensagem(QVariant(static_cast<double>(valor)));
}

// The list form: values already turned into text.
QString FormataMensagemLista(const QString& texto, const QStringList& valores);

QString FormataMensagem(const QString& texto, const QVariantList& valores);

template <class... Valores> QString FormataMensagem(const QString& texto, const Valores&... valores)
{
    return FormataMensagemLista(texto, QStringList{ValorMensagem(valores)...});
}
