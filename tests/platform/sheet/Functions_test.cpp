/*
 * Tests the function library through Workbook: each formula is written into a cell and its value
 * is checked against what spreadsheet rules give. It covers loan functions, RATE, NPV and IRR, and
 * the rewriting of IRR guesses by pinIrrGuesses. A table covers common functions over a fixed
 * block of cells, along with whole-sheet ranges, value coercion in arithmetic, decimal-aware
 * rounding, numbers joined to text with a decimal comma, element-wise operators inside SUMPRODUCT
 * and the text length limit. The helpers eval and num use a scratch cell at row 100, so cells set
 * up in lower rows are never overwritten.
 */
#include "QtPrinters.h"
#include "TirPlanilhas.h"
#include "platform/sheet/Workbook.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

using namespace bv::sheet;

namespace {

// Sheet 1, row 100, column 1 is the scratch cell. Each call replaces the previous formula there,
// so one Workbook serves many calls.
Value eval(Workbook& wb, const QString& f)
{
    wb.SetFormulaSRC(1, 100, 1, f);
    return wb.value(1, 100, 1);
}

// A result that is not a number records a failure showing the error and text, but v.number is
// still returned so the test goes on.
double num(Workbook& wb, const QString& f)
{
    const Value v = eval(wb, f);
    EXPECT_TRUE(v.isNumber()) << f.toStdString() << " gave " << errorText(v.error).toStdString() << v.text.toStdString();
    return v.number;
}

} // namespace

TEST(Functions, LoanFunctionsWithSpreadsheetSigns)
{
    Workbook wb;
    // A loan of 100000 at 1 % over 12 periods pays 8884.88 each period. The first interest is 1 %
    // of 100000 = 1000, and the principal is the rest: 8884.88 - 1000 = 7884.88.
    EXPECT_NEAR(num(wb, "ROUND(PMT(1%,12,-100000),2)"), 8884.88, 1e-9);
    EXPECT_NEAR(num(wb, "ROUND(IPMT(1%,1,12,-100000),2)"), 1000.00, 1e-9);
    EXPECT_NEAR(num(wb, "ROUND(PPMT(1%,1,12,-100000),2)"), 7884.88, 1e-9);
    // interest and principal add up to the payment in every period
    for (int per = 1; per <= 12; ++per)
        EXPECT_NEAR(num(wb, QString("IPMT(1%,%1,12,-100000)+PPMT(1%,%1,12,-100000)").arg(per)),
                    num(wb, "PMT(1%,12,-100000)"), 1e-9);
    // At a zero rate the payment is just -1000/10 = -100, with the opposite sign to the present
    // value.
    EXPECT_NEAR(num(wb, "PMT(0,10,1000)"), -100, 1e-12);
    // The last argument 1 puts payments at the start of each period.
    EXPECT_NEAR(num(wb, "PMT(0.05/12,60,20000,0,1)"), -375.86, 0.005);
    EXPECT_NEAR(num(wb, "FV(0.06/12,10,-200,-500,1)"), 2581.40, 0.005);
    EXPECT_NEAR(num(wb, "PV(0.08/12,240,500)"), -59777.15, 0.005);
    EXPECT_NEAR(num(wb, "IPMT(0.1/12,1,36,8000)"), -66.67, 0.005);
    EXPECT_NEAR(num(wb, "PPMT(0.1/12,1,24,2000)"), -75.62, 0.005);
    // Period 13 of a 12-period loan gives an error, and so does a loan with zero periods.
    EXPECT_TRUE(eval(wb, "IPMT(1%,13,12,-100000)").isError());
    EXPECT_TRUE(eval(wb, "PMT(1%,0,-100000)").isError());
}

TEST(Functions, RateRoundTripsPmt)
{
    Workbook wb;
    for (double r : {0.001, 0.01, 0.025, 0.12}) {
        // The payment is printed with 17 significant digits ('g', 17), so RATE gets back the exact
        // double and must return the rate to within 1e-10.
        const double pmt = num(wb, QString("PMT(%1,36,-50000,1000)").arg(r));
        EXPECT_NEAR(num(wb, QString("RATE(36,%1,-50000,1000)").arg(pmt, 0, 'g', 17)), r, 1e-10) << r;
    }
    EXPECT_NEAR(num(wb, "RATE(48,-200,8000)"), 0.00770147248820165, 1e-12);
}

