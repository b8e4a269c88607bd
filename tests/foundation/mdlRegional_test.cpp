/*
 * Checks the regional helpers against several installed locales: the date pattern each locale
 * gives, how dates and numbers are shown, stamps stored as ISO text, parsing of what the user
 * types, and the currency symbol. Every test that needs a locale installs it through a scoped
 * guard, which puts the previous user locale back when the scope ends, so results don't depend on
 * test order. A failed conversion is seen through the scripted prompt, which records message boxes
 * instead of showing them.
 */
#include "ImpressaoQt.h"
#include "PromptRoteirizado.h"
#include "foundation/mdlRegional.h"

#include <gtest/gtest.h>

namespace {
// Installs a locale for one test and puts the previous one back.
struct LocalInstalado {
    // DefineLocalUsuario is used here as returning the locale it replaces. The initialiser keeps
    // that locale so the destructor can restore it, even when an assertion fails partway through.
    explicit LocalInstalado(const QLocale& l) : anterior(DefineLocalUsuario(l)) {}
    ~LocalInstalado() { DefineLocalUsuario(anterior); }
    QLocale anterior;
};
// Shared by several tests so the default locale can be put back explicitly.
const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
} // namespace

TEST(mdlRegional, DefaultLocaleIsBrazilianPortuguese)
{
    // Holds only because every other test restores the locale it found.
    EXPECT_EQ(LocalUsuario().name(), "pt_BR");
}

TEST(mdlRegional, PadraoDataLocal)
{
    struct {
        QLocale local;
        const char* padrao;
    } casos[] = {
        {ptBR, "DD/MM/YYYY"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "MM/DD/YY"},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "YYYY-MM-DD"},
        {QLocale(QLocale::German, QLocale::Germany), "DD.MM.YY"},
    };
    // A new guard is made inside each pass, so each locale is restored before the next case
    // installs its own.
    for (const auto& c : casos) {
        LocalInstalado l(c.local);
        EXPECT_EQ(PadraoDataLocal(), c.padrao) << c.local.name().toStdString();
    }
}

TEST(mdlRegional, FormataData)
{
    // 5 March keeps day and month apart (05 against 03), so a swapped field order shows up in the
    // result.
    const QDate d(2011, 3, 5);
    {
        LocalInstalado l(ptBR);
        // With false the year has two digits (11); with true it has four (2011), under the same
        // DD/MM order.
        EXPECT_EQ(FormataData(d, false), "05/03/11");
        EXPECT_EQ(FormataData(d, true), "05/03/2011");
    }
    {
        // A pattern with a two-digit year gives the same results.
        LocalInstalado l(QLocale(QLocale::English, QLocale::UnitedStates));
        // The US pattern gives 03/05/11. With true, the year still widens to 2011 even though the
        // pattern's year is two digits.
        EXPECT_EQ(FormataData(d, false), "03/05/11");
        EXPECT_EQ(FormataData(d, true), "03/05/2011");
    }
    {
        LocalInstalado l(QLocale(QLocale::Swedish, QLocale::Sweden));
        EXPECT_EQ(FormataData(d, true), "2011-03-05");
    }
}

TEST(mdlRegional, StoredStampsAreSortableIsoText)
{
    const QDateTime t(QDate(2011, 3, 5), QTime(14, 7, 9));
    // The stored form is zero-padded year-month-day with a T before the time. With false, only the
    // date part is kept.
    EXPECT_EQ(FormataDataBanco(t, true), "2011-03-05T14:07:09");
    EXPECT_EQ(FormataDataBanco(t, false), "2011-03-05");
    EXPECT_EQ(FormataDataBanco(QDate(2011, 3, 5), false), "2011-03-05");
    // An invalid date-time formats to empty text rather than to a placeholder.
    EXPECT_EQ(FormataDataBanco(QDateTime(), true), "");
    // Comparing texts compares moments, whatever the user's locale.
    LocalInstalado l(QLocale(QLocale::English, QLocale::UnitedStates));
    // 2011-12-31T23:00 against 2012-01-01T01:00: the year comes first in the text, so plain string
    // order matches time order under any locale.
    const QString a = FormataDataBanco(QDateTime(QDate(2011, 12, 31), QTime(23, 0)), true);
    const QString b = FormataDataBanco(QDateTime(QDate(2012, 1, 1), QTime(1, 0)), true);
    EXPECT_LT(a, b);
    EXPECT_EQ(LeDataBanco(a), QDateTime(QDate(2011, 12, 31), QTime(23, 0)));
    // The reader also accepts slashes and a blank in place of the dashes and the T.
    EXPECT_EQ(LeDataBanco("2011/03/05 14:07:09"), t);
    // Text holding only a date reads as midnight of that day.
    EXPECT_EQ(LeDataBanco("2011-03-05"), QDateTime(QDate(2011, 3, 5), QTime(0, 0)));
    // Day-first display text isn't accepted as a stored stamp.
    EXPECT_FALSE(LeDataBanco("05/03/2011").isValid());
}

