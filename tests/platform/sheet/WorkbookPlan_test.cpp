#include "CellAt.h"
#include "QtPrinters.h"
#include "TwoSheets.h"
#include "platform/sheet/DependencyIndex.h"
#include "platform/sheet/WorkbookPlan.h"
#include "platform/sheet/WorkbookRecalc.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace bv::sheet;

namespace {

// Formulas in cells of sheet Um, the plan of them, and the workbook's side
// of the plan's runs: the cells as the two sheets hold them, the general
// evaluator, and a count of the cells stored while the plan was bound.
class PlanFixture {
public:
    void put(const char* address, double number)
    {
        const CellPos p = cellAt(address);
        sheets.first.cellForWrite(p.row, p.col).value = Value::fromNumber(number);
    }
    Value at(const char* address) const
    {
        const CellPos p = cellAt(address);
        const Value* v = sheets.cell(1, p.row, p.col);
        return v ? *v : Value();
    }
    // A formula in a cell, stored unless told otherwise; answers its slot.
    int formula(const char* address, const char* text, bool storeItsCell = true)
    {
        const CellPos p = cellAt(address);
        formulas.push_back({compileFormula(text, 1, sheets.names()), 1, p.row, p.col, true});
        const int slot = int(formulas.size()) - 1;
        index.add(slot, formulas.back().code);
        if (storeItsCell)
            sheets.first.cellForWrite(p.row, p.col).formula = slot;
        return slot;
    }
    // A slot's formula written anew.
    void rewrite(int slot, const char* text)
    {
        FormulaSlot& f = formulas[std::size_t(slot)];
        index.remove(slot, f.code);
        f.code = compileFormula(text, 1, sheets.names());
        index.add(slot, f.code);
    }
    // The plan of every formula, with the readers the index tells.
    void build()
    {
        std::vector<const CompiledFormula*> code;
        std::vector<int> start, readers;
        for (const FormulaSlot& f : formulas) {
            start.push_back(int(readers.size()));
            code.push_back(&f.code);
            index.forEachReader(1, f.row, f.col, [&readers](int d) { readers.push_back(d); });
        }
        start.push_back(int(readers.size()));
        plan.build(code, start, readers);
    }
    void bind()
    {
        plan.bind(sheetsById(), [this](int slot) { return storedCell(slot); });
    }

    // the host of the plan's runs
    const std::vector<SheetData*>& sheetsById() const { return sheets.byId; }
    Value* storedCell(int slot)
    {
        const FormulaSlot& f = formulas[std::size_t(slot)];
        CellRow* row = sheets.first.rows.find(f.row);
        Cell* c = row ? row->find(f.col) : nullptr;
        return c ? &c->value : nullptr;
    }
    Value* storeCell(int slot)
    {
        if (plan.isBound(sheetsById()))
            ++storedWhileBound;
        const FormulaSlot& f = formulas[std::size_t(slot)];
        return &sheets.first.cellForWrite(f.row, f.col).value;
    }
    void evaluate(int slot, Value& out)
    {
        const FormulaSlot& f = formulas[std::size_t(slot)];
        sheets.hostRow = f.row;
        sheets.hostCol = f.col;
        out = evaluateFormula(f.code, sheets, stack);
    }

    TwoSheets sheets;
    std::vector<FormulaSlot> formulas;
    DependencyIndex index;
    WorkbookPlan plan;
    std::vector<Operand> stack;
    int storedWhileBound = 0;
};

} // namespace