TEST(Functions, NpvAndIrrOfAKnownCashFlow)
{
    Workbook wb;
    // Cash flows go in B1:B6, with the year-0 investment in B1.
    const double cf[] = {-70000, 12000, 15000, 18000, 21000, 26000};
    for (int i = 0; i < 6; ++i)
        wb.SetNumberRC(i + 1, 2, cf[i]);
    double npv = 0;
    // The reference NPV discounts flows 1..5 starting from period 1, which is why B1 is left out
    // of NPV and added apart in the check below.
    for (int i = 1; i < 6; ++i)
        npv += cf[i] / std::pow(1.1, i);
    EXPECT_NEAR(num(wb, "NPV(10%,B2:B6)"), npv, 1e-9);
    EXPECT_NEAR(num(wb, "IRR(B1:B6)"), 0.0866309480365316, 1e-9);
    const double irr = num(wb, "IRR(B1:B6)");
    // NPV at the IRR plus the initial flow must be close to zero.
    EXPECT_NEAR(num(wb, QString("NPV(%1,B2:B6)+B1").arg(irr, 0, 'g', 17)), 0, 1e-6);
    // With a guess of -0.1, the three flows -70000, 12000 and 15000 give a strongly negative rate.
    EXPECT_NEAR(num(wb, "IRR(B1:B3,-0.1)"), -0.44350694133474045, 1e-9);
    // With B1 set to 100 every flow is positive, so no rate exists and IRR gives #NUM!.
    wb.SetNumberRC(1, 2, 100); // no sign change
    EXPECT_EQ(eval(wb, "IRR(B1:B6)"), Value::fromError(ErrorCode::Num));
}

namespace {

// One IRR case: a label, six yearly flows, and the expected rate or nullopt when the flow has no
// rate.
struct FluxoTir {
    const char* nome;
    std::vector<double> fluxos; // year 0 (the investment) to year V
    std::optional<double> tir;
};

} // namespace

// The plan's IRR formula gives a rate that another spreadsheet program
// finds too: the workbook writes the rate it found as the guess, the
// engine gives the same rate for the rewritten formula, and a spreadsheet
// program's 20 Newton steps settle on it from there. A flow with no rate
// keeps its formula and its "n/d".
TEST(Functions, IrrGuessPinnedToItsRateConvergesInOtherPrograms)
{
    // In the case without a rate, B47 is below zero and C47:G47 holds a positive value, so IRR is
    // called. It fails, and IFERROR turns that into "n/d".
    const FluxoTir casos[] = {
        {"negativa", {-100000, 2000, 3000, 4000, 5000, 6000}, -0.34308161917735946},
        {"acima de 100 %", {-50000, 60000, 90000, 120000, 150000, 150000}, 1.537797393890679},
        {"sem taxa", {-100000, 10000, -5000, -5000, -5000, -5000}, std::nullopt},
    };
    // The negative rate is the one a spreadsheet program misses from 10 %.
    EXPECT_FALSE(TirComoPlanilhas(casos[0].fluxos, 0.1).has_value());
    for (const FluxoTir& c : casos) {
        SCOPED_TRACE(c.nome);
        Workbook wb;
        for (int i = 0; i < 6; ++i)
            wb.SetNumberRC(47, 2 + i, c.fluxos[std::size_t(i)]);
        const QString formula =
            QStringLiteral("IF(AND(B47<0,MAX(C47:G47)>0),IFERROR(IRR(B47:G47,0.1),\"n/d\"),\"n/d\")");
        wb.SetFormulaRC(37, 2, formula);
        const Value antes = wb.value(1, 37, 2);
        // pinIrrGuesses(1) returns how many formulas on sheet 1 it rewrote. The test expects one
        // when a rate exists and none otherwise.
        EXPECT_EQ(wb.pinIrrGuesses(1), c.tir ? 1 : 0);
        const Value depois = wb.value(1, 37, 2);
        if (!c.tir) {
            EXPECT_EQ(wb.FormulaRC(37, 2), formula);
            EXPECT_EQ(depois, Value::fromText(QStringLiteral("n/d")));
            continue;
        }
        ASSERT_TRUE(antes.isNumber());
        EXPECT_NEAR(antes.number, *c.tir, 1e-12);
        ASSERT_TRUE(depois.isNumber()) << wb.FormulaRC(37, 2).toStdString();
        // Rewriting the guess must not move the value: it stays within 1e-14 of the rate found
        // before.
        EXPECT_NEAR(depois.number, antes.number, 1e-14);
        // The guess written is the rate, in full.
        const QRegularExpression irr(QStringLiteral("IRR\\(B47:G47,([^)]+)\\)"));
        const QRegularExpressionMatch m = irr.match(wb.FormulaRC(37, 2));
        ASSERT_TRUE(m.hasMatch()) << wb.FormulaRC(37, 2).toStdString();
        bool ok = false;
        const double chute = m.captured(1).toDouble(&ok);
        ASSERT_TRUE(ok);
        // The check uses exact equality, so the guess text must carry every digit of the double.
        EXPECT_EQ(chute, antes.number);
        const std::optional<double> deles = TirComoPlanilhas(c.fluxos, chute);
        ASSERT_TRUE(deles.has_value());
        EXPECT_NEAR(*deles, depois.number, 1e-12);
        // Putting 0.1 back in place of the guess restores the original formula, so nothing else in
        // it changed.
        EXPECT_EQ(wb.FormulaRC(37, 2).replace(m.captured(1), QStringLiteral("0.1")), formula);
    }
}

