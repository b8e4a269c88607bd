#include "platform/sheet/WorkbookRecalc.h"

#include "platform/sheet/Workbook.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace bv::sheet {

namespace {

// The cycle marker: cells caught in a circular reference show this error.
constexpr ErrorCode kCycleError = ErrorCode::Ref;

SheetData* sheetWithId(const FormulaStore& store, std::uint32_t id)
{
    return id < store.byId.size() ? store.byId[id] : nullptr;
}

// The value of a formula's cell, found without storing it (nullptr: none).
Value* storedValueOf(const FormulaStore& store, int slot)
{
    const FormulaSlot& f = store.formulas[std::size_t(slot)];
    SheetData* s = sheetWithId(store, f.sheet);
    CellRow* row = s ? s->rows.find(f.row) : nullptr;
    Cell* c = row ? row->find(f.col) : nullptr;
    return c ? &c->value : nullptr;
}

bool readsCellsOf(const Token& t)
{
    return (t.op == Op::Ref || t.op == Op::Area) && t.sheet != 0;
}

} // namespace

// The workbook's side of the plan's runs (see WorkbookPlan).
class WorkbookRecalc::Runner {
public:
    Runner(WorkbookRecalc& calc, const FormulaStore& store)
        : m_calc(calc), m_store(store), m_byId(store.byId), m_formulas(store.formulas)
    {}

    const std::vector<SheetData*>& sheetsById() const { return m_byId; }
    Value* storedCell(int slot) const { return storedValueOf(m_store, slot); }
    Value* storeCell(int slot)
    {
        const FormulaSlot& f = m_formulas[std::size_t(slot)];
        SheetData* sheet = sheetWithId(m_store, f.sheet);
        return sheet ? &sheet->cellForWrite(f.row, f.col).value : nullptr;
    }
    void evaluate(int slot, Value& out)
    {
        out = m_calc.evaluate(m_formulas[std::size_t(slot)], m_store.cells);
    }

private:
    WorkbookRecalc& m_calc;
    const FormulaStore& m_store;
    const std::vector<SheetData*>& m_byId;
    const std::vector<FormulaSlot>& m_formulas;
};

// ---------------------------------------------------------------- edits

void WorkbookRecalc::formulaAdded(int slot, int oldRank, const FormulaStore& store)
{
    const FormulaSlot& f = store.formulas[std::size_t(slot)];
    m_index.add(slot, f.code);
    m_pendingFormulas.push_back(slot);
    if (!m_plan.valid())
        return;
    if (!listReads(f, store)) { // a huge range of formulas: a new plan sorts it out
        m_plan.drop();
        return;
    }
    m_cellReaders.clear();
    m_index.forEachReader(f.sheet, f.row, f.col, [&](int d) {
        if (store.formulas[std::size_t(d)].alive)
            m_cellReaders.push_back(d);
    });
    m_plan.place(slot, oldRank, f.code, m_reads, m_cellReaders, store.byId, storedValueOf(store, slot));
}

bool WorkbookRecalc::listReads(const FormulaSlot& f, const FormulaStore& store)
{
    constexpr std::size_t kMaxVisited = 1 << 16;
    m_reads.clear();
    std::size_t visited = 0;
    auto take = [&](const Cell& c) {
        if (++visited > kMaxVisited)
            return false;
        if (c.formula >= 0)
            m_reads.push_back(c.formula);
        return true;
    };
    for (const Token& t : f.code.code) {
        const SheetData* s = readsCellsOf(t) ? sheetWithId(store, t.sheet) : nullptr;
        if (!s)
            continue;
        if (t.r1 == t.r2 && t.c1 == t.c2) {
            const Cell* c = s->cell(t.r1, t.c1);
            if (c && !take(*c))
                return false;
        } else if (!s->forEachStored(t.r1, t.c1, t.r2, t.c2,
                                     [&](int, int, const Cell& c) { return take(c); })) {
            return false;
        }
    }
    return true;
}

int WorkbookRecalc::formulaRemoved(int slot, const CompiledFormula& code)
{
    const int rank = m_plan.rank(slot);
    m_index.remove(slot, code);
    m_plan.remove(slot);
    return rank;
}

void WorkbookRecalc::formulaMoving(int slot, const CompiledFormula& code)
{
    m_index.remove(slot, code);
    m_plan.drop();
}

void WorkbookRecalc::formulaMoved(int slot, const CompiledFormula& code)
{
    m_index.add(slot, code);
    m_pendingFormulas.push_back(slot);
}

void WorkbookRecalc::sheetDeleted(std::uint32_t sheet)
{
    m_index.forEachReaderOfSheet(sheet, [this](int f) { m_pendingFormulas.push_back(f); });
    m_index.forgetSheet(sheet);
    m_plan.drop();
}

// ---------------------------------------------------------------- runs

bool WorkbookRecalc::recalc(const FormulaStore& store)
{
    if (m_pendingAll)
        return recalcAll(store);
    std::vector<int> roots = std::move(m_pendingFormulas);
    m_pendingFormulas.clear();
    const auto cells = std::move(m_pendingCells);
    m_pendingCells.clear();
    for (const auto& [sheet, rc] : cells)
        m_index.forEachReader(sheet, rc.first, rc.second, [&](int f) { roots.push_back(f); });
    if (roots.empty())
        return false;
    if (!m_plan.valid() && !m_plan.cyclic()) {
        const int reached = runUnplanned(roots, store);
        if (reached >= 0)
            return reached > 0;
    }
    bool cycles = false;
    if (!m_plan.valid()) {
        buildPlan(store);
        cycles = markCycles(store); // what the edits put on or behind a cycle shows it now
    }
    Runner runner(*this, store);
    return m_plan.runFrom(roots, runner) || cycles;
}

