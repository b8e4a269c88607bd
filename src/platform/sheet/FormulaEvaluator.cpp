// Evaluation of compiled formulas: the operators, applied to single values
// or element by element, a quick path for formulas of numbers alone, and
// the general evaluator over a stack of operands.
#include "platform/sheet/FunctionArgs.h"

#include <algorithm>
#include <cmath>

namespace bv::sheet {

namespace {

Value binaryArith(Op op, double x, double y)
{
    double r = 0;
    switch (op) {
    case Op::Add:
        r = x + y;
        break;
    case Op::Sub:
        r = x - y;
        break;
    case Op::Mul:
        r = x * y;
        break;
    case Op::Div:
        if (y == 0)
            return Value::fromError(ErrorCode::Div0);
        r = x / y;
        break;
    case Op::Pow:
        if (x == 0 && y < 0)
            return Value::fromError(ErrorCode::Div0);
        if (x == 0 && y == 0)
            return Value::fromError(ErrorCode::Num);
        r = std::pow(x, y);
        break;
    default:
        break;
    }
    if (!std::isfinite(r))
        return Value::fromError(ErrorCode::Num);
    return Value::fromNumber(r);
}

// An operator on two single values, with the spreadsheet rules for each
// kind of value.
Value binaryOp(Op op, const Value& x, const Value& y)
{
    if (x.isError())
        return x;
    if (y.isError())
        return y;
    if (op == Op::Concat) {
        QString joined = valueToText(x);
        const QString right = valueToText(y);
        if (joined.size() + right.size() > kMaxTextLength)
            return Value::fromError(ErrorCode::Value);
        joined += right;
        return Value::fromText(joined);
    }
    if (op >= Op::Eq && op <= Op::Ge) {
        const int c = fn::compareValues(x, y);
        bool b = false;
        switch (op) {
        case Op::Eq:
            b = c == 0;
            break;
        case Op::Ne:
            b = c != 0;
            break;
        case Op::Lt:
            b = c < 0;
            break;
        case Op::Le:
            b = c <= 0;
            break;
        case Op::Gt:
            b = c > 0;
            break;
        default:
            b = c >= 0;
            break;
        }
        return Value::fromBool(b);
    }
    double dx, dy;
    ErrorCode e = ErrorCode::None;
    if (!valueToNumber(x, dx, e) || !valueToNumber(y, dy, e))
        return Value::fromError(e);
    return binaryArith(op, dx, dy);
}

Value unaryOp(Op op, const Value& v)
{
    double d;
    ErrorCode e = ErrorCode::None;
    if (!valueToNumber(v, d, e))
        return Value::fromError(e);
    return Value::fromNumber(op == Op::Neg ? -d : op == Op::Percent ? d / 100 : d);
}

bool isMultiCell(const Operand& o)
{
    return o.kind == Operand::Array || (o.kind == Operand::Ref && !o.ref.single());
}

// An operator applied element by element. A single value or a single row
// or column stretches over the other operand, as in the spreadsheet
// programs; positions outside a smaller array give #N/A.
Operand elementwise(const EvalContext& ctx, Op op, const Operand& a, const Operand* b)
{
    ErrorCode err = ErrorCode::None;
    const auto x = fn::toArray(ctx, a, err);
    const auto y = b ? fn::toArray(ctx, *b, err) : nullptr;
    if (!x || (b && !y))
        return Operand::error(err);
    auto out = std::make_shared<ValueArray>();
    out->rows = y ? std::max(x->rows, y->rows) : x->rows;
    out->cols = y ? std::max(x->cols, y->cols) : x->cols;
    if (double(out->rows) * out->cols > fn::kMaxArrayCells)
        return Operand::error(ErrorCode::Num);
    out->cells.reserve(std::size_t(out->rows) * std::size_t(out->cols));
    auto at = [](const ValueArray& g, int r, int c) -> const Value* {
        const int rr = g.rows == 1 ? 0 : r, cc = g.cols == 1 ? 0 : c;
        if (rr >= g.rows || cc >= g.cols)
            return nullptr;
        return &g.cells[std::size_t(rr) * std::size_t(g.cols) + std::size_t(cc)];
    };
    const Value na = Value::fromError(ErrorCode::NA);
    for (int r = 0; r < out->rows; ++r)
        for (int c = 0; c < out->cols; ++c) {
            const Value* vx = at(*x, r, c);
            if (!y) {
                out->cells.push_back(vx ? unaryOp(op, *vx) : na);
                continue;
            }
            const Value* vy = at(*y, r, c);
            out->cells.push_back(vx && vy ? binaryOp(op, *vx, *vy) : na);
        }
    Operand o;
    o.kind = Operand::Array;
    o.array = std::move(out);
    return o;
}

bool isSingleCell(const Token& t)
{
    return t.r1 == t.r2 && t.c1 == t.c2;
}

// The common case of a plan: arithmetic over numbers and SUM of ranges of
// numbers. It runs on a small stack of doubles with no Value copies and
// gives up (answers false) on anything else - texts, booleans, errors,
// other functions, comparisons - which the general evaluator then handles
// from the start, so both always agree.
bool evaluateNumeric(const CompiledFormula& f, const EvalContext& ctx, double& out)
{
    static const int sumId = functionId(QStringLiteral("SUM"));
    constexpr int kDepth = 32;
    double num[kDepth];
    const Token* area[kDepth]; // a range of several cells, only for SUM
    int top = 0;
    auto cellNumber = [&ctx](std::uint32_t sheet, int r, int c, double& d) {
        const Value* v = ctx.cell(sheet, r, c);
        if (!v || v->isEmpty()) {
            d = 0;
            return true;
        }
        if (!v->isNumber())
            return false;
        d = v->number;
        return true;
    };
    for (const Token& t : f.code) {
        switch (t.op) {
        case Op::Num:
            if (top == kDepth)
                return false;
            area[top] = nullptr;
            num[top++] = t.num;
            break;
        case Op::Ref:
        case Op::Area:
            if (top == kDepth || !t.sheet || !ctx.sheetExists(t.sheet))
                return false;
            if (isSingleCell(t)) {
                if (!cellNumber(t.sheet, t.r1, t.c1, num[top]))
                    return false;
                area[top++] = nullptr;
            } else {
                area[top] = &t;
                num[top++] = 0;
            }
            break;
        case Op::Paren:
            break;
        case Op::Neg:
        case Op::Plus:
        case Op::Percent:
            if (top < 1 || area[top - 1])
                return false;
            if (t.op == Op::Neg)
                num[top - 1] = -num[top - 1];
            else if (t.op == Op::Percent)
                num[top - 1] /= 100;
            break;
        case Op::Add:
        case Op::Sub:
        case Op::Mul:
        case Op::Div:
        case Op::Pow: {
            if (top < 2 || area[top - 1] || area[top - 2])
                return false;
            const Value r = binaryArith(t.op, num[top - 2], num[top - 1]);
            if (!r.isNumber())
                return false;
            num[top - 2] = r.number;
            --top;
            break;
        }
        case Op::Func: {
            const int argc = t.argc;
            if (t.a != sumId || sumId < 0 || argc < 1 || top < argc)
                return false;
            double s = 0;
            for (int i = top - argc; i < top; ++i) {
                if (!area[i]) {
                    s += num[i];
                    continue;
                }
                const Token& a = *area[i];
                const bool numbers = fn::storedCells(ctx, RangeRef{a.sheet, a.r1, a.c1, a.r2, a.c2},
                                                     [&s](int, int, const Value& v) {
                                                         if (v.isNumber())
                                                             s += v.number;
                                                         return !v.isError();
                                                     });
                if (!numbers)
                    return false;
            }
            if (!std::isfinite(s))
                return false;
            top -= argc;
            area[top] = nullptr;
            num[top++] = s;
            break;
        }
        default:
            return false;
        }
    }
    if (top != 1 || area[0])
        return false;
    out = num[0];
    return true;
}

} // namespace

Value evaluateFormula(const CompiledFormula& f, const EvalContext& ctx, std::vector<Operand>& st)
{
    double d;
    if (evaluateNumeric(f, ctx, d))
        return Value::fromNumber(d);
    st.clear();
    for (const Token& t : f.code) {
        switch (t.op) {
        case Op::Num:
            st.push_back(Operand::number(t.num));
            break;
        case Op::Str:
            st.push_back(Operand::value(Value::fromText(f.strings[std::size_t(t.a)])));
            break;
        case Op::Bool:
            st.push_back(Operand::value(Value::fromBool(t.a != 0)));
            break;
        case Op::Err:
            st.push_back(Operand::error(ErrorCode(t.a)));
            break;
        case Op::Ref:
        case Op::Area: {
            if (!t.sheet || !ctx.sheetExists(t.sheet)) {
                st.push_back(Operand::error(ErrorCode::Ref));
                break;
            }
            Operand o;
            o.kind = Operand::Ref;
            o.ref = {t.sheet, t.r1, t.c1, t.r2, t.c2};
            st.push_back(std::move(o));
            break;
        }
        case Op::Missing: {
            Operand o;
            o.kind = Operand::Missing;
            st.push_back(std::move(o));
            break;
        }
        case Op::Paren:
            break;
        case Op::Func: {
            const int argc = t.argc;
            if (int(st.size()) < argc)
                return Value::fromError(ErrorCode::Value);
            Operand* args = st.data() + (st.size() - std::size_t(argc));
            Operand r;
            if (t.a < 0) {
                r = Operand::error(ErrorCode::Name);
            } else {
                r = functionInfo(t.a).fn(ctx, args, argc);
            }
            st.resize(st.size() - std::size_t(argc));
            st.push_back(std::move(r));
            break;
        }
        case Op::Neg:
        case Op::Plus:
        case Op::Percent: {
            if (st.empty())
                return Value::fromError(ErrorCode::Value);
            if ((t.flags & ArrayOperands) && isMultiCell(st.back())) {
                st.back() = elementwise(ctx, t.op, st.back(), nullptr);
                break;
            }
            st.back() = Operand::value(unaryOp(t.op, fn::deref(ctx, st.back())));
            break;
        }
        default: {
            if (st.size() < 2)
                return Value::fromError(ErrorCode::Value);
            Operand& left = st[st.size() - 2];
            if ((t.flags & ArrayOperands) && (isMultiCell(left) || isMultiCell(st.back()))) {
                left = elementwise(ctx, t.op, left, &st.back());
                st.pop_back();
                break;
            }
            const Value y = fn::deref(ctx, st.back());
            st.pop_back();
            st.back() = Operand::value(binaryOp(t.op, fn::deref(ctx, st.back()), y));
            break;
        }
        }
    }
    if (st.size() != 1)
        return Value::fromError(ErrorCode::Value);
    Value v = fn::deref(ctx, st.back());
    if (v.isEmpty())
        return Value::fromNumber(0); // a formula pointing at an empty cell shows 0
    return v;
}

} // namespace bv::sheet