// A formula and the Value it must give with the fixture below.
struct Case {
    const char* formula;
    Value expected;
};

class FunctionTable : public ::testing::TestWithParam<Case> {};

TEST_P(FunctionTable, Evaluates)
{
    Workbook wb;
    // A fixture: A1:A4 = 1, 2, 3, "x"; B1:B3 = lookup table keys; C1:C3 values
    wb.SetNumberRC(1, 1, 1);
    wb.SetNumberRC(2, 1, 2);
    wb.SetNumberRC(3, 1, 3);
    wb.SetTextRC(4, 1, "x");
    wb.SetNumberRC(1, 2, 10);
    wb.SetNumberRC(2, 2, 20);
    wb.SetNumberRC(3, 2, 30);
    wb.SetTextRC(1, 3, "dez");
    wb.SetTextRC(2, 3, "vinte");
    wb.SetTextRC(3, 3, "trinta");
    // A5 holds 1/0, so any range that reaches row 5 carries #DIV/0!.
    wb.SetFormulaRC(5, 1, "1/0");
    const Value v = eval(wb, QString::fromUtf8(GetParam().formula));
    const Value& e = GetParam().expected;
    // Two numbers are compared within 1e-9. Anything else is compared as a whole Value, so the
    // kind of value must match too.
    if (e.isNumber() && v.isNumber())
        EXPECT_NEAR(v.number, e.number, 1e-9) << GetParam().formula;
    else
        EXPECT_EQ(v, e) << GetParam().formula << " gave " << v.text.toStdString() << v.number
                        << errorText(v.error).toStdString();
}

// Short builders for expected values in the tables below.
Value N(double d) { return Value::fromNumber(d); }
Value T(const char* s) { return Value::fromText(QString::fromUtf8(s)); }
Value B(bool b) { return Value::fromBool(b); }
Value E(ErrorCode e) { return Value::fromError(e); }

