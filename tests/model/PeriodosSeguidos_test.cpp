// What a period of a store with the constant/variable mode says it is, and
// the one reading of an older store of values only.
#include "model/PeriodosSeguidos.h"
#include "platform/sheet/Workbook.h"

#include <gtest/gtest.h>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {

constexpr int F = 1;

// A store sheet with the given cells: a number, a text, or "=formula".
struct Celula {
    int linha, coluna;
    const char* conteudo;
};

void escreve(Workbook& wb, std::initializer_list<Celula> celulas)
{
    wb.SetSheetName(F, QStringLiteral("EntradaDados"));
    for (const Celula& c : celulas) {
        const QString t = QString::fromUtf8(c.conteudo);
        if (t.startsWith(QLatin1Char('=')))
            wb.SetFormulaSRC(F, c.linha, c.coluna, t.mid(1));
        else if (bool ok = false; t.toDouble(&ok), ok)
            wb.SetNumberSRC(F, c.linha, c.coluna, t.toDouble());
        else
            wb.SetTextSRC(F, c.linha, c.coluna, t);
    }
    wb.recalcAll();
}

} // namespace

// The store says which period follows: its formula, or a blank after a
// period that shows 0; a value, a 0 included, is typed, even when it is
// what the period before shows; a blank after a figure is a typed 0.
TEST(PeriodosSeguidos, OArmazemDizQualSegue)
{
    Workbook wb;
    escreve(wb, {{88, 2, "1200"},
                 {88, 3, "=B88"},
                 {88, 4, "=C88"},
                 {88, 5, "1200"},
                 {88, 7, "0"},
                 {88, 9, "=B88"}, // not the one before: read by value (1200 after a 0)
                 {88, 14, "=SUM(B88:M88)"},
                 {88, 15, "=N88"},
                 {89, 2, "0"},
                 {89, 4, "0"},
                 {66, 3, "1200"},
                 {66, 4, "=C66"},
                 {66, 5, "1200"}});
    struct Caso {
        bool simplificado;
        int linha, coluna;
        bool segue;
    } casos[] = {
        {false, 88, 3, true},   // the formula naming month 1
        {false, 88, 4, true},   // naming month 2
        {false, 88, 5, false},  // 1200 typed as shown
        {false, 88, 6, false},  // blank after 1200: a typed 0
        {false, 88, 7, false},  // 0 typed
        {false, 88, 8, true},   // blank after a 0
        {false, 88, 9, false},  // another formula, by its value
        {false, 88, 10, false}, // blank after 1200
        {false, 88, 14, true},  // year II: the sum of the months
        {false, 88, 15, true},  // year III
        {false, 89, 3, true},   // blank after a blank month 1
        {false, 89, 4, false},  // a 0 typed after it
        {true, 66, 4, true},    // simplified year II after year I
        {true, 66, 5, false},   // year III typed as shown
    };
    for (const Caso& c : casos)
        EXPECT_EQ(periodos::Segue(wb, F, c.simplificado, c.linha, c.coluna), c.segue)
            << c.linha << "," << c.coluna;
}

// An older store holds values only: once read, each period that shows what
// the one before it shows follows it (a blank stays blank), the rest stays
// typed, the store is marked, and a second reading changes nothing.
TEST(PeriodosSeguidos, ArmazemAntigoLidoUmaVez)
{
    Workbook wb;
    escreve(wb, {{88, 2, "1200"},
                 {88, 3, "1200"},
                 {88, 4, "1200"},
                 {88, 5, "500"},
                 {88, 6, "500"},
                 {88, 7, "0"},
                 {88, 14, "4400"},
                 {88, 15, "4400"},
                 {88, 16, "9000"},
                 {180, 2, "10"},
                 {180, 3, "10"},
                 {191, 2, "=B180*2"},
                 {191, 3, "=C180*2"},
                 {162, 2, "0.1"},
                 {162, 3, "0.1"},
                 {162, 4, "0.2"}});
    ASSERT_FALSE(periodos::Atual(wb, F));
    // Quantities typed: the turnover (row 180) is the derived series here.
    ASSERT_TRUE(periodos::Atualiza(wb, F, false, false));
    EXPECT_TRUE(periodos::Atual(wb, F));
    const auto formula = [&](int r, int c) {
        return wb.hasFormula(F, r, c) ? wb.FormulaSRC(F, r, c) : QString();
    };
    EXPECT_TRUE(periodos::MesmaFormula(formula(88, 3), QStringLiteral("B88")));
    EXPECT_TRUE(periodos::MesmaFormula(formula(88, 4), QStringLiteral("C88")));
    EXPECT_TRUE(formula(88, 5).isEmpty()) << "500 typed apart";
    EXPECT_TRUE(periodos::MesmaFormula(formula(88, 6), QStringLiteral("E88")));
    EXPECT_TRUE(formula(88, 7).isEmpty()) << "0 after 500";
    EXPECT_TRUE(formula(88, 8).isEmpty()) << "a blank stays blank";
    EXPECT_TRUE(wb.value(F, 88, 8).isEmpty());
    // 1200 × 3 + 500 × 2 = 4600: year II typed apart, year III follows it.
    EXPECT_TRUE(formula(88, 14).isEmpty());
    EXPECT_TRUE(periodos::MesmaFormula(formula(88, 15), QStringLiteral("N88")));
    EXPECT_TRUE(formula(88, 16).isEmpty());
    EXPECT_TRUE(formula(180, 3).isEmpty()) << "the revenue typed is the quantity's";
    EXPECT_TRUE(periodos::MesmaFormula(formula(191, 3), QStringLiteral("C180*2"))) << "derived: as it was";
    EXPECT_TRUE(periodos::MesmaFormula(formula(162, 3), QStringLiteral("B162")));
    EXPECT_TRUE(formula(162, 4).isEmpty());
    // The figures stay what they were.
    for (int c = 2; c <= 6; ++c)
        EXPECT_EQ(wb.value(F, 88, c).number, c <= 4 ? 1200 : 500) << c;

    // Read again, marked: a value equal to the one before it stays typed.
    wb.SetNumberSRC(F, 88, 3, 1200);
    EXPECT_FALSE(periodos::Atualiza(wb, F, false, false));
    EXPECT_TRUE(formula(88, 3).isEmpty());
}

// The simplified layout: a year follows the cell on its left (year II
// after year I), the revenue's typed measure as the plan says.
TEST(PeriodosSeguidos, ArmazemAntigoSimplificado)
{
    Workbook wb;
    escreve(wb, {{66, 2, "100"},
                 {66, 3, "1200"},
                 {66, 4, "1200"},
                 {66, 5, "1300"},
                 {66, 6, "1300"},
                 {101, 4, "600"},
                 {101, 5, "600"},
                 {101, 10, "60"},
                 {101, 11, "60"}});
    ASSERT_TRUE(periodos::Atualiza(wb, F, true, true));
    EXPECT_TRUE(periodos::MesmaFormula(wb.FormulaSRC(F, 66, 4), QStringLiteral("C66")));
    EXPECT_FALSE(wb.hasFormula(F, 66, 5));
    EXPECT_TRUE(periodos::MesmaFormula(wb.FormulaSRC(F, 66, 6), QStringLiteral("E66")));
    EXPECT_TRUE(periodos::MesmaFormula(wb.FormulaSRC(F, 101, 5), QStringLiteral("D101")));
    EXPECT_FALSE(wb.hasFormula(F, 101, 11)) << "turnover typed: the quantity is not";
}
