#pragma once
// Which formulas read each cell: what tells a recalculation the formulas a
// changed cell reaches. Formulas are known by number (their slot in the
// workbook's formula table); a formula is filed under every cell and range
// its code references, once per reference.
//
// Single cells sit in a flat hash of cell keys, each heading a list of
// formulas. Ranges sit in blocks of their sheet: each at the finest of
// four block sizes (16, 256, 4.096 and 65.536 rows and columns) at which it
// covers few blocks, so that looking a cell up costs one block per size,
// however large the ranges.
#include "platform/sheet/CellIndex.h"
#include "platform/sheet/Formula.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace bv::sheet {

class DependencyIndex {
public:
    // Files the references of a formula's code under the formula.
    void add(int formula, const CompiledFormula& code);
    // Takes them out again; `code` is what add() was given.
    void remove(int formula, const CompiledFormula& code);
    // f(formula) for every reference to the cell (a formula naming it
    // twice, alone or in ranges, is told twice).
    template <typename F> void forEachReader(std::uint32_t sheet, int row, int col, F&& f) const;
    // f(formula) for every reference to any cell of the sheet; a range
    // filed under several blocks is told once per block.
    template <typename F> void forEachReaderOfSheet(std::uint32_t sheet, F&& f) const;
    // Forgets every reference to a sheet: a deleted sheet's id never
    // comes back.
    void forgetSheet(std::uint32_t sheet);
    // Room for that many single-cell references without growing.
    void reserve(std::size_t singles) { m_singleHeads.reserve(singles); }

private:
    static constexpr int kLevels = 4;
    static constexpr int blockShift(int level) { return 4 + 4 * level; }
    static std::uint64_t blockKey(int br, int bc)
    {
        return (std::uint64_t(std::uint32_t(br)) << 32) | std::uint32_t(bc);
    }
    static std::uint64_t cellKey(std::uint32_t sheet, int row, int col)
    {
        return (std::uint64_t(sheet) << 40) | (std::uint64_t(std::uint32_t(row)) << 16) | std::uint32_t(col);
    }
    static std::uint32_t sheetOfKey(std::uint64_t key) { return std::uint32_t(key >> 40); }

    // The level a range is filed at and the blocks it covers there.
    struct BlockSpan {
        int level, br1, bc1, br2, bc2;
    };
    static BlockSpan blockSpan(const Token& t);

    struct RangeEntry {
        int r1, c1, r2, c2;
        int formula;
    };
    struct SheetRanges {
        std::unordered_map<std::uint64_t, std::vector<RangeEntry>> blocks[kLevels];
        std::size_t entries[kLevels] = {};
    };
    struct Node {
        int formula;
        int next; // the next node of its cell's list, or of the free list; -1 ends
    };

    void addRange(const Token& t, int formula);
    void removeRange(const Token& t, int formula);
    void addSingle(std::uint64_t key, int formula);
    void removeSingle(std::uint64_t key, int formula);
    void freeNode(int node);

    std::unordered_map<std::uint32_t, SheetRanges> m_ranges; // by sheet id
    CellIndex m_singleHeads;                                 // cell key -> first node
    std::vector<Node> m_nodes;
    int m_freeNode = -1;
};

template <typename F> void DependencyIndex::forEachReader(std::uint32_t sheet, int row, int col, F&& f) const
{
    if (const int* head = m_singleHeads.find(cellKey(sheet, row, col)))
        for (int n = *head; n >= 0; n = m_nodes[std::size_t(n)].next)
            f(m_nodes[std::size_t(n)].formula);
    auto it = m_ranges.find(sheet);
    if (it == m_ranges.end())
        return;
    const SheetRanges& d = it->second;
    for (int level = 0; level < kLevels; ++level) {
        if (!d.entries[level])
            continue;
        const int sh = blockShift(level);
        auto b = d.blocks[level].find(blockKey((row - 1) >> sh, (col - 1) >> sh));
        if (b != d.blocks[level].end())
            for (const RangeEntry& e : b->second)
                if (row >= e.r1 && row <= e.r2 && col >= e.c1 && col <= e.c2)
                    f(e.formula);
    }
}

template <typename F> void DependencyIndex::forEachReaderOfSheet(std::uint32_t sheet, F&& f) const
{
    m_singleHeads.forEach([&](std::uint64_t key, int head) {
        if (sheetOfKey(key) == sheet)
            for (int n = head; n >= 0; n = m_nodes[std::size_t(n)].next)
                f(m_nodes[std::size_t(n)].formula);
    });
    auto it = m_ranges.find(sheet);
    if (it == m_ranges.end())
        return;
    for (const auto& blocks : it->second.blocks)
        for (const auto& [key, entries] : blocks)
            for (const RangeEntry& e : entries)
                f(e.formula);
}

} // namespace bv::sheet
