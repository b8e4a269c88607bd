#pragma once
// The formula language: compiled once into reverse Polish code with the
// referenced cells resolved to sheet ids, rows and columns, so that
// evaluation never parses text again.
#include "platform/sheet/Value.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace bv::sheet {

enum class Op : std::uint8_t {
    Num, Str, Bool, Err, Ref, Area, Func,
    Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge,
    Neg, Plus, Percent, Paren, Missing
};

enum RefFlag : std::uint8_t {
    Row1Abs = 1, Col1Abs = 2, Row2Abs = 4, Col2Abs = 8, ExplicitSheet = 16,
    // on an operator inside an argument of SUMPRODUCT: ranges combine
    // element by element into an array instead of meeting the formula's row
    ArrayOperands = 32
};

struct Token {
    Op op = Op::Num;
    std::uint8_t flags = 0;
    std::uint16_t argc = 0;  // Func: number of arguments
    std::int32_t a = 0;      // Func: function id (-1 unknown); Str: string index; Err: code; Bool: 0/1
    std::uint32_t sheet = 0; // Ref/Area: sheet id (0: the sheet no longer exists)
    std::int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    double num = 0;
};

struct CompiledFormula {
    std::vector<Token> code;
    std::vector<QString> strings; // string literals and unknown function names
};

// Raised when a formula text cannot be read; `position` is the offset of
// the offending character.
class FormulaError : public std::runtime_error {
public:
    FormulaError(const std::string& what, int position) : std::runtime_error(what), position(position) {}
    int position;
};

// How the compiler and the decompiler name sheets.
struct SheetNames {
    // sheet id by name (ignoring case), 0 when there is none
    std::function<std::uint32_t(const QString&)> idByName;
    // name by id, empty when the sheet no longer exists
    std::function<QString(std::uint32_t)> nameById;
};

struct CompileOptions {
    // Accept the way a Brazilian user types formulas: ';' between
    // arguments and ',' as decimal separator.
    bool localSeparators = false;
};

// `text` without the leading "=". Throws FormulaError.
CompiledFormula compileFormula(const QString& text, std::uint32_t hostSheet, const SheetNames& names,
                               CompileOptions options = {});
// The canonical text (English names, ',' between arguments, no "=").
QString decompileFormula(const CompiledFormula& f, std::uint32_t hostSheet, const SheetNames& names);
// Shifts the relative parts of every reference by (dRow, dCol), as a copy
// does; references pushed off the sheet become #REF!.
void offsetRelativeRefs(CompiledFormula& f, int dRow, int dCol);
// A text that two formulas share exactly when they are the same formula
// relative to their cells ("B2*2" in C2 and "B3*2" in C3): every cell
// reference is written as its offset from (row, col), or its absolute
// part. False when the text cannot be keyed (an unclosed quote).
bool relativeFormulaKey(const QString& text, int row, int col, QString& key);
// Quotes a sheet name when a formula needs it ('Impostos & Taxas').
QString quoteSheetName(const QString& name);

} // namespace bv::sheet