bool WorkbookRecalc::recalcAll(const FormulaStore& store)
{
    m_pendingAll = false;
    m_pendingFormulas.clear();
    m_pendingCells.clear();
    if (!m_plan.valid())
        buildPlan(store);
    Runner runner(*this, store);
    m_plan.runAll(runner);
    const bool cycles = markCycles(store);
    return m_plan.ranks() > 0 || cycles;
}

void WorkbookRecalc::buildPlan(const FormulaStore& store)
{
    // each formula, and the formulas that read its cell, by slot
    const std::size_t n = store.formulas.size();
    std::vector<const CompiledFormula*> formulas(n, nullptr);
    m_readerStart.assign(n + 1, 0);
    m_readerList.clear();
    for (std::size_t f = 0; f < n; ++f) {
        m_readerStart[f] = int(m_readerList.size());
        const FormulaSlot& s = store.formulas[f];
        if (!s.alive)
            continue;
        formulas[f] = &s.code;
        m_index.forEachReader(s.sheet, s.row, s.col, [&](int d) {
            if (store.formulas[std::size_t(d)].alive)
                m_readerList.push_back(d);
        });
    }
    m_readerStart[n] = int(m_readerList.size());
    m_plan.build(formulas, m_readerStart, m_readerList);
}

bool WorkbookRecalc::markCycles(const FormulaStore& store)
{
    for (int f : m_plan.cycle()) {
        const FormulaSlot& s = store.formulas[std::size_t(f)];
        if (SheetData* sheet = sheetWithId(store, s.sheet))
            sheet->cellForWrite(s.row, s.col).value = Value::fromError(kCycleError);
    }
    return !m_plan.cycle().empty();
}

int WorkbookRecalc::runUnplanned(const std::vector<int>& roots, const FormulaStore& store)
{
    // Without a plan, the formulas downstream of the roots are found through
    // the dependency index and put in order on their own - cheap for the few
    // that an edit usually reaches. When they turn out many, answer -1: a
    // plan for every formula then costs about the same and serves what
    // follows.
    const std::vector<FormulaSlot>& formulas = store.formulas;
    if (m_reachedIn.size() < formulas.size()) {
        m_reachedIn.resize(formulas.size(), 0);
        m_waiting.resize(formulas.size(), 0);
    }
    if (++m_run == 0) { // the run numbers went round: forget the old ones
        std::fill(m_reachedIn.begin(), m_reachedIn.end(), 0);
        m_run = 1;
    }
    m_reached.clear();
    auto reach = [&](int f) {
        m_reachedIn[std::size_t(f)] = m_run;
        m_waiting[std::size_t(f)] = 0;
        m_reached.push_back(f);
    };
    auto forEachReader = [&](int f, auto&& fn) {
        const FormulaSlot& s = formulas[std::size_t(f)];
        m_index.forEachReader(s.sheet, s.row, s.col, [&](int d) {
            if (formulas[std::size_t(d)].alive)
                fn(d);
        });
    };
    for (int f : roots)
        if (formulas[std::size_t(f)].alive && m_reachedIn[std::size_t(f)] != m_run)
            reach(f);
    const std::size_t limit = std::max<std::size_t>(2048, formulas.size() / 8);
    for (std::size_t i = 0; i < m_reached.size(); ++i) {
        if (m_reached.size() > limit)
            return -1;
        forEachReader(m_reached[i], [&](int d) {
            if (m_reachedIn[std::size_t(d)] != m_run)
                reach(d);
            ++m_waiting[std::size_t(d)];
        });
    }
    // Kahn's order; what never becomes ready lies on or behind a cycle
    m_ready.clear();
    for (int f : m_reached)
        if (m_waiting[std::size_t(f)] == 0)
            m_ready.push_back(f);
    for (std::size_t head = 0; head < m_ready.size(); ++head) {
        const int f = m_ready[head];
        runOne(f, store);
        forEachReader(f, [&](int d) {
            if (--m_waiting[std::size_t(d)] == 0)
                m_ready.push_back(d);
        });
    }
    if (m_ready.size() < m_reached.size()) {
        m_plan.cycleMet();
        for (int f : m_reached) {
            const FormulaSlot& s = formulas[std::size_t(f)];
            if (m_waiting[std::size_t(f)] > 0)
                if (SheetData* sheet = sheetWithId(store, s.sheet))
                    sheet->cellForWrite(s.row, s.col).value = Value::fromError(kCycleError);
        }
    }
    return int(m_reached.size());
}

void WorkbookRecalc::runOne(int slot, const FormulaStore& store)
{
    const FormulaSlot& f = store.formulas[std::size_t(slot)];
    SheetData* sheet = sheetWithId(store, f.sheet);
    if (!sheet)
        return;
    Value& v = sheet->cellForWrite(f.row, f.col).value;
    m_oneCode.clear();
    if (!compileFast(f.code, m_oneCode) || !runFast(m_oneCode.code.data(), m_oneCode, store.byId, v))
        v = evaluate(f, store.cells);
}

Value WorkbookRecalc::evaluate(const FormulaSlot& f, EvalContext& cells)
{
    cells.hostRow = f.row;
    cells.hostCol = f.col;
    try {
        Value v = evaluateFormula(f.code, cells, m_stack);
        if (v.isText() && v.text.size() > kMaxTextLength)
            return Value::fromError(ErrorCode::Value);
        return v;
    } catch (const std::bad_alloc&) {
        // a formula whose result cannot be held fails alone, as #VALUE!
        m_stack.clear();
        return Value::fromError(ErrorCode::Value);
    } catch (const std::length_error&) {
        m_stack.clear();
        return Value::fromError(ErrorCode::Value);
    }
}

} // namespace bv::sheet
