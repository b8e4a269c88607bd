// The functions that look values up in ranges (MATCH, VLOOKUP, HLOOKUP,
// INDEX, CHOOSE) and those that pick cells by a criterion (SUMIF,
// COUNTIF).
#include "platform/sheet/EntryParser.h"
#include "platform/sheet/FunctionArgs.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace bv::sheet::fn {

namespace {

// A greedy matcher with one backtrack point: starP and starT remember the last '*' and where its
// run began, and on a mismatch the star takes one more character. e.g. a*c against abdc: a
// matches, the star is saved at t = 1, c fails on b and d, the run grows twice and c matches at t
// = 3. A '~' that is the last pattern character matches as itself.
bool wildcardMatch(const QString& pattern, const QString& text)
{
    // '*' any run, '?' one character, '~' escapes; case-insensitive
    const int pn = int(pattern.size()), tn = int(text.size());
    int p = 0, t = 0, starP = -1, starT = 0;
    while (t < tn) {
        if (p < pn && pattern[p] == u'~' && p + 1 < pn) {
            if (pattern[p + 1].toCaseFolded() == text[t].toCaseFolded()) {
                p += 2;
                ++t;
                continue;
            }
        } else if (p < pn && pattern[p] == u'*') {
            starP = p++;
            starT = t;
            continue;
        } else if (p < pn && (pattern[p] == u'?' || pattern[p].toCaseFolded() == text[t].toCaseFolded())) {
            ++p;
            ++t;
            continue;
        }
        if (starP < 0)
            return false;
        p = starP + 1;
        t = ++starT;
    }
    // Trailing stars match an empty rest, so ab* matches ab.
    while (p < pn && pattern[p] == u'*')
        ++p;
    return p == pn;
}

// An empty cell of the looked-up range matches no key, a blank one
// included: empty cells past the last stored row are never looked at, and
// the answer must not depend on how far the sheet happens to be stored.
// A blank key still finds a 0, an empty text or FALSE.
bool exactEqual(const Value& key, const Value& v)
{
    if (v.isEmpty())
        return false;
    // Any wildcard character in a text key sends it to wildcardMatch, so a literal '*' must be
    // written ~*.
    if (key.isText() && v.isText() &&
        (key.text.contains(u'*') || key.text.contains(u'?') || key.text.contains(u'~')))
        return wildcardMatch(key.text, v.text);
    // Values of different types never match, e.g. the number 1 and the text "1".
    if (key.type != v.type && !key.isEmpty())
        return false;
    return compareValues(key, v) == 0;
}

// Position (0-based) of key in a vector, or -1. type: 1 largest <= key
// (ascending), 0 exact, -1 smallest >= key (descending).
int lookupIn(const std::vector<Value>& vals, const Value& key, int type)
{
    // Exact search takes the first match in order and needs no sorting.
    if (type == 0) {
        for (std::size_t i = 0; i < vals.size(); ++i)
            if (exactEqual(key, vals[i]))
                return int(i);
        return -1;
    }
    // rank groups numbers, texts and the rest; cells of another rank than the key are skipped
    // without ending the scan.
    const auto rank = [](const Value& v) { return v.isNumber() ? 0 : v.isText() ? 1 : 2; };
    int found = -1;
    for (std::size_t i = 0; i < vals.size(); ++i) {
        const Value& v = vals[i];
        if (v.isEmpty() || v.isError() || rank(v) != rank(key))
            continue;
        const int c = compareValues(v, key);
        // Approximate search assumes sorted data: it keeps the last position that fits and stops
        // at the first value past the key. e.g. 10, 20, 30 with key 25 and type 1: 10 and 20 fit,
        // 30 stops the scan, giving 1.
        if (type > 0) {
            if (c <= 0)
                found = int(i);
            else
                break;
        } else {
            if (c >= 0)
                found = int(i);
            else
                break;
        }
    }
    return found;
}

// Takes row or column index of the range from its start up to the used area's end, so cells past
// the stored sheet are not read and the vector can be shorter than the range.
std::vector<Value> vectorOf(const EvalContext& ctx, const RangeRef& r, bool byRow, int index)
{
    std::vector<Value> out;
    const RangeRef u = used(ctx, r);
    if (byRow) {
        for (int c = r.c1; c <= u.c2; ++c)
            out.push_back(cellOrEmpty(ctx, r.sheet, r.r1 + index, c));
    } else {
        for (int row = r.r1; row <= u.r2; ++row)
            out.push_back(cellOrEmpty(ctx, r.sheet, row, r.c1 + index));
    }
    return out;
}

// MATCH(key, range, type): type is read with 1 given as its default and only its sign is used; a
// one-row range is scanned across its columns, and the 0-based position becomes 1-based, so index
// 2 answers 3.
Operand fnMatch(const EvalContext& ctx, Operand* a, int n)
{
    Value key = deref(ctx, a[0]);
    if (key.isError())
        return Operand::value(key);
    if (a[1].kind != Operand::Ref)
        return Operand::error(ErrorCode::NA);
    Args g{ctx, a, n};
    long long type;
    if (!g.integer(2, type, 1))
        return g.fail();
    const RangeRef& r = a[1].ref;
    // A range spanning several rows and several columns cannot be searched.
    if (r.r1 != r.r2 && r.c1 != r.c2)
        return Operand::error(ErrorCode::NA);
    const int pos = lookupIn(vectorOf(ctx, r, r.r1 == r.r2, 0), key, type > 0 ? 1 : type < 0 ? -1 : 0);
    if (pos < 0)
        return Operand::error(ErrorCode::NA);
    return Operand::number(pos + 1);
}

// Shared by VLOOKUP and HLOOKUP: the key is looked up in the first column (vertical) or first row,
// and the answer is a one-cell reference, e.g. VLOOKUP over B2:D9 with index 3 finding the key at
// position 4 refers to D6.
Operand tableLookup(const EvalContext& ctx, Operand* a, int n, bool vertical)
{
    Value key = deref(ctx, a[0]);
    if (key.isError())
        return Operand::value(key);
    if (a[1].kind != Operand::Ref)
        return Operand::error(ErrorCode::Value);
    Args g{ctx, a, n};
    long long index;
    bool approx;
    if (!g.integer(2, index) || !g.boolean(3, approx, true))
        return g.fail();
    const RangeRef& r = a[1].ref;
    const int width = vertical ? r.c2 - r.c1 + 1 : r.r2 - r.r1 + 1;
    // An index below 1 is #VALUE!, one past the table's width is #REF!.
    if (index < 1)
        return Operand::error(ErrorCode::Value);
    if (index > width)
        return Operand::error(ErrorCode::Ref);
    const int pos = lookupIn(vectorOf(ctx, r, !vertical, 0), key, approx ? 1 : 0);
    if (pos < 0)
        return Operand::error(ErrorCode::NA);
    Operand o;
    o.kind = Operand::Ref;
    o.ref.sheet = r.sheet;
    o.ref.r1 = o.ref.r2 = vertical ? r.r1 + pos : r.r1 + int(index) - 1;
    o.ref.c1 = o.ref.c2 = vertical ? r.c1 + int(index) - 1 : r.c1 + pos;
    return o;
}
Operand fnVlookup(const EvalContext& c, Operand* a, int n)
{
    return tableLookup(c, a, n, true);
}
Operand fnHlookup(const EvalContext& c, Operand* a, int n)
{
    return tableLookup(c, a, n, false);
}

// With a plain value as first argument only indices 0 and 1 pass and the value itself is returned.
// With a reference, 0 for a row or column keeps that whole span, so the answer can be a full row,
// a full column or the whole range.
Operand fnIndex(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    if (a[0].kind != Operand::Ref) {
        long long row, col;
        if (!g.integer(1, row, 1) || !g.integer(2, col, 1))
            return g.fail();
        if (row > 1 || col > 1 || row < 0 || col < 0)
            return Operand::error(ErrorCode::Ref);
        return a[0];
    }
    const RangeRef& r = a[0].ref;
    long long row, col;
    if (!g.integer(1, row, 0) || !g.integer(2, col, 0))
        return g.fail();
    const int rows = r.r2 - r.r1 + 1, cols = r.c2 - r.c1 + 1;
    if (n < 3 || !g.present(2)) {
        // one index over a single row addresses its columns
        if (rows == 1 && cols > 1) {
            // e.g. INDEX(A1:E1, 3): the 3 becomes the column and the row becomes 1, referring to
            // C1.
            col = row;
            row = 1;
        } else if (cols == 1) {
            col = 1;
        }
    }
    // An index past the range gives #REF!, e.g. row 5 of a four-row range.
    if (row < 0 || col < 0 || row > rows || col > cols)
        return Operand::error(ErrorCode::Ref);
    Operand o;
    o.kind = Operand::Ref;
    o.ref = r;
    if (row > 0)
        o.ref.r1 = o.ref.r2 = r.r1 + int(row) - 1;
    if (col > 0)
        o.ref.c1 = o.ref.c2 = r.c1 + int(col) - 1;
    return o;
}

// a[0] is the index and a[1] to a[n-1] are the choices, so valid indices run from 1 to n-1; an
// empty choice answers 0 and any other is returned as it is, references included.
Operand fnChoose(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    long long i;
    if (!g.integer(0, i))
        return g.fail();
    if (i < 1 || i >= n)
        return Operand::error(ErrorCode::Value);
    return a[i].kind == Operand::Missing ? Operand::number(0) : a[i];
}

// --- criteria (SUMIF, COUNTIF)

struct Criterion {
    int op = 0; // 0 '=', 1 '<>', 2 '<', 3 '<=', 4 '>', 5 '>='
    Value operand;
    // A text operand with = or <> is a wildcard pattern tried against text cells only, and an
    // empty pattern matches empty cells and empty texts. Otherwise empty and error cells, and
    // cells that differ from the operand in being a number, match only <>, so ">5" never counts
    // the text "9".
    bool matches(const Value& v) const
    {
        if (operand.isText() && (op == 0 || op == 1)) {
            bool eq;
            if (operand.text.isEmpty())
                eq = v.isEmpty() || (v.isText() && v.text.isEmpty());
            else
                eq = v.isText() && wildcardMatch(operand.text, v.text);
            return op == 0 ? eq : !eq;
        }
        if (v.isEmpty() || v.isError())
            return op == 1;
        if (operand.isNumber() != v.isNumber())
            return op == 1;
        const int c = compareValues(v, operand);
        switch (op) {
        case 0:
            return c == 0;
        case 1:
            return c != 0;
        case 2:
            return c < 0;
        case 3:
            return c <= 0;
        case 4:
            return c > 0;
        default:
            return c >= 0;
        }
    }
};

// Non-text criteria test equality with the value itself. A text has its leading operator stripped,
// two-character ones tried first so "<=" is not read as "<", and the rest becomes a number if it
// parses in either form, else text: ">=10" gives op 5 and 10.
Criterion makeCriterion(const Value& v)
{
    Criterion c;
    if (!v.isText()) {
        c.operand = v;
        return c;
    }
    QString t = v.text;
    static const char* ops[] = {"<>", "<=", ">=", "<", ">", "="};
    static const int codes[] = {1, 3, 5, 2, 4, 0};
    for (int i = 0; i < 6; ++i)
        if (t.startsWith(QLatin1String(ops[i]))) {
            c.op = codes[i];
            t = t.mid(qsizetype(std::strlen(ops[i])));
            break;
        }
    double d;
    if (parseLocalNumber(t, d) || parseInvariantNumber(t, d))
        c.operand = Value::fromNumber(d);
    else
        c.operand = Value::fromText(t);
    return c;
}

// SUMIF takes only the top-left corner of the sum range and the shape of the first range, so a
// matching cell adds the cell at the same offset from that corner. Non-numbers there are skipped
// and the first error met is the answer.
Operand fnSumIf(const EvalContext& ctx, Operand* a, int n)
{
    if (a[0].kind != Operand::Ref)
        return Operand::error(ErrorCode::Value);
    const Criterion crit = makeCriterion(deref(ctx, a[1]));
    const RangeRef& r = a[0].ref;
    RangeRef s = r;
    if (n > 2 && a[2].kind == Operand::Ref) {
        s.sheet = a[2].ref.sheet;
        s.r1 = a[2].ref.r1;
        s.c1 = a[2].ref.c1;
    }
    double sum = 0;
    // Testing the criterion on an empty Value chooses the path: if empty cells cannot match,
    // unstored cells need no visit.
    if (!crit.matches(Value())) {
        // only stored cells can match: walk those
        ErrorCode err = ErrorCode::None;
        storedCells(ctx, r, [&](int row, int col, const Value& c) {
            if (!crit.matches(c))
                return true;
            const Value& v = cellOrEmpty(ctx, s.sheet, s.r1 + (row - r.r1), s.c1 + (col - r.c1));
            if (v.isError()) {
                err = v.error;
                return false;
            }
            if (v.isNumber())
                sum += v.number;
            return true;
        });
        if (err != ErrorCode::None)
            return Operand::error(err);
        return result(sum);
    }
    // rows and columns beyond both stored areas hold nothing to add
    RangeRef u = used(ctx, r);
    // The bound is the larger of the criteria range's stored extent and the sum range's, shifted
    // by the offset between the two ranges, and never past the range's end.
    u.r2 = std::min(r.r2, std::max(u.r2, ctx.usedRows(s.sheet) - (s.r1 - r.r1)));
    u.c2 = std::min(r.c2, std::max(u.c2, ctx.usedCols(s.sheet) - (s.c1 - r.c1)));
    for (int row = r.r1; row <= u.r2; ++row)
        for (int col = r.c1; col <= u.c2; ++col)
            if (crit.matches(cellOrEmpty(ctx, r.sheet, row, col))) {
                const Value& v = cellOrEmpty(ctx, s.sheet, s.r1 + (row - r.r1), s.c1 + (col - r.c1));
                if (v.isError())
                    return Operand::value(v);
                if (v.isNumber())
                    sum += v.number;
            }
    return result(sum);
}

// Counts stored non-empty cells that match, then adds every remaining cell of the area if an empty
// cell matches too, e.g. 100 cells with 30 filled and the criterion "" add 70.
Operand fnCountIf(const EvalContext& ctx, Operand* a, int)
{
    if (a[0].kind != Operand::Ref)
        return Operand::error(ErrorCode::Value);
    const Criterion crit = makeCriterion(deref(ctx, a[1]));
    long long c = 0, filled = 0;
    storedCells(ctx, a[0].ref, [&](int, int, const Value& v) {
        if (!v.isEmpty()) {
            ++filled;
            c += crit.matches(v);
        }
        return true;
    });
    if (crit.matches(Value())) // the empty cells, stored or not
        c += areaOf(a[0].ref) - filled;
    return Operand::number(double(c));
}

// Entries pair each function name with two argument counts and its handler, in alphabetical order
// of name.
const FunctionInfo kLookupFunctions[] = {
    {"CHOOSE", 2, kManyArgs, fnChoose}, {"COUNTIF", 2, 2, fnCountIf}, {"HLOOKUP", 3, 4, fnHlookup},
    {"INDEX", 2, 3, fnIndex},           {"MATCH", 2, 3, fnMatch},     {"SUMIF", 2, 3, fnSumIf},
    {"VLOOKUP", 3, 4, fnVlookup},
};

} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const FunctionInfo> lookupFunctions()
{
    return kLookupFunctions;
}

} // namespace bv::sheet::fn
