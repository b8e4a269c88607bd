#pragma once
// The keyed list of the program: an ordered list of items, each optionally
// stored under a text key. Positions count from 1. Keys compare without
// regard to case (accented letters included: "AÇÃO" and "ação" are the same
// key), and adding a key that is already present fails and adds nothing.
#include <QHash>
#include <QString>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

// The form under which a key is compared.
inline QString ChaveColecao(const QString& chave)
{
    return chave.toCaseFolded();
}

template <class T> class Colecao {
public:
    struct Item {
        QString chave; // as given; empty when the item has no key
        T valor;
    };

    // Iterates over the values, in order.
    template <class It, class V> class Iterador {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;
        Iterador() = default;
        explicit Iterador(It it) : m_it(it) {}
        V& operator*() const { return m_it->valor; }
        V* operator->() const { return &m_it->valor; }
        Iterador& operator++()
        {
            ++m_it;
            return *this;
        }
        Iterador operator++(int)
        {
            Iterador c = *this;
            ++m_it;
            return c;
        }
        bool operator==(const Iterador& o) const { return m_it == o.m_it; }

    private:
        It m_it{};
    };
    using iterator = Iterador<typename std::vector<Item>::iterator, T>;
    using const_iterator = Iterador<typename std::vector<Item>::const_iterator, const T>;

    Colecao() = default;
    Colecao(Colecao&&) noexcept = default;
    Colecao& operator=(Colecao&&) noexcept = default;
    Colecao(const Colecao&) = default;
    Colecao& operator=(const Colecao&) = default;

    qsizetype count() const { return static_cast<qsizetype>(m_itens.size()); }
    qsizetype size() const { return count(); }
    bool isEmpty() const { return m_itens.empty(); }

    // Adds at the end. False (and nothing added) when the key is present.
    bool add(T valor, const QString& chave = QString())
    {
        return insert(count() + 1, std::move(valor), chave);
    }

    // Adds so that the new item stands at `posicao` (1 to count + 1).
    bool insert(qsizetype posicao, T valor, const QString& chave = QString())
    {
        if (posicao < 1 || posicao > count() + 1)
            throw std::out_of_range("Colecao: posição inválida");
        if (!chave.isEmpty() && m_indice.contains(ChaveColecao(chave)))
            return false;
        m_itens.insert(m_itens.begin() + (posicao - 1), Item{chave, std::move(valor)});
        if (posicao == count()) {
            // Appended: the positions of the others did not change.
            if (!chave.isEmpty())
                m_indice.insert(ChaveColecao(chave), posicao - 1);
        } else {
            reindexa();
        }
        return true;
    }

    bool contains(const QString& chave) const
    {
        return !chave.isEmpty() && m_indice.contains(ChaveColecao(chave));
    }

    // Position (from 1) of the item stored under the key, or -1.
    qsizetype posicao(const QString& chave) const
    {
        if (chave.isEmpty())
            return -1;
        const auto it = m_indice.constFind(ChaveColecao(chave));
        return it == m_indice.cend() ? -1 : *it + 1;
    }

    // The item stored under the key, or nullptr.
    T* find(const QString& chave)
    {
        const qsizetype p = posicao(chave);
        return p < 0 ? nullptr : &m_itens[p - 1].valor;
    }
    const T* find(const QString& chave) const
    {
        const qsizetype p = posicao(chave);
        return p < 0 ? nullptr : &m_itens[p - 1].valor;
    }

    // The item under the key; throws std::out_of_range when absent.
    T& item(const QString& chave)
    {
        T* v = find(chave);
        if (!v)
            throw std::out_of_range("Colecao: chave inexistente");
        return *v;
    }
    const T& item(const QString& chave) const
    {
        const T* v = find(chave);
        if (!v)
            throw std::out_of_range("Colecao: chave inexistente");
        return *v;
    }

    // The item at a position (from 1); throws std::out_of_range outside.
    T& item(qsizetype posicao) { return m_itens.at(indice(posicao)).valor; }
    const T& item(qsizetype posicao) const { return m_itens.at(indice(posicao)).valor; }
    T& item(int posicao) { return item(static_cast<qsizetype>(posicao)); }
    const T& item(int posicao) const { return item(static_cast<qsizetype>(posicao)); }

    // The value under the key, or `padrao` when absent (copyable T only).
    T value(const QString& chave, const T& padrao = T()) const
    {
        const T* v = find(chave);
        return v ? *v : padrao;
    }

    // The key of the item at a position (empty when it has none).
    QString chave(qsizetype posicao) const { return m_itens.at(indice(posicao)).chave; }

    bool remove(const QString& chave)
    {
        const qsizetype p = posicao(chave);
        if (p < 0)
            return false;
        removeAt(p);
        return true;
    }

    // Removes the item at a position (from 1); throws outside.
    void removeAt(qsizetype posicao)
    {
        m_itens.erase(m_itens.begin() + indice(posicao));
        reindexa();
    }

    // Takes the item at a position out of the list and answers it.
    T takeAt(qsizetype posicao)
    {
        const auto i = indice(posicao);
        T v = std::move(m_itens[i].valor);
        m_itens.erase(m_itens.begin() + i);
        reindexa();
        return v;
    }

    void clear()
    {
        m_itens.clear();
        m_indice.clear();
    }

    const std::vector<Item>& itens() const { return m_itens; }

    iterator begin() { return iterator(m_itens.begin()); }
    iterator end() { return iterator(m_itens.end()); }
    const_iterator begin() const { return const_iterator(m_itens.cbegin()); }
    const_iterator end() const { return const_iterator(m_itens.cend()); }

private:
    std::size_t indice(qsizetype posicao) const
    {
        if (posicao < 1 || posicao > count())
            throw std::out_of_range("Colecao: posição inválida");
        return static_cast<std::size_t>(posicao - 1);
    }

    void reindexa()
    {
        m_indice.clear();
        for (std::size_t i = 0; i < m_itens.size(); ++i)
            if (!m_itens[i].chave.isEmpty())
                m_indice.insert(ChaveColecao(m_itens[i].chave), static_cast<qsizetype>(i));
    }

    std::vector<Item> m_itens;
    QHash<QString, qsizetype> m_indice; // folded key -> index in m_itens
};
