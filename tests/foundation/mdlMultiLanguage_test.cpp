/*
 * Checks FormataMensagem, which fills %n% markers with the given values in order and turns %nl%,
 * in any letter case, into a line break. Markers without a value stay as written. Numbers follow
 * the user locale set by DefineLocalUsuario. Text inserted for one value is searched again for
 * later markers, but a value that holds its own marker does not repeat without end.
 */
#include "ImpressaoQt.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlRegional.h"

#include <gtest/gtest.h>

TEST(FormataMensagem, FillsEveryOccurrenceAndLineBreaksInAnyCase)
{
    EXPECT_EQ(
        FormataMensagem("Banco de Dados do %1% não foi encontrado. A execução do %1% não será possível.",
                        "Bravento"),
        "Banco de Dados do Bravento não foi encontrado. A execução do Bravento não será possível.");
    EXPECT_EQ(
        FormataMensagem("Não foi possível inicializar o %1%, Favor entrar em contado com seu fornecedor. "
                        "%nl% ERRO %2%",
                        "Bravento", 3024),
        "Não foi possível inicializar o Bravento, Favor entrar em contado com seu fornecedor. \n ERRO 3024");
    EXPECT_EQ(FormataMensagem("a%NL%b%Nl%c"), "a\nb\nc");
    EXPECT_EQ(FormataMensagem("sem marcas", 1, 2), "sem marcas");
    EXPECT_EQ(FormataMensagem("%2% depois %1%", "a", "b"), "b depois a");
    EXPECT_EQ(FormataMensagem("%1% e %3%", "a"), "a e %3%");
}

TEST(FormataMensagem, TenthValueAndInsertedPlaceholders)
{
    // %10% is not read as %1% followed by "0", so the result is "10-1".
    EXPECT_EQ(FormataMensagem("%10%-%1%", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), "10-1");
    // Text inserted for an earlier value takes part in the later ones.
    EXPECT_EQ(FormataMensagem("[%1%]", "x%2%y%nl%", "B"), "[xBy\n]");
}

TEST(FormataMensagem, ValueHoldingItsOwnPlaceholderEnds)
{
    // Each marker is filled only once, even though the value brings the marker back.
    EXPECT_EQ(FormataMensagem("Empresa %1%, de novo %1%.", "%1%"), "Empresa %1%, de novo %1%.");
    EXPECT_EQ(FormataMensagem("%1%", QString("a%1%b")), "a%1%b");
}

TEST(FormataMensagem, NumbersUseTheUserDecimalSeparator)
{
    // The previous locale is returned here and restored at the end, since the setting is
    // process-wide.
    const QLocale anterior = DefineLocalUsuario(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(FormataMensagem("%1%", 1234.5), "1234,5");
    // Integers come out without group separators.
    EXPECT_EQ(FormataMensagem("%1%", 12345678), "12345678");
    // A QVariantList spreads its items over %1%, %2% and so on.
    EXPECT_EQ(FormataMensagem("%1% %2%", QVariantList{QString("a"), 0.25}), "a 0,25");
    DefineLocalUsuario(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormataMensagem("%1%", 1234.5), "1234.5");
    DefineLocalUsuario(anterior);
}
