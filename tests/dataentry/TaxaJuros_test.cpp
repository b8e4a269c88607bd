// The interest-rate calculator: the conversions, the seeded monthly rate,
// the OK button that follows the typed text, and the refused rates.
#include "dataentry/framework/frmCalculaTaxaJuros.h"
#include "foundation/mdlRegional.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
class TaxaJuros : public ::testing::Test {
protected:
    void SetUp() override { DefineLocalUsuario(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
};
} // namespace

TEST_F(TaxaJuros, ConverteParaATaxaMensal)
{
    struct Caso {
        const char* taxa;
        int periodo;
        const char* mensal;
    };
    const Caso casos[] = {{"12", 0, "0,9489"},  {"0,1", 2, "3,0439"}, {"-12", 0, "-1,0596"},
                          {"0", 2, "0,0000"},   {"2,25", 1, "2,25"},  {"abc", 0, "0,0000"},
                          {"-100", 0, "0,0000"}, {"-150", 1, "0,0000"}};
    for (const Caso& c : casos) {
        frmCalculaTaxaJuros d;
        d.cmbPeriodicidade()->setCurrentIndex(c.periodo);
        d.txtJuros()->setText(QString::fromUtf8(c.taxa));
        EXPECT_EQ(d.lblTaxaMes()->text(), QString::fromUtf8(c.mensal)) << c.taxa;
        bool numero = false;
        const double r = LeNumeroUsuario(QString::fromUtf8(c.taxa), &numero);
        double m = 0;
        // OK only for a monthly rate a loan's rate field takes: 0 to 100 %.
        EXPECT_EQ(d.bOk()->isEnabled(),
                  numero && frmCalculaTaxaJuros::Converte(r, c.periodo, m) && m >= 0 && m <= 100)
            << c.taxa;
    }
    double m = 0;
    EXPECT_FALSE(frmCalculaTaxaJuros::Converte(-100, 0, m));
    EXPECT_FALSE(frmCalculaTaxaJuros::Converte(1e20, 2, m)); // beyond the range of numbers
}

TEST_F(TaxaJuros, OkDevolveATaxaMostrada)
{
    frmCalculaTaxaJuros d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Cálculo da taxa de juros mensal"));
    EXPECT_FALSE(d.bOk()->isEnabled());
    EXPECT_EQ(d.cmbPeriodicidade()->currentText(), QStringLiteral("ao ano"));
    d.txtJuros()->setText(QStringLiteral("12"));
    d.bOk()->click();
    EXPECT_TRUE(d.ResultadoOK);
    EXPECT_DOUBLE_EQ(d.TaxaMensal, 0.9489); // the four decimals shown, not the unrounded rate
}

TEST_F(TaxaJuros, TaxaSemeadaAbreComoMensal)
{
    frmCalculaTaxaJuros d;
    d.TaxaMensal = 1.5;
    d.show();
    EXPECT_EQ(d.txtJuros()->text(), QStringLiteral("1,5000"));
    EXPECT_EQ(d.cmbPeriodicidade()->currentIndex(), 1);
    EXPECT_EQ(d.lblTaxaMes()->text(), QStringLiteral("1,5000"));
    EXPECT_TRUE(d.bOk()->isEnabled());
    d.findChild<QPushButton*>(QStringLiteral("bcancela"))->click();
    EXPECT_FALSE(d.ResultadoOK);
}
