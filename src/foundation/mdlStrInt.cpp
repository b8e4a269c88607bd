/*
 * Supplies the list forms of MaiorValor and MenorValor and the text helpers declared with them.
 * The list forms scan once from the first value, replacing the current result only on a strictly
 * greater or smaller comparison, so ties keep the earlier value; compara picks how each pair
 * compares from their types.
 */
#include "foundation/mdlStrInt.h"

#include <QDateTime>
#include <algorithm>

namespace {
// Bool counts as a number here, so true and false compare as 1 and 0 against other numbers.
bool ehNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Negative when a < b, 0 when equal, positive when a > b.
int compara(const QVariant& a, const QVariant& b)
{
    if (ehNumero(a) && ehNumero(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // The branch is chosen by the first value's type only; the second is converted to a date-time
    // as it stands.
    if (a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Anything else, including a number against a text, compares by text with letter case
    // counting.
    return QString::compare(a.toString(), b.toString());
}
} // namespace

QVariant MaiorValor(const QVariantList& valores)
{
    if (valores.isEmpty())
        throw std::invalid_argument("MaiorValor sem valores");
    QVariant resultado = valores.front();
    for (qsizetype i = 1; i < valores.size(); ++i)
        if (compara(valores[i], resultado) > 0)
            resultado = valores[i];
    return resultado;
}

QVariant MenorValor(const QVariantList& valores)
{
    if (valores.isEmpty())
        throw std::invalid_argument("MenorValor sem valores");
    QVariant resultado = valores.front();
    for (qsizetype i = 1; i < valores.size(); ++i)
        if (compara(valores[i], resultado) < 0)
            resultado = valores[i];
    return resultado;
}

long PosicaoCaractere(const QString& texto, const QString& caractere, long direcao)
{
    if (texto.isEmpty() || caractere.size() != 1)
        return -1;
    const qsizetype i =
        direcao == 0 ? texto.indexOf(caractere.front()) : texto.lastIndexOf(caractere.front());
    // Converted to 1-based: lastIndexOf of "a" in "abca" gives 3, answered as 4.
    return i < 0 ? -1 : static_cast<long>(i + 1);
}

void SubstituiTexto(QString& texto, const QString& procura, const QString& substituto)
{
    if (procura.isEmpty())
        return;
    qsizetype de = 0;
    for (;;) {
        const qsizetype i = texto.indexOf(procura, de, Qt::CaseInsensitive);
        if (i < 0)
            return;
        texto.replace(i, procura.size(), substituto);
        // The search resumes after the inserted text: "aXa" with "a" and "AA" becomes "AAXa",
        // resumes at 2, then becomes "AAXAA".
        de = i + substituto.size();
    }
}

QString CortaTexto(const QString& texto, qsizetype maximo)
{
    if (texto.size() <= maximo)
        return texto;
    qsizetype n = std::max<qsizetype>(0, maximo);
    // Example: maximo 3 with a high surrogate at index 2 keeps 2 units; a negative maximo gives an
    // empty text.
    if (n > 0 && texto.at(n - 1).isHighSurrogate())
        --n;
    return texto.left(n);
}
