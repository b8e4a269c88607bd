#include "QtPrinters.h"
#include "platform/sheet/Workbook.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace bv::sheet;

namespace {

Value eval(Workbook& wb, const QString& f)
{
    wb.SetFormulaSRC(1, 100, 1, f);
    return wb.value(1, 100, 1);
}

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
    EXPECT_NEAR(num(wb, "ROUND(PMT(1%,12,-100000),2)"), 8884.88, 1e-9);
    EXPECT_NEAR(num(wb, "ROUND(IPMT(1%,1,12,-100000),2)"), 1000.00, 1e-9);
    EXPECT_NEAR(num(wb, "ROUND(PPMT(1%,1,12,-100000),2)"), 7884.88, 1e-9);
    // interest and principal add up to the payment in every period
    for (int per = 1; per <= 12; ++per)
        EXPECT_NEAR(num(wb, QString("IPMT(1%,%1,12,-100000)+PPMT(1%,%1,12,-100000)").arg(per)),
                    num(wb, "PMT(1%,12,-100000)"), 1e-9);
    EXPECT_NEAR(num(wb, "PMT(0,10,1000)"), -100, 1e-12);
    EXPECT_NEAR(num(wb, "PMT(0.05/12,60,20000,0,1)"), -375.86, 0.005);
    EXPECT_NEAR(num(wb, "FV(0.06/12,10,-200,-500,1)"), 2581.40, 0.005);
    EXPECT_NEAR(num(wb, "PV(0.08/12,240,500)"), -59777.15, 0.005);
    EXPECT_NEAR(num(wb, "IPMT(0.1/12,1,36,8000)"), -66.67, 0.005);
    EXPECT_NEAR(num(wb, "PPMT(0.1/12,1,24,2000)"), -75.62, 0.005);
    EXPECT_TRUE(eval(wb, "IPMT(1%,13,12,-100000)").isError());
    EXPECT_TRUE(eval(wb, "PMT(1%,0,-100000)").isError());
}

TEST(Functions, RateRoundTripsPmt)
{
    Workbook wb;
    for (double r : {0.001, 0.01, 0.025, 0.12}) {
        const double pmt = num(wb, QString("PMT(%1,36,-50000,1000)").arg(r));
        EXPECT_NEAR(num(wb, QString("RATE(36,%1,-50000,1000)").arg(pmt, 0, 'g', 17)), r, 1e-10) << r;
    }
    EXPECT_NEAR(num(wb, "RATE(48,-200,8000)"), 0.00770147248820165, 1e-12);
}

TEST(Functions, NpvAndIrrOfAKnownCashFlow)
{
    Workbook wb;
    const double cf[] = {-70000, 12000, 15000, 18000, 21000, 26000};
    for (int i = 0; i < 6; ++i)
        wb.SetNumberRC(i + 1, 2, cf[i]);
    double npv = 0;
    for (int i = 1; i < 6; ++i)
        npv += cf[i] / std::pow(1.1, i);
    EXPECT_NEAR(num(wb, "NPV(10%,B2:B6)"), npv, 1e-9);
    EXPECT_NEAR(num(wb, "IRR(B1:B6)"), 0.0866309480365316, 1e-9);
    const double irr = num(wb, "IRR(B1:B6)");
    EXPECT_NEAR(num(wb, QString("NPV(%1,B2:B6)+B1").arg(irr, 0, 'g', 17)), 0, 1e-6);
    EXPECT_NEAR(num(wb, "IRR(B1:B3,-0.1)"), -0.44350694133474045, 1e-9);
    wb.SetNumberRC(1, 2, 100); // no sign change
    EXPECT_EQ(eval(wb, "IRR(B1:B6)"), Value::fromError(ErrorCode::Num));
}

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
    wb.SetFormulaRC(5, 1, "1/0");
    const Value v = eval(wb, QString::fromUtf8(GetParam().formula));
    const Value& e = GetParam().expected;
    if (e.isNumber() && v.isNumber())
        EXPECT_NEAR(v.number, e.number, 1e-9) << GetParam().formula;
    else
        EXPECT_EQ(v, e) << GetParam().formula << " gave " << v.text.toStdString() << v.number
                        << errorText(v.error).toStdString();
}

Value N(double d) { return Value::fromNumber(d); }
Value T(const char* s) { return Value::fromText(QString::fromUtf8(s)); }
Value B(bool b) { return Value::fromBool(b); }
Value E(ErrorCode e) { return Value::fromError(e); }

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
    wb.InsertSheets(1, 1); // the formulas live on the new first sheet, the data on "Planilha1"
    wb.SetSheet(2);
    wb.SetNumberRC(1, 1, 2);
    wb.SetNumberRC(3, 2, 5);
    wb.SetTextRC(2, 1, "x");
    // these name about 17 billion cells; they must answer at once
    EXPECT_DOUBLE_EQ(num(wb, "SUM(Planilha1!A1:XFD1048576)"), 7);
    EXPECT_DOUBLE_EQ(num(wb, "COUNT(Planilha1!A1:XFD1048576)"), 2);
    EXPECT_DOUBLE_EQ(num(wb, "COUNTA(Planilha1!A1:XFD1048576)"), 3);
    EXPECT_DOUBLE_EQ(num(wb, "COUNTBLANK(Planilha1!A1:B1000)"), 1997);
    EXPECT_DOUBLE_EQ(num(wb, "COUNTIF(Planilha1!A1:A1000,\"\")"), 998);
    EXPECT_DOUBLE_EQ(num(wb, "MATCH(5,Planilha1!B1:B1048576,0)"), 3);
    EXPECT_DOUBLE_EQ(num(wb, "SUMIF(Planilha1!A1:A1048576,\"\",Planilha1!B1:B1048576)"), 5);
    EXPECT_EQ(eval(wb, "SUMPRODUCT(Planilha1!A1:XFD1048576)"), Value::fromError(ErrorCode::Num));
}

// Plain arithmetic and SUM take a quick route over numbers; every value
// that is not a number must still give what the spreadsheet rules say.
struct ArithCase {
    const char* formula;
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
