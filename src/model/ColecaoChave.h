#pragma once
// An ordered collection whose keys are compared without regard to letter
// case, as the model's keyed collections are: adding under a key the
// collection holds fails (457), asking for a key or a position it lacks
// fails (5, 9). Positions are 1-based.
#include "model/ErroModelo.h"

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

template <typename T>
class ColecaoChave {
public:
    void Add(const QString& chave, T valor)
    {
        const QString k = chave.toCaseFolded();
        if (m_indice.contains(k))
            throw ErroNumerado(erro::ChaveRepetida, QStringLiteral("Chave repetida na coleção: ") + chave);
        m_indice.insert(k, static_cast<int>(m_itens.size()));
        m_itens.emplace_back(chave, std::move(valor));
    }
    // Adds without a key (only reachable by position).
    void Add(T valor) { m_itens.emplace_back(QString(), std::move(valor)); }

    bool Existe(const QString& chave) const { return m_indice.contains(chave.toCaseFolded()); }
    // 1-based position of a key, 0 when the collection lacks it.
    long Posicao(const QString& chave) const
    {
        const auto it = m_indice.constFind(chave.toCaseFolded());
        return it == m_indice.constEnd() ? 0 : *it + 1;
    }
    long Count() const { return static_cast<long>(m_itens.size()); }
    bool vazia() const { return m_itens.empty(); }

    const T& Item(const QString& chave) const
    {
        const auto it = m_indice.constFind(chave.toCaseFolded());
        if (it == m_indice.constEnd())
            throw ErroNumerado(erro::ChamadaInvalida, QStringLiteral("Chave não encontrada na coleção: ") + chave);
        return m_itens[static_cast<size_t>(*it)].second;
    }
    const T& Item(long posicao) const
    {
        if (posicao < 1 || posicao > Count())
            throw ErroNumerado(erro::IndiceForaDoIntervalo, QStringLiteral("Posição fora da coleção"));
        return m_itens[static_cast<size_t>(posicao - 1)].second;
    }
    const QString& Chave(long posicao) const
    {
        if (posicao < 1 || posicao > Count())
            throw ErroNumerado(erro::IndiceForaDoIntervalo, QStringLiteral("Posição fora da coleção"));
        return m_itens[static_cast<size_t>(posicao - 1)].first;
    }

    void Clear()
    {
        m_itens.clear();
        m_indice.clear();
    }

    // Iteration over the values in insertion order.
    class const_iterator {
    public:
        using base = typename std::vector<std::pair<QString, T>>::const_iterator;
        explicit const_iterator(base b) : m_b(b) {}
        const T& operator*() const { return m_b->second; }
        const T* operator->() const { return &m_b->second; }
        const_iterator& operator++()
        {
            ++m_b;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return m_b == o.m_b; }
        bool operator!=(const const_iterator& o) const { return m_b != o.m_b; }

    private:
        base m_b;
    };
    const_iterator begin() const { return const_iterator(m_itens.cbegin()); }
    const_iterator end() const { return const_iterator(m_itens.cend()); }

private:
    std::vector<std::pair<QString, T>> m_itens;
    QHash<QString, int> m_indice;
};