// Each formula runs after those it reads, whatever order they were written
// in; formulas on a cycle, and those behind one, are left out of the order
// and listed apart.
TEST(WorkbookPlan, OrdersEachFormulaAfterThoseItReadsAndSetsCyclesApart)
{
    PlanFixture p;
    p.put("A1", 2);
    const int c1 = p.formula("C1", "B1*10");
    const int b1 = p.formula("B1", "A1+1");
    const int d1 = p.formula("D1", "C1+B1");
    const int e1 = p.formula("E1", "F1+1");
    const int f1 = p.formula("F1", "E1*2");
    const int g1 = p.formula("G1", "F1+A1"); // behind the cycle
    p.build();
    ASSERT_TRUE(p.plan.valid());
    EXPECT_LT(p.plan.rank(b1), p.plan.rank(c1));
    EXPECT_LT(p.plan.rank(c1), p.plan.rank(d1));
    for (int slot : {e1, f1, g1})
        EXPECT_EQ(p.plan.rank(slot), -1) << slot;
    std::vector<int> cycle = p.plan.cycle();
    std::sort(cycle.begin(), cycle.end());
    EXPECT_EQ(cycle, (std::vector<int>{e1, f1, g1}));
    EXPECT_TRUE(p.plan.cyclic());
    p.plan.runAll(p);
    EXPECT_EQ(p.at("B1"), Value::fromNumber(3));
    EXPECT_EQ(p.at("C1"), Value::fromNumber(30));
    EXPECT_EQ(p.at("D1"), Value::fromNumber(33));
}

