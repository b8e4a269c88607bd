// The functions of numbers and conditions: sums, averages, extremes and
// counts, SUMPRODUCT, IF and its kin, AND, OR, NOT, rounding and the
// usual mathematics.
#include "platform/sheet/DecimalRound.h"
#include "platform/sheet/FunctionArgs.h"

#include <cmath>
#include <vector>

namespace bv::sheet::fn {

namespace {

// forEachNumber calls the lambda for each number taken from the arguments and answers false with
// err set when it meets an error, which becomes the result.
Operand fnSum(const EvalContext& ctx, Operand* a, int n)
{
    double s = 0;
    ErrorCode err = ErrorCode::None;
    if (!forEachNumber(ctx, a, n, err, [&](double d, const Value&) { s += d; }))
        return Operand::error(err);
    return result(s);
}

// Divides by how many numbers were visited: 2, 4 and 9 give 15 / 3 = 5, and with none the answer
// is #DIV/0!.
Operand fnAverage(const EvalContext& ctx, Operand* a, int n)
{
    double s = 0;
    long long c = 0;
    ErrorCode err = ErrorCode::None;
    if (!forEachNumber(ctx, a, n, err, [&](double d, const Value&) {
            s += d;
            ++c;
        }))
        return Operand::error(err);
    if (!c)
        return Operand::error(ErrorCode::Div0);
    return result(s / double(c));
}

// The first number seeds m through any; with no numbers at all the answer is 0, not an error.
Operand minMax(const EvalContext& ctx, Operand* a, int n, bool isMax)
{
    double m = 0;
    bool any = false;
    ErrorCode err = ErrorCode::None;
    if (!forEachNumber(ctx, a, n, err, [&](double d, const Value&) {
            if (!any || (isMax ? d > m : d < m))
                m = d;
            any = true;
        }))
        return Operand::error(err);
    return result(m);
}
Operand fnMin(const EvalContext& c, Operand* a, int n)
{
    return minMax(c, a, n, false);
}
Operand fnMax(const EvalContext& c, Operand* a, int n)
{
    return minMax(c, a, n, true);
}

// A direct value counts when valueToNumber accepts it, while a referenced cell counts only when it
// holds a number; only stored cells are visited.
Operand fnCount(const EvalContext& ctx, Operand* a, int n)
{
    long long c = 0;
    for (int i = 0; i < n; ++i) {
        const Operand& o = a[i];
        if (o.kind == Operand::Missing)
            continue;
        if (o.kind == Operand::Val) {
            double d;
            ErrorCode e;
            if (!o.v.isError() && !o.v.isEmpty() && valueToNumber(o.v, d, e))
                ++c;
            continue;
        }
        storedCells(ctx, o.ref, [&c](int, int, const Value& v) {
            c += v.isNumber();
            return true;
        });
    }
    return Operand::number(double(c));
}

// Every direct value counts whatever it holds; in references each stored non-empty cell counts.
Operand fnCountA(const EvalContext& ctx, Operand* a, int n)
{
    long long c = 0;
    for (int i = 0; i < n; ++i) {
        const Operand& o = a[i];
        if (o.kind == Operand::Missing)
            continue;
        if (o.kind == Operand::Val) {
            ++c;
            continue;
        }
        storedCells(ctx, o.ref, [&c](int, int, const Value& v) {
            c += !v.isEmpty();
            return true;
        });
    }
    return Operand::number(double(c));
}

// Empty cells and empty texts are blank, so the answer is the area minus the stored cells that are
// neither, e.g. 50 cells with 12 non-blank give 38.
Operand fnCountBlank(const EvalContext& ctx, Operand* a, int)
{
    if (a[0].kind != Operand::Ref)
        return Operand::error(ErrorCode::Value);
    long long filled = 0; // every cell not stored is blank
    storedCells(ctx, a[0].ref, [&filled](int, int, const Value& v) {
        filled += !(v.isEmpty() || (v.isText() && v.text.isEmpty()));
        return true;
    });
    return Operand::number(double(areaOf(a[0].ref) - filled));
}

// Each argument becomes a grid through toArray, and all must match the first grid's rows and
// columns, else #VALUE!. Cells at the same position k are multiplied and the products added: {1,2}
// and {3,4} give 1*3 + 2*4 = 11.
Operand fnSumProduct(const EvalContext& ctx, Operand* a, int n)
{
    std::vector<std::shared_ptr<const ValueArray>> grids;
    for (int i = 0; i < n; ++i) {
        ErrorCode err = ErrorCode::None;
        grids.push_back(toArray(ctx, a[i], err));
        if (!grids.back())
            return Operand::error(err);
        if (grids.back()->rows != grids[0]->rows || grids.back()->cols != grids[0]->cols)
            return Operand::error(ErrorCode::Value);
    }
    double s = 0;
    const std::size_t cells = grids[0]->cells.size();
    for (std::size_t k = 0; k < cells; ++k) {
        double p = 1;
        for (const auto& g : grids) {
            const Value& v = g->cells[k];
            if (v.isError())
                return Operand::error(v.error);
            // texts and booleans of an array count as zero
            p *= v.isNumber() ? v.number : 0.0;
        }
        s += p;
    }
    return result(s);
}

// A chosen branch left empty answers 0, and a false condition with no third argument answers
// FALSE; the branch is returned as an operand, so a reference stays a reference.
Operand fnIf(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    bool c;
    if (!g.boolean(0, c, false))
        return g.fail();
    if (c)
        return a[1].kind == Operand::Missing ? Operand::number(0) : a[1];
    if (n < 3)
        return Operand::value(Value::fromBool(false));
    return a[2].kind == Operand::Missing ? Operand::number(0) : a[2];
}

// Only the first argument is dereferenced for the test; otherwise it is returned unchanged.
Operand fnIfError(const EvalContext& ctx, Operand* a, int)
{
    Value v = deref(ctx, a[0]);
    if (v.isError())
        return a[1].kind == Operand::Missing ? Operand::number(0) : a[1];
    return a[0];
}

// acc starts true for AND and false for OR. Direct values go through Args::boolean; in references
// only numbers and booleans count, texts and empty cells are skipped, and the first error cell
// ends the call. If nothing was counted, the answer is #VALUE!.
Operand andOr(const EvalContext& ctx, Operand* a, int n, bool isAnd)
{
    bool acc = isAnd;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const Operand& o = a[i];
        if (o.kind == Operand::Missing)
            continue;
        if (o.kind == Operand::Val) {
            Args g{ctx, a, n};
            bool b;
            if (!g.boolean(i, b, false))
                return g.fail();
            acc = isAnd ? (acc && b) : (acc || b);
            any = true;
            continue;
        }
        ErrorCode err = ErrorCode::None;
        storedCells(ctx, o.ref, [&](int, int, const Value& v) {
            if (v.isError()) {
                err = v.error;
                return false;
            }
            if (v.isNumber() || v.isBool()) {
                const bool b = v.isBool() ? v.boolean : v.number != 0;
                acc = isAnd ? (acc && b) : (acc || b);
                any = true;
            }
            return true;
        });
        if (err != ErrorCode::None)
            return Operand::error(err);
    }
    if (!any)
        return Operand::error(ErrorCode::Value);
    return Operand::value(Value::fromBool(acc));
}
Operand fnAnd(const EvalContext& c, Operand* a, int n)
{
    return andOr(c, a, n, true);
}
Operand fnOr(const EvalContext& c, Operand* a, int n)
{
    return andOr(c, a, n, false);
}

Operand fnNot(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    bool b;
    if (!g.boolean(0, b, false))
        return g.fail();
    return Operand::value(Value::fromBool(!b));
}

Operand fnTrue(const EvalContext&, Operand*, int)
{
    return Operand::value(Value::fromBool(true));
}
Operand fnFalse(const EvalContext&, Operand*, int)
{
    return Operand::value(Value::fromBool(false));
}

// Defines a one-argument handler that reads argument 0 as a number x and returns EXPR through
// result.
#define UNARY_MATH(NAME, EXPR)                                                                               \
    Operand NAME(const EvalContext& ctx, Operand* a, int n)                                                  \
    {                                                                                                        \
        Args g{ctx, a, n};                                                                                   \
        double x;                                                                                            \
        if (!g.number(0, x))                                                                                 \
            return g.fail();                                                                                 \
        return result(EXPR);                                                                                 \
    }

UNARY_MATH(fnAbs, std::fabs(x))
UNARY_MATH(fnInt, std::floor(x))
UNARY_MATH(fnSign, double((x > 0) - (x < 0)))
UNARY_MATH(fnExp, std::exp(x))

#undef UNARY_MATH

Operand fnSqrt(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double x;
    if (!g.number(0, x))
        return g.fail();
    // Negative input gives #NUM!.
    if (x < 0)
        return Operand::error(ErrorCode::Num);
    return result(std::sqrt(x));
}

Operand fnLn(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double x;
    if (!g.number(0, x))
        return g.fail();
    // Zero and negative input give #NUM!.
    if (x <= 0)
        return Operand::error(ErrorCode::Num);
    return result(std::log(x));
}

// Both the number and the digit count must read cleanly before roundDecimal applies the mode.
Operand roundImpl(const EvalContext& ctx, Operand* a, int n, RoundMode mode)
{
    Args g{ctx, a, n};
    double x;
    long long digits;
    if (!g.number(0, x) || !g.integer(1, digits))
        return g.fail();
    return result(roundDecimal(x, digits, mode));
}
Operand fnRound(const EvalContext& c, Operand* a, int n)
{
    return roundImpl(c, a, n, RoundMode::Nearest);
}
Operand fnRoundUp(const EvalContext& c, Operand* a, int n)
{
    return roundImpl(c, a, n, RoundMode::Up);
}
Operand fnRoundDown(const EvalContext& c, Operand* a, int n)
{
    return roundImpl(c, a, n, RoundMode::Down);
}
Operand fnTrunc(const EvalContext& c, Operand* a, int n)
{
    // With one argument, a two-operand copy supplies 0 digits, so TRUNC(x) rounds down to 0
    // decimal places.
    if (n < 2) {
        Operand b[2] = {a[0], Operand::number(0)};
        return roundImpl(c, b, 2, RoundMode::Down);
    }
    return roundImpl(c, a, n, RoundMode::Down);
}

Operand fnMod(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double x, d;
    if (!g.number(0, x) || !g.number(1, d))
        return g.fail();
    if (d == 0)
        return Operand::error(ErrorCode::Div0);
    // x - d * floor(x / d) gives the result the divisor's sign: MOD(-7, 3) = -7 - 3 * (-3) = 2,
    // and MOD(7, -3) = 7 - (-3) * (-3) = -2.
    return result(x - d * std::floor(x / d));
}

Operand fnPower(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double x, y;
    if (!g.number(0, x) || !g.number(1, y))
        return g.fail();
    // 0 to a negative power is #DIV/0! and 0 to the power 0 is #NUM!; every other pair goes
    // straight to std::pow.
    if (x == 0 && y < 0)
        return Operand::error(ErrorCode::Div0);
    if (x == 0 && y == 0)
        return Operand::error(ErrorCode::Num);
    return result(std::pow(x, y));
}

// Entries pair each function name with two argument counts and its handler, in alphabetical order
// of name.
const FunctionInfo kMathFunctions[] = {
    {"ABS", 1, 1, fnAbs},
    {"AND", 1, kManyArgs, fnAnd},
    {"AVERAGE", 1, kManyArgs, fnAverage},
    {"COUNT", 1, kManyArgs, fnCount},
    {"COUNTA", 1, kManyArgs, fnCountA},
    {"COUNTBLANK", 1, 1, fnCountBlank},
    {"EXP", 1, 1, fnExp},
    {"FALSE", 0, 0, fnFalse},
    {"IF", 2, 3, fnIf},
    {"IFERROR", 2, 2, fnIfError},
    {"INT", 1, 1, fnInt},
    {"LN", 1, 1, fnLn},
    {"MAX", 1, kManyArgs, fnMax},
    {"MIN", 1, kManyArgs, fnMin},
    {"MOD", 2, 2, fnMod},
    {"NOT", 1, 1, fnNot},
    {"OR", 1, kManyArgs, fnOr},
    {"POWER", 2, 2, fnPower},
    {"ROUND", 2, 2, fnRound},
    {"ROUNDDOWN", 2, 2, fnRoundDown},
    {"ROUNDUP", 2, 2, fnRoundUp},
    {"SIGN", 1, 1, fnSign},
    {"SQRT", 1, 1, fnSqrt},
    {"SUM", 1, kManyArgs, fnSum},
    {"SUMPRODUCT", 1, kManyArgs, fnSumProduct},
    {"TRUE", 0, 0, fnTrue},
    {"TRUNC", 1, 2, fnTrunc},
};

} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const FunctionInfo> mathFunctions()
{
    return kMathFunctions;
}

} // namespace bv::sheet::fn
