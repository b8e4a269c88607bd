#include "platform/sheet/FastEval.h"

#include "platform/sheet/DateSerial.h"
#include "platform/sheet/DecimalRound.h"
#include "platform/sheet/Functions.h"
#include "platform/sheet/NumberFormat.h"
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
            {"IF", FastOp::If, 2, 3, false},
            {"IFERROR", FastOp::IfError, 2, 2, false},
            {"AND", FastOp::And, 1, 255, true},
            {"OR", FastOp::Or, 1, 255, true},
            {"NOT", FastOp::Not, 1, 1, false},
            {"SUM", FastOp::Sum, 1, 255, true},
            {"MIN", FastOp::Min, 1, 255, true},
            {"MAX", FastOp::Max, 1, 255, true},
            {"AVERAGE", FastOp::Average, 1, 255, true},
            {"ROUND", FastOp::Round, 2, 2, false},
            {"ROUNDUP", FastOp::RoundUp, 2, 2, false},
            {"ROUNDDOWN", FastOp::RoundDown, 2, 2, false},
            {"TRUNC", FastOp::Trunc, 1, 2, false},
            {"INT", FastOp::Int, 1, 1, false},
            {"ABS", FastOp::Abs, 1, 1, false},
            {"TRUE", FastOp::Bool, 0, 0, false},
            {"FALSE", FastOp::Bool, 0, 0, false},
            {"YEAR", FastOp::Year, 1, 1, false},
            {"MONTH", FastOp::Month, 1, 1, false},
            {"SUMPRODUCT", FastOp::SumProduct, 1, 255, true},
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

