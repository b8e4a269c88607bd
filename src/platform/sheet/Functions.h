#pragma once
// Evaluation of compiled formulas and the built-in functions.
#include "platform/sheet/Formula.h"
#include "platform/sheet/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bv::sheet {

struct RangeRef {
    std::uint32_t sheet = 0;
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    bool single() const { return r1 == r2 && c1 == c2; }
};

// A rectangle of values computed element by element (the operands of
// SUMPRODUCT), row by row.
struct ValueArray {
    int rows = 1, cols = 1;
    std::vector<Value> cells;
};

struct Operand {
    enum Kind : std::uint8_t { Val, Ref, Missing, Array };
    Kind kind = Val;
    Value v;
    RangeRef ref;
    std::shared_ptr<const ValueArray> array;

    static Operand value(Value x)
    {
        Operand o;
        o.v = std::move(x);
        return o;
    }
    static Operand error(ErrorCode e) { return value(Value::fromError(e)); }
    static Operand number(double d) { return value(Value::fromNumber(d)); }
};

// What evaluation reads: cell values by sheet id, row and column.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    // nullptr for an empty cell or a missing sheet
    virtual const Value* cell(std::uint32_t sheet, int row, int col) const = 0;
    virtual bool sheetExists(std::uint32_t sheet) const = 0;
    // Bounds of the stored cells: every cell beyond them is empty.
    virtual int usedRows(std::uint32_t sheet) const = 0;
    virtual int usedCols(std::uint32_t sheet) const = 0;
    // Visits the stored cells of a range row by row (cells never written
    // are empty and left out): visit(state, row, col, value) answers false
    // to stop, and so does forEachStored then.
    using StoredCellVisitor = bool (*)(void* state, int row, int col, const Value& v);
    virtual bool forEachStored(const RangeRef& range, void* state, StoredCellVisitor visit) const = 0;
    // the cell whose formula is being evaluated (implicit intersection)
    int hostRow = 0;
    int hostCol = 0;
};

using FunctionImpl = Operand (*)(const EvalContext&, Operand* args, int argc);

struct FunctionInfo {
    const char* name;
    int minArgs;
    int maxArgs;
    FunctionImpl fn;
};

// Id of a function by name (case-insensitive), -1 when unknown.
int functionId(const QString& name);
const FunctionInfo& functionInfo(int id);

// Evaluates compiled code; `stack` is scratch space reused between calls.
Value evaluateFormula(const CompiledFormula& f, const EvalContext& ctx, std::vector<Operand>& stack);

// Conversions used by operators and functions (exposed for tests).
bool valueToNumber(const Value& v, double& out, ErrorCode& err);
QString valueToText(const Value& v);

} // namespace bv::sheet
