#include "platform/sheet/FastEval.h"

#include "platform/sheet/DecimalRound.h"
#include "platform/sheet/Functions.h"
#include "platform/sheet/Workbook.h"

#include <cmath>
#include <limits>

namespace bv::sheet {

namespace {

constexpr int kMaxDepth = 64;

struct FunctionOps {
    int id;
    FastOp op;
    int minArgs, maxArgs; // as the quick route takes them
    bool areas;           // ranges allowed as arguments
};

const std::vector<FunctionOps>& functionOps()
{
    static const std::vector<FunctionOps> ops = [] {
        struct Named {
            const char* name;
            FastOp op;
            int minArgs, maxArgs;
            bool areas;
        };
        const Named named[] = {
            {"IF", FastOp::If, 2, 3, false},          {"IFERROR", FastOp::IfError, 2, 2, false},
            {"AND", FastOp::And, 1, 255, true},       {"OR", FastOp::Or, 1, 255, true},
            {"NOT", FastOp::Not, 1, 1, false},        {"SUM", FastOp::Sum, 1, 255, true},
            {"MIN", FastOp::Min, 1, 255, true},       {"MAX", FastOp::Max, 1, 255, true},
            {"AVERAGE", FastOp::Average, 1, 255, true}, {"ROUND", FastOp::Round, 2, 2, false},
            {"ROUNDUP", FastOp::RoundUp, 2, 2, false}, {"ROUNDDOWN", FastOp::RoundDown, 2, 2, false},
            {"TRUNC", FastOp::Trunc, 1, 2, false},    {"INT", FastOp::Int, 1, 1, false},
            {"ABS", FastOp::Abs, 1, 1, false},        {"TRUE", FastOp::Bool, 0, 0, false},
            {"FALSE", FastOp::Bool, 0, 0, false},
        };
        std::vector<FunctionOps> v;
        for (const Named& n : named)
            if (const int id = functionId(QString::fromLatin1(n.name)); id >= 0)
                v.push_back({id, n.op, n.minArgs, n.maxArgs, n.areas});
        return v;
    }();
    return ops;
}

const FunctionOps* opsOf(int id)
{
    for (const FunctionOps& f : functionOps())
        if (f.id == id)
            return &f;
    return nullptr;
}

// The operators of the quick route, by the formula operator they stand for;
// joining, which builds texts, is left to the general evaluator.
struct Operator {
    Op op;
    FastOp fast;
    int operands;
};

constexpr Operator kOperators[] = {
    {Op::Add, FastOp::Add, 2},   {Op::Sub, FastOp::Sub, 2},         {Op::Mul, FastOp::Mul, 2},
    {Op::Div, FastOp::Div, 2},   {Op::Pow, FastOp::Pow, 2},         {Op::Eq, FastOp::Eq, 2},
    {Op::Ne, FastOp::Ne, 2},     {Op::Lt, FastOp::Lt, 2},           {Op::Le, FastOp::Le, 2},
    {Op::Gt, FastOp::Gt, 2},     {Op::Ge, FastOp::Ge, 2},           {Op::Neg, FastOp::Neg, 1},
    {Op::Plus, FastOp::Plus, 1}, {Op::Percent, FastOp::Percent, 1},
};

const Operator* operatorOf(Op op)
{
    for (const Operator& o : kOperators)
        if (o.op == op)
            return &o;
    return nullptr;
}

} // namespace

bool compileFast(const CompiledFormula& f, FastCode& out)
{
    const std::size_t codeMark = out.code.size(), stringMark = out.strings.size();
    auto fail = [&] {
        out.code.resize(codeMark);
        out.strings.resize(stringMark);
        return false;
    };
    // what each stack entry will be: a value (false) or a range (true)
    bool area[kMaxDepth];
    int top = 0;
    auto push = [&](bool isArea) {
        if (top == kMaxDepth)
            return false;
        area[top++] = isArea;
        return true;
    };
    for (const Token& t : f.code) {
        FastIns ins;
        switch (t.op) {
        case Op::Num:
            ins.op = FastOp::Num;
            ins.num = t.num;
            if (!push(false))
                return fail();
            out.code.push_back(ins);
            break;
        case Op::Bool:
            ins.op = FastOp::Bool;
            ins.num = t.a ? 1 : 0;
            if (!push(false))
                return fail();
            out.code.push_back(ins);
            break;
        case Op::Str:
            ins.op = FastOp::Str;
            ins.sheet = std::uint32_t(out.strings.size());
            out.strings.push_back(f.strings[std::size_t(t.a)]);
            if (!push(false))
                return fail();
            out.code.push_back(ins);
            break;
        case Op::Ref:
        case Op::Area: {
            if (t.sheet == 0)
                return fail();
            const bool single = t.r1 == t.r2 && t.c1 == t.c2;
            ins.op = single ? FastOp::Ref : FastOp::Area;
            ins.sheet = t.sheet;
            ins.at = {t.r1, t.c1};
            if (!push(!single))
                return fail();
            out.code.push_back(ins);
            if (!single) {
                FastIns end;
                end.op = FastOp::AreaEnd;
                end.at = {t.r2, t.c2};
                out.code.push_back(end);
            }
            break;
        }
        case Op::Paren:
            break;
        case Op::Func: {
            const FunctionOps* fo = opsOf(t.a);
            if (!fo || t.argc < fo->minArgs || t.argc > fo->maxArgs || top < t.argc)
                return fail();
            for (int i = top - t.argc; i < top; ++i)
                if (area[i] && !fo->areas)
                    return fail();
            top -= t.argc;
            if (!push(false))
                return fail();
            ins.op = fo->op;
            ins.argc = std::uint8_t(t.argc);
            if (fo->op == FastOp::Bool) // TRUE(), FALSE()
                ins.num = fo->id == functionId(QStringLiteral("TRUE")) ? 1 : 0;
            out.code.push_back(ins);
            break;
        }
        default: {
            // operators, on values (not ranges) and not element by element
            const Operator* o = operatorOf(t.op);
            if (!o || top < o->operands || (t.flags & ArrayOperands))
                return fail();
            for (int i = top - o->operands; i < top; ++i)
                if (area[i])
                    return fail();
            top -= o->operands - 1;
            ins.op = o->fast;
            out.code.push_back(ins);
            break;
        }
        }
    }
    if (top != 1 || area[0])
        return fail();
    out.code.emplace_back(); // End
    return true;
}

namespace {

enum class Tag : std::uint8_t { Num, Bool, Empty, Str, Area };

struct Slot {
    double num;
    const void* p; // Str: the QString; Area: its first instruction
    Tag tag;
    bool ref; // read from a cell reference (functions treat those apart)
};

// The cell values a stack entry of the quick route can hold; an error in a
// cell sends the formula to the general evaluator.
bool readCell(const SheetData* s, int row, int col, Slot& out)
{
    out.ref = true;
    const Cell* c = s->cell(row, col);
    if (!c) {
        out.tag = Tag::Empty;
        out.num = 0;
        return true;
    }
    const Value& v = c->value;
    switch (v.type) {
    case ValueType::Number:
        out.tag = Tag::Num;
        out.num = v.number;
        return true;
    case ValueType::Empty:
        out.tag = Tag::Empty;
        out.num = 0;
        return true;
    case ValueType::Boolean:
        out.tag = Tag::Bool;
        out.num = v.boolean ? 1 : 0;
        return true;
    case ValueType::Text:
        out.tag = Tag::Str;
        out.p = &v.text;
        return true;
    case ValueType::Error:
        return false;
    }
    return false;
}

// A value used as a number; texts would need reading, which the general
// evaluator does.
bool number(const Slot& s, double& d)
{
    if (s.tag == Tag::Str || s.tag == Tag::Area)
        return false;
    d = s.num;
    return true;
}

// A value used as a condition; texts ("TRUE", "VERDADEIRO") go the long way.
bool truth(const Slot& s, bool& b)
{
    if (s.tag == Tag::Str || s.tag == Tag::Area)
        return false;
    b = s.num != 0;
    return true;
}

// The ordering of compareValues: numbers < texts < booleans, texts without
// case; an empty cell takes the other side's kind.
int compare(Slot x, Slot y)
{
    if (x.tag == Tag::Empty && y.tag == Tag::Empty)
        return 0;
    static const QString emptyText;
    auto fill = [](Slot& e, const Slot& other) {
        e.tag = other.tag;
        e.num = 0;
        e.p = &emptyText;
    };
    if (x.tag == Tag::Empty)
        fill(x, y);
    if (y.tag == Tag::Empty)
        fill(y, x);
    auto rank = [](Tag t) { return t == Tag::Num ? 0 : t == Tag::Str ? 1 : 2; };
    const int rx = rank(x.tag), ry = rank(y.tag);
    if (rx != ry)
        return rx < ry ? -1 : 1;
    if (x.tag == Tag::Str) {
        const int c = static_cast<const QString*>(x.p)->compare(*static_cast<const QString*>(y.p), Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return x.num < y.num ? -1 : x.num > y.num ? 1 : 0;
}

const SheetData* sheetOf(const std::vector<SheetData*>& byId, std::uint32_t id)
{
    return id < byId.size() ? byId[id] : nullptr;
}

// Visits the numbers of the arguments the way SUM and its kin count them:
// numbers and booleans given directly, only numbers from references (texts,
// booleans and empty cells there are left out). False on an error or a
// value only the general evaluator reads.
template <typename F>
bool numbersOf(const Slot* args, int n, const std::vector<SheetData*>& byId, F&& f)
{
    for (int i = 0; i < n; ++i) {
        const Slot& a = args[i];
        if (a.tag == Tag::Area) {
            const FastIns* ins = static_cast<const FastIns*>(a.p);
            const SheetData* s = sheetOf(byId, ins->sheet);
            if (!s)
                return false;
            const bool clean = s->forEachStored(ins->at.row, ins->at.col, ins[1].at.row, ins[1].at.col,
                                                [&f](int, int, const Cell& c) {
                                                    if (c.value.isNumber())
                                                        f(c.value.number);
                                                    return !c.value.isError();
                                                });
            if (!clean)
                return false;
        } else if (a.ref) {
            if (a.tag == Tag::Num)
                f(a.num);
        } else {
            if (a.tag == Tag::Str)
                return false;
            f(a.num);
        }
    }
    return true;
}

// AND and OR: booleans and numbers count; from references, texts and empty
// cells are left out.
bool logicalOf(const Slot* args, int n, const std::vector<SheetData*>& byId, bool isAnd, bool& out)
{
    bool acc = isAnd, any = false;
    auto take = [&](bool b) {
        acc = isAnd ? (acc && b) : (acc || b);
        any = true;
    };
    for (int i = 0; i < n; ++i) {
        const Slot& a = args[i];
        if (a.tag == Tag::Area) {
            const FastIns* ins = static_cast<const FastIns*>(a.p);
            const SheetData* s = sheetOf(byId, ins->sheet);
            if (!s)
                return false;
            const bool clean = s->forEachStored(ins->at.row, ins->at.col, ins[1].at.row, ins[1].at.col,
                                                [&take](int, int, const Cell& c) {
                                                    const Value& v = c.value;
                                                    if (v.isNumber())
                                                        take(v.number != 0);
                                                    else if (v.isBool())
                                                        take(v.boolean);
                                                    return !v.isError();
                                                });
            if (!clean)
                return false;
        } else if (a.ref) {
            if (a.tag == Tag::Num || a.tag == Tag::Bool)
                take(a.num != 0);
        } else {
            bool b;
            if (!truth(a, b))
                return false;
            take(b);
        }
    }
    out = acc;
    return any;
}

bool finite(double d) { return std::isfinite(d); }

// What an operation answers when it declines its operands (a division by
// zero): like any result that is not finite, it sends the formula to the
// general evaluator.
constexpr double kDecline = std::numeric_limits<double>::quiet_NaN();

// An operation on one or two numbers, taken from the top of the stack and
// replaced by its result. False for a text operand or a result that is not
// finite.
template <int N, typename F>
bool numeric(Slot* st, int& top, F f)
{
    double x[N];
    for (int i = 0; i < N; ++i)
        if (!number(st[top - N + i], x[i]))
            return false;
    double r;
    if constexpr (N == 1)
        r = f(x[0]);
    else
        r = f(x[0], x[1]);
    if (!finite(r))
        return false;
    top -= N - 1;
    st[top - 1] = {r, nullptr, Tag::Num, false};
    return true;
}

// The comparisons, from Eq to Ge in the order of FastOp: whether each holds
// when the left value orders before, with or after the right one.
constexpr bool kComparisons[6][3] = {
    {false, true, false}, // =
    {true, false, true},  // <>
    {true, false, false}, // <
    {true, true, false},  // <=
    {false, false, true}, // >
    {false, true, true},  // >=
};
static_assert(int(FastOp::Ge) - int(FastOp::Eq) == 5, "the comparisons follow one another in FastOp");

} // namespace

bool runFast(const FastIns* ins, const FastCode& owner, const std::vector<SheetData*>& byId, FastResult& out)
{
    Slot st[kMaxDepth];
    int top = 0;
    for (;; ++ins) {
        switch (ins->op) {
        case FastOp::Num:
            st[top++] = {ins->num, nullptr, Tag::Num, false};
            break;
        case FastOp::Bool:
            st[top++] = {ins->num, nullptr, Tag::Bool, false};
            break;
        case FastOp::Str:
            st[top++] = {0, &owner.strings[ins->sheet], Tag::Str, false};
            break;
        case FastOp::Ref: {
            const SheetData* s = sheetOf(byId, ins->sheet);
            if (!s || !readCell(s, ins->at.row, ins->at.col, st[top]))
                return false;
            ++top;
            break;
        }
        case FastOp::Area:
            st[top++] = {0, ins, Tag::Area, true};
            ++ins; // AreaEnd
            break;
        case FastOp::AreaEnd:
        case FastOp::End:
            break;
        case FastOp::Add:
            if (!numeric<2>(st, top, [](double x, double y) { return x + y; }))
                return false;
            break;
        case FastOp::Sub:
            if (!numeric<2>(st, top, [](double x, double y) { return x - y; }))
                return false;
            break;
        case FastOp::Mul:
            if (!numeric<2>(st, top, [](double x, double y) { return x * y; }))
                return false;
            break;
        case FastOp::Div:
            if (!numeric<2>(st, top, [](double x, double y) { return y == 0 ? kDecline : x / y; }))
                return false;
            break;
        case FastOp::Pow:
            if (!numeric<2>(st, top,
                            [](double x, double y) { return x == 0 && y <= 0 ? kDecline : std::pow(x, y); }))
                return false;
            break;
        case FastOp::Neg:
            if (!numeric<1>(st, top, [](double x) { return -x; }))
                return false;
            break;
        case FastOp::Plus:
            if (!numeric<1>(st, top, [](double x) { return x; }))
                return false;
            break;
        case FastOp::Percent:
            if (!numeric<1>(st, top, [](double x) { return x / 100; }))
                return false;
            break;
        case FastOp::Int:
            if (!numeric<1>(st, top, [](double x) { return std::floor(x); }))
                return false;
            break;
        case FastOp::Abs:
            if (!numeric<1>(st, top, [](double x) { return std::fabs(x); }))
                return false;
            break;
        case FastOp::Eq:
        case FastOp::Ne:
        case FastOp::Lt:
        case FastOp::Le:
        case FastOp::Gt:
        case FastOp::Ge: {
            const int c = compare(st[top - 2], st[top - 1]);
            const bool b = kComparisons[int(ins->op) - int(FastOp::Eq)][c + 1];
            --top;
            st[top - 1] = {b ? 1.0 : 0.0, nullptr, Tag::Bool, false};
            break;
        }
        case FastOp::If: {
            Slot* a = st + top - ins->argc;
            bool c;
            if (!truth(a[0], c))
                return false;
            a[0] = c ? a[1] : ins->argc == 3 ? a[2] : Slot{0, nullptr, Tag::Bool, false};
            top -= ins->argc - 1;
            break;
        }
        case FastOp::IfError: // no error reaches this route
            --top;
            break;
        case FastOp::And:
        case FastOp::Or: {
            bool b;
            if (!logicalOf(st + top - ins->argc, ins->argc, byId, ins->op == FastOp::And, b))
                return false;
            top -= ins->argc - 1;
            st[top - 1] = {b ? 1.0 : 0.0, nullptr, Tag::Bool, false};
            break;
        }
        case FastOp::Not: {
            bool b;
            if (!truth(st[top - 1], b))
                return false;
            st[top - 1] = {b ? 0.0 : 1.0, nullptr, Tag::Bool, false};
            break;
        }
        case FastOp::Sum:
        case FastOp::Min:
        case FastOp::Max:
        case FastOp::Average: {
            double acc = 0;
            long long count = 0;
            const FastOp op = ins->op;
            auto take = [&](double d) {
                if (op == FastOp::Min)
                    acc = count == 0 || d < acc ? d : acc;
                else if (op == FastOp::Max)
                    acc = count == 0 || d > acc ? d : acc;
                else
                    acc += d;
                ++count;
            };
            if (!numbersOf(st + top - ins->argc, ins->argc, byId, take))
                return false;
            if (op == FastOp::Average) {
                if (count == 0)
                    return false;
                acc /= double(count);
            }
            if (!finite(acc))
                return false;
            top -= ins->argc - 1;
            st[top - 1] = {acc, nullptr, Tag::Num, false};
            break;
        }
        case FastOp::Round:
        case FastOp::RoundUp:
        case FastOp::RoundDown:
        case FastOp::Trunc: {
            const int n = ins->argc;
            double x, d = 0;
            if (!number(st[top - n], x) || (n == 2 && !number(st[top - 1], d)))
                return false;
            if (!finite(d) || std::fabs(d) > 9e15)
                return false;
            const RoundMode mode = ins->op == FastOp::Round    ? RoundMode::Nearest
                                   : ins->op == FastOp::RoundUp ? RoundMode::Up
                                                                : RoundMode::Down;
            const double r = roundDecimal(x, (long long)std::trunc(d), mode);
            if (!finite(r))
                return false;
            top -= n - 1;
            st[top - 1] = {r, nullptr, Tag::Num, false};
            break;
        }
        }
        if (ins->op == FastOp::End)
            break;
    }
    const Slot& r = st[0];
    switch (r.tag) {
    case Tag::Num:
    case Tag::Empty: // a formula pointing at an empty cell shows 0
        out.type = ValueType::Number;
        out.number = r.num;
        return true;
    case Tag::Bool:
        out.type = ValueType::Boolean;
        out.boolean = r.num != 0;
        return true;
    case Tag::Str:
        out.type = ValueType::Text;
        out.text = static_cast<const QString*>(r.p);
        return true;
    case Tag::Area:
        break;
    }
    return false;
}

void storeFast(Value& v, const FastResult& r)
{
    switch (r.type) {
    case ValueType::Number:
        if (v.type == ValueType::Text)
            v.text = QString();
        v.type = ValueType::Number;
        v.number = r.number;
        v.error = ErrorCode::None;
        break;
    case ValueType::Boolean:
        if (v.type == ValueType::Text)
            v.text = QString();
        v.type = ValueType::Boolean;
        v.boolean = r.boolean;
        v.error = ErrorCode::None;
        break;
    default:
        if (&v.text != r.text)
            v.text = *r.text;
        v.type = ValueType::Text;
        v.error = ErrorCode::None;
        break;
    }
}

} // namespace bv::sheet
