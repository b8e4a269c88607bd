/*
 * Compares the quick route (compileFast, optionally bindFast, then runFast) with the general
 * evaluateFormula, and checks results read back from a Workbook. The random test fills rows and
 * columns 1 to 5 of both sheets with values of every kind each round. It then compiles generated
 * formulas with compileFormula and compares only where the quick route both compiles and answers.
 * The hand-picked test also runs the code after binding it to the cells, and requires that a
 * declined run leave its output untouched. sameValue is the comparison in both evaluator tests.
 */
#include "QtPrinters.h"
#include "TwoSheets.h"
#include "platform/sheet/FastEval.h"
#include "platform/sheet/Workbook.h"

#include <gtest/gtest.h>
#include <random>

using namespace bv::sheet;

namespace {

// Cell values of every kind the quick route meets, errors included.
Value randomValue(std::mt19937& rng)
{
    // 2.675 and 1.005 sit on a rounding boundary at two decimals; the texts include an empty one,
    // two differing only in case, and ones that read as a number or a boolean.
    static const double numbers[] = {0, 1, -1, 2.675, -2.675, 0.5, 1.005, 123456.789, -0.0001, 1e10, 3, 150};
    static const char* texts[] = {"", "abc", "ABC", "10", "TRUE", "b"};
    // Of eight draws: one empty, three from the number table, one text, one boolean, one error
    // (Div0 or NA) and one multiple of 1/8.
    switch (rng() % 8) {
    case 0:
        return Value();
    case 1:
    case 2:
    case 3:
        return Value::fromNumber(numbers[rng() % std::size(numbers)]);
    case 4:
        return Value::fromText(texts[rng() % std::size(texts)]);
    case 5:
        return Value::fromBool(rng() % 2);
    case 6:
        return Value::fromError(rng() % 2 ? ErrorCode::Div0 : ErrorCode::NA);
    default:
        // rng() % 2001 spans 0 to 2000, so the result runs from -125 to 125 in steps of 0.125; a
        // draw of 3 gives (3 - 1000) / 8 = -124.625, exact in binary.
        return Value::fromNumber(double(int(rng() % 2001) - 1000) / 8);
    }
}

// Random formulas over what the quick route compiles, and a little it does
// not (joining, unknown and other functions), so that both routes are used.
class FormulaMaker {
public:
    explicit FormulaMaker(std::mt19937& rng) : m_rng(rng) {}

