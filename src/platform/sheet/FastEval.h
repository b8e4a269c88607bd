#pragma once
// The quick route of evaluation: formulas over numbers, booleans and the
// texts cells hold - arithmetic, comparisons, IF, AND, OR, NOT, IFERROR,
// SUM, MIN, MAX, AVERAGE, ROUND and its kin, ABS, INT - compiled into a
// compact code that runs on a small stack of plain values, reading cells
// straight from the sheets. It covers what most plan formulas are; a
// formula it cannot compile, or a value it meets that it does not handle
// (an error, a text where a number is wanted, a division by zero), goes to
// the general evaluator, which then decides the result alone, so both
// routes always agree.
#include "platform/sheet/Formula.h"
#include "platform/sheet/Value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace bv::sheet {

struct SheetData;

enum class FastOp : std::uint8_t {
    Num, Bool, Str, Ref, Area, AreaEnd,
    Add, Sub, Mul, Div, Pow, Eq, Ne, Lt, Le, Gt, Ge, Neg, Plus, Percent,
    If, IfError, And, Or, Not, Sum, Min, Max, Average, Round, RoundUp, RoundDown, Trunc, Int, Abs,
    End
};

struct FastIns {
    FastOp op = FastOp::End;
    std::uint8_t argc = 0;
    std::uint32_t sheet = 0; // Ref, Area: sheet id; Str: string index
    union {
        double num;   // Num; Bool: 0 or 1
        struct {
            std::int32_t row, col; // Ref; Area: top left; AreaEnd: bottom right
        } at;
    };
    FastIns() : num(0) {}
};

// Compiled code of many formulas, one after the other, each ending in End.
struct FastCode {
    std::vector<FastIns> code;
    std::vector<QString> strings; // the formulas' text literals
    void clear()
    {
        code.clear();
        strings.clear();
    }
};

// Appends the code of one formula; false (and nothing appended) when the
// formula needs the general evaluator.
bool compileFast(const CompiledFormula& f, FastCode& out);

// The value a formula's code computes. False when the code met something
// only the general evaluator handles.
struct FastResult {
    ValueType type = ValueType::Number;
    double number = 0;
    bool boolean = false;
    const QString* text = nullptr; // a literal or the text of a cell
};
bool runFast(const FastIns* code, const FastCode& owner, const std::vector<SheetData*>& sheetsById,
             FastResult& out);

// Writes a result into a cell's value, reusing what it holds.
void storeFast(Value& v, const FastResult& r);

} // namespace bv::sheet
