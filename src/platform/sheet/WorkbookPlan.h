#pragma once
// The calculation plan of a workbook: in what order its formulas run, which
// formulas read each one, the quick code of each, that code bound to the
// cells it reads, and the runs in that order.
#include "platform/sheet/FastEval.h"
#include "platform/sheet/Formula.h"
#include "platform/sheet/Value.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace bv::sheet {

struct SheetData;

// How every formula is evaluated, kept until formulas change: the order
// (each after those it reads), which formulas read each one, and the quick
// code of each. Positions in the order are the formulas' ranks; formulas
// are known by their slot in the workbook's formula table.
//
// A formula edit keeps the plan when the order still holds: the new
// formula takes its cell's old rank when everything it reads comes
// earlier and everything that reads its cell later, or a new last rank
// when nothing reads its cell; the edges it brings go to a side list.
// Anything else drops the plan, and so do many edits (their dead ranks and
// side edges would cost more than a new plan); the workbook builds it
// again when a recalculation needs it.
//
// The binding. The quick code is also kept bound to the cells it reads
// (each reference turned into the address of the value it reads), with
// each step's own cell. Storing a cell may move the cells of its sheet,
// and every sheet renews its stamp when it stores one. So the binding
// holds exactly while the stamps taken when binding name the current
// stamp of every sheet id there is (0 for an id whose sheet is gone): a
// sheet inserted since has an id the stamps do not cover, and then nothing
// is bound. While it holds:
//  - every live step's cell is the value of its formula's cell, which is
//    stored (a formula's cell always is);
//  - a bound run stores no cell: it writes each result through the step's
//    cell, never by looking its cell up for writing.
// Builds with assertions check both before every bound run (checkBound).
// Without them, a bound run that meets a step without its cell drops the
// binding there and goes on unbound, so that the cells it stores move
// nothing that bound code still reads.
//
// The runs take a host, the workbook's side of evaluation:
//   const std::vector<SheetData*>& sheetsById() const;
//   Value* storedCell(int slot);       // a formula's cell when stored, else nullptr
//   Value* storeCell(int slot);        // the same, stored from now on (nullptr: sheet gone)
//   void evaluate(int slot, Value& out); // the general evaluator
class WorkbookPlan {
public:
    static constexpr std::uint32_t kGeneral = 0xffffffffu; // no quick code
    struct Step {
        int slot = -1;                 // formula slot; -1 once the formula is gone
        std::uint32_t code = kGeneral; // start of its quick code
        Value* cell = nullptr;         // its cell's value, while bound
    };
    // The value of the cell of the formula in a slot, found without storing
    // it (nullptr: none).
    using CellOf = std::function<Value*(int slot)>;

    // --- the order
    // Builds the plan for the formulas of every slot: formulas[f] is slot
    // f's formula (nullptr: the slot is free); readers[start[f],
    // start[f + 1]) are the slots of the formulas that read slot f's cell.
    void build(const std::vector<const CompiledFormula*>& formulas, const std::vector<int>& start,
               const std::vector<int>& readers);
    // Whether the plan follows the formulas as they are.
    bool valid() const { return m_valid; }
    // The formulas changed in a way the plan does not follow.
    void drop() { m_valid = false; }
    // How many ranks the plan has (dead ones included).
    int ranks() const { return int(m_steps.size()); }
    // The rank of a slot's formula; -1 when none is planned.
    int rank(int slot) const
    {
        return m_valid && std::size_t(slot) < m_rankOf.size() ? m_rankOf[std::size_t(slot)] : -1;
    }
    // The slots of the formulas on or behind a cycle when it was built.
    const std::vector<int>& cycle() const { return m_cycle; }
    // Formulas were last seen on or behind a cycle. Those behind one show
    // its error, which only the whole order tells apart from an error they
    // compute, so recalculation then keeps to the plan.
    bool cyclic() const { return m_cyclic; }
    // A run without the plan met a cycle.
    void cycleMet() { m_cyclic = true; }

