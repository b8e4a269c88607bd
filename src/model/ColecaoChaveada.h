#pragma once
// An ordered collection of shared objects under text keys compared without
// regard to letter case; adding a key already present fails.
#include <QHash>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

template <class T>
class ColecaoChaveada {
public:
    using Ptr = std::shared_ptr<T>;

    // False (nothing added) when the key is already present.
    bool add(const Ptr& item, const QString& key)
    {
        const QString k = key.toCaseFolded();
        if (m_indice.contains(k))
            return false;
        m_indice.insert(k, static_cast<int>(m_itens.size()));
        m_itens.push_back(item);
        m_chaves.push_back(key);
        return true;
    }
    bool contains(const QString& key) const { return m_indice.contains(key.toCaseFolded()); }
    // nullptr when absent.
    Ptr item(const QString& key) const
    {
        const auto it = m_indice.constFind(key.toCaseFolded());
        return it == m_indice.cend() ? Ptr() : m_itens[static_cast<size_t>(*it)];
    }
    // Position from 1, as the classic collections count.
    const Ptr& at(int posicao) const { return m_itens.at(static_cast<size_t>(posicao - 1)); }
    int count() const { return static_cast<int>(m_itens.size()); }
    bool empty() const { return m_itens.empty(); }
    void clear()
    {
        m_itens.clear();
        m_chaves.clear();
        m_indice.clear();
    }
    typename std::vector<Ptr>::const_iterator begin() const { return m_itens.begin(); }
    typename std::vector<Ptr>::const_iterator end() const { return m_itens.end(); }

private:
    std::vector<Ptr> m_itens;
    std::vector<QString> m_chaves;
    QHash<QString, int> m_indice;
};
