#include "platform/sheet/WorkbookPlan.h"

#include "platform/sheet/Workbook.h"

#include <limits>

namespace bv::sheet {

void WorkbookPlan::build(const std::vector<const CompiledFormula*>& formula, const std::vector<int>& start,
                         const std::vector<int>& list)
{
    const std::size_t n = formula.size();
    std::vector<int> indeg(n, 0);
    for (int d : list)
        ++indeg[std::size_t(d)];
    // Kahn's order, first in first out: formulas run level by level, mostly
    // in the order they are stored, which keeps memory access close to
    // sequential. What never becomes ready lies on or behind a cycle.
    std::vector<int> order;
    order.reserve(n);
    for (std::size_t f = 0; f < n; ++f)
        if (indeg[f] == 0 && formula[f])
            order.push_back(int(f));
    for (std::size_t head = 0; head < order.size(); ++head) {
        const int f = order[head];
        for (int e = start[std::size_t(f)]; e < start[std::size_t(f) + 1]; ++e)
            if (--indeg[std::size_t(list[std::size_t(e)])] == 0)
                order.push_back(list[std::size_t(e)]);
    }
    m_rankOf.assign(n, -1);
    for (std::size_t r = 0; r < order.size(); ++r)
        m_rankOf[std::size_t(order[r])] = int(r);
    m_cycle.clear();
    for (std::size_t f = 0; f < n; ++f)
        if (m_rankOf[f] < 0 && formula[f])
            m_cycle.push_back(int(f));
    // the same graph by rank, and the quick code in the order it runs
    const std::size_t ranks = order.size();
    m_depStart.assign(ranks + 1, 0);
    m_depList.clear();
    m_steps.assign(ranks, Step());
    m_code.clear();
    m_bound.clear();
    m_stamps.clear();
    m_unboundRuns = 0;
    for (std::size_t r = 0; r < ranks; ++r) {
        const int f = order[r];
        m_depStart[r] = int(m_depList.size());
        for (int e = start[std::size_t(f)]; e < start[std::size_t(f) + 1]; ++e)
            if (const int d = m_rankOf[std::size_t(list[std::size_t(e)])]; d >= 0)
                m_depList.push_back(d);
        m_steps[r].slot = f;
        const std::size_t at = m_code.code.size();
        if (compileFast(*formula[std::size_t(f)], m_code))
            m_steps[r].code = std::uint32_t(at);
    }
    m_depStart[ranks] = int(m_depList.size());
    m_cyclic = !m_cycle.empty();
    m_extraHead.assign(ranks, -1);
    m_extra.clear();
    m_edits = 0;
    m_valid = true;
}

void WorkbookPlan::remove(int slot)
{
    if (!m_valid)
        return;
    const int r = rank(slot);
    if (r < 0) { // on or behind a cycle: what follows it may now run
        drop();
        return;
    }
    m_steps[std::size_t(r)] = Step();
    m_rankOf[std::size_t(slot)] = -1;
}

void WorkbookPlan::place(int slot, int oldRank, const CompiledFormula& formula, const std::vector<int>& reads,
                         const std::vector<int>& readers, const std::vector<SheetData*>& byId, Value* cell)
{
    if (!m_valid)
        return;
    if (++m_edits > 1024 + m_steps.size() / 4) {
        drop();
        return;
    }
    // the ranks of the formulas it reads (its own cell among them is a cycle)
    m_readRanks.clear();
    int latest = -1;
    for (int s : reads) {
        const int r = s == slot ? -1 : rank(s);
        if (r < 0) {
            drop();
            return;
        }
        latest = std::max(latest, r);
        m_readRanks.push_back(r);
    }
    // the earliest formula that reads its cell
    int earliest = std::numeric_limits<int>::max();
    for (int s : readers) {
        if (s == slot)
            continue;
        const int r = rank(s);
        if (r < 0) {
            drop();
            return;
        }
        earliest = std::min(earliest, r);
    }
    int r;
    if (oldRank >= 0 && latest < oldRank && earliest > oldRank) {
        r = oldRank; // its cell's edges to the formulas that read it stay
    } else if (earliest == std::numeric_limits<int>::max()) {
        r = ranks();
        m_steps.emplace_back();
        m_extraHead.push_back(-1);
        m_depStart.push_back(m_depStart.back());
    } else {
        drop();
        return;
    }
    Step& st = m_steps[std::size_t(r)];
    st.slot = slot;
    if (m_rankOf.size() <= std::size_t(slot))
        m_rankOf.resize(std::size_t(slot) + 1, -1);
    m_rankOf[std::size_t(slot)] = r;
    for (int from : m_readRanks) {
        m_extra.push_back({r, m_extraHead[std::size_t(from)]});
        m_extraHead[std::size_t(from)] = int(m_extra.size()) - 1;
    }
    const std::size_t at = m_code.code.size();
    if (compileFast(formula, m_code))
        st.code = std::uint32_t(at);
    if (!m_stamps.empty()) { // bound before: the new code and cell too
        bindFast(m_code, m_bound.size(), m_code.code.size(), byId, m_bound);
        st.cell = cell;
    }
}

bool WorkbookPlan::isBound(const std::vector<SheetData*>& byId) const
{
    // a sheet inserted since has an id the stamps do not cover
    if (m_stamps.empty() || m_stamps.size() != byId.size())
        return false;
    for (std::size_t id = 0; id < m_stamps.size(); ++id)
        if (m_stamps[id] != (byId[id] ? byId[id]->stamp.value() : 0))
            return false;
    return true;
}

void WorkbookPlan::bind(const std::vector<SheetData*>& byId, const CellOf& cellOf)
{
    m_code.cells.clear();
    m_bound.clear();
    bindFast(m_code, 0, m_code.code.size(), byId, m_bound);
    for (Step& st : m_steps)
        st.cell = st.slot < 0 ? nullptr : cellOf(st.slot);
    m_stamps.assign(byId.size(), 0);
    for (std::size_t id = 0; id < byId.size(); ++id)
        if (const SheetData* s = byId[id])
            m_stamps[id] = s->stamp.value();
    m_unboundRuns = 0;
}

void WorkbookPlan::unbind()
{
    m_code.cells.clear();
    m_bound.clear();
    m_stamps.clear();
    for (Step& st : m_steps)
        st.cell = nullptr;
}

void WorkbookPlan::checkBound([[maybe_unused]] const std::vector<SheetData*>& byId,
                              [[maybe_unused]] const CellOf& cellOf) const
{
#ifndef NDEBUG
    assert(isBound(byId));
    assert(m_bound.size() == m_code.code.size());
    for (const Step& st : m_steps)
        assert(st.slot < 0 || (st.cell && st.cell == cellOf(st.slot)));
#endif
}

} // namespace bv::sheet
