/*
 * Tests CriticaCampo, the field validator that takes a form name, a field code matched without
 * regard to case, the typed text and a product maximum. For each case, confere installs a scripted
 * prompt and calls the validator. It then checks that an accepted value shows no box, while a
 * refused one shows exactly one box with the title Atenção, the warning icon, a single OK button
 * and the expected text. Codes the validator does not handle, such as QUALQUER, are accepted.
 */
#include "ImpressaoQt.h"
#include "PromptRoteirizado.h"
#include "foundation/MCRITICA.h"

#include <gtest/gtest.h>

namespace {
struct Caso {
    const char* codigo;
    const char* valor;
    bool aceito;
    const char* aviso; // the warning when refused
};

// maximo defaults to 10, which is why the product-count warnings name 1 and 10 as the bounds.
void confere(const Caso& c, int maximo = 10)
{
    PromptInstalado prompt;
    // The code and value are streamed into every failure message so that a failing table row can
    // be identified.
    EXPECT_EQ(CriticaCampo("frm", c.codigo, c.valor, maximo), c.aceito) << c.codigo << " '" << c.valor << "'";
    if (c.aceito) {
        EXPECT_TRUE(prompt->caixas.isEmpty()) << c.codigo << " '" << c.valor << "'";
        return;
    }
    ASSERT_EQ(prompt->caixas.size(), 1) << c.codigo << " '" << c.valor << "'";
    EXPECT_EQ(prompt->caixas[0].titulo, "Atenção");
    EXPECT_EQ(prompt->caixas[0].texto, QString::fromUtf8(c.aviso)) << c.codigo << " '" << c.valor << "'";
    EXPECT_EQ(prompt->caixas[0].icone, Icone::Atencao);
    EXPECT_EQ(prompt->caixas[0].botoes, Botoes::Ok);
}
} // namespace

// Required text fields refuse empty or all-space input. Optional date fields accept empty text but
// must otherwise parse as a day/month/year date, so 32/01/2011 is refused.
TEST(CriticaCampo, RequiredTextsAndDates)
{
    const Caso casos[] = {
        {"PLNARQ", "  ", false, "Informe a nome do arquivo onde será armazenado o plano de negócios."},
        {"plnarq", "Loja", true, ""},
        {"PLNPATH", "", false, "Informe a pasta para gravação do plano de negócios."},
        {"PLNNOM", "", false, "Informe o título do plano."},
        {"PLNNOMEMP", " ", false, "Informe o nome da empresa."},
        {"MODNOM", "", false, "Informe modelo do plano."},
        {"PLNRESPNOM", "", true, ""},
        {"PLNSIG", "", true, ""},
        {"PLNDATINI", "", true, ""},
        {"PLNDATINI", "32/01/2011", false, "Dado em data de início não é uma data válida."},
        {"PLNDATINI", "01/02/2011", true, ""},
        {"PlndatiniPln", "   ", false, "Informe a data de início das operações."},
        {"PLNDATINIPLN", "abc", false, "Dado em data de início das operações não é uma data válida."},
        {"PLNDATINIPLN", "17/03/2011", true, ""},
        {"PLNDATENT", "x", false, "Dado em data de entrega não é uma data válida."},
        {"QUALQUER", "x", true, ""},
    };
    for (const auto& c : casos)
        confere(c);
}