TEST(mdlRegional, FormataNumero)
{
    // Under pt_BR, thousands are grouped with a dot and decimals follow a comma.
    LocalInstalado l(ptBR);
    struct {
        double valor;
        int decimais;
        bool agrupa;
        const char* esperado;
    } casos[] = {
        {1234.5, 2, true, "1.234,50"},           {1234.4, 0, false, "1234"}, {1234.5, -3, false, "1235"},
        {-1234567.891, 1, true, "-1.234.567,9"}, {0.5, 0, false, "1"},       {12, 3, false, "12,000"},
    };
    // Worked cases: 1234.5 with 2 decimals and grouping gives 1.234,50. A negative decimal count
    // rounds to a whole number (1234.5 gives 1235). 0.5 gives 1, so halves round up here.
    for (const auto& c : casos)
        EXPECT_EQ(FormataNumero(c.valor, c.decimais, c.agrupa), c.esperado) << c.valor;
}

TEST(mdlRegional, ReadsNumbersAndDatesAsTheUserTypes)
{
    LocalInstalado l(ptBR);
    bool ok = false;
    // The surrounding blanks are dropped and the comma is read as the decimal point.
    EXPECT_DOUBLE_EQ(LeNumeroUsuario(" 12,5 ", &ok), 12.5);
    EXPECT_TRUE(ok);
    // Group dots are accepted when reading, so a value shown by FormataNumero reads back.
    EXPECT_DOUBLE_EQ(LeNumeroUsuario("1.234,50", &ok), 1234.5);
    EXPECT_TRUE(ok);
    LeNumeroUsuario("abc", &ok);
    EXPECT_FALSE(ok);
    // Empty text clears ok rather than reading as zero.
    LeNumeroUsuario("", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LeDataUsuario("15/03/2031"), QDate(2031, 3, 15));
    // A single-digit day and month are accepted, and the two-digit year 11 reads as 2011.
    EXPECT_EQ(LeDataUsuario("5/3/11"), QDate(2011, 3, 5));
    // 31 February gives an invalid date; it doesn't roll over into March.
    EXPECT_FALSE(LeDataUsuario("31/02/2011").isValid());
    EXPECT_FALSE(LeDataUsuario("ontem").isValid());
}

TEST(mdlRegional, FormataDataOfStoredOrTypedValues)
{
    LocalInstalado l(ptBR);
    // Installs the recording prompt, so a conversion error becomes a recorded box instead of a
    // dialog.
    PromptInstalado prompt;
    EXPECT_EQ(FormataData(QVariant(QDate(2011, 3, 17)), true), "17/03/2011");
    // Stored ISO text with a time shows only its date, here in the short form 17/03/11.
    EXPECT_EQ(FormataData(QVariant(QString("2011-03-17T10:00:00")), false), "17/03/11");
    EXPECT_EQ(FormataData(QVariant(QString("17/03/2011")), true), "17/03/2011");
    EXPECT_EQ(FormataData(QVariant(), true), "");
    // Text made only of blanks gives empty output, and the check below confirms it raises no box.
    EXPECT_EQ(FormataData(QVariant(QString(" ")), true), "");
    EXPECT_TRUE(prompt->caixas.isEmpty());
    // Text that can't be read gives empty output and exactly one box, which names the value and
    // the locale's pattern.
    EXPECT_EQ(FormataData(QVariant(QString("amanhã")), true), "");
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto,
              "Error on data conversion, from value 'amanhã' to format 'DD/MM/YYYY'");
}

// Captions that name the currency follow the user's locale.
TEST(mdlRegional, SimboloMoeda)
{
    struct {
        QLocale local;
        const char* simbolo;
    } casos[] = {
        {ptBR, "R$"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "$"},
        {QLocale(QLocale::Portuguese, QLocale::Portugal), "€"},
    };
    // The symbol comes from the installed locale, for example € for Portugal; fromUtf8 keeps the
    // non-ASCII bytes intact.
    for (const auto& c : casos) {
        LocalInstalado l(c.local);
        EXPECT_EQ(SimboloMoeda(), QString::fromUtf8(c.simbolo)) << c.local.name().toStdString();
    }
}
