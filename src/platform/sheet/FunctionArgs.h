#pragma once
// What the built-in functions share: operands read as one value, a number,
// a text or a boolean; the cells of ranges visited as the sheet stores
// them; the ordering of values; and the parts of the function table, one
// for each file of functions. For the sources of the engine only.
#include "platform/sheet/Functions.h"

#include <cmath>
#include <memory>
#include <span>
#include <type_traits>

namespace bv::sheet::fn {

// The most arguments a function takes.
constexpr int kManyArgs = 255;
// The most cells an array of values holds (SUMPRODUCT's operands).
constexpr double kMaxArrayCells = 1e6;

// The value of a cell; an empty value for one never stored.
const Value& cellOrEmpty(const EvalContext& ctx, std::uint32_t sheet, int r, int c);
// The value of an operand used where one value is expected.
Value deref(const EvalContext& ctx, const Operand& o);
// The part of a range that can hold anything: huge ranges over a small
// sheet cost what the sheet holds, not what the range names.
RangeRef used(const EvalContext& ctx, RangeRef r);
// Cells of an operand as a rectangle of values (a direct value is 1x1).
// Errors that prevent it (a deleted sheet, too many cells) go to `err`.
std::shared_ptr<const ValueArray> toArray(const EvalContext& ctx, const Operand& o, ErrorCode& err);
// Ordering of the spreadsheet programs: numbers < texts < booleans; texts
// ignore case. Empty compares as 0, "" or FALSE according to the other side.
int compareValues(const Value& x, const Value& y);

// Visits the stored cells of a range: f(row, col, value) answers false to
// stop. Cells never written are empty and not visited, so a range naming
// millions of cells costs what the sheet holds.
template <typename F> bool storedCells(const EvalContext& ctx, const RangeRef& r, F&& f)
{
    return ctx.forEachStored(r, &f, [](void* state, int row, int col, const Value& v) {
        return bool((*static_cast<std::remove_reference_t<F>*>(state))(row, col, v));
    });
}

inline long long areaOf(const RangeRef& r)
{
    if (r.r2 < r.r1 || r.c2 < r.c1)
        return 0;
    return (long long)(r.r2 - r.r1 + 1) * (r.c2 - r.c1 + 1);
}

inline bool num(const EvalContext& ctx, const Operand& o, double& out, ErrorCode& err)
{
    return valueToNumber(deref(ctx, o), out, err);
}

// Argument helpers: each returns false and sets the error on failure.
struct Args {
    const EvalContext& ctx;
    Operand* a;
    int n;
    ErrorCode err = ErrorCode::None;

    bool present(int i) const { return i < n && a[i].kind != Operand::Missing; }
    bool number(int i, double& out, double def = 0)
    {
        if (!present(i)) {
            out = def;
            return true;
        }
        return num(ctx, a[i], out, err);
    }
    bool integer(int i, long long& out, long long def = 0)
    {
        double d;
        if (!number(i, d, double(def)))
            return false;
        if (!std::isfinite(d) || std::fabs(d) > 9e15) {
            err = ErrorCode::Num;
            return false;
        }
        out = (long long)std::trunc(d);
        return true;
    }
    bool text(int i, QString& out)
    {
        Value v = present(i) ? deref(ctx, a[i]) : Value::empty();
        if (v.isError()) {
            err = v.error;
            return false;
        }
        out = valueToText(v);
        return true;
    }
    bool boolean(int i, bool& out, bool def)
    {
        if (!present(i)) {
            out = def;
            return true;
        }
        Value v = deref(ctx, a[i]);
        if (v.isError()) {
            err = v.error;
            return false;
        }
        if (v.isBool()) {
            out = v.boolean;
            return true;
        }
        if (v.isText()) {
            if (v.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
                v.text.compare(QLatin1String("VERDADEIRO"), Qt::CaseInsensitive) == 0) {
                out = true;
                return true;
            }
            if (v.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 ||
                v.text.compare(QLatin1String("FALSO"), Qt::CaseInsensitive) == 0) {
                out = false;
                return true;
            }
            err = ErrorCode::Value;
            return false;
        }
        double d;
        if (!valueToNumber(v, d, err))
            return false;
        out = d != 0;
        return true;
    }
    Operand fail() const { return Operand::error(err == ErrorCode::None ? ErrorCode::Value : err); }
};

inline Operand result(double d)
{
    if (!std::isfinite(d))
        return Operand::error(ErrorCode::Num);
    return Operand::number(d);
}

// Visits every value of the arguments the way SUM and its kin do: values
// given directly count as numbers (numeric text and booleans included);
// values in references count only when they are numbers; errors anywhere
// stop the walk.
template <typename F>
bool forEachNumber(const EvalContext& ctx, Operand* a, int n, ErrorCode& err, F&& f,
                   bool countAllInRefs = false)
{
    for (int i = 0; i < n; ++i) {
        const Operand& o = a[i];
        if (o.kind == Operand::Missing)
            continue;
        if (o.kind == Operand::Val) {
            double d;
            if (!valueToNumber(o.v, d, err))
                return false;
            f(d, o.v);
            continue;
        }
        if (!ctx.sheetExists(o.ref.sheet)) {
            err = ErrorCode::Ref;
            return false;
        }
        const bool whole = storedCells(ctx, o.ref, [&](int, int, const Value& v) {
            if (v.isNumber())
                f(v.number, v);
            else if (v.isError()) {
                err = v.error;
                return false;
            } else if (countAllInRefs && !v.isEmpty())
                f(0.0, v);
            return true;
        });
        if (!whole)
            return false;
    }
    return true;
}

// The rows of the function table, by file.
std::span<const FunctionInfo> mathFunctions();
std::span<const FunctionInfo> financialFunctions();
std::span<const FunctionInfo> dateFunctions();
std::span<const FunctionInfo> lookupFunctions();
std::span<const FunctionInfo> textFunctions();

} // namespace bv::sheet::fn