// Sizes and margins use a comma decimal and are rounded to a whole number, so -0,4 becomes 0 and
// passes while -0,6 becomes -1 and is refused. Values above 32767 are reported as not numeric,
// while -40000 is reported as negative.
TEST(CriticaCampo, PageSizesAndMargins)
{
    const Caso casos[] = {
        {"PLNPAGALT", "", false, "Informe a altura da página."},
        {"PLNPAGALT", "a", false, "Verifique a altura da página. Deve ser um número."},
        {"PLNPAGALT", "-1", false, "A altura da página deve ser maior ou igual a zero."},
        {"PLNPAGALT", "0", true, ""},
        {"PLNMARESQ", "0,4", true, ""},
        {"PLNMARESQ", "-0,4", true, ""}, // the whole number is 0
        {"PLNMARESQ", "-0,6", false, "A margem esquerda da página deve ser maior ou igual a zero."},
        {"PLNPAGLAR", "32767", true, ""},
        // Outside 16 bits: refused, never an overflow.
        {"PLNPAGLAR", "32768", false, "Verifique a largura da página. Deve ser um número."},
        {"PLNMARDIR", "1e300", false, "Verifique a margem direita da página. Deve ser um número."},
        {"PLNMARSUP", "-40000", false, "A margem superior da página deve ser maior ou igual a zero."},
        {"PLNMARINF", "", false, "Informe a margem inferior da página."},
    };
    for (const auto& c : casos)
        confere(c);
}

// Minutes may be empty but must be above zero, so 0,5 passes. Zoom must lie from 10 to 100
// inclusive with decimals kept, so 100,5 and 9,5 fail.
TEST(CriticaCampo, MinutesAndZoom)
{
    const Caso casos[] = {
        {"PLNMIN", "", true, ""},
        {"PLNMIN", "0", false, "Minutos de gravação devem ser maiores do que zero."},
        {"PLNMIN", "x", false,
         "Verifique os minutos de gravação pois o valor informado deve ser um valor numérico."},
        {"PLNMIN", "0,5", true, ""},
        {"PlnZoomMin", "", true, ""},
        {"PlnZoomMin", "10", true, ""},
        {"PlnZoomMin", "100", true, ""},
        {"PlnZoomMin", "100,5", false, "O zoom mínimo deve estar entre 10% e 100%.Por favor verifique."},
        {"PlnZoomMin", "9,5", false, "O zoom mínimo deve estar entre 10% e 100%.Por favor verifique."},
        {"PlnZoomMin", "dez", false,
         "Verifique o valor do zoom mínimo, pois o valor informado deve ser um valor numérico."},
    };
    for (const auto& c : casos)
        confere(c);
}

// The count is rounded half to even before the range check: 0,5 gives 0 and fails, 0,6 and 1,5
// give 1 and 2, and 10,5 gives 10 and passes. Values as large as 99999 or -99999 get the range
// warning rather than a numeric one.
TEST(CriticaCampo, ProductCountNamesTheRealBounds)
{
    const char* faixa = "A quantidade de produtos/serviços deve estar entre 1 e 10, por favor verifique.";
    const Caso casos[] = {
        {"PlnQtdPro", "0", false, faixa},
        {"PLNQTDPRO", "10", true, ""},
        {"PLNQTDPRO", "11", false, faixa},
        {"PLNQTDPRO", "0,6", true, ""},
        {"PLNQTDPRO", "0,5", false, faixa}, // a half goes to the even neighbour
        {"PLNQTDPRO", "1,5", true, ""},
        {"PLNQTDPRO", "10,5", true, ""},
        {"PLNQTDPRO", "99999", false, faixa},
        {"PLNQTDPRO", "-99999", false, faixa},
        {"PLNQTDPRO", "", false, "Informe a quantidade de produtos/serviços."},
        {"PLNQTDPRO", "x", false,
         "Verifique a quantidade de produtos/serviços pois o valor informado deve ser um valor numérico."},
    };
    for (const auto& c : casos)
        confere(c);
}

// An installed provider supplies the maximum when the call omits it, and the form name may be
// empty. The provider is cleared at the end so later tests do not inherit a limit of 3.
TEST(CriticaCampo, MaximumFromTheInstalledProvider)
{
    DefineFonteMaximoProdutos([] { return 3; });
    PromptInstalado prompt;
    EXPECT_TRUE(CriticaCampo("", "PLNQTDPRO", "3"));
    EXPECT_FALSE(CriticaCampo("", "PLNQTDPRO", "4"));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto,
              "A quantidade de produtos/serviços deve estar entre 1 e 3, por favor verifique.");
    DefineFonteMaximoProdutos(nullptr);
}
