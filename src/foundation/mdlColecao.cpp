/*
 * Splits separated texts into keyed string lists, and takes items one at a time off the front of a
 * ";"-separated text.
 */
#include "foundation/mdlColecao.h"

Colecao<QString> ColecaoDeLista(const QString& texto, const QString& separador)
{
    Colecao<QString> lista;
    QString resto = texto;
    if (!separador.isEmpty()) {
        for (;;) {
            const qsizetype i = resto.indexOf(separador, 0, Qt::CaseInsensitive);
            if (i < 0)
                break;
            const QString peca = resto.left(i);
            // The key is "K" plus the piece as found, so "a;b;c" split at ";" gives the keys "Ka",
            // "Kb" and "Kc".
            lista.add(peca, QStringLiteral("K") + peca);
            resto = resto.mid(i + separador.size());
        }
    }
    // The text after the last separator (or the whole text, when there is none) is stored trimmed;
    // an empty remainder adds nothing.
    if (!resto.isEmpty())
        lista.add(resto.trimmed(), QStringLiteral("K") + resto);
    return lista;
}

bool ProximoItemLista(QString& lista, QString& item)
{
    const qsizetype i = lista.indexOf(QLatin1Char(';'));
    if (i >= 0) {
        item = lista.left(i);
        lista = lista.mid(i + 1);
    } else {
        item = lista;
        lista.clear();
    }
    return true;
}