    // Depth bounds nesting: each operator or function passes depth - 1 to its parts, and at zero
    // only a leaf is returned. Cases 10 and 11, and case 9 half the time, also stop at a leaf, so
    // about one pick in five ends early.
    QString expression(int depth)
    {
        if (depth <= 0)
            return leaf();
        switch (pick(12)) {
        case 0:
        case 1: {
            // All twelve binary operators, joining and comparisons included, each side built one
            // level shallower.
            static const char* ops[] = {"+", "-", "*", "/", "^", "=", "<>", "<", "<=", ">", ">=", "&"};
            return expression(depth - 1) + ops[pick(std::size(ops))] + expression(depth - 1);
        }
        case 2:
            // Half the time the parenthesised value is followed by a percent sign.
            return "(" + expression(depth - 1) + ")" + (pick(2) ? "%" : "");
        case 3:
            return "-" + expression(depth - 1);
        case 4:
            // The else branch is added two times out of three; without it a false condition gives
            // FALSE, as IF(A1<2,A3) shows in the workbook test.
            return "IF(" + expression(depth - 1) + "," + expression(depth - 1) +
                   (pick(3) ? "," + expression(depth - 1) : QString()) + ")";
        case 5:
            return "IFERROR(" + expression(depth - 1) + "," + expression(depth - 1) + ")";
        case 6: {
            static const char* fns[] = {"SUM", "MIN", "MAX", "AVERAGE", "AND", "OR"};
            return QString(fns[pick(std::size(fns))]) + "(" + arguments(depth - 1) + ")";
        }
        case 7: {
            static const char* fns[] = {"ROUND", "ROUNDUP", "ROUNDDOWN", "TRUNC"};
            return QString(fns[pick(std::size(fns))]) + "(" + expression(depth - 1) + "," + digits() + ")";
        }
        case 8: {
            static const char* fns[] = {"INT", "ABS", "NOT", "TRUNC", "LEN", "YEAR", "MONTH"};
            return QString(fns[pick(std::size(fns))]) + "(" + expression(depth - 1) + ")";
        }
        case 9:
            // The two ranges take independently drawn corners, so their shapes often differ, which
            // the hand-picked test shows the general evaluator turns into an error.
            if (pick(2))
                return "SUMPRODUCT(" + cellName() + ":" + cellName() + "," + cellName() + ":" + cellName() +
                       ")";
            return leaf();
        default:
            return leaf();
        }
    }

private:
    std::size_t pick(std::size_t n) { return m_rng() % n; }
    QString digits()
    {
        // Whole, negative, fractional, cell and boolean digit counts; a negative count rounds left
        // of the decimal point, so ROUNDUP(A1,-1) with A1 = 2.675 gives 10.
        static const char* d[] = {"0", "1", "2", "-1", "-2", "2.9", "A1", "TRUE"};
        return d[pick(std::size(d))];
    }
    // Names only A1 to E5, the filled block; pick(5) giving 2 then 3 yields C4.
    QString cellName() { return QString(QChar('A' + int(pick(5)))) + QString::number(1 + pick(5)); }
    QString leaf()
    {
        // 1E+300 lets multiplication and powers overflow, FALSE() is the function form, and the
        // quoted texts include an empty one and one that reads as a number.
        static const char* literals[] = {"0", "1", "2.5", "-3", "1E+300", "0.1", "TRUE", "FALSE()", "\"abc\"", "\"\"", "\"7\""};
        // Half the leaves are cells on the formula's own sheet, a quarter cells on Dois and a
        // quarter literals.
        switch (pick(4)) {
        case 0:
            return literals[pick(std::size(literals))];
        case 1:
            return "Dois!" + cellName();
        default:
            return cellName();
        }
    }
    QString arguments(int depth)
    {
        QStringList args;
        // One to three arguments, each a range or an expression at the same depth.
        const std::size_t n = 1 + pick(3);
        for (std::size_t i = 0; i < n; ++i)
            args << (pick(2) ? cellName() + ":" + cellName() : expression(depth));
        return args.join(",");
    }

    std::mt19937& m_rng;
};

// Renders a value through gtest's printer for failure messages.
std::string show(const Value& v) { return ::testing::PrintToString(v); }

bool sameValue(const Value& a, const Value& b)
{
    // Requires Value equality; for numbers the sign bits must also agree unless a is zero, so a
    // zero of either sign passes.
    return a == b && (!a.isNumber() || std::signbit(a.number) == std::signbit(b.number) || a.number == 0);
}

} // namespace

// Every formula the quick route answers must give what the general
// evaluator gives, over cells of every kind.
TEST(FastEval, AgreesWithTheGeneralEvaluator)
{
    // A fixed seed keeps every failure reproducible.
    std::mt19937 rng(20261214);
    TwoSheets ctx;
    FormulaMaker maker(rng);
    std::vector<Operand> stack;
    int quick = 0, total = 0;
    for (int round = 0; round < 40; ++round) {
        // Both sheets are cleared each round, so cells from the last round cannot leak into this
        // one.
        ctx.first.rows = {};
        ctx.second.rows = {};
        for (SheetData* s : {&ctx.first, &ctx.second})
            for (int r = 1; r <= 5; ++r)
                for (int c = 1; c <= 5; ++c) {
                    const Value v = randomValue(rng);
                    // Empty draws are not written, so an empty cell here is an absent one; the
                    // hand-picked test covers a stored empty cell.
                    if (!v.isEmpty())
                        s->cellForWrite(r, c).value = v;
                }
        for (int k = 0; k < 100; ++k) {
            const QString text = maker.expression(1 + int(rng() % 4));
            CompiledFormula f;
            // Generated texts the compiler rejects are skipped before being counted in total.
            try {
                f = compileFormula(text, 1, ctx.names());
            } catch (const FormulaError&) {
                continue;
            }
            ++total;
            // The host position, row 9 and column 9, lies outside the filled rows and columns 1 to
            // 5.
            ctx.hostRow = 9;
            ctx.hostCol = 9;
            const Value general = evaluateFormula(f, ctx, stack);
            FastCode code;
            if (!compileFast(f, code))
                continue;
            // The Null error seeds the output so that a value written by a run that then declines
            // is not mistaken for an answer.
            Value fast = Value::fromError(ErrorCode::Null);
            if (!runFast(code.code.data(), code, ctx.byId, fast))
                continue;
            ++quick;
            EXPECT_TRUE(sameValue(fast, general))
                << text.toStdString() << ": quick " << show(fast) << ", general " << show(general);
        }
    }
    // the quick route must really be exercised, not skipped
    EXPECT_GT(quick, total / 4) << quick << " of " << total;
}