// The operators of the quick route, by the formula operator they stand for.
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
    {Op::Plus, FastOp::Plus, 1}, {Op::Percent, FastOp::Percent, 1}, {Op::Concat, FastOp::Concat, 2},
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
    std::vector<FastIns>& code = out.code;
    const std::size_t codeMark = code.size(), stringMark = out.strings.size();
    auto fail = [&] {
        code.resize(codeMark);
        out.strings.resize(stringMark);
        return false;
    };
    // What each stack entry will be, a value (false) or a range (true), and
    // where the code that computes it starts.
    bool area[kMaxDepth];
    std::size_t start[kMaxDepth];
    int top = 0;
    auto push = [&](bool isArea, std::size_t from) {
        if (top == kMaxDepth)
            return false;
        start[top] = from;
        area[top++] = isArea;
        return true;
    };
    // A jump over the `skip` instructions at `at`, put in before them.
    auto jumpAt = [&](std::size_t at, FastOp op, std::size_t skip) {
        FastIns j;
        j.op = op;
        j.sheet = std::uint32_t(skip);
        code.insert(code.begin() + std::ptrdiff_t(at), j);
    };
    for (const Token& t : f.code) {
        FastIns ins;
        switch (t.op) {
        case Op::Num:
        case Op::Bool:
            ins.op = t.op == Op::Num ? FastOp::Num : FastOp::Bool;
            ins.num = t.op == Op::Num ? t.num : t.a ? 1 : 0;
            if (!push(false, code.size()))
                return fail();
            code.push_back(ins);
            break;
        case Op::Str:
            ins.op = FastOp::Str;
            ins.sheet = std::uint32_t(out.strings.size());
            out.strings.push_back(f.strings[std::size_t(t.a)]);
            if (!push(false, code.size()))
                return fail();
            code.push_back(ins);
            break;
        case Op::Ref:
        case Op::Area: {
            if (t.sheet == 0)
                return fail();
            const bool single = t.r1 == t.r2 && t.c1 == t.c2;
            ins.op = single ? FastOp::Ref : FastOp::Area;
            ins.sheet = t.sheet;
            ins.at = {t.r1, t.c1};
            if (!push(!single, code.size()))
                return fail();
            code.push_back(ins);
            if (!single) {
                FastIns end;
                end.op = FastOp::AreaEnd;
                end.at = {t.r2, t.c2};
                code.push_back(end);
            }
            break;
        }
        case Op::Paren:
            break;
        case Op::Func: {
            const FunctionOps* fo = opsOf(t.a);
            if (!fo || t.argc < fo->minArgs || t.argc > fo->maxArgs || top < t.argc)
                return fail();
            const int first = top - t.argc;
            for (int i = first; i < top; ++i) {
                if (area[i] && !fo->areas)
                    return fail();
                // SUMPRODUCT multiplies ranges cell by cell, by position
                if (fo->op == FastOp::SumProduct) {
                    if (!area[i])
                        return fail();
                    code[start[i]].op = FastOp::GridArea;
                }
            }
            const std::size_t from = t.argc ? start[first] : code.size();
            if (fo->op == FastOp::If) {
                // Only the branch the condition picks runs: the code of the
                // other is jumped over.
                const std::size_t then = start[first + 1];
                const std::size_t otherwise = t.argc == 3 ? start[first + 2] : code.size();
                if (t.argc == 3) {
                    jumpAt(otherwise, FastOp::Jump, code.size() - otherwise);
                } else { // no third branch: FALSE
                    FastIns no;
                    no.op = FastOp::Bool;
                    no.num = 0;
                    jumpAt(otherwise, FastOp::Jump, 1);
                    code.push_back(no);
                }
                jumpAt(then, FastOp::Unless, otherwise - then + 1); // to the other branch
            } else if (fo->op == FastOp::IfError) {
                // No error reaches this route: the value is the first one.
                jumpAt(start[first + 1], FastOp::Jump, code.size() - start[first + 1]);
            } else {
                ins.op = fo->op;
                ins.argc = std::uint8_t(t.argc);
                if (fo->op == FastOp::Bool) // TRUE(), FALSE()
                    ins.num = fo->id == functionId(QStringLiteral("TRUE")) ? 1 : 0;
                code.push_back(ins);
            }
            top = first;
            if (!push(false, from))
                return fail();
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
            ins.op = o->fast;
            // A number, a text or a cell just pushed as the right operand
            // goes into the operator itself: one instruction less to run.
            const FastIns& last = code.back();
            if (o->operands == 2 && start[top - 1] == code.size() - 1 &&
                (last.op == FastOp::Num || last.op == FastOp::Str || last.op == FastOp::Ref)) {
                const Source from = last.op == FastOp::Num   ? Source::Number
                                    : last.op == FastOp::Str ? Source::Text
                                                             : Source::Ref;
                ins = last; // its number, string or cell
                ins.op = o->fast;
                ins.from = from;
                code.pop_back();
            }
            const std::size_t from = start[top - o->operands];
            top -= o->operands;
            push(false, from);
            code.push_back(ins);
            break;
        }
        }
    }
    if (top != 1 || area[0])
        return fail();
    code.emplace_back(); // End
    return true;
}

