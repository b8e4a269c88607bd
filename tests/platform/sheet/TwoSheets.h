/*
 * Gives the evaluator two in-memory sheets, ids 1 and 2, found through byId so that a sheet id
 * indexes the vector directly. names() hands the formula compiler a name-to-id and id-to-name
 * pair, while the overrides give out pointers straight into the stored cells, with no copy in
 * between.
 */
#pragma once
// Two sheets, "Um" (id 1) and "Dois" (id 2), read straight from their data
// by the general evaluator, as the quick route reads them.
#include "platform/sheet/Functions.h"
#include "platform/sheet/Workbook.h"

#include <vector>

namespace bv::sheet {

class TwoSheets : public EvalContext {
public:
    TwoSheets()
    {
        first.id = 1;
        first.name = "Um";
        second.id = 2;
        second.name = "Dois";
        // Slot 0 stays null so ids 1 and 2 index byId directly; a test may push more sheets onto
        // the vector.
        byId = {nullptr, &first, &second};
    }
    SheetNames names() const
    {
        return {[](const QString& n) -> std::uint32_t {
                    // Names are compared without regard to case; any other name gives 0, which
                    // sheetExists reports as no sheet.
                    return n.compare("Um", Qt::CaseInsensitive) == 0     ? 1
                           : n.compare("Dois", Qt::CaseInsensitive) == 0 ? 2
                                                                         : 0;
                },
                [](std::uint32_t id) {
                    return id == 1 ? QString("Um") : id == 2 ? QString("Dois") : QString();
                }};
    }
    const Value* cell(std::uint32_t sheet, int row, int col) const override
    {
        // An id past the vector, or a null slot, gives nullptr, so a missing sheet reads the same
        // as an unstored cell.
        const SheetData* s = sheet < byId.size() ? byId[sheet] : nullptr;
        const Cell* c = s ? s->cell(row, col) : nullptr;
        return c ? &c->value : nullptr;
    }
    bool sheetExists(std::uint32_t sheet) const override { return sheet == 1 || sheet == 2; }
    // Unlike cell(), these index byId with no range check, so the caller must pass the id of a
    // sheet that exists.
    int usedRows(std::uint32_t sheet) const override { return byId[sheet]->storedRows(); }
    int usedCols(std::uint32_t sheet) const override { return byId[sheet]->widest; }
    bool forEachStored(const RangeRef& r, void* state, StoredCellVisitor visit) const override
    {
        return byId[r.sheet]->forEachStored(r.r1, r.c1, r.r2, r.c2, [&](int row, int col, const Cell& c) {
            return visit(state, row, col, c.value);
        });
    }

    SheetData first, second;
    std::vector<SheetData*> byId;
};

} // namespace bv::sheet
