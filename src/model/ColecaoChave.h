#pragma once
// The model's keyed collections: the program's keyed list (Colecao), with
// the failures the model's readers expect as runtime errors: adding under a
// key the collection holds fails (457), asking for a key or a position it
// lacks fails (5, 9). Keys compare without regard to letter case; positions
// are 1-based.
#include "foundation/Colecao.h"
#include "model/ErroModelo.h"

#include <QString>
#include <utility>

template <typename T> class ColecaoChave {
public:
    void Add(const QString& chave, T valor)
    {
        if (!m_itens.add(std::move(valor), chave))
            throw ErroNumerado(erro::ChaveRepetida, QStringLiteral("Chave repetida na coleção: ") + chave);
    }

    bool Existe(const QString& chave) const { return m_itens.contains(chave); }
    long Count() const { return static_cast<long>(m_itens.count()); }
    // 1-based position of a key, 0 when the collection lacks it.
    long Posicao(const QString& chave) const
    {
        const qsizetype p = m_itens.posicao(chave);
        return p < 0 ? 0 : static_cast<long>(p);
    }

    const T& Item(const QString& chave) const
    {
        const T* v = m_itens.find(chave);
        if (!v)
            throw ErroNumerado(erro::ChamadaInvalida,
                               QStringLiteral("Chave não encontrada na coleção: ") + chave);
        return *v;
    }
    const T& Item(long posicao) const
    {
        if (posicao < 1 || posicao > Count())
            throw ErroNumerado(erro::IndiceForaDoIntervalo, QStringLiteral("Posição fora da coleção"));
        return m_itens.item(static_cast<qsizetype>(posicao));
    }
    QString Chave(long posicao) const
    {
        if (posicao < 1 || posicao > Count())
            throw ErroNumerado(erro::IndiceForaDoIntervalo, QStringLiteral("Posição fora da coleção"));
        return m_itens.chave(static_cast<qsizetype>(posicao));
    }

    void Clear() { m_itens.clear(); }

    auto begin() const { return m_itens.begin(); }
    auto end() const { return m_itens.end(); }

private:
    Colecao<T> m_itens;
};
