#include "platform/sheet/FunctionArgs.h"

#include "platform/sheet/EntryParser.h"
#include "platform/sheet/NumberFormat.h"

namespace bv::sheet {

bool valueToNumber(const Value& v, double& out, ErrorCode& err)
{
    switch (v.type) {
    case ValueType::Empty:
        out = 0;
        return true;
    case ValueType::Number:
        out = v.number;
        return true;
    case ValueType::Boolean:
        out = v.boolean ? 1 : 0;
        return true;
    case ValueType::Error:
        err = v.error;
        return false;
    case ValueType::Text: {
        const QString t = v.text.trimmed();
        if (parseLocalNumber(t, out) || parseInvariantNumber(t, out))
            return true;
        err = ErrorCode::Value;
        return false;
    }
    }
    err = ErrorCode::Value;
    return false;
}

QString valueToText(const Value& v)
{
    switch (v.type) {
    case ValueType::Empty:
        return {};
    case ValueType::Number:
        return numberToText(v.number);
    case ValueType::Text:
        return v.text;
    case ValueType::Boolean:
        return v.boolean ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    case ValueType::Error:
        return errorText(v.error);
    }
    return {};
}

namespace fn {

namespace {

const Value emptyValue;

} // namespace

const Value& cellOrEmpty(const EvalContext& ctx, std::uint32_t sheet, int r, int c)
{
    const Value* v = ctx.cell(sheet, r, c);
    return v ? *v : emptyValue;
}

Value deref(const EvalContext& ctx, const Operand& o)
{
    if (o.kind == Operand::Missing)
        return Value::empty();
    if (o.kind == Operand::Val)
        return o.v;
    if (o.kind == Operand::Array) // where one value is expected: the first
        return o.array->cells.empty() ? Value::fromError(ErrorCode::Value) : o.array->cells.front();
    const RangeRef& r = o.ref;
    if (!ctx.sheetExists(r.sheet))
        return Value::fromError(ErrorCode::Ref);
    if (r.single())
        return cellOrEmpty(ctx, r.sheet, r.r1, r.c1);
    // implicit intersection with the formula's own row or column
    if (r.c1 == r.c2 && ctx.hostRow >= r.r1 && ctx.hostRow <= r.r2)
        return cellOrEmpty(ctx, r.sheet, ctx.hostRow, r.c1);
    if (r.r1 == r.r2 && ctx.hostCol >= r.c1 && ctx.hostCol <= r.c2)
        return cellOrEmpty(ctx, r.sheet, r.r1, ctx.hostCol);
    return Value::fromError(ErrorCode::Value);
}

RangeRef used(const EvalContext& ctx, RangeRef r)
{
    r.r2 = std::min(r.r2, ctx.usedRows(r.sheet));
    r.c2 = std::min(r.c2, ctx.usedCols(r.sheet));
    return r;
}

std::shared_ptr<const ValueArray> toArray(const EvalContext& ctx, const Operand& o, ErrorCode& err)
{
    if (o.kind == Operand::Array)
        return o.array;
    auto g = std::make_shared<ValueArray>();
    if (o.kind != Operand::Ref) {
        g->cells.push_back(o.kind == Operand::Missing ? Value::empty() : o.v);
        return g;
    }
    const RangeRef& r = o.ref;
    if (!ctx.sheetExists(r.sheet)) {
        err = ErrorCode::Ref;
        return nullptr;
    }
    g->rows = r.r2 - r.r1 + 1;
    g->cols = r.c2 - r.c1 + 1;
    if (double(g->rows) * g->cols > kMaxArrayCells) {
        err = ErrorCode::Num;
        return nullptr;
    }
    g->cells.reserve(std::size_t(g->rows) * std::size_t(g->cols));
    for (int row = r.r1; row <= r.r2; ++row)
        for (int col = r.c1; col <= r.c2; ++col)
            g->cells.push_back(cellOrEmpty(ctx, r.sheet, row, col));
    return g;
}

int compareValues(const Value& x0, const Value& y0)
{
    auto rank = [](const Value& v) { return v.isNumber() ? 0 : v.isText() ? 1 : 2; };
    Value x = x0, y = y0;
    if (x.isEmpty() && y.isEmpty())
        return 0;
    if (x.isEmpty())
        x = y.isNumber() ? Value::fromNumber(0) : y.isText() ? Value::fromText({}) : Value::fromBool(false);
    if (y.isEmpty())
        y = x.isNumber() ? Value::fromNumber(0) : x.isText() ? Value::fromText({}) : Value::fromBool(false);
    const int rx = rank(x), ry = rank(y);
    if (rx != ry)
        return rx < ry ? -1 : 1;
    if (x.isNumber())
        return x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
    if (x.isText()) {
        const int c = x.text.compare(y.text, Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return int(x.boolean) - int(y.boolean);
}

} // namespace fn

} // namespace bv::sheet
