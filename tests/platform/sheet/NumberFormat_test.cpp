#include "LocalComVirgula.h"
#include "QtPrinters.h"
#include "platform/sheet/NumberFormat.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace bv::sheet;

namespace {
const char* kAccounting = "_($* #,##0.00_);[Red]($* #,##0.00);_($* \"-\"??_);_(@_)";
}

struct FmtCase {
    double value;
    const char* code;
    const char* text;
};

class FormatTable : public ::testing::TestWithParam<FmtCase> {};

TEST_P(FormatTable, Renders)
{
    const FmtCase& c = GetParam();
    EXPECT_EQ(formatValue(Value::fromNumber(c.value), QString::fromUtf8(c.code)).text, QString::fromUtf8(c.text))
        << c.value << " " << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FormatTable,
    ::testing::Values(FmtCase{1234.5, "#,##0.00", "1.234,50"}, FmtCase{-1234.5, "#,##0.00", "-1.234,50"},
                      FmtCase{1234567.891, "#,##0", "1.234.568"}, FmtCase{0.5, "#,##0", "1"},
                      FmtCase{0.125, "0%", "13%"}, FmtCase{0.125, "0.0%", "12,5%"}, FmtCase{3.14159, "0.0000", "3,1416"},
                      FmtCase{5, "0.00", "5,00"}, FmtCase{0.5, "#.##", ",5"}, FmtCase{12, "000", "012"},
                      FmtCase{1234.5, "\"R$ \"#,##0.00", "R$ 1.234,50"}, FmtCase{-5, "0;(0)", "(5)"},
                      FmtCase{0, "0;(0);\"zero\"", "zero"}, FmtCase{1234.5, "[$R$-416] #,##0.00", "R$ 1.234,50"},
                      FmtCase{1234.5, kAccounting, " $1.234,50 "}, FmtCase{-1234.5, kAccounting, "($1.234,50)"},
                      FmtCase{0, kAccounting, " $-   "}, FmtCase{1500000, "#,##0,", "1.500"},
                      FmtCase{12345.678, "0.00E+00", "1,23E+04"}, FmtCase{47922, "d/m/yyyy", "15/3/2031"},
                      FmtCase{47922, "dd/mm/yy", "15/03/31"}, FmtCase{47922, "mmm/yyyy", "mar/2031"},
                      FmtCase{47922, "mmmm", "março"}, FmtCase{47922.75, "hh:mm", "18:00"},
                      FmtCase{47922, "dddd", "sábado"}, FmtCase{1234.5, "General", "1234,5"},
                      FmtCase{1.0 / 3, "General", "0,333333333"}, FmtCase{1e12, "General", "1E+12"},
                      FmtCase{-0.001, "0.00", "0,00"}, FmtCase{7, "0\" meses\"", "7 meses"}));

// A negative figure that rounds to zero where it shows is zero: never a
// red "-0,00" (a residue of -0,000008 left by a sum), in whichever section
// a zero takes; the negative section still shows what is not zero. A
// positive figure keeps its own section: 0,004 typed is "0,00", never the
// dash of an entry left empty.
TEST(NumberFormat, AResidueThatRoundsToZeroShowsAsZero)
{
    const char* money = "#,##0.00;[Red]-#,##0.00";
    const char* screens = "_(\"R$\"* #,##0.00_);[Red](\"R$\"* #,##0.00);_(\"R$\"* \"-\"??_);_(@_)";
    const struct {
        double value;
        const char* code;
        const char* text;
        bool red;
    } cases[] = {
        {-0.000008, money, "0,00", false},
        {-0.004999, money, "0,00", false},
        {-0.005, money, "-0,01", true},
        {0.000008, money, "0,00", false},
        {-0.000008, kAccounting, " $-   ", false},
        {-0.0004, "0.0%;[Red]-0.0%", "0,0%", false},
        {-0.0006, "0.0%;[Red]-0.0%", "-0,1%", true},
        {-0.4, "#,##0;[Red]-#,##0;\"zero\"", "zero", false},
        {-1e-9, "0.00E+00;[Red]-0.00E+00", "-1,00E-09", true},
        {0.004, "#,##0.00;[Red]-#,##0.00;\"-\"", "0,00", false},
        {0.0023, "#,##0.00;[Red]-#,##0.00;\"-\"", "0,00", false},
        {0.00004, "0.00%;[Red]-0.00%;\"-\"", "0,00%", false},
        {-0.004, "#,##0.00;[Red]-#,##0.00;\"-\"", "-", false},
    };
    for (const auto& c : cases) {
        const FormattedValue f = formatValue(Value::fromNumber(c.value), QString::fromUtf8(c.code));
        EXPECT_EQ(f.text, QString::fromUtf8(c.text)) << c.value << " " << c.code;
        EXPECT_EQ(f.hasColor, c.red) << c.value << " " << c.code;
    }
    // The money of the data-entry grids: a residue shows as the zero's dash.
    EXPECT_EQ(formatValue(Value::fromNumber(-0.000008), screens).text,
              formatValue(Value::fromNumber(0), screens).text);
    EXPECT_FALSE(formatValue(Value::fromNumber(-0.000008), screens).hasColor);
    // A cost of 0,004 typed on a screen shows as a figure, not as the dash.
    EXPECT_EQ(formatValue(Value::fromNumber(0.004), screens).text,
              formatValue(Value::fromNumber(0.001), screens).text);
    EXPECT_NE(formatValue(Value::fromNumber(0.004), screens).text,
              formatValue(Value::fromNumber(0), screens).text);
    EXPECT_TRUE(formatValue(Value::fromNumber(0.004), screens).text.contains(QStringLiteral("0,00")));
}

