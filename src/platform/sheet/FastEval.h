#pragma once
// The quick route of evaluation: formulas over numbers, booleans and the
// texts cells hold - arithmetic, comparisons, joining (&), IF, AND, OR,
// NOT, IFERROR, SUM, MIN, MAX, AVERAGE, SUMPRODUCT, ROUND and its kin,
// ABS, INT, YEAR, MONTH - compiled into a compact code that runs on a
// small stack of plain values, reading cells straight from the sheets. It
// covers what most plan formulas are; a formula it cannot compile, or a
// value it meets that it does not handle (an error, a text where a number
// is wanted, a division by zero), goes to the general evaluator, which
// then decides the result alone, so both routes always agree.
#include "platform/sheet/Formula.h"
#include "platform/sheet/Value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace bv::sheet {

struct SheetData;

enum class FastOp : std::uint8_t {
    Num,
    Bool,
    Str,
    Jump,     // skips the instructions that follow it (`sheet` of them)
    Unless,   // takes a condition; when false, skips as Jump does
    Ref,      // a cell by sheet, row and column
    Area,     // a range by sheet and top left, its bottom right in the AreaEnd after it
    GridArea, // the same, read cell by cell by position (SUMPRODUCT), never bound
    AreaEnd,
    Cell,  // a Ref bound to the cell's value (none: a cell never stored)
    Cells, // an Area bound to the values of its stored cells, in order
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Concat,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Neg,
    Plus,
    Percent,
    If,
    IfError,
    And,
    Or,
    Not,
    Sum,
    Min,
    Max,
    Average,
    SumProduct,
    Round,
    RoundUp,
    RoundDown,
    Trunc,
    Int,
    Abs,
    Year,
    Month,
    End
};

// Where an operator of two operands takes its right one: from the stack,
// or from the instruction itself as Num, Str, Ref or Cell hold it.
enum class Source : std::uint8_t { Stack, Number, Text, Ref, Cell };

struct FastIns {
    FastOp op = FastOp::End;
    std::uint8_t argc = 0;
    Source from = Source::Stack;
    // Ref, Area, GridArea: sheet id; Str: string index; Cells: how many;
    // Jump, Unless: how many instructions to skip
    std::uint32_t sheet = 0;
    union {
        double num;   // Num; Bool: 0 or 1
        struct {
            std::int32_t row, col; // Ref; Area: top left; AreaEnd: bottom right
        } at;
        const Value* cell;   // Cell; nullptr: empty
        std::uint32_t first; // Cells: its first value in FastCode::cells
    };
    FastIns() : num(0) {}
};

// Compiled code of many formulas, one after the other, each ending in End.
struct FastCode {
    std::vector<FastIns> code;
    std::vector<QString> strings;    // the formulas' text literals
    std::vector<const Value*> cells; // the values bound ranges read
    void clear()
    {
        code.clear();
        strings.clear();
        cells.clear();
    }
};

// Appends the code of one formula; false (and nothing appended) when the
// formula needs the general evaluator.
bool compileFast(const CompiledFormula& f, FastCode& out);

// Copies code[from, to) into `bound` (at the same places) with its cell
// references turned into the addresses of the values they read: the bound
// code reads cells without looking them up, and answers what the code
// would as long as no sheet stores a cell it did not hold (cells may then
// move). References to a sheet that does not exist, and ranges of many
// stored cells, stay as they are.
void bindFast(FastCode& code, std::size_t from, std::size_t to, const std::vector<SheetData*>& sheetsById,
              std::vector<FastIns>& bound);

// Runs a formula's code and writes the value it computes into `out` (a
// cell's value, whose text is reused). False, and `out` untouched, when the
// code met something only the general evaluator handles.
bool runFast(const FastIns* code, const FastCode& owner, const std::vector<SheetData*>& sheetsById,
             Value& out);

} // namespace bv::sheet