// Joining, YEAR, MONTH and SUMPRODUCT over cells of every kind: the quick
// route, and its code bound to the cells, answer where they meet only
// numbers, texts, booleans and empty cells, and give what the general
// evaluator gives; errors, texts read as dates and ranges of other shapes
// are left to the general evaluator.
TEST(FastEval, JoiningDatesAndSumProductsAgreeWithTheGeneralEvaluator)
{
    struct Case {
        const char* formula;
        bool quick; // the quick route must answer
        Value expected;
    };
    const Value num46388 = Value::fromNumber(46388);
    // Cases marked false may still be answered quickly; they then must match. Worked numbers:
    // MONTH(A1+45) reads 46433, forty-five days into the year; the month-count case gives (2027 -
    // 1900) * 12 + 1 - 2 + 1 = 1524; SUMPRODUCT(B1:C2,C1:D2) gives 1*10 + 10*1 + 2*0 + 0*2 = 20;
    // SUMPRODUCT(C1:C4) gives 10 + 30 + 40 = 80.
    const Case cases[] = {
        {"A6&\"\"", true, Value::fromText("abc")},
        {"A5&\"\"", true, Value::fromText("")},
        {"A10&\"\"", true, Value::fromText("1234,5")},
        {"A8&\"\"", true, Value::fromText("VERDADEIRO")},
        {"\"\"&A12", true, Value::fromText("  ")},
        {"A9&\"\"", false, Value::fromError(ErrorCode::Div0)},
        {"\"x\"&A10&A6&A11", true, Value::fromText("x1234,5abc0")},
        {"A6&A6&A6&A6&A6&A6", true, Value::fromText("abcabcabcabcabcabc")},
        {"(\"a\"&A6)&(\"b\"&A6)&(\"c\"&A6)&(\"d\"&A6)&(\"e\"&A6)", false,
         Value::fromText("aabcbabccabcdabceabc")},
        {"IF(A5=\"\",\"\",\"T - \"&A5)", true, Value::fromText("")},
        {"IF(A6=\"\",\"\",\"T - \"&A6)", true, Value::fromText("T - abc")},
        {"A6&A7=\"ABC46388\"", true, Value::fromBool(true)},
        {"(A10&\"\")*2", false, Value::fromNumber(2469)},
        {"A14&A14", false, Value::fromError(ErrorCode::Value)}, // longer than a cell holds
        {"YEAR(A1)", true, Value::fromNumber(2027)},
        {"MONTH(A1+45)", true, Value::fromNumber(2)},
        {"YEAR(A2)", true, Value::fromNumber(1900)},
        {"MONTH(A2)", true, Value::fromNumber(2)},
        {"YEAR(A5)", true, Value::fromNumber(1900)},
        {"MONTH(A5)", true, Value::fromNumber(1)},
        {"MONTH(A11)", true, Value::fromNumber(1)},
        {"YEAR(A8)", true, Value::fromNumber(1900)},
        {"YEAR(A3)", false, Value::fromError(ErrorCode::Num)},
        {"YEAR(A4)", false, Value::fromError(ErrorCode::Num)},
        {"MONTH(A13)", false, Value::fromError(ErrorCode::Num)},
        {"YEAR(A6)", false, Value::fromError(ErrorCode::Value)},
        {"YEAR(A7)", false, Value::fromNumber(2027)},
        {"MONTH(A9)", false, Value::fromError(ErrorCode::Div0)},
        {"(YEAR(A1)-YEAR(A2))*12+MONTH(A1)-MONTH(A2)+1", true, Value::fromNumber(1524)},
        {"IF(A5=\"\",1,MAX(1,YEAR(A5)))", true, Value::fromNumber(1)},
        {"SUMPRODUCT(B1:B4,C1:C4)", true, Value::fromNumber(10)}, // texts and booleans count as zero
        {"SUMPRODUCT(C1:C4)", true, Value::fromNumber(80)},
        {"SUMPRODUCT(B1:C2,C1:D2)", true, Value::fromNumber(20)},
        {"SUMPRODUCT(B1:B4,Dois!A1:A4)+1", true, Value::fromNumber(1)},
        {"SUMPRODUCT(E1:E9,F1:F9)", true, Value::fromNumber(0)},
        {"SUMPRODUCT(B1:B3,D1:D3)", false, Value::fromError(ErrorCode::NA)},
        {"SUMPRODUCT(B1:B4,C1:C3)", false, Value::fromError(ErrorCode::Value)},
        {"SUMPRODUCT(A1,A10)", false, Value::fromNumber(46388 * 1234.5)},
        {"SUMPRODUCT(B1:B4*C1:C4)", false, Value::fromError(ErrorCode::Value)},
    };
    TwoSheets ctx;
    // Writes to the first sheet only; nothing is put on the other sheet, so Dois!A1:A4 reads as
    // empty and adds 0.
    auto put = [&ctx](int row, int col, const Value& v) { ctx.first.cellForWrite(row, col).value = v; };
    put(1, 1, num46388);              // 2027-01-01
    put(2, 1, Value::fromNumber(60)); // the phantom 1900-02-29
    // 0.5 and -1, with A13, are the date inputs YEAR and MONTH turn into Num errors, while 0 and
    // the stored empty cell give month 1.
    put(3, 1, Value::fromNumber(0.5));
    put(4, 1, Value::fromNumber(-1));
    put(5, 1, Value()); // stored, empty
    put(6, 1, Value::fromText("abc"));
    put(7, 1, Value::fromText("46388"));
    put(8, 1, Value::fromBool(true));
    put(9, 1, Value::fromError(ErrorCode::Div0));
    // Joins as the text 1234,5 and multiplies with A1 in SUMPRODUCT(A1,A10).
    put(10, 1, Value::fromNumber(1234.5));
    put(11, 1, Value::fromNumber(0));
    put(12, 1, Value::fromText("  "));
    put(13, 1, Value::fromNumber(2958466)); // the day after 9999-12-31
    // Joining this cell with itself makes 40000 characters.
    put(14, 1, Value::fromText(QString(20000, 'a')));
    // B1:B4 = 1, 2, "x", TRUE; C1:C4 = 10, (none), 30, 40; D1:D3 = 1, 2, #N/A
    put(1, 2, Value::fromNumber(1));
    put(2, 2, Value::fromNumber(2));
    put(3, 2, Value::fromText("x"));
    put(4, 2, Value::fromBool(true));
    put(1, 3, Value::fromNumber(10));
    put(3, 3, Value::fromNumber(30));
    put(4, 3, Value::fromNumber(40));
    put(1, 4, Value::fromNumber(1));
    put(2, 4, Value::fromNumber(2));
    put(3, 4, Value::fromError(ErrorCode::NA));
    std::vector<Operand> stack;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const CompiledFormula f = compileFormula(c.formula, 1, ctx.names());
        // The general result is checked against the expectation before the quick route runs, so
        // each case pins both routes.
        const Value general = evaluateFormula(f, ctx, stack);
        EXPECT_TRUE(sameValue(general, c.expected)) << show(general);
        FastCode code;
        std::vector<FastIns> bound;
        // bindFast turns instructions 0 to the end of the code into a bound copy over the same
        // cells; the unbound and bound code are each run on a fresh output.
        const bool compiled = compileFast(f, code);
        if (compiled)
            bindFast(code, 0, code.code.size(), ctx.byId, bound);
        for (const bool bind : {false, true}) {
            Value fast = Value::fromError(ErrorCode::Null);
            const bool answered =
                compiled && runFast(bind ? bound.data() : code.code.data(), code, ctx.byId, fast);
            if (c.quick) {
                // Only cases marked quick must be answered; the others may decline on either run.
                EXPECT_TRUE(answered) << (bind ? "bound" : "unbound");
            }
            if (!answered) {
                // A declined run must leave the seeded error in place.
                EXPECT_EQ(fast, Value::fromError(ErrorCode::Null)) << "written, then declined";
                continue;
            }
            EXPECT_TRUE(sameValue(fast, general))
                << (bind ? "bound" : "unbound") << ": quick " << show(fast) << ", general " << show(general);
        }
    }
}