namespace {

enum class Tag : std::uint8_t { Num, Bool, Empty, Str, Area };

struct Slot {
    union {
        double num;    // Num, Bool (0 or 1), Empty (0)
        const void* p; // Str: the QString; Area: its first instruction
    };
    Tag tag;
    bool ref; // read from a cell reference (functions treat those apart)
};

Slot numberSlot(double d)
{
    Slot s;
    s.num = d;
    s.tag = Tag::Num;
    s.ref = false;
    return s;
}

Slot boolSlot(bool b)
{
    Slot s;
    s.num = b ? 1 : 0;
    s.tag = Tag::Bool;
    s.ref = false;
    return s;
}

Slot textSlot(const QString* t)
{
    Slot s;
    s.p = t;
    s.tag = Tag::Str;
    s.ref = false;
    return s;
}

// The cell values a stack entry of the quick route can hold; an error in a
// cell sends the formula to the general evaluator.
bool readValue(const Value* v, Slot& out)
{
    out.ref = true;
    if (!v) {
        out.tag = Tag::Empty;
        out.num = 0;
        return true;
    }
    if (v->type == ValueType::Number) { // the common case first
        out.tag = Tag::Num;
        out.num = v->number;
        return true;
    }
    switch (v->type) {
    case ValueType::Empty:
        out.tag = Tag::Empty;
        out.num = 0;
        return true;
    case ValueType::Boolean:
        out.tag = Tag::Bool;
        out.num = v->boolean ? 1 : 0;
        return true;
    case ValueType::Text:
        out.tag = Tag::Str;
        out.p = &v->text;
        return true;
    case ValueType::Number:
    case ValueType::Error:
        break;
    }
    return false;
}

const Value* valueAt(const SheetData* s, int row, int col)
{
    const Cell* c = s->cell(row, col);
    return c ? &c->value : nullptr;
}

const SheetData* sheetOf(const std::vector<SheetData*>& byId, std::uint32_t id)
{
    return id < byId.size() ? byId[id] : nullptr;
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

const QString kEmptyText;

// The ordering of compareValues: numbers < texts < booleans, texts without
// case; an empty cell takes the other side's kind.
int compare(Slot x, Slot y)
{
    if (x.tag == Tag::Empty && y.tag == Tag::Empty)
        return 0;
    auto fill = [](Slot& e, const Slot& other) {
        e.tag = other.tag;
        if (other.tag == Tag::Str)
            e.p = &kEmptyText;
        else
            e.num = 0;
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

// Visits the stored values of a range, in rows then columns: f(value)
// answers false to stop. False when f stopped or the sheet is gone.
template <typename F>
bool storedValues(const FastIns* ins, const FastCode& owner, const std::vector<SheetData*>& byId, F&& f)
{
    if (ins->op == FastOp::Cells) {
        const Value* const* v = owner.cells.data() + ins->first;
        for (std::uint32_t i = 0; i < ins->sheet; ++i)
            if (!f(*v[i]))
                return false;
        return true;
    }
    const SheetData* s = sheetOf(byId, ins->sheet);
    return s && s->forEachStored(ins->at.row, ins->at.col, ins[1].at.row, ins[1].at.col,
                                 [&f](int, int, const Cell& c) { return f(c.value); });
}

// SUM, MIN, MAX and AVERAGE of the arguments, counted the way the general
// evaluator counts them: numbers and booleans given directly, only numbers
// from references (texts, booleans and empty cells there are left out).
// False on an error, a value only the general evaluator reads, or an
// average of nothing.
template <FastOp Op>
[[gnu::noinline]] bool aggregate(const Slot* args, int n, const FastCode& owner,
                                 const std::vector<SheetData*>& byId, double& out)
{
    double acc = 0;
    long long count = 0;
    auto take = [&acc, &count](double d) {
        if constexpr (Op == FastOp::Min)
            acc = count == 0 || d < acc ? d : acc;
        else if constexpr (Op == FastOp::Max)
            acc = count == 0 || d > acc ? d : acc;
        else
            acc += d;
        ++count;
    };
    for (int i = 0; i < n; ++i) {
        const Slot& a = args[i];
        if (a.tag == Tag::Num) {
            take(a.num);
        } else if (a.tag == Tag::Area) {
            const bool clean =
                storedValues(static_cast<const FastIns*>(a.p), owner, byId, [&take](const Value& v) {
                    if (v.isNumber())
                        take(v.number);
                    return !v.isError();
                });
            if (!clean)
                return false;
        } else if (!a.ref) {
            if (a.tag == Tag::Str)
                return false;
            take(a.num);
        }
    }
    if constexpr (Op == FastOp::Average) {
        if (count == 0)
            return false;
        acc /= double(count);
    }
    out = acc;
    return std::isfinite(acc);
}

// AND and OR: booleans and numbers count; from references, texts and empty
// cells are left out.
[[gnu::noinline]] bool logicalOf(const Slot* args, int n, const FastCode& owner,
                                 const std::vector<SheetData*>& byId, bool isAnd, bool& out)
{
    bool acc = isAnd, any = false;
    auto take = [&](bool b) {
        acc = isAnd ? (acc && b) : (acc || b);
        any = true;
    };
    for (int i = 0; i < n; ++i) {
        const Slot& a = args[i];
        if (a.tag == Tag::Area) {
            const bool clean =
                storedValues(static_cast<const FastIns*>(a.p), owner, byId, [&take](const Value& v) {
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

// SUMPRODUCT of ranges of one shape: the products of the cells at each
// position, in rows then columns, summed; texts, booleans and empty cells
// count as zero. False on an error in a cell, or ranges of other shapes.
[[gnu::noinline]] bool sumProduct(const Slot* args, int n, const std::vector<SheetData*>& byId, double& out)
{
    constexpr int kMaxRanges = 8;
    if (n < 1 || n > kMaxRanges)
        return false;
    const SheetData* sheets[kMaxRanges] = {};
    const FastIns* at[kMaxRanges] = {};
    for (int i = 0; i < n; ++i) {
        at[i] = static_cast<const FastIns*>(args[i].p);
        sheets[i] = sheetOf(byId, at[i]->sheet);
        if (!sheets[i])
            return false;
    }
    const long long rows = at[0][1].at.row - at[0]->at.row + 1, cols = at[0][1].at.col - at[0]->at.col + 1;
    for (int i = 1; i < n; ++i)
        if (at[i][1].at.row - at[i]->at.row + 1 != rows || at[i][1].at.col - at[i]->at.col + 1 != cols)
            return false;
    if (double(rows) * double(cols) > 1e6)
        return false;
    double s = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            double p = 1;
            for (int i = 0; i < n; ++i) {
                const Value* v = valueAt(sheets[i], at[i]->at.row + r, at[i]->at.col + c);
                if (v && v->isError())
                    return false;
                p *= v && v->isNumber() ? v->number : 0.0;
            }
            s += p;
        }
    out = s;
    return std::isfinite(s);
}

bool finite(double d) { return std::isfinite(d); }

// What an operation answers when it declines its operands (a division by
// zero): like any result that is not finite, it sends the formula to the
// general evaluator.
constexpr double kDecline = std::numeric_limits<double>::quiet_NaN();

// An operation on the numbers of a[0] (and a[1]), its result put in a[0].
// False for a text operand or a result that is not finite.
template <int N, typename F> bool numeric(Slot* a, F f)
{
    double x[N];
    for (int i = 0; i < N; ++i)
        if (!number(a[i], x[i]))
            return false;
    double r;
    if constexpr (N == 1)
        r = f(x[0]);
    else
        r = f(x[0], x[1]);
    if (!finite(r))
        return false;
    a[0] = numberSlot(r);
    return true;
}

// YEAR and MONTH of a serial; a serial with no date declines (#NUM!).
double datePart(double serial, DatePart part)
{
    int v;
    return datePartOfSerial(serial, part, v) ? double(v) : kDecline;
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

// Texts put together by one run of the code, alive until it ends. Each is
// on the stack once at most, so joining onto one may change it in place.
// Kept between runs (most formulas join nothing and need not build it).
struct Joined {
    static constexpr int kSize = 4;
    QString texts[kSize];
    int used = 0;
    bool holds(const QString* t) const { return t >= texts && t < texts + used; }
    static Joined& scratch()
    {
        static thread_local Joined joined;
        return joined;
    }
};

// A value joined as text, the way valueToText writes it; `spare` holds a
// number written out.
const QString* textOf(const Slot& s, QString& spare)
{
    static const QString yes = QStringLiteral("VERDADEIRO"), no = QStringLiteral("FALSO");
    switch (s.tag) {
    case Tag::Str:
        return static_cast<const QString*>(s.p);
    case Tag::Empty:
        return &kEmptyText;
    case Tag::Bool:
        return s.num != 0 ? &yes : &no;
    case Tag::Num:
        spare = numberToText(s.num);
        return &spare;
    case Tag::Area:
        break;
    }
    return nullptr;
}

// a[0] & a[1] into a[0]. A text longer than a cell holds goes to the
// general evaluator (#VALUE!).
[[gnu::noinline]] bool concat(Slot* a, Joined& joined)
{
    QString left, right;
    const QString* x = textOf(a[0], left);
    const QString* y = textOf(a[1], right);
    if (!x || !y || x->size() + y->size() > kMaxTextLength)
        return false;
    const QString* r = y->isEmpty() ? x : x->isEmpty() ? y : nullptr; // X&"": X's text as it is
    if (!r || r == &left || r == &right) {
        QString* into = r || !joined.holds(x) ? nullptr : const_cast<QString*>(x);
        if (!into) {
            if (joined.used == Joined::kSize)
                return false;
            into = &joined.texts[joined.used++];
            const QString* from = r ? r : x;
            if (from == &left || from == &right)
                *into = std::move(*const_cast<QString*>(from));
            else
                *into = *from;
        }
        if (!r)
            *into += *y;
        r = into;
    }
    a[0] = textSlot(r);
    return true;
}

// The value left on the stack, written into the formula's cell.
[[gnu::always_inline]] inline bool result(const Slot& r, const Joined* joined, Value& out)
{
    switch (r.tag) {
    case Tag::Num:
    case Tag::Empty: // a formula pointing at an empty cell shows 0
    case Tag::Bool:
        if (out.type == ValueType::Text)
            out.text = QString();
        out.type = r.tag == Tag::Bool ? ValueType::Boolean : ValueType::Number;
        out.number = r.tag == Tag::Bool ? 0 : r.num;
        out.boolean = r.tag == Tag::Bool && r.num != 0;
        out.error = ErrorCode::None;
        return true;
    case Tag::Str: {
        const QString* text = static_cast<const QString*>(r.p);
        if (text->size() > kMaxTextLength) // #VALUE!, as the general evaluator says
            return false;
        if (joined && joined->holds(text))
            out.text = std::move(*const_cast<QString*>(text));
        else if (&out.text != text)
            out.text = *text;
        out.type = ValueType::Text;
        out.number = 0;
        out.boolean = false;
        out.error = ErrorCode::None;
        return true;
    }
    case Tag::Area:
        break;
    }
    return false;
}

// The right operand an operator holds (Source), pushed before it runs.
[[gnu::always_inline]] inline bool pushHeldOperand(const FastIns* ins, const FastCode& owner,
                                                   const std::vector<SheetData*>& byId, Slot*& sp)
{
    switch (ins->from) {
    case Source::Stack:
        return true;
    case Source::Number:
        *sp++ = numberSlot(ins->num);
        return true;
    case Source::Text:
        *sp++ = textSlot(&owner.strings[ins->sheet]);
        return true;
    case Source::Cell:
        return readValue(ins->cell, *sp++);
    case Source::Ref: {
        const SheetData* s = sheetOf(byId, ins->sheet);
        return s && readValue(valueAt(s, ins->at.row, ins->at.col), *sp++);
    }
    }
    return false;
}

// The operators and functions of one number, on a[0].
bool unaryNumeric(FastOp op, Slot* a)
{
    switch (op) {
    case FastOp::Neg:
        return numeric<1>(a, [](double x) { return -x; });
    case FastOp::Plus:
        return numeric<1>(a, [](double x) { return x; });
    case FastOp::Percent:
        return numeric<1>(a, [](double x) { return x / 100; });
    case FastOp::Int:
        return numeric<1>(a, [](double x) { return std::floor(x); });
    case FastOp::Abs:
        return numeric<1>(a, [](double x) { return std::fabs(x); });
    case FastOp::Year:
        return numeric<1>(a, [](double x) { return datePart(x, DatePart::Year); });
    case FastOp::Month:
        return numeric<1>(a, [](double x) { return datePart(x, DatePart::Month); });
    default:
        return false;
    }
}

// ROUND, ROUNDUP, ROUNDDOWN and TRUNC of a[0] to a[1] digits (none: 0).
bool rounding(FastOp op, const Slot* a, int n, double& out)
{
    double x, d = 0;
    if (!number(a[0], x) || (n == 2 && !number(a[1], d)))
        return false;
    if (!finite(d) || std::fabs(d) > 9e15)
        return false;
    const RoundMode mode = op == FastOp::Round     ? RoundMode::Nearest
                           : op == FastOp::RoundUp ? RoundMode::Up
                                                   : RoundMode::Down;
    out = roundDecimal(x, (long long)std::trunc(d), mode);
    return finite(out);
}

// The functions of many arguments that give a number.
bool ofArguments(FastOp op, const Slot* a, int n, const FastCode& owner, const std::vector<SheetData*>& byId,
                 double& out)
{
    switch (op) {
    case FastOp::Sum:
        return aggregate<FastOp::Sum>(a, n, owner, byId, out);
    case FastOp::Min:
        return aggregate<FastOp::Min>(a, n, owner, byId, out);
    case FastOp::Max:
        return aggregate<FastOp::Max>(a, n, owner, byId, out);
    case FastOp::Average:
        return aggregate<FastOp::Average>(a, n, owner, byId, out);
    case FastOp::SumProduct:
        return sumProduct(a, n, byId, out);
    default:
        return rounding(op, a, n, out);
    }
}

} // namespace

void bindFast(FastCode& code, std::size_t from, std::size_t to, const std::vector<SheetData*>& byId,
              std::vector<FastIns>& bound)
{
    // A range of more stored cells than this is read in place: its list of
    // values would cost more memory than the look-ups it saves.
    constexpr std::size_t kMaxBoundCells = 4096;
    if (bound.size() < to)
        bound.resize(to);
    for (std::size_t i = from; i < to; ++i) {
        const FastIns& ins = code.code[i];
        FastIns& b = bound[i];
        b = ins;
        if (ins.from == Source::Ref) {
            if (const SheetData* s = sheetOf(byId, ins.sheet)) {
                b.from = Source::Cell;
                b.cell = valueAt(s, ins.at.row, ins.at.col);
            }
            continue;
        }
        const SheetData* s =
            ins.op == FastOp::Ref || ins.op == FastOp::Area ? sheetOf(byId, ins.sheet) : nullptr;
        if (!s)
            continue;
        if (ins.op == FastOp::Ref) {
            b.op = FastOp::Cell;
            b.cell = valueAt(s, ins.at.row, ins.at.col);
            continue;
        }
        const std::size_t first = code.cells.size();
        const bool few = s->forEachStored(ins.at.row, ins.at.col, code.code[i + 1].at.row,
                                          code.code[i + 1].at.col, [&](int, int, const Cell& c) {
                                              code.cells.push_back(&c.value);
                                              return code.cells.size() - first <= kMaxBoundCells;
                                          });
        if (!few) {
            code.cells.resize(first);
            continue;
        }
        b.op = FastOp::Cells;
        b.sheet = std::uint32_t(code.cells.size() - first);
        b.first = std::uint32_t(first);
    }
}

bool runFast(const FastIns* ins, const FastCode& owner, const std::vector<SheetData*>& byId, Value& out)
{
    Slot stack[kMaxDepth];
    Slot* sp = stack;         // the first free entry
    Joined* joined = nullptr; // taken at the first joining
    for (;; ++ins) {
        if (ins->from != Source::Stack && !pushHeldOperand(ins, owner, byId, sp))
            return false;
        switch (ins->op) {
        case FastOp::Num:
            *sp++ = numberSlot(ins->num);
            break;
        case FastOp::Bool:
            *sp++ = boolSlot(ins->num != 0);
            break;
        case FastOp::Str:
            *sp++ = textSlot(&owner.strings[ins->sheet]);
            break;
        case FastOp::Cell:
            if (!readValue(ins->cell, *sp++))
                return false;
            break;
        case FastOp::Ref: {
            const SheetData* s = sheetOf(byId, ins->sheet);
            if (!s || !readValue(valueAt(s, ins->at.row, ins->at.col), *sp++))
                return false;
            break;
        }
        case FastOp::Area:
        case FastOp::GridArea:
        case FastOp::Cells:
            sp->p = ins;
            sp->tag = Tag::Area;
            sp->ref = true;
            ++sp;
            ++ins; // AreaEnd
            break;
        case FastOp::End:
            return result(stack[0], joined, out);
        case FastOp::Jump:
            ins += ins->sheet;
            break;
        case FastOp::Unless: {
            bool c;
            if (!truth(*--sp, c))
                return false;
            if (!c)
                ins += ins->sheet;
            break;
        }
        case FastOp::AreaEnd:
        case FastOp::If: // compiled into jumps
        case FastOp::IfError:
            return false;
        case FastOp::Add:
            if (!numeric<2>(sp -= 2, [](double x, double y) { return x + y; }))
                return false;
            ++sp;
            break;
        case FastOp::Sub:
            if (!numeric<2>(sp -= 2, [](double x, double y) { return x - y; }))
                return false;
            ++sp;
            break;
        case FastOp::Mul:
            if (!numeric<2>(sp -= 2, [](double x, double y) { return x * y; }))
                return false;
            ++sp;
            break;
        case FastOp::Div:
            if (!numeric<2>(sp -= 2, [](double x, double y) { return y == 0 ? kDecline : x / y; }))
                return false;
            ++sp;
            break;
        case FastOp::Pow:
            if (!numeric<2>(sp -= 2,
                            [](double x, double y) { return x == 0 && y <= 0 ? kDecline : std::pow(x, y); }))
                return false;
            ++sp;
            break;
        case FastOp::Concat:
            if (!joined) {
                joined = &Joined::scratch();
                joined->used = 0;
            }
            if (!concat(sp -= 2, *joined))
                return false;
            ++sp;
            break;
        case FastOp::Neg:
        case FastOp::Plus:
        case FastOp::Percent:
        case FastOp::Int:
        case FastOp::Abs:
        case FastOp::Year:
        case FastOp::Month:
            if (!unaryNumeric(ins->op, sp - 1))
                return false;
            break;
        case FastOp::Eq:
        case FastOp::Ne:
        case FastOp::Lt:
        case FastOp::Le:
        case FastOp::Gt:
        case FastOp::Ge: {
            sp -= 2;
            const int c = compare(sp[0], sp[1]);
            *sp++ = boolSlot(kComparisons[int(ins->op) - int(FastOp::Eq)][c + 1]);
            break;
        }
        case FastOp::And:
        case FastOp::Or: {
            bool b;
            sp -= ins->argc;
            if (!logicalOf(sp, ins->argc, owner, byId, ins->op == FastOp::And, b))
                return false;
            *sp++ = boolSlot(b);
            break;
        }
        case FastOp::Not: {
            bool b;
            if (!truth(sp[-1], b))
                return false;
            sp[-1] = boolSlot(!b);
            break;
        }
        case FastOp::Sum:
        case FastOp::Min:
        case FastOp::Max:
        case FastOp::Average:
        case FastOp::SumProduct:
        case FastOp::Round:
        case FastOp::RoundUp:
        case FastOp::RoundDown:
        case FastOp::Trunc: {
            double r;
            sp -= ins->argc;
            if (!ofArguments(ins->op, sp, ins->argc, owner, byId, r))
                return false;
            *sp++ = numberSlot(r);
            break;
        }
        }
    }
}

} // namespace bv::sheet
