/*
 * Keeps, for each referenced cell and range, the formulas that read it. add and remove walk a
 * formula's code with the same helper, and remove finds entries only by working out again where
 * add filed them, so both must be given the same code. Single cells chain their formulas through
 * nodes in one vector, and freed nodes form a free list for reuse. Ranges are copied into every
 * block they cover at the level blockSpan picks, and a count per level lets lookups skip empty
 * levels.
 */
#include "platform/sheet/DependencyIndex.h"

#include <algorithm>

namespace bv::sheet {

namespace {

// A range is filed under the blocks it covers, at the finest block size
// where it covers at most this many.
constexpr long long kMaxBlocksPerRange = 64;

// Calls single(key) for each reference of the code to one cell, range(t)
// for each to a range of several.
template <typename Single, typename Range>
void forEachReference(const CompiledFormula& code, Single&& single, Range&& range)
{
    // Only Ref and Area tokens with a nonzero sheet are filed, and an Area covering a single cell
    // is filed like a Ref.
    for (const Token& t : code.code) {
        if ((t.op != Op::Ref && t.op != Op::Area) || t.sheet == 0)
            continue;
        if (t.r1 == t.r2 && t.c1 == t.c2)
            single(t);
        else
            range(t);
    }
}

} // namespace

void DependencyIndex::add(int formula, const CompiledFormula& code)
{
    forEachReference(
        code, [&](const Token& t) { addSingle(cellKey(t.sheet, t.r1, t.c1), formula); },
        [&](const Token& t) { addRange(t, formula); });
}

void DependencyIndex::remove(int formula, const CompiledFormula& code)
{
    forEachReference(
        code, [&](const Token& t) { removeSingle(cellKey(t.sheet, t.r1, t.c1), formula); },
        [&](const Token& t) { removeRange(t, formula); });
}

void DependencyIndex::forgetSheet(std::uint32_t sheet)
{
    // A sheet's ranges go with its map entry, but its single-cell keys are mixed with every other
    // sheet's and must be found by a scan.
    m_ranges.erase(sheet);
    std::vector<std::uint64_t> keys;
    m_singleHeads.forEach([&](std::uint64_t key, int) {
        if (sheetOfKey(key) == sheet)
            keys.push_back(key);
    });
    for (std::uint64_t key : keys) {
        // Every node of the cell's list goes back on the free list before the key is dropped.
        for (int n = *m_singleHeads.find(key); n >= 0;) {
            const int next = m_nodes[std::size_t(n)].next;
            freeNode(n);
            n = next;
        }
        m_singleHeads.erase(key);
    }
}

DependencyIndex::BlockSpan DependencyIndex::blockSpan(const Token& t)
{
    BlockSpan b{};
    // Levels are tried from the finest (16-cell blocks) upward. A range A1:Z100 spans rows 0..6
    // and columns 0..1, so 14 blocks at level 0, and stays there; a range too wide even for the
    // last level is filed there anyway.
    for (b.level = 0;; ++b.level) {
        const int sh = blockShift(b.level);
        b.br1 = (t.r1 - 1) >> sh;
        b.br2 = (t.r2 - 1) >> sh;
        b.bc1 = (t.c1 - 1) >> sh;
        b.bc2 = (t.c2 - 1) >> sh;
        if ((long long)(b.br2 - b.br1 + 1) * (b.bc2 - b.bc1 + 1) <= kMaxBlocksPerRange ||
            b.level == kLevels - 1)
            return b;
    }
}

void DependencyIndex::addRange(const Token& t, int formula)
{
    SheetRanges& d = m_ranges[t.sheet];
    const RangeEntry e{t.r1, t.c1, t.r2, t.c2, formula};
    const BlockSpan b = blockSpan(t);
    for (int br = b.br1; br <= b.br2; ++br)
        for (int bc = b.bc1; bc <= b.bc2; ++bc) {
            d.blocks[b.level][blockKey(br, bc)].push_back(e);
            // This counts filings, not ranges: one range spread over 14 blocks adds 14.
            ++d.entries[b.level];
        }
}

void DependencyIndex::removeRange(const Token& t, int formula)
{
    auto it = m_ranges.find(t.sheet);
    if (it == m_ranges.end())
        return;
    SheetRanges& d = it->second;
    const BlockSpan b = blockSpan(t);
    auto& blocks = d.blocks[b.level];
    // The span is computed as in addRange, so the same blocks are visited. In each, every entry of
    // the formula is removed, whichever of its ranges it came from.
    for (int br = b.br1; br <= b.br2; ++br)
        for (int bc = b.bc1; bc <= b.bc2; ++bc) {
            auto k = blocks.find(blockKey(br, bc));
            if (k == blocks.end())
                continue;
            auto& v = k->second;
            const auto end = std::remove_if(v.begin(), v.end(),
                                            [formula](const RangeEntry& e) { return e.formula == formula; });
            d.entries[b.level] -= std::size_t(v.end() - end);
            v.erase(end, v.end());
            // Empty blocks are erased so that lookups and sheet walks skip them.
            if (v.empty())
                blocks.erase(k);
        }
}

void DependencyIndex::addSingle(std::uint64_t key, int formula)
{
    int node;
    // A freed node is reused first; the free list is threaded through next.
    if (m_freeNode >= 0) {
        node = m_freeNode;
        m_freeNode = m_nodes[std::size_t(node)].next;
    } else {
        node = int(m_nodes.size());
        m_nodes.push_back({});
    }
    // The new node goes at the front of the cell's list and links to the former head.
    int& head = m_singleHeads.get(key, -1);
    m_nodes[std::size_t(node)] = {formula, head};
    head = node;
}

void DependencyIndex::removeSingle(std::uint64_t key, int formula)
{
    int* head = m_singleHeads.find(key);
    if (!head)
        return;
    // link points at the int holding the current node's index (the head, or the previous node's
    // next), so unlinking a match at the head needs no special case; every node of the formula is
    // unlinked.
    int* link = head;
    while (*link >= 0) {
        const int n = *link;
        if (m_nodes[std::size_t(n)].formula == formula) {
            *link = m_nodes[std::size_t(n)].next;
            freeNode(n);
        } else {
            link = &m_nodes[std::size_t(n)].next;
        }
    }
    // A cell left with no readers loses its key.
    if (*head < 0)
        m_singleHeads.erase(key);
}

void DependencyIndex::freeNode(int node)
{
    // A formula of -1 marks the node as free.
    m_nodes[std::size_t(node)] = {-1, m_freeNode};
    m_freeNode = node;
}

} // namespace bv::sheet