    // --- formula edits
    // The formula of a slot is gone.
    void remove(int slot);
    // A slot's new formula, written over one of rank `oldRank` (-1: none).
    // `reads` are the slots of the formulas whose cells it reads, `readers`
    // those of the formulas that read its cell. Places it where the order
    // still holds, with its code bound when the plan was bound before, or
    // drops the plan.
    void place(int slot, int oldRank, const CompiledFormula& formula, const std::vector<int>& reads,
               const std::vector<int>& readers, const std::vector<SheetData*>& byId, Value* cell);

    // --- the binding
    // Whether the binding holds for the sheets as they are now.
    bool isBound(const std::vector<SheetData*>& byId) const;
    // Binds the whole code and every step's cell.
    void bind(const std::vector<SheetData*>& byId, const CellOf& cellOf);
    // Forgets the binding: the runs look cells up until it is bound again.
    void unbind();
    // Builds with assertions: stops unless the binding holds and every
    // live step's cell is its formula's, stored.
    void checkBound(const std::vector<SheetData*>& byId, const CellOf& cellOf) const;

    // --- the runs
    // Runs every formula in order.
    template <class Host> void runAll(Host& host);
    // Runs the formulas of the slots in `roots` and all that read them, in
    // order; false when none of them is planned.
    template <class Host> bool runFrom(const std::vector<int>& roots, Host& host);

private:
    // Binding costs about what a full recalculation costs: a plan runs
    // unbound (a plan just built, or after cells were stored) until its
    // formulas have cost that much.
    bool bindingPays() const { return m_unboundRuns >= m_steps.size(); }
    // Whether the binding holds; binds it when not and `bindNow`.
    template <class Host> bool bindingHolds(bool bindNow, Host& host);
    template <class Host> static CellOf cellOf(Host& host)
    {
        return [&host](int slot) { return host.storedCell(slot); };
    }
    template <class Host> void runBound(int from, int to, Host& host);
    template <class Host> void runUnbound(int from, int to, Host& host);
    // Runs one rank; answers whether the code is still bound.
    template <bool Bound, class Host> bool runStep(int rank, Host& host);
    void markReaders(int rank);

    bool m_valid = false;
    bool m_cyclic = false;
    std::vector<Step> m_steps;                // by rank
    std::vector<int> m_rankOf;                // slot -> rank; -1 on or behind a cycle, or gone
    std::vector<int> m_cycle;                 // slots on or behind a cycle
    std::vector<int> m_depStart, m_depList;   // rank -> ranks of the formulas that read it
    std::vector<int> m_extraHead;             // rank -> first edge added since, or -1
    std::vector<std::pair<int, int>> m_extra; // (rank of the reader, next edge)
    std::size_t m_edits = 0;                  // formulas placed since it was built
    FastCode m_code;
    std::vector<FastIns> m_bound;        // the code bound to cells; empty when not bound
    std::vector<std::uint64_t> m_stamps; // sheet id -> stamp when bound (0: no sheet); empty when not bound
    std::size_t m_unboundRuns = 0;       // formulas run unbound since it was last bound
    // scratch space, kept between uses
    std::vector<std::uint64_t> m_dirty; // ranks left to run by runFrom, a bit each
    std::vector<int> m_readRanks;       // the ranks a placed formula reads
};

inline void WorkbookPlan::markReaders(int rank)
{
    for (int e = m_depStart[std::size_t(rank)]; e < m_depStart[std::size_t(rank) + 1]; ++e) {
        const int d = m_depList[std::size_t(e)];
        m_dirty[std::size_t(d) >> 6] |= 1ull << (d & 63);
    }
    for (int e = m_extraHead[std::size_t(rank)]; e >= 0; e = m_extra[std::size_t(e)].second) {
        const int d = m_extra[std::size_t(e)].first;
        m_dirty[std::size_t(d) >> 6] |= 1ull << (d & 63);
    }
}

template <class Host> bool WorkbookPlan::bindingHolds(bool bindNow, Host& host)
{
    if (isBound(host.sheetsById()))
        return true;
    if (!bindNow)
        return false;
    bind(host.sheetsById(), cellOf(host));
    return true;
}