TEST(NumberFormat, NegativeAccountingSectionIsRed)
{
    const FormattedValue neg = formatValue(Value::fromNumber(-1234.5), kAccounting);
    EXPECT_TRUE(neg.hasColor);
    EXPECT_EQ(neg.color, 0xFF0000u);
    EXPECT_TRUE(neg.text.contains("(") && neg.text.contains(")"));
    EXPECT_FALSE(formatValue(Value::fromNumber(1234.5), kAccounting).hasColor);
}

TEST(NumberFormat, TextSectionAndFill)
{
    EXPECT_EQ(formatValue(Value::fromText("abc"), kAccounting).text, " abc ");
    EXPECT_EQ(formatValue(Value::fromText("abc"), "0.00").text, "abc");
    EXPECT_EQ(formatValue(Value::fromNumber(5), "*-0", 6).text, "-----5");
    EXPECT_EQ(formatValue(Value::fromNumber(5), "*-0").text, "5");
    EXPECT_EQ(formatValue(Value::fromBool(true), "0").text, "VERDADEIRO");
    EXPECT_EQ(formatValue(Value::fromError(ErrorCode::Div0), "0").text, "#DIV/0!");
    EXPECT_TRUE(isDateFormat("dd/mm/yyyy"));
    EXPECT_FALSE(isDateFormat("#,##0.00"));
}

