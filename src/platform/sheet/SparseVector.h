#pragma once
// A sequence of slots numbered from 1 (rows of a sheet, cells of a row) that
// holds only what is used, so that memory follows the stored cells and not
// the positions they name: one dense run over the busy stretch, and the
// positions far from it, which would leave the run mostly empty, in an
// ordered map. A cell in column XFD costs one slot, not 16,384.
#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace bv::sheet {

template <typename T> class SparseVector {
public:
    SparseVector() = default;
    SparseVector(const SparseVector& o)
        : m_base(o.m_base), m_dense(o.m_dense), m_count(o.m_count),
          m_stray(o.m_stray ? std::make_unique<Strays>(*o.m_stray) : nullptr)
    {
    }
    SparseVector& operator=(const SparseVector& o)
    {
        if (this != &o) {
            SparseVector copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    SparseVector(SparseVector&&) noexcept = default;
    SparseVector& operator=(SparseVector&&) noexcept = default;

    // The slot at position i, or nullptr when none is held.
    T* find(int i)
    {
        const std::size_t k = std::size_t(unsigned(i - m_base));
        if (k < m_dense.size())
            return &m_dense[k];
        if (!m_stray)
            return nullptr;
        const auto it = m_stray->find(i);
        return it == m_stray->end() ? nullptr : &it->second;
    }
    const T* find(int i) const { return const_cast<SparseVector*>(this)->find(i); }

    // The slot at position i (>= 1), added when missing. `added` tells
    // whether slots were added or moved (pointers into the vector are then
    // no longer valid).
    T& get(int i, bool* added = nullptr)
    {
        if (T* t = find(i)) {
            if (added)
                *added = false;
            return *t;
        }
        if (added)
            *added = true;
        return add(i);
    }

    bool empty() const { return m_dense.empty(); }
    // The highest position held (0 when none): every position beyond is empty.
    int lastIndex() const
    {
        int last = m_dense.empty() ? 0 : m_base + int(m_dense.size()) - 1;
        if (m_stray && !m_stray->empty())
            last = std::max(last, m_stray->rbegin()->first);
        return last;
    }
    // The number of slots held: the memory the vector takes, in slots.
    std::size_t slotCount() const { return m_dense.size() + (m_stray ? m_stray->size() : 0); }

    // Visits the held slots with positions in [lo, hi], in increasing order:
    // f(position, slot). f may answer false to stop; forEachIn then answers
    // false too.
    template <typename F> bool forEachIn(int lo, int hi, F&& f) const
    {
        return const_cast<SparseVector*>(this)->visit(lo, hi, [&f](int i, T& t) { return call(f, i, std::as_const(t)); });
    }
    template <typename F> bool forEachIn(int lo, int hi, F&& f)
    {
        return visit(lo, hi, [&f](int i, T& t) { return call(f, i, t); });
    }
    template <typename F> bool forEach(F&& f) const { return forEachIn(1, kLast, std::forward<F>(f)); }
    template <typename F> bool forEach(F&& f) { return forEachIn(1, kLast, std::forward<F>(f)); }
    // The same from the highest position down, for searches from the end.
    template <typename F> bool forEachReverse(F&& f) const
    {
        auto g = [&f](int i, T& t) { return call(f, i, std::as_const(t)); };
        auto* self = const_cast<SparseVector*>(this);
        const int denseLo = m_base, denseHi = m_base + int(m_dense.size()) - 1;
        auto s = m_stray ? m_stray->rbegin() : typename Strays::reverse_iterator();
        const auto sEnd = m_stray ? m_stray->rend() : typename Strays::reverse_iterator();
        for (; m_stray && s != sEnd && (m_dense.empty() || s->first > denseHi); ++s)
            if (!g(s->first, s->second))
                return false;
        for (int i = denseHi; !m_dense.empty() && i >= denseLo; --i)
            if (!g(i, self->m_dense[std::size_t(i - m_base)]))
                return false;
        for (; m_stray && s != sEnd; ++s)
            if (!g(s->first, s->second))
                return false;
        return true;
    }

private:
    using Strays = std::map<int, T>;
    static constexpr int kLast = 0x7fffffff;
    // Blank slots a run may carry beyond twice the positions it was asked for.
    static constexpr long long kSlack = 32;

    template <typename F, typename S> static bool call(F& f, int i, S& t)
    {
        if constexpr (std::is_same_v<decltype(f(i, t)), void>) {
            f(i, t);
            return true;
        } else {
            return bool(f(i, t));
        }
    }

    template <typename F> bool visit(int lo, int hi, F&& f)
    {
        if (hi < lo)
            return true;
        const int denseLo = m_base, denseHi = m_base + int(m_dense.size()) - 1;
        typename Strays::iterator s, sEnd;
        if (m_stray) {
            s = m_stray->lower_bound(lo);
            sEnd = m_stray->end();
        }
        // strays before the run
        if (m_stray)
            for (; s != sEnd && s->first <= hi && (m_dense.empty() || s->first < denseLo); ++s)
                if (!f(s->first, s->second))
                    return false;
        if (!m_dense.empty()) {
            const int a = std::max(lo, denseLo), b = std::min(hi, denseHi);
            for (int i = a; i <= b; ++i)
                if (!f(i, m_dense[std::size_t(i - m_base)]))
                    return false;
        }
        // strays after it
        if (m_stray) {
            if (!m_dense.empty())
                s = m_stray->lower_bound(std::max(lo, denseHi + 1));
            for (; s != sEnd && s->first <= hi; ++s)
                if (!f(s->first, s->second))
                    return false;
        }
        return true;
    }

    T& add(int i)
    {
        ++m_count;
        if (m_dense.empty()) {
            m_base = i;
            m_dense.resize(1);
            absorbStrays();
            return m_dense.front();
        }
        const int last = m_base + int(m_dense.size()) - 1;
        const long long lo = std::min(m_base, i), hi = std::max(last, i);
        const long long span = hi - lo + 1;
        const long long allowed = 2 * (long long)(m_count) + kSlack;
        if (span > allowed) {
            if (!m_stray)
                m_stray = std::make_unique<Strays>();
            return (*m_stray)[i];
        }
        if (i > last) {
            m_dense.resize(std::size_t(i - m_base + 1));
        } else {
            // growing at the front: leave room for more, so that filling a
            // run from its end costs a copy now and then, not at every step
            const long long room =
                std::min<long long>({allowed - span, (long long)m_dense.size() / 2, (long long)i - 1});
            const int newBase = i - int(std::max<long long>(room, 0));
            m_dense.insert(m_dense.begin(), std::size_t(m_base - newBase), T());
            m_base = newBase;
        }
        absorbStrays();
        return m_dense[std::size_t(i - m_base)];
    }

    // Strays that now lie inside the run move into it.
    void absorbStrays()
    {
        if (!m_stray || m_stray->empty())
            return;
        const int last = m_base + int(m_dense.size()) - 1;
        auto it = m_stray->lower_bound(m_base);
        while (it != m_stray->end() && it->first <= last) {
            m_dense[std::size_t(it->first - m_base)] = std::move(it->second);
            it = m_stray->erase(it);
        }
    }

    int m_base = 1;             // position of m_dense[0]
    std::vector<T> m_dense;     // positions m_base .. m_base + size - 1
    std::size_t m_count = 0;    // positions ever asked for (the density bound)
    std::unique_ptr<Strays> m_stray; // positions outside the run, ordered
};

} // namespace bv::sheet