template <class Host> void WorkbookPlan::runAll(Host& host)
{
    if (bindingHolds(bindingPays(), host))
        runBound(0, ranks(), host);
    else
        runUnbound(0, ranks(), host);
}

template <class Host> bool WorkbookPlan::runFrom(const std::vector<int>& roots, Host& host)
{
    const int n = ranks();
    const std::size_t words = (std::size_t(n) + 63) / 64;
    m_dirty.assign(words, 0);
    int lo = n;
    for (int f : roots) {
        const int r = rank(f);
        if (r < 0) // on or behind a cycle: it keeps its error
            continue;
        m_dirty[std::size_t(r) >> 6] |= 1ull << (r & 63);
        lo = std::min(lo, r);
    }
    if (lo == n)
        return false;
    bool useBinding = bindingHolds(bindingPays(), host);
#ifndef NDEBUG
    if (useBinding)
        checkBound(host.sheetsById(), cellOf(host));
#endif
    // In order of rank, every formula marked dirty runs and marks the
    // formulas that read it, all of which come later. When nearly every
    // formula of a long stretch was dirty, the change reaches about
    // everything: the rest runs without marking, as a full recalculation.
    constexpr int kWindow = 1024;
    int windowStart = lo, windowRan = 0;
    for (std::size_t w = std::size_t(lo) >> 6; w < words;) {
        const std::uint64_t bits = m_dirty[w];
        if (!bits) {
            ++w;
            continue;
        }
        m_dirty[w] = bits & (bits - 1);
        const int r = int(w << 6) + std::countr_zero(bits);
        if (useBinding)
            useBinding = runStep<true>(r, host);
        else
            runStep<false>(r, host);
        markReaders(r);
        ++windowRan;
        if (r - windowStart + 1 >= kWindow) {
            if (windowRan * 64 >= (r - windowStart + 1) * 63) {
                if (useBinding || bindingHolds(n - r > 4096, host))
                    runBound(r + 1, n, host);
                else
                    runUnbound(r + 1, n, host);
                break;
            }
            windowStart = r + 1;
            windowRan = 0;
        }
    }
    return true;
}

template <class Host> void WorkbookPlan::runBound(int from, int to, Host& host)
{
#ifndef NDEBUG
    checkBound(host.sheetsById(), cellOf(host));
#endif
    // The cell of the formula a few ranks ahead is fetched while these run:
    // the first read of a formula's own cell was a wait on memory.
    constexpr int kAhead = 6;
    for (int r = from; r < std::min(to, from + kAhead); ++r)
        __builtin_prefetch(m_steps[std::size_t(r)].cell, 1);
    for (int r = from; r < to; ++r) {
        if (r + kAhead < to)
            __builtin_prefetch(m_steps[std::size_t(r + kAhead)].cell, 1);
        if (!runStep<true>(r, host)) {
            runUnbound(r + 1, to, host);
            return;
        }
    }
}

template <class Host> void WorkbookPlan::runUnbound(int from, int to, Host& host)
{
    for (int r = from; r < to; ++r)
        runStep<false>(r, host);
}

template <bool Bound, class Host> bool WorkbookPlan::runStep(int rank, Host& host)
{
    const Step& st = m_steps[std::size_t(rank)];
    if (st.slot < 0) // its formula is gone
        return Bound;
    if constexpr (Bound) {
        if (!st.cell) {
            // A bound run stores no cell: storing one would move the cells
            // bound. Without the binding, storing it moves nothing read.
            assert(st.cell && "every live step of a bound plan has its cell");
            unbind();
            return runStep<false>(rank, host);
        }
        if (st.code == kGeneral || !runFast(&m_bound[st.code], m_code, host.sheetsById(), *st.cell))
            host.evaluate(st.slot, *st.cell);
        return true;
    } else {
        Value* v = host.storeCell(st.slot);
        if (!v)
            return false;
        ++m_unboundRuns;
        if (st.code == kGeneral || !runFast(&m_code.code[st.code], m_code, host.sheetsById(), *v))
            host.evaluate(st.slot, *v);
        return false;
    }
}

} // namespace bv::sheet
