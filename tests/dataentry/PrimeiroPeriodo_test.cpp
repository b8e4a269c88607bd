// A new plan of the detailed family, filled as a first-time user fills it:
// one value for the first month on each screen of monthly values, nothing
// else. Every later month and year of the planning horizon carries it, in
// the screens and in the projections; a plan stored with values typed
// period by period keeps them.
#include "ApoioDetalhado.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntDiv.h"
#include "dataentry/detailed/AddUni_frmEntImp.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntTer.h"
#include "dataentry/detailed/AddUni_frmEntrec.h"

using bv::sheet::Value;

namespace {
class PrimeiroPeriodo : public TelaDetalhadaTeste {};
} // namespace

TEST_F(PrimeiroPeriodo, PrimeiroMesChegaATodosOsPeriodosDasProjecoes)
{
    abre(QStringLiteral("UNIVERSAL"), 1, 4);
    // one product at 5 a unit, made here (the products screen's cells)
    defineED(239, 1, Value::fromText(QStringLiteral("Pão")));
    defineED(239, 3, Value::fromText(QStringLiteral("P")));
    for (int c = 9; c <= 13; ++c)
        defineED(239, c, Value::fromNumber(5));

    auto* equipe = mostraTela<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"));
    ASSERT_NE(equipe, nullptr);
    digita(*equipe, *equipe->F1Cargos(), 1, 1, QStringLiteral("Padeiro"));
    digita(*equipe, *equipe->F1Cargos(), 1, 2, QStringLiteral("1"));
    digita(*equipe, *equipe->F1Cargos(), 1, 3, QStringLiteral("2.000"));
    digita(*equipe, *equipe->F1Encargos(), AddUni_frmEntMOI::Alimentacao, 2, QStringLiteral("300"));
    ASSERT_TRUE(equipe->EscreveDadosPlanilha());

    auto* terceiros = mostraTela<AddUni_frmEntTer>(QStringLiteral("AUTONOMOS"));
    ASSERT_NE(terceiros, nullptr);
    digita(*terceiros, *terceiros->F1Cargos(), 1, 1, QStringLiteral("Contador"));
    digita(*terceiros, *terceiros->F1Cargos(), 1, 2, QStringLiteral("1"));
    digita(*terceiros, *terceiros->F1Cargos(), 1, 3, QStringLiteral("500"));
    ASSERT_TRUE(terceiros->EscreveDadosPlanilha());

    auto* socios = mostraTela<AddUni_frmEntDiv>(QStringLiteral("DIRETORIA"));
    ASSERT_NE(socios, nullptr);
    digita(*socios, *socios->F1Cargos(), 1, 1, QStringLiteral("Ana"));
    digita(*socios, *socios->F1Cargos(), 1, 2, QStringLiteral("1000"));
    ASSERT_TRUE(socios->EscreveDadosPlanilha());

    auto* custos = mostraTela<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(custos, nullptr);
    digita(*custos, *custos->F1Cargos(), 1, 2, QStringLiteral("800"));
    ASSERT_TRUE(custos->EscreveDadosPlanilha());

    auto* receitas = mostraTela<AddUni_frmEntrec>(QStringLiteral("ENTREC"));
    ASSERT_NE(receitas, nullptr);
    digita(*receitas, *receitas->F1Cargos(), 1, AddUni_frmEntrec::ColQuantidade, QStringLiteral("100"));
    digita(*receitas, *receitas->F1Cargos(), AddUni_frmEntrec::LinhaOutras, AddUni_frmEntrec::ColQuantidade,
           QStringLiteral("50"));
    ASSERT_TRUE(receitas->EscreveDadosPlanilha());

    auto* impostos = mostraTela<AddUni_frmEntImp>(QStringLiteral("ENTIMP"));
    ASSERT_NE(impostos, nullptr);
    digita(*impostos, *impostos->F1Valores(), AddUni_frmEntImp::LinhaLucro, 2, QStringLiteral("15"));
    digita(*impostos, *impostos->F1Valores(), AddUni_frmEntImp::PrimeiroProduto, 2, QStringLiteral("4"));
    ASSERT_TRUE(impostos->EscreveDadosPlanilha());
    planilha().Recalc();

    // Every month of year I, "Ano I" and years II to V of the projections.
    const struct {
        const char* folha;
        int linha;
        double mes;
        const char* oque;
    } linhas[] = {
        {"Equipe", 7, 2000, "the role"},
        {"Equipe", 29, 300, "food"},
        {"Equipe", 32, 500, "the contractor"},
        {"Equipe", 39, 1000, "the partner"},
        {"Despesas", 7, 800, "the first expense"},
        {"Receitas", 7, 100, "the quantity sold"},
        {"Receitas", 18, 500, "the product's turnover"},
        {"Receitas", 29, 50, "the other revenue"},
        {"Impostos & Taxas", 7, 20, "the sales tax"},
    };
    for (const auto& l : linhas) {
        const QString folha = QString::fromUtf8(l.folha);
        for (int c = FormularioDetalhado::PrimeiroMes; c <= FormularioDetalhado::UltimoMes; ++c)
            EXPECT_NEAR(projecao(folha, l.linha, c), l.mes, 0.005) << l.oque << ", month " << c - 1;
        for (int c = FormularioDetalhado::ColunaAnoI; c <= FormularioDetalhado::UltimoAno; ++c)
            EXPECT_NEAR(projecao(folha, l.linha, c), 12 * l.mes, 0.005) << l.oque << ", year column " << c;
    }
    // the rates of year I hold in every year
    for (int c = FormularioDetalhado::ColunaAnoI; c <= FormularioDetalhado::UltimoAno; ++c)
        EXPECT_NEAR(projecao(QStringLiteral("Impostos & Taxas"), 21, c), 0.15, 1e-12) << c;
}

// A value typed over a later period holds from there on; the months before
// it keep the first month's.
TEST_F(PrimeiroPeriodo, ValorDigitadoDepoisValeDaliEmDiante)
{
    auto* t = abreTela<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(t, nullptr);
    digita(*t, *t->F1Cargos(), 1, 2, QStringLiteral("800"));
    clica(*t, *t->oCreVar());
    digita(*t, *t->F1Valores(), 1, 7, QStringLiteral("1.000")); // month 6
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    for (int c = 2; c <= 13; ++c)
        EXPECT_EQ(numeroED(88, c), c < 7 ? 800 : 1000) << c;
    for (int c = 14; c <= 17; ++c)
        EXPECT_EQ(numeroED(88, c), 5 * 800 + 7 * 1000) << "each year repeats year I";
    EXPECT_EQ(textoED(107, 1), QStringLiteral("V"));
}

// A plan stored in variable mode with months left at zero shows and keeps
// what it stored.
TEST_F(PrimeiroPeriodo, PlanoGravadoMostraOQueGuardou)
{
    abre(QStringLiteral("UNIVERSAL"), 1, 4);
    valoresVariaveis();
    defineED(88, 2, Value::fromNumber(800));
    planoLimpo();
    auto* t = mostraTela<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->oCreVar()->isChecked());
    EXPECT_EQ(numero(*t->F1Valores(), 1, 2), 800);
    for (int c = 3; c <= 18; ++c) {
        if (c == FormularioDetalhado::ColunaAnoI)
            continue;
        EXPECT_EQ(numero(*t->F1Valores(), 1, c), 0) << c;
    }
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_FALSE(modificado());
}