// Some worked cases: SUMPRODUCT(A1:A3,B1:B3) = 10+40+90 = 140. AVERAGE skips the text "x", giving
// 6/3 = 2. -2^2 is 4 because the minus applies before the power. DATE(1900,3,1) is 61 because
// serial 60 is 29 Feb 1900, as DAY(60) shows. Month 14 of 2024 rolls into February 2025. HLOOKUP
// finds 10 in B1 and takes B2 = 20. SUMIF with ">15" gives 20+30 = 50. The bare range B1:B3 in row
// 100 meets no row of it and gives #VALUE!.
INSTANTIATE_TEST_SUITE_P(
    Table, FunctionTable,
    ::testing::Values(
        Case{"SUM(A1:A4)", N(6)}, Case{"SUM(A1:A5)", E(ErrorCode::Div0)}, Case{"SUM(1,\"2\",TRUE)", N(4)},
        Case{"SUM(\"x\")", E(ErrorCode::Value)}, Case{"SUMPRODUCT(A1:A3,B1:B3)", N(140)},
        Case{"SUMPRODUCT(A1:A3,B1:B2)", E(ErrorCode::Value)}, Case{"AVERAGE(A1:A4)", N(2)},
        Case{"AVERAGE(D1:D3)", E(ErrorCode::Div0)}, Case{"MIN(A1:A4,-1)", N(-1)}, Case{"MAX(A1:A4)", N(3)},
        Case{"MAX(D1:D3)", N(0)}, Case{"COUNT(A1:A4)", N(3)}, Case{"COUNTA(A1:A4,D1)", N(4)},
        Case{"IF(A1>0,\"sim\",\"não\")", T("sim")}, Case{"IF(A1>5,1)", B(false)},
        Case{"IFERROR(A5,-1)", N(-1)}, Case{"IFERROR(A1,-1)", N(1)}, Case{"AND(A1:A3)", B(true)},
        Case{"AND(A1,0)", B(false)}, Case{"OR(0,D1:D3)", B(false)}, Case{"NOT(0)", B(true)},
        Case{"ABS(-2.5)", N(2.5)}, Case{"ROUND(2.675,2)", N(2.68)}, Case{"ROUND(-2.5,0)", N(-3)},
        Case{"ROUND(1234.5,-2)", N(1200)}, Case{"ROUNDUP(3.2,0)", N(4)}, Case{"ROUNDUP(-3.2,0)", N(-4)},
        Case{"ROUNDDOWN(3.99,1)", N(3.9)}, Case{"INT(-3.5)", N(-4)}, Case{"MOD(-3,2)", N(1)},
        Case{"MOD(3,0)", E(ErrorCode::Div0)}, Case{"POWER(2,10)", N(1024)}, Case{"SQRT(-1)", E(ErrorCode::Num)},
        Case{"2^-2", N(0.25)}, Case{"-2^2", N(4)}, Case{"2*3+4", N(10)}, Case{"2*(3+4)", N(14)},
        Case{"50%*4", N(2)}, Case{"1&2", T("12")}, Case{"\"a\"&1.5", T("a1,5")}, Case{"\"A\"=\"a\"", B(true)},
        Case{"1<\"a\"", B(true)}, Case{"D1=0", B(true)}, Case{"D1=\"\"", B(true)},
        Case{"DATE(2031,3,15)", N(47922)}, Case{"DATE(1900,1,1)", N(1)}, Case{"DATE(1900,3,1)", N(61)},
        Case{"DATE(2024,14,1)", N(45689)}, Case{"YEAR(47922)", N(2031)}, Case{"MONTH(47922)", N(3)},
        Case{"DAY(47922)", N(15)}, Case{"DAY(60)", N(29)}, Case{"EDATE(DATE(2024,1,31),1)", N(45351)},
        Case{"EOMONTH(DATE(2024,1,15),1)", N(45351)}, Case{"EOMONTH(DATE(2024,1,15),-1)", N(45291)},
        Case{"INDEX(B1:C3,2,2)", T("vinte")}, Case{"INDEX(B1:B3,3)", N(30)}, Case{"INDEX(B1:C3,4,1)", E(ErrorCode::Ref)},
        Case{"SUM(INDEX(A1:B3,0,2))", N(60)}, Case{"MATCH(20,B1:B3,0)", N(2)}, Case{"MATCH(25,B1:B3)", N(2)},
        Case{"MATCH(5,B1:B3)", E(ErrorCode::NA)}, Case{"MATCH(\"VIN*\",C1:C3,0)", N(2)},
        Case{"VLOOKUP(20,B1:C3,2,FALSE)", T("vinte")}, Case{"VLOOKUP(29,B1:C3,2)", T("vinte")},
        Case{"VLOOKUP(21,B1:C3,2,FALSE)", E(ErrorCode::NA)}, Case{"VLOOKUP(20,B1:C3,3,FALSE)", E(ErrorCode::Ref)},
        Case{"HLOOKUP(10,A1:C3,2,FALSE)", N(20)}, Case{"CHOOSE(2,\"a\",\"b\")", T("b")},
        Case{"CHOOSE(3,\"a\",\"b\")", E(ErrorCode::Value)}, Case{"LEFT(\"abc\",2)", T("ab")},
        Case{"LEFT(\"abc\")", T("a")}, Case{"RIGHT(\"abc\",5)", T("abc")}, Case{"MID(\"abcdef\",2,3)", T("bcd")},
        Case{"MID(\"abc\",0,1)", E(ErrorCode::Value)}, Case{"LEN(\"ação\")", N(4)}, Case{"UPPER(\"ação\")", T("AÇÃO")},
        Case{"LOWER(\"ABC\")", T("abc")}, Case{"TRIM(\"  a   b  \")", T("a b")},
        Case{"CONCATENATE(\"a\",1,TRUE)", T("a1VERDADEIRO")}, Case{"ISBLANK(D1)", B(true)},
        Case{"ISBLANK(A1)", B(false)}, Case{"ISNUMBER(A4)", B(false)}, Case{"ISERROR(A5)", B(true)},
        Case{"N(\"7\")", N(0)}, Case{"N(TRUE)", N(1)}, Case{"A5+1", E(ErrorCode::Div0)},
        Case{"\"x\"+1", E(ErrorCode::Value)}, Case{"#N/A", E(ErrorCode::NA)}, Case{"SUMIF(B1:B3,\">15\")", N(50)},
        Case{"SUMIF(C1:C3,\"dez\",B1:B3)", N(10)}, Case{"COUNTIF(A1:A4,\"<3\")", N(2)},
        Case{"sum(a1:a3)", N(6)}, Case{"B1:B3", E(ErrorCode::Value)}));