// What the quick route answers in the workbook, against the results the
// spreadsheet programs give.
TEST(FastEval, ResultsInTheWorkbook)
{
    struct Case {
        const char* formula;
        Value expected;
    };
    // Only the numbers in A1:A4 count where ranges are summed: SUM gives 2.675 + 1 = 3.675 and
    // AVERAGE 3.675 / 2 = 1.8375; A5 is never set and reads as empty.
    const Case cases[] = {
        {"ROUND(A1,2)", Value::fromNumber(2.68)},           // A1 = 2,675
        {"ROUNDDOWN(-A1,1)", Value::fromNumber(-2.6)},
        {"ROUNDUP(A1,-1)", Value::fromNumber(10)},
        {"TRUNC(-A1)", Value::fromNumber(-2)},
        {"INT(-A1)", Value::fromNumber(-3)},
        {"SUM(A1:A4)", Value::fromNumber(3.675)},            // the TRUE and the text in A2:A4 do not count
        {"SUM(A2,A3)", Value::fromNumber(0)},
        {"SUM(TRUE,1)", Value::fromNumber(2)},
        {"AVERAGE(A1:A4)", Value::fromNumber(1.8375)},
        {"MIN(A1:A5)", Value::fromNumber(1)},
        {"MAX(A5:A9)", Value::fromNumber(0)},               // nothing but an empty cell
        {"IF(A5,1,2)", Value::fromNumber(2)},               // an empty condition is false
        {"IF(A1>2,A3)", Value::fromText("abc")},
        {"IF(A1<2,A3)", Value::fromBool(false)},
        {"A3>\"ABB\"", Value::fromBool(true)},               // texts compare without case
        {"A3>9E+99", Value::fromBool(true)},                 // texts sort after numbers
        {"A2>A3", Value::fromBool(true)},                    // booleans after texts
        {"A5=\"\"", Value::fromBool(true)},
        {"A5=FALSE", Value::fromBool(true)},
        {"AND(A1:A5)", Value::fromBool(true)},               // TRUE and 2,675; the text is left out
        {"OR(A5,0)", Value::fromBool(false)},
        {"NOT(A4)", Value::fromBool(false)},
        {"A2+A4", Value::fromNumber(2)},
        {"-A5", Value::fromNumber(0)},
        {"A5", Value::fromNumber(0)},
        {"50%*A4", Value::fromNumber(0.5)},
        {"IFERROR(A1/A5,\"sem base\")", Value::fromText("sem base")},
        {"A1/A5", Value::fromError(ErrorCode::Div0)},
        {"0^0", Value::fromError(ErrorCode::Num)},
        {"A3*2", Value::fromError(ErrorCode::Value)},
        {"\"3\"*2", Value::fromNumber(6)},
        {"AVERAGE(A5:A6)", Value::fromError(ErrorCode::Div0)},
        {"10^400", Value::fromError(ErrorCode::Num)},
    };
    Workbook wb;
    // Arguments go sheet, row, column, so these fill A1 to A4 of sheet 1 with 2.675, TRUE, abc and
    // 1.
    wb.SetNumberSRC(1, 1, 1, 2.675);
    wb.setValue(1, 2, 1, Value::fromBool(true));
    wb.SetTextSRC(1, 3, 1, "abc");
    wb.SetNumberSRC(1, 4, 1, 1);
    for (const Case& c : cases) {
        // Each case replaces the formula in C1 and reads its value at once, so cases share only
        // the cells A1:A4.
        wb.SetFormulaSRC(1, 1, 3, c.formula);
        EXPECT_EQ(wb.value(1, 1, 3), c.expected) << c.formula;
    }
}
