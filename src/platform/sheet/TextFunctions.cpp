// The functions of texts, and those that tell what kind of value a cell
// holds (ISBLANK, ISNUMBER...) or turn it into a number (N, VALUE).
#include "platform/sheet/FunctionArgs.h"

#include <algorithm>

namespace bv::sheet::fn {

namespace {

Operand fnLeft(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    QString s;
    long long k;
    if (!g.text(0, s) || !g.integer(1, k, 1))
        return g.fail();
    // A negative count is #VALUE!; a count beyond the text is capped, so LEFT of "abc" with 10
    // gives "abc".
    if (k < 0)
        return Operand::error(ErrorCode::Value);
    return Operand::value(Value::fromText(s.left(qsizetype(std::min<long long>(k, s.size())))));
}

Operand fnRight(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    QString s;
    long long k;
    if (!g.text(0, s) || !g.integer(1, k, 1))
        return g.fail();
    if (k < 0)
        return Operand::error(ErrorCode::Value);
    return Operand::value(Value::fromText(s.right(qsizetype(std::min<long long>(k, s.size())))));
}

Operand fnMid(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    QString s;
    long long start, k;
    if (!g.text(0, s) || !g.integer(1, start) || !g.integer(2, k))
        return g.fail();
    // start is 1-based; a start past the end gives empty text rather than an error, so MID of
    // "abc" from 5 for 2 is "".
    if (start < 1 || k < 0)
        return Operand::error(ErrorCode::Value);
    if (start > s.size())
        return Operand::value(Value::fromText({}));
    return Operand::value(
        Value::fromText(s.mid(qsizetype(start - 1), qsizetype(std::min<long long>(k, s.size())))));
}

Operand fnLen(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    QString s;
    if (!g.text(0, s))
        return g.fail();
    // Counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as 2.
    return Operand::number(double(s.size()));
}

Operand fnUpper(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    QString s;
    if (!g.text(0, s))
        return g.fail();
    return Operand::value(Value::fromText(s.toUpper()));
}

Operand fnLower(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    QString s;
    if (!g.text(0, s))
        return g.fail();
    return Operand::value(Value::fromText(s.toLower()));
}

Operand fnTrim(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    QString s;
    if (!g.text(0, s))
        return g.fail();
    // only the space character, runs inside collapse to one
    QString out;
    bool space = false;
    for (QChar c : s) {
        if (c == u' ') {
            space = true;
            continue;
        }
        // A pending space is written only before the next non-space character and only after text
        // has begun, so leading and trailing runs vanish: "  a   b " becomes "a b".
        if (space && !out.isEmpty())
            out += u' ';
        space = false;
        out += c;
    }
    return Operand::value(Value::fromText(out));
}

Operand fnConcatenate(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    QString out;
    for (int i = 0; i < n; ++i) {
        QString s;
        if (!g.text(i, s))
            return g.fail();
        // The length is checked before appending, so a result that would exceed kMaxTextLength is
        // #VALUE! instead of being cut short.
        if (out.size() + s.size() > kMaxTextLength)
            return Operand::error(ErrorCode::Value);
        out += s;
    }
    return Operand::value(Value::fromText(out));
}

// --- information

Operand fnIsBlank(const EvalContext& ctx, Operand* a, int)
{
    // An argument given directly is blank only when omitted, so a literal empty text is not blank;
    // a reference is read and its cell tested for emptiness.
    if (a[0].kind != Operand::Ref)
        return Operand::value(Value::fromBool(a[0].kind == Operand::Missing));
    return Operand::value(Value::fromBool(deref(ctx, a[0]).isEmpty()));
}

Operand fnIsNumber(const EvalContext& ctx, Operand* a, int)
{
    return Operand::value(Value::fromBool(deref(ctx, a[0]).isNumber()));
}
Operand fnIsText(const EvalContext& ctx, Operand* a, int)
{
    return Operand::value(Value::fromBool(deref(ctx, a[0]).isText()));
}
Operand fnIsError(const EvalContext& ctx, Operand* a, int)
{
    return Operand::value(Value::fromBool(deref(ctx, a[0]).isError()));
}
Operand fnIsNa(const EvalContext& ctx, Operand* a, int)
{
    const Value v = deref(ctx, a[0]);
    return Operand::value(Value::fromBool(v.isError() && v.error == ErrorCode::NA));
}
Operand fnNa(const EvalContext&, Operand*, int)
{
    return Operand::error(ErrorCode::NA);
}

// Errors pass through, numbers stay, TRUE and FALSE become 1 and 0, and text or an empty cell
// becomes 0.
Operand fnN(const EvalContext& ctx, Operand* a, int)
{
    const Value v = deref(ctx, a[0]);
    if (v.isError())
        return Operand::value(v);
    if (v.isNumber())
        return Operand::number(v.number);
    if (v.isBool())
        return Operand::number(v.boolean ? 1 : 0);
    return Operand::number(0);
}

Operand fnValue(const EvalContext& ctx, Operand* a, int)
{
    const Value v = deref(ctx, a[0]);
    double d;
    ErrorCode e = ErrorCode::Value;
    // Booleans are refused before conversion, so VALUE(TRUE) is #VALUE!; other failures return the
    // error valueToNumber leaves in e, which starts as #VALUE!.
    if (v.isBool())
        return Operand::error(ErrorCode::Value);
    if (!valueToNumber(v, d, e))
        return Operand::error(e);
    return Operand::number(d);
}

// Each entry gives the name, the least and most argument counts, and the handler.
const FunctionInfo kTextFunctions[] = {
    {"CONCATENATE", 1, kManyArgs, fnConcatenate},
    {"ISBLANK", 1, 1, fnIsBlank},
    {"ISERROR", 1, 1, fnIsError},
    {"ISNA", 1, 1, fnIsNa},
    {"ISNUMBER", 1, 1, fnIsNumber},
    {"ISTEXT", 1, 1, fnIsText},
    {"LEFT", 1, 2, fnLeft},
    {"LEN", 1, 1, fnLen},
    {"LOWER", 1, 1, fnLower},
    {"MID", 3, 3, fnMid},
    {"N", 1, 1, fnN},
    {"NA", 0, 0, fnNa},
    {"RIGHT", 1, 2, fnRight},
    {"TRIM", 1, 1, fnTrim},
    {"UPPER", 1, 1, fnUpper},
    {"VALUE", 1, 1, fnValue},
};

} // namespace

std::span<const FunctionInfo> textFunctions()
{
    return kTextFunctions;
}

} // namespace bv::sheet::fn