TEST(Functions, WholeSheetRangesCostWhatTheSheetHolds)
{
    Workbook wb;
    // The new sheet goes in at position 1, which moves "Planilha1" to 2. The data is written there
    // while eval works on sheet 1.
    wb.InsertSheets(1, 1); // the formulas live on the new first sheet, the data on "Planilha1"
    wb.SetSheet(2);
    wb.SetNumberRC(1, 1, 2);
    wb.SetNumberRC(3, 2, 5);
    wb.SetTextRC(2, 1, "x");
    // these name about 17 billion cells; they must answer at once
    EXPECT_DOUBLE_EQ(num(wb, "SUM(Planilha1!A1:XFD1048576)"), 7);
    EXPECT_DOUBLE_EQ(num(wb, "COUNT(Planilha1!A1:XFD1048576)"), 2);
    EXPECT_DOUBLE_EQ(num(wb, "COUNTA(Planilha1!A1:XFD1048576)"), 3);
    // A1:B1000 is 2000 cells, three of them filled, so 1997 are blank. A1:A1000 is 1000 cells less
    // A1 and A2, so 998 are blank.
    EXPECT_DOUBLE_EQ(num(wb, "COUNTBLANK(Planilha1!A1:B1000)"), 1997);
    EXPECT_DOUBLE_EQ(num(wb, "COUNTIF(Planilha1!A1:A1000,\"\")"), 998);
    EXPECT_DOUBLE_EQ(num(wb, "MATCH(5,Planilha1!B1:B1048576,0)"), 3);
    // B3 = 5 is the only B value whose A cell is empty, so the sum is 5.
    EXPECT_DOUBLE_EQ(num(wb, "SUMIF(Planilha1!A1:A1048576,\"\",Planilha1!B1:B1048576)"), 5);
    // SUMPRODUCT over the whole sheet gives #NUM! instead of an answer.
    EXPECT_EQ(eval(wb, "SUMPRODUCT(Planilha1!A1:XFD1048576)"), Value::fromError(ErrorCode::Num));
}

// Plain arithmetic and SUM take a quick route over numbers; every value
// that is not a number must still give what the spreadsheet rules say.
struct ArithCase {
    const char* formula;
    // Chooses whether number or error is the field the test checks.
    bool isNumber;
    double number;     // when a number
    ErrorCode error;   // when an error
};

class ArithmeticOverCells : public ::testing::TestWithParam<ArithCase> {};

