#pragma once
// Small text and value utilities shared by the message formatter, the date
// patterns and the collections.
#include <QString>
#include <QVariant>
#include <stdexcept>

// Largest / smallest of one or more values; ties keep the earlier value.
// Values of one type compare with their own operator<.
template <class T, class... R> T MaiorValor(const T& primeiro, const R&... resto)
{
    T resultado = primeiro;
    ((resultado = (resultado < resto) ? T(resto) : resultado), ...);
    return resultado;
}

template <class T, class... R> T MenorValor(const T& primeiro, const R&... resto)
{
    T resultado = primeiro;
    ((resultado = (T(resto) < resultado) ? T(resto) : resultado), ...);
    return resultado;
}

// The same over a list of variants: numbers compare by value, texts as texts.
// An empty list throws std::invalid_argument.
QVariant MaiorValor(const QVariantList& valores);
QVariant MenorValor(const QVariantList& valores);

// Position (from 1) of `caractere` in `texto`, forward (direcao 0) or
// backward (any other value); -1 when absent, when the text is empty or when
// `caractere` is not exactly one character. Case counts.
long PosicaoCaractere(const QString& texto, const QString& caractere, long direcao);

// Replaces, in place and without regard to case, every occurrence of
// `procura` present in `texto` by `substituto`. The search goes on after each
// inserted text, so a replacement that contains the searched text (in any
// case) is never replaced again. An empty `procura` changes nothing.
void SubstituiTexto(QString& texto, const QString& procura, const QString& substituto);

// The first `maximo` characters (UTF-16 units, as a line edit counts them) of
// `texto`, without leaving half of a character made of two units.
QString CortaTexto(const QString& texto, qsizetype maximo);
