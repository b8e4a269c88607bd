#pragma once
// The recalculation of a workbook: what its edits leave to recalculate,
// and the runs that recalculate it - by the calculation plan, or, for the
// few formulas an edit usually reaches while there is no plan, in an order
// of their own. It keeps the dependency index and the plan; the workbook
// keeps the cells and the formula table, and tells it every edit.
#include "platform/sheet/DependencyIndex.h"
#include "platform/sheet/FastEval.h"
#include "platform/sheet/Formula.h"
#include "platform/sheet/Functions.h"
#include "platform/sheet/WorkbookPlan.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace bv::sheet {

struct SheetData;

// A formula of the workbook and the cell it sits in.
struct FormulaSlot {
    CompiledFormula code;
    std::uint32_t sheet = 0;
    int row = 0, col = 0;
    bool alive = false; // false: the slot is free
};

// What recalculation works on: the workbook's formula table, its sheets by
// id, and its cells as evaluation reads them.
struct FormulaStore {
    const std::vector<FormulaSlot>& formulas;
    const std::vector<SheetData*>& byId;
    EvalContext& cells;
};

class WorkbookRecalc {
public:
    // --- what edits tell
    // A cell's value changed: what reads it runs at the next recalculation.
    void cellChanged(std::uint32_t sheet, int row, int col) { m_pendingCells.push_back({sheet, {row, col}}); }
    // The formula of `slot` was written where one of rank `oldRank` was
    // (-1: none); it runs at the next recalculation.
    void formulaAdded(int slot, int oldRank, const FormulaStore& store);
    // The formula of `slot`, whose code this is, is gone. Answers the rank
    // it had (-1: none).
    int formulaRemoved(int slot, const CompiledFormula& code);
    // The references of a formula are about to change, or its cell to
    // move; formulaMoved() follows once they have.
    void formulaMoving(int slot, const CompiledFormula& code);
    void formulaMoved(int slot, const CompiledFormula& code);
    // A sheet is gone (its formulas removed before): what read it runs at
    // the next recalculation.
    void sheetDeleted(std::uint32_t sheet);
    // The next recalculation runs every formula (a batch's could not).
    void redoAll() { m_pendingAll = true; }
    // Room for that many formulas' references.
    void reserve(std::size_t formulas) { m_index.reserve(formulas); }

    // --- the runs; each answers whether a formula ran or a cell changed
    // Recalculates what changed since the last recalculation.
    bool recalc(const FormulaStore& store);
    // Recalculates every formula.
    bool recalcAll(const FormulaStore& store);

private:
    class Runner;

    void buildPlan(const FormulaStore& store);
    bool markCycles(const FormulaStore& store);
    // The slots of the formulas whose cells a formula reads, into m_reads;
    // false when they are too many to list.
    bool listReads(const FormulaSlot& f, const FormulaStore& store);
    // Runs the formulas downstream of the roots in an order of their own.
    // Answers how many it reached, or -1 (nothing run) when they are too
    // many for that.
    int runUnplanned(const std::vector<int>& roots, const FormulaStore& store);
    void runOne(int slot, const FormulaStore& store);
    Value evaluate(const FormulaSlot& f, EvalContext& cells);

    DependencyIndex m_index;
    WorkbookPlan m_plan;
    std::vector<int> m_pendingFormulas;
    std::vector<std::pair<std::uint32_t, std::pair<int, int>>> m_pendingCells;
    bool m_pendingAll = false;

    // scratch space, kept between runs
    std::vector<Operand> m_stack;
    // a placed formula: the slots of the formulas it reads, and of those
    // that read its cell
    std::vector<int> m_reads, m_cellReaders;
    // the plan's input: the slots of the formulas that read slot f's cell
    // are m_readerList[m_readerStart[f], m_readerStart[f + 1])
    std::vector<int> m_readerStart, m_readerList;
    // runUnplanned: the formulas reached, those ready to run, and by slot
    // the run that last reached it and how many of its inputs are left
    std::vector<int> m_reached, m_ready;
    std::vector<std::uint32_t> m_reachedIn;
    std::vector<int> m_waiting;
    std::uint32_t m_run = 0;
    FastCode m_oneCode; // the quick code of a formula run alone
};

} // namespace bv::sheet