TEST_P(ArithmeticOverCells, AgreesWithTheRules)
{
    Workbook wb;
    // A1 2, A2 3.5, A3 empty, A4 text "7", A5 text "abc", A6 TRUE, A7 #DIV/0!, A8 1e300
    wb.SetNumberSRC(1, 1, 1, 2);
    wb.SetNumberSRC(1, 2, 1, 3.5);
    wb.SetTextSRC(1, 4, 1, "7");
    wb.SetTextSRC(1, 5, 1, "abc");
    wb.setBoolean(1, 6, 1, true);
    wb.SetFormulaSRC(1, 7, 1, "1/0");
    wb.SetNumberSRC(1, 8, 1, 1e300);
    const ArithCase& c = GetParam();
    // The formula sits in C20, a row that none of the data rows reach.
    wb.SetFormulaSRC(1, 20, 3, c.formula);
    const Value v = wb.value(1, 20, 3);
    if (c.isNumber) {
        ASSERT_TRUE(v.isNumber()) << c.formula << " gave " << errorText(v.error).toStdString();
        EXPECT_DOUBLE_EQ(v.number, c.number) << c.formula;
    } else {
        ASSERT_TRUE(v.isError()) << c.formula;
        EXPECT_EQ(v.error, c.error) << c.formula;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Functions, ArithmeticOverCells,
    ::testing::Values(ArithCase{"A1*(1+A2)-A3", true, 9, ErrorCode::None},
                      ArithCase{"A3", true, 0, ErrorCode::None},
                      ArithCase{"-A1%+A2^2", true, 12.23, ErrorCode::None},
                      ArithCase{"A1+A4", true, 9, ErrorCode::None},   // numeric text counts
                      ArithCase{"A1+A6", true, 3, ErrorCode::None},   // TRUE is 1
                      ArithCase{"A1+A5", false, 0, ErrorCode::Value},
                      ArithCase{"A1+A7", false, 0, ErrorCode::Div0},
                      ArithCase{"A1/A3", false, 0, ErrorCode::Div0},
                      ArithCase{"A8*A8", false, 0, ErrorCode::Num},
                      ArithCase{"A3^-1", false, 0, ErrorCode::Div0},
                      ArithCase{"SUM(A1:A6)", true, 5.5, ErrorCode::None}, // texts and TRUE in a range are skipped
                      ArithCase{"SUM(A1:A2,A4)", true, 5.5, ErrorCode::None},
                      ArithCase{"SUM(A1:A8)", false, 0, ErrorCode::Div0},
                      ArithCase{"SUM(A8,A8,A8)*1e10", false, 0, ErrorCode::Num},
                      ArithCase{"SUM(A1,1+A2,A1:A2)*2", true, 24, ErrorCode::None},
                      ArithCase{"A1:A2+1", false, 0, ErrorCode::Value}, // row 20 crosses no row of A1:A2
                      ArithCase{"IF(A1=2,A2,0)", true, 3.5, ErrorCode::None}));

// Rounding works on the decimal a user sees, so halves written in decimal
// round away from zero although the nearest double lies just below them.
// Every expected value is what the common spreadsheet programs give, and
// the result must be exactly the double nearest that decimal.
struct RoundCase {
    const char* formula;
    double expected;
};

class Rounding : public ::testing::TestWithParam<RoundCase> {};

// The check is exact equality, not a tolerance, so the result must be the very double nearest the
// expected decimal.
TEST_P(Rounding, GivesTheSpreadsheetDecimalExactly)
{
    Workbook wb;
    const Value v = eval(wb, GetParam().formula);
    ASSERT_TRUE(v.isNumber()) << GetParam().formula;
    EXPECT_EQ(v.number, GetParam().expected) << GetParam().formula;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, Rounding,
    ::testing::Values(RoundCase{"ROUND(2.675,2)", 2.68}, RoundCase{"ROUND(-2.675,2)", -2.68},
                      RoundCase{"ROUND(1.005,2)", 1.01}, RoundCase{"ROUND(0.285,2)", 0.29},
                      RoundCase{"ROUND(4.35,1)", 4.4}, RoundCase{"ROUND(5.015,2)", 5.02},
                      RoundCase{"ROUND(8.345,2)", 8.35}, RoundCase{"ROUND(3.14159,3)", 3.142},
                      RoundCase{"ROUND(2.5,0)", 3}, RoundCase{"ROUND(-2.5,0)", -3}, RoundCase{"ROUND(0.5,0)", 1},
                      RoundCase{"ROUND(0.4999,0)", 0}, RoundCase{"ROUND(0.1+0.2,1)", 0.3},
                      RoundCase{"ROUND(1234.5678,-2)", 1200}, RoundCase{"ROUND(1250,-2)", 1300},
                      RoundCase{"ROUND(-1250,-2)", -1300}, RoundCase{"ROUND(21.5,-1)", 20},
                      RoundCase{"ROUND(626.3,-3)", 1000}, RoundCase{"ROUND(1.98,-1)", 0},
                      RoundCase{"ROUND(-50.55,-2)", -100}, RoundCase{"ROUND(123456789012.345,2)", 123456789012.35},
                      RoundCase{"ROUND(98765432109.8765,3)", 98765432109.877}, RoundCase{"ROUND(1E+20,2)", 1e20},
                      RoundCase{"ROUND(1.23456789E+20,-18)", 1.23e20}, RoundCase{"ROUND(0.000123456,5)", 0.00012},
                      RoundCase{"ROUND(1.5E-10,10)", 2e-10}, RoundCase{"ROUND(12.3,20)", 12.3},
                      RoundCase{"ROUNDUP(3.2,0)", 4}, RoundCase{"ROUNDUP(76.9,0)", 77}, RoundCase{"ROUNDUP(1.1,1)", 1.1},
                      RoundCase{"ROUNDUP(3.14159,3)", 3.142}, RoundCase{"ROUNDUP(-3.14159,1)", -3.2},
                      RoundCase{"ROUNDUP(31415.92654,-2)", 31500}, RoundCase{"ROUNDUP(0.001,0)", 1},
                      RoundCase{"ROUNDDOWN(3.14159,3)", 3.141}, RoundCase{"ROUNDDOWN(-3.14159,1)", -3.1},
                      RoundCase{"ROUNDDOWN(31415.92654,-2)", 31400}, RoundCase{"ROUNDDOWN(0.29,2)", 0.29},
                      RoundCase{"ROUNDDOWN(4.35,1)", 4.3}, RoundCase{"TRUNC(-8.9)", -8},
                      RoundCase{"TRUNC(0.29,2)", 0.29}));

TEST(Functions, EveryDecimalHalfRoundsAwayFromZero)
{
    // n / 10^(d+1) with a last digit 5, for many n and places: the text of the
    // number is the decimal, the expected result is computed on the integer
    Workbook wb;
    // A 64-bit linear congruential step with a fixed seed; the top 31 bits of each state are
    // returned.
    std::uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    for (int k = 0; k < 300; ++k) {
        const int places = int(next() % 6);                          // 0..5
        // Multiplying by ten and adding five makes the last digit 5. For example, a draw of 1234
        // gives n = 12345.
        const long long n = (long long)(next() % 100000000) * 10 + 5; // ends in 5
        const bool negative = next() % 2;
        const QString digits = QString::number(n);
        // The decimal point goes in so that places+1 digits follow it. With n = 12345 and places =
        // 2 the text is "12.345"; with n = 5 and places = 1 it is padded to "0.05".
        const QString text = (negative ? "-" : "") + (digits.size() > places + 1
                                                          ? digits.left(digits.size() - places - 1) + "." +
                                                                digits.right(places + 1)
                                                          : "0." + digits.rightJustified(places + 1, '0'));
        // Dropping the final 5 and adding one to the kept digits rounds the magnitude up: 12345
        // becomes 1235, written as "12.35". The sign is added later, so negative numbers round
        // away from zero too.
        const long long up = n / 10 + 1; // away from zero
        const QString upDigits = QString::number(up);
        const QString expectedText =
            (negative ? "-" : "") + (places == 0                   ? upDigits
                                     : upDigits.size() > places ? upDigits.left(upDigits.size() - places) + "." +
                                                                      upDigits.right(places)
                                                                : "0." + upDigits.rightJustified(places, '0'));
        // Reading the expected result from decimal text gives the double nearest that decimal,
        // which is the exact target of the check.
        const double expected = expectedText.toDouble();
        const Value v = eval(wb, QString("ROUND(%1,%2)").arg(text).arg(places));
        ASSERT_TRUE(v.isNumber()) << text.toStdString();
        EXPECT_EQ(v.number, expected) << "ROUND(" << text.toStdString() << "," << places << ")";
    }
}

// A number joined to text keeps 15 significant digits, with a decimal comma.
struct JoinCase {
    const char* formula;
    const char* text;
};

class NumberJoinedToText : public ::testing::TestWithParam<JoinCase> {};

TEST_P(NumberJoinedToText, KeepsFifteenDigits)
{
    Workbook wb;
    // Worked cases: 1/3 keeps 15 significant digits as 0,333333333333333. 123456789012345 has 15
    // digits and stays plain. 1234567890123456 has 16 digits and switches to 1,23456789012346E+15.
    // 1E+15 and 1E-10 are written in exponent form.
    const Value v = eval(wb, GetParam().formula);
    ASSERT_TRUE(v.isText()) << GetParam().formula;
    EXPECT_EQ(v.text.toStdString(), GetParam().text) << GetParam().formula;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, NumberJoinedToText,
    ::testing::Values(JoinCase{"\"x\"&123456789012", "x123456789012"}, JoinCase{"\"x\"&(1/3)", "x0,333333333333333"},
                      JoinCase{"\"x\"&(2/3)", "x0,666666666666667"}, JoinCase{"\"x\"&1.5", "x1,5"},
                      JoinCase{"\"x\"&-0.1", "x-0,1"}, JoinCase{"\"x\"&(0.1+0.2)", "x0,3"},
                      JoinCase{"\"x\"&100", "x100"}, JoinCase{"\"x\"&123456789012345", "x123456789012345"},
                      JoinCase{"\"x\"&1E+15", "x1E+15"}, JoinCase{"\"x\"&1234567890123456", "x1,23456789012346E+15"},
                      JoinCase{"\"x\"&0.000001", "x0,000001"}, JoinCase{"\"x\"&1E-10", "x1E-10"},
                      JoinCase{"\"x\"&-2.5E-12", "x-2,5E-12"}, JoinCase{"CONCATENATE(1/7)", "0,142857142857143"},
                      JoinCase{"1234.5&\"\"", "1234,5"}));

// Inside SUMPRODUCT, operators between ranges work element by element.
struct ArrayCase {
    const char* formula;
    Value expected;
};

class SumProductOfArrays : public ::testing::TestWithParam<ArrayCase> {};

TEST_P(SumProductOfArrays, Evaluates)
{
    Workbook wb;
    // B1:B4 = 1..4, C1:C4 = "a","b","a","c", E1:E4 = 10..40
    const char* letters[] = {"a", "b", "a", "c"};
    // The rows are filled as 1, 2, 3, 4 in B, "a", "b", "a", "c" in C, and 10, 20, 30, 40 in E.
    for (int r = 1; r <= 4; ++r) {
        wb.SetNumberRC(r, 2, r);
        wb.SetTextRC(r, 3, letters[r - 1]);
        wb.SetNumberRC(r, 5, 10.0 * r);
    }
    const Value v = eval(wb, GetParam().formula);
    EXPECT_EQ(v, GetParam().expected) << GetParam().formula << " gave " << v.number << " "
                                      << errorText(v.error).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Functions, SumProductOfArrays,
    ::testing::Values(ArrayCase{"SUMPRODUCT((B1:B4<=3)*E1:E4)", N(60)},
                      ArrayCase{"SUMPRODUCT((B1:B4>1)*(E1:E4<40))", N(2)},
                      ArrayCase{"SUMPRODUCT(B1:B4*E1:E4)", N(300)}, ArrayCase{"SUMPRODUCT(B1:B4*2)", N(20)},
                      ArrayCase{"SUMPRODUCT(B1:B4-E1:E4)", N(-90)}, ArrayCase{"SUMPRODUCT(--(B1:B4>2))", N(2)},
                      ArrayCase{"SUMPRODUCT((C1:C4=\"A\")*E1:E4)", N(40)},
                      ArrayCase{"SUMPRODUCT((B1:B4>2)+0,E1:E4)", N(70)},
                      ArrayCase{"SUMPRODUCT(B1:B4>2)", N(0)}, // booleans in an array count as zero
                      ArrayCase{"SUMPRODUCT((B1:B4<=3)*E1:E3)", E(ErrorCode::NA)},
                      ArrayCase{"SUMPRODUCT(B1:B4/(B1:B4-2))", E(ErrorCode::Div0)},
                      ArrayCase{"SUMPRODUCT(-B1:B4)", N(-10)}));

TEST(Functions, RangesOutsideSumProductStillMeetTheFormulasRow)
{
    Workbook wb;
    for (int r = 1; r <= 4; ++r)
        wb.SetNumberRC(r, 2, r);
    // Outside SUMPRODUCT, the range in a row-3 formula takes only B3, so the result is 3*10 = 30.
    // Inside SUM it is still 30, not 100.
    wb.SetFormulaRC(3, 4, "B1:B4*10");
    EXPECT_EQ(wb.value(1, 3, 4), Value::fromNumber(30));
    wb.SetFormulaRC(3, 5, "SUM(B1:B4*10)");
    EXPECT_EQ(wb.value(1, 3, 5), Value::fromNumber(30));
    wb.SetFormulaRC(3, 6, "SUMPRODUCT((B1:B4>1)*B1:B4)");
    // The formula text is kept exactly as written, without any array marking added.
    EXPECT_EQ(wb.FormulaRC(3, 6).toStdString(), "SUMPRODUCT((B1:B4>1)*B1:B4)");
}

TEST(Functions, JoinedTextsStopAtTheCellLimit)
{
    Workbook wb;
    // 20000 characters, so joining A1 to itself makes 40000, which is past the limit and gives
    // #VALUE!.
    wb.SetTextRC(1, 1, QString(20000, 'a'));
    wb.SetFormulaRC(1, 2, "A1&A1");
    EXPECT_EQ(wb.value(1, 1, 2), Value::fromError(ErrorCode::Value));
    wb.SetFormulaRC(1, 3, "CONCATENATE(A1,\"b\",A1)");
    EXPECT_EQ(wb.value(1, 1, 3), Value::fromError(ErrorCode::Value));
    // 20000 + 12767 = 32767 characters, which the test expects to equal kMaxTextLength exactly.
    wb.SetFormulaRC(1, 4, "A1&LEFT(A1,12767)");
    ASSERT_TRUE(wb.value(1, 1, 4).isText());
    EXPECT_EQ(wb.value(1, 1, 4).text.size(), kMaxTextLength);
}