// However full the cell, a fill parts what it stands between by one of its
// characters: the screens' "R$" never touches the figure.
TEST(NumberFormat, FillTakesAtLeastOneCharacter)
{
    const QString screens =
        QStringLiteral("_(\"R$\"* #,##0.00_);[Red](\"R$\"* #,##0.00);_(\"R$\"* \"-\"??_);_(@_)");
    const struct {
        double value;
        int width;
        const char* text;
    } cases[] = {
        {99999.99, 15, " R$  99.999,99 "},  // room to spare: the fill takes it
        {999999.99, 15, " R$ 999.999,99 "}, // the figure fills the cell but one
        {999999.99, 14, " R$ 999.999,99 "}, // fills it: still one space
        {9999999.99, 12, " R$ 9.999.999,99 "}, {-999999.99, 14, "(R$ 999.999,99)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(Value::fromNumber(c.value), screens, c.width).text.toStdString(), c.text)
            << c.value << " in " << c.width;
    EXPECT_EQ(formatValue(Value::fromNumber(55555), "*-0", 3).text, "-55555");
    // Without a width fills are left out, as before.
    EXPECT_EQ(formatValue(Value::fromNumber(999999.99), screens).text, " R$999.999,99 ");
}

// On a desktop in Portuguese the C library writes and reads a decimal comma
// (Qt sets its locale from the environment at start): the sheet shows its
// numbers as it does anywhere else.
TEST(NumberFormat, TheCLibraryDecimalCommaChangesNothing)
{
    struct Case {
        double value;
        const char* code;
    };
    const Case cases[] = {{1.5, "General"},       {1234.5678, "General"}, {1.5e12, "General"},
                          {0.1 + 0.2, "0.00"},    {1234.5, "#,##0.00"},   {2.675, "0.00"},
                          {1234.5, "0.0000000000000000"}, {12345.678, "0.00E+00"}, {0.125, "0.0%"}};
    QStringList expected;
    for (const Case& c : cases)
        expected << formatValue(Value::fromNumber(c.value), QString::fromUtf8(c.code)).text;
    EXPECT_EQ(expected[0], QStringLiteral("1,5"));
    EXPECT_EQ(expected[2], QStringLiteral("1,5E+12"));
    LocalComVirgula comma;
    if (!comma.Disponivel())
        GTEST_SKIP() << "no locale with a decimal comma here";
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(formatValue(Value::fromNumber(cases[k].value), QString::fromUtf8(cases[k].code)).text.toStdString(),
                  expected[qsizetype(k)].toStdString())
            << cases[k].value << " " << cases[k].code;
    EXPECT_EQ(formatGeneral(1234.5678, 15), QStringLiteral("1234,5678"));
}

// A cell that keeps the fraction of a stored count shows it beside the total
// it makes (1,5 × 1.500,90 = 2.251,35), in every section of its code; whole
// counts, zeros, texts and codes that show decimals already look as before,
// unless the figure has more places than they show (a unit cost of 0,004).
TEST(NumberFormat, ACellThatKeepsTheFractionShowsTheStoredFigure)
{
    const QString inteiro = QStringLiteral("#,##0;[Red]-#,##0;\"-\"");
    const QString grade = QStringLiteral("#,##0_);(#,##0);\"-\"_)");
    const QString money = QStringLiteral("#,##0.00;[Red]-#,##0.00;\"-\"");
    const QString screens = QStringLiteral("_(\"R$\"* #,##0.00_);[Red](\"R$\"* #,##0.00);_(\"R$\"* \"-\"??_);_(@_)");
    struct Case {
        Value value;
        QString code;
        const char* text;
    };
    const Case cases[] = {
        {Value::fromNumber(1.5), inteiro, "1,5"},
        {Value::fromNumber(1234.25), inteiro, "1.234,25"},
        {Value::fromNumber(-2.5), inteiro, "-2,5"},
        {Value::fromNumber(2), inteiro, "2"},
        {Value::fromNumber(0), inteiro, "-"},
        {Value::fromNumber(2.0000001), inteiro, "2"}, // what a sum leaves, no fraction typed
        {Value::fromNumber(1.5), grade, "1,5 "},
        {Value::fromNumber(-1.5), grade, "(1,5)"},
        {Value::fromNumber(1.5), QStringLiteral("0"), "1,5"},
        {Value::fromNumber(1.333), QStringLiteral("#,##0"), "1,33"},
        {Value::fromNumber(1.5), QStringLiteral("#,##0.00"), "1,50"},
        {Value::fromNumber(1.5), QStringLiteral("General"), "1,5"},
        {Value::fromNumber(0.125), QStringLiteral("0%"), "12,5%"},
        {Value::fromNumber(47922.5), QStringLiteral("dd/mm/yyyy"), "15/03/2031"},
        {Value::fromText(QStringLiteral("n/d")), inteiro, "n/d"},
        // A unit cost shows the places it was typed with, in every section.
        {Value::fromNumber(0.004), money, "0,004"},
        {Value::fromNumber(0.008), money, "0,008"},
        {Value::fromNumber(-0.0125), money, "-0,0125"},
        {Value::fromNumber(6.8), money, "6,80"},
        {Value::fromNumber(7.164), money, "7,164"},
        {Value::fromNumber(1.0 / 3), money, "0,333333"},
        {Value::fromNumber(0.004), screens, " R$0,004 "},
        {Value::fromNumber(0), screens, " R$-   "},
        {Value::fromNumber(0.004), inteiro, "0"}, // a count of none: no fraction typed
    };
    for (const Case& c : cases) {
        const QString code = cellFormat(c.code, true, c.value);
        EXPECT_EQ(formatValue(c.value, code).text.toStdString(), c.text)
            << c.code.toStdString() << " -> " << code.toStdString();
    }
    // A cell that does not keep it rounds, as spreadsheet programs do.
    EXPECT_EQ(formatValue(Value::fromNumber(1.5), cellFormat(inteiro, false, Value::fromNumber(1.5))).text,
              QStringLiteral("2"));
    // Quotes and brackets are left alone.
    EXPECT_EQ(fractionFormat(QStringLiteral("[Blue]0\" un.0\"")), QStringLiteral("[Blue]0.0#\" un.0\""));
}

// Moving the decimal point of a typed figure gives the double nearest to the
// moved decimal, where a division by 100 leaves binary noise.
TEST(NumberFormat, MovingTheDecimalPointKeepsTheTypedDigits)
{
    struct Caso {
        double digitado;
        int casas;
        double esperado;
    };
    for (const Caso& c :
         {Caso{1.1, -2, 0.011}, Caso{7.0, -2, 0.07}, Caso{93.0, -2, 0.93}, Caso{2.3, -2, 0.023},
          Caso{17.25, -2, 0.1725}, Caso{0.7, -2, 0.007}, Caso{12.34, -4, 0.001234}, Caso{-5.6, -2, -0.056},
          Caso{0.011, 2, 1.1}, Caso{1.5, 3, 1500.0}, Caso{100.0, -2, 1.0}})
        EXPECT_EQ(shiftDecimalPoint(c.digitado, c.casas), c.esperado) << c.digitado << " " << c.casas;
    // The plain division does leave the noise these figures avoid.
    EXPECT_NE(1.1 / 100.0, 0.011);
    EXPECT_EQ(shiftDecimalPoint(0.0, -2), 0.0);
    EXPECT_EQ(shiftDecimalPoint(5.0, 0), 5.0);
    EXPECT_TRUE(std::isinf(shiftDecimalPoint(HUGE_VAL, -2)));
    EXPECT_TRUE(std::isnan(shiftDecimalPoint(std::nan(""), -2)));
}