// A formula written over another, or into a new cell, keeps the plan when
// the order still holds - at its old rank, or last when nothing reads it -
// and a change then reaches it by the edges it brought; anything else
// drops the plan.
TEST(WorkbookPlan, AnEditKeepsThePlanOnlyWhereTheOrderStillHolds)
{
    // A1 = 1, B1 = A1*2 (slot 0), C1 = B1+1 (slot 1), D1 = C1*2 (slot 2)
    enum { B1, C1, D1, New };
    struct Case {
        const char* name;
        int slot; // New: a formula in E1
        const char* text;
        std::vector<int> reads, readers;
        int rank;       // -1: the plan is dropped
        double checked; // E1, or D1 when no formula is new, after A1 = 5
    };
    const Case cases[] = {
        {"rewritten, reading earlier and read later", C1, "B1+100", {B1}, {D1}, 1, 220},
        {"new, read by nothing", New, "D1+1", {D1}, {}, 3, 23},
        {"new, reading and read by nothing", New, "7", {}, {}, 3, 7},
        {"rewritten to read a later formula", C1, "D1", {D1}, {D1}, -1, 0},
        {"rewritten, now read by an earlier formula", C1, "A1", {}, {B1}, -1, 0},
        {"new, read by a formula planned", New, "A1", {}, {D1}, -1, 0},
        {"new, reading its own cell", New, "E1+1", {New}, {}, -1, 0},
        {"new, reading a formula the plan does not know", New, "G1", {7}, {}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanFixture p;
        p.put("A1", 1);
        p.formula("B1", "A1*2");
        p.formula("C1", "B1+1");
        p.formula("D1", "C1*2");
        p.build();
        int oldRank = -1;
        if (c.slot == New) {
            p.formula("E1", c.text);
        } else {
            oldRank = p.plan.rank(c.slot);
            p.plan.remove(c.slot);
            p.rewrite(c.slot, c.text);
        }
        p.plan.place(c.slot, oldRank, p.formulas[std::size_t(c.slot)].code, c.reads, c.readers,
                     p.sheetsById(), p.storedCell(c.slot));
        EXPECT_EQ(p.plan.valid(), c.rank >= 0);
        if (c.rank < 0)
            continue;
        EXPECT_EQ(p.plan.rank(c.slot), c.rank);
        p.put("A1", 5);
        EXPECT_TRUE(p.plan.runFrom({B1, c.slot}, p));
        EXPECT_EQ(p.at(c.slot == New ? "E1" : "D1"), Value::fromNumber(c.checked));
    }
}

// Removing a formula leaves a dead rank; removing one on a cycle drops the
// plan, since what was behind the cycle may now run.
TEST(WorkbookPlan, RemovingAFormulaOnACycleDropsThePlan)
{
    PlanFixture p;
    const int b1 = p.formula("B1", "A1*2");
    const int c1 = p.formula("C1", "D1");
    const int d1 = p.formula("D1", "C1");
    p.build();
    p.plan.remove(b1);
    EXPECT_TRUE(p.plan.valid());
    EXPECT_EQ(p.plan.rank(b1), -1);
    p.plan.remove(c1);
    EXPECT_FALSE(p.plan.valid());
    EXPECT_EQ(p.plan.rank(d1), -1);
}

// Edits leave dead ranks and side edges behind: past about a thousand, the
// plan is dropped to be built afresh.
TEST(WorkbookPlan, ManyEditsDropThePlan)
{
    PlanFixture p;
    p.formula("B1", "A1*2");
    const int c1 = p.formula("C1", "B1+1");
    p.formula("D1", "C1*2");
    p.build();
    for (int edit = 1; edit <= 1025; ++edit) {
        p.plan.remove(c1);
        p.plan.place(c1, 1, p.formulas[std::size_t(c1)].code, {0}, {2}, p.sheetsById(), p.storedCell(c1));
        ASSERT_EQ(p.plan.valid(), edit <= 1024) << "edit " << edit;
    }
}

// The binding holds while no sheet stores a new cell and no sheet is
// added; storing into a cell already stored keeps it, and a bound run then
// reads the cells as they are.
TEST(WorkbookPlan, TheBindingHoldsWhileNoSheetStoresANewCell)
{
    PlanFixture p;
    p.put("A1", 1);
    p.sheets.second.cellForWrite(1, 1).value = Value::fromNumber(3);
    p.formula("B1", "A1*2");
    p.formula("C1", "Dois!A1+B1");
    p.build();
    EXPECT_FALSE(p.plan.isBound(p.sheetsById()));
    p.bind();
    EXPECT_TRUE(p.plan.isBound(p.sheetsById()));
    p.put("A1", 7);
    EXPECT_TRUE(p.plan.isBound(p.sheetsById())) << "a cell stored before";
    p.plan.runAll(p);
    EXPECT_EQ(p.at("C1"), Value::fromNumber(17));
    EXPECT_EQ(p.storedWhileBound, 0);

    p.sheets.second.cellForWrite(9, 26).value = Value::fromNumber(1);
    EXPECT_FALSE(p.plan.isBound(p.sheetsById())) << "a new cell on the other sheet";
    p.bind();
    SheetData third;
    third.id = 3;
    p.sheets.byId.push_back(&third);
    EXPECT_FALSE(p.plan.isBound(p.sheetsById())) << "a sheet added";
    p.sheets.byId.pop_back();
    p.bind();
    p.plan.unbind();
    EXPECT_FALSE(p.plan.isBound(p.sheetsById()));
}

// A bound run that meets a formula whose cell the binding lacks must not
// store that cell while bound: storing it moves the cells of its row, which
// the bound code reads. Builds with assertions stop there; the others drop
// the binding and go on unbound, with the figures of a fresh evaluation.
TEST(WorkbookPlan, ABoundRunMeetingAMissingCellGoesOnUnbound)
{
    // K1 lies just past the cells row 1 holds: storing it grows the row
    auto fill = [](PlanFixture& p, bool storeK1) {
        p.put("A1", 1);
        for (const char* cell : {"C1", "D1", "E1", "F1", "G1", "H1"})
            p.put(cell, 2);
        p.formula("K1", "A1*2", storeK1);
        p.formula("I1", "K1+C1+D1+H1");
        p.formula("J1", "SUM(C1:H1)+I1");
        p.build();
    };
    PlanFixture p;
    fill(p, false);
    p.bind(); // K1's cell is not stored: its step has none
    p.put("C1", 10);
    ASSERT_TRUE(p.plan.isBound(p.sheetsById()));
#ifdef NDEBUG
    p.plan.runAll(p);
    EXPECT_EQ(p.storedWhileBound, 0);
    EXPECT_FALSE(p.plan.isBound(p.sheetsById()));
    PlanFixture fresh;
    fill(fresh, true);
    fresh.put("C1", 10);
    fresh.plan.runAll(fresh);
    for (const char* cell : {"A1", "C1", "D1", "H1", "I1", "J1", "K1"})
        EXPECT_EQ(p.at(cell), fresh.at(cell)) << cell;
    EXPECT_EQ(p.at("J1"), Value::fromNumber(20 + 16));
#else
    EXPECT_DEATH(p.plan.runAll(p), "cell");
#endif
}
