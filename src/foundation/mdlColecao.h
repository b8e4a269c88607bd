#pragma once
// The operations every keyed list of the program shares: does a key exist,
// where is an item, empty or renew a list, split a separated text.
#include "foundation/Colecao.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <type_traits>

namespace detalhe_colecao {
template <class T> struct EhPonteiro : std::is_pointer<T> {};
template <class T> struct EhPonteiro<std::shared_ptr<T>> : std::true_type {};
template <class T, class D> struct EhPonteiro<std::unique_ptr<T, D>> : std::true_type {};

inline QString texto(const QString& v)
{
    return v;
}
inline QString texto(const QVariant& v)
{
    return v.toString();
}
template <class N>
requires std::is_arithmetic_v<N> QString texto(N v)
{
    return QVariant::fromValue(v).toString();
}
} // namespace detalhe_colecao

// True when the list holds objects (references), false when it holds values.
template <class T> constexpr bool ColecaoDeObjetos(const Colecao<T>&)
{
    return detalhe_colecao::EhPonteiro<T>::value;
}

// True when an item is stored under the key. An object list answers False for
// a key whose item is a null reference.
template <class T> bool ExisteItem(const Colecao<T>* colecao, const QString& chave)
{
    if (!colecao)
        return false;
    const T* v = colecao->find(chave);
    if (!v)
        return false;
    if constexpr (detalhe_colecao::EhPonteiro<T>::value)
        return *v != nullptr;
    else
        return true;
}
template <class T> bool ExisteItem(const Colecao<T>& colecao, const QString& chave)
{
    return ExisteItem(&colecao, chave);
}

// An object list asked for an object instead of a key: True when the list
// holds that very object.
template <class T, class O>
requires(detalhe_colecao::EhPonteiro<T>::value &&
         !std::is_same_v<std::remove_cv_t<O>, char>) bool ExisteItem(const Colecao<T>& colecao,
                                                                     const O* objeto)
{
    return objeto && PosicaoObjeto(colecao, objeto) > 0;
}

// Position of the first value whose text, without surrounding blanks, equals
// the given one's (in capitals unless `exato`); -1 when none.
template <class T, class V> qsizetype PosicaoValor(const Colecao<T>& colecao, const V& valor, bool exato)
{
    const QString alvo = detalhe_colecao::texto(valor).trimmed();
    const Qt::CaseSensitivity cs = exato ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype p = 1;
    for (const auto& v : colecao) {
        if (QString::compare(detalhe_colecao::texto(v).trimmed(), alvo, cs) == 0)
            return p;
        ++p;
    }
    return -1;
}

// Position of the first item that is the same object; -1 when none.
template <class T, class O> qsizetype PosicaoObjeto(const Colecao<T>& colecao, const O* objeto)
{
    qsizetype p = 1;
    for (const auto& v : colecao) {
        if (std::to_address(v) == objeto)
            return p;
        ++p;
    }
    return -1;
}

// PosicaoObjeto for object lists, PosicaoValor otherwise.
template <class T, class V>
qsizetype IndiceItem(const Colecao<T>& colecao, const V& valor, bool exato = false)
{
    if constexpr (detalhe_colecao::EhPonteiro<T>::value) {
        (void)exato;
        return PosicaoObjeto(colecao, std::to_address(valor));
    } else {
        return PosicaoValor(colecao, valor, exato);
    }
}

// Position of the item stored under the key; -1 when absent. For value lists
// this is the first item with the same text, which can lie before the keyed
// one when values repeat.
template <class T> qsizetype IndicePorChave(const Colecao<T>& colecao, const QString& chave)
{
    if (!ExisteItem(colecao, chave))
        return -1;
    return IndiceItem(colecao, *colecao.find(chave), false);
}

template <class T> void EsvaziaColecao(Colecao<T>* colecao)
{
    if (colecao)
        colecao->clear();
}
template <class T> void EsvaziaColecao(Colecao<T>& colecao)
{
    colecao.clear();
}

template <class T> void LiberaColecao(std::unique_ptr<Colecao<T>>& colecao)
{
    colecao.reset();
}

template <class T> void NovaColecao(std::unique_ptr<Colecao<T>>& colecao)
{
    colecao = std::make_unique<Colecao<T>>();
}

// Splits a text at every occurrence of `separador` (found without regard to
// case). Each piece is stored under "K" followed by the piece; a piece whose
// key is already present is skipped, so repeated pieces appear once. The
// last piece is trimmed (its key is the untrimmed piece); an empty text gives
// an empty list. An empty separator gives the whole text as one piece.
Colecao<QString> ColecaoDeLista(const QString& texto, const QString& separador);

// Splits the first item off a ";"-separated list: `item` receives the text
// before the first ";" and `lista` the rest (or the whole list and an empty
// rest). Always True.
bool ProximoItemLista(QString& lista, QString& item);
