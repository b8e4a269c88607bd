#pragma once
// A map from a non-zero 64-bit cell key to an int, kept in one flat table
// (open addressing, linear probing, deletion by shifting back), so that a
// look-up costs one or two cache lines and no allocation.
#include <cstdint>
#include <vector>

namespace bv::sheet {

class CellIndex {
public:
    // The value for key, or nullptr.
    int* find(std::uint64_t key)
    {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = home(key);; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (s.key == key)
                return &s.value;
            if (s.key == 0)
                return nullptr;
        }
    }
    const int* find(std::uint64_t key) const { return const_cast<CellIndex*>(this)->find(key); }

    // The value for key, added as `init` when missing.
    int& get(std::uint64_t key, int init)
    {
        if ((m_size + 1) * 4 > m_slots.size() * 3)
            grow(m_slots.empty() ? 64 : m_slots.size() * 2);
        std::size_t i = home(key);
        for (;; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (s.key == key)
                return s.value;
            if (s.key == 0)
                break;
        }
        ++m_size;
        m_slots[i] = {key, init};
        return m_slots[i].value;
    }

    void erase(std::uint64_t key)
    {
        if (m_slots.empty())
            return;
        std::size_t i = home(key);
        for (;; i = (i + 1) & m_mask) {
            if (m_slots[i].key == key)
                break;
            if (m_slots[i].key == 0)
                return;
        }
        // shift back the entries of the run that would no longer be found
        std::size_t j = i;
        for (;;) {
            j = (j + 1) & m_mask;
            if (m_slots[j].key == 0)
                break;
            const std::size_t h = home(m_slots[j].key);
            // j's entry may move to i when its home is not within (i, j]
            const bool between = i <= j ? (h > i && h <= j) : (h > i || h <= j);
            if (!between) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = {};
        --m_size;
    }

    void reserve(std::size_t n)
    {
        std::size_t cap = 64;
        while (cap * 3 < n * 4 + 4)
            cap *= 2;
        if (cap > m_slots.size())
            grow(cap);
    }

    std::size_t size() const { return m_size; }

    template <typename F> void forEach(F&& f) const
    {
        for (const Slot& s : m_slots)
            if (s.key)
                f(s.key, s.value);
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        int value = 0;
    };

    std::size_t home(std::uint64_t key) const
    {
        return std::size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift) & m_mask;
    }

    void grow(std::size_t cap)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(cap, Slot{});
        m_mask = cap - 1;
        m_shift = 64;
        for (std::size_t c = cap; c > 1; c >>= 1)
            --m_shift;
        m_size = 0;
        for (const Slot& s : old)
            if (s.key)
                get(s.key, s.value);
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_size = 0;
};

} // namespace bv::sheet
