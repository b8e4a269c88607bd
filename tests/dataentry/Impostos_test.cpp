// The detailed taxes screen ("Impostos e Taxas") on a real UNIVERSAL plan:
// rates in per cent stored as fractions, the products beyond the count,
// the planning period, constant mode and the checks.
#include "ApoioDetalhado.h"
#include "dataentry/detailed/AddUni_frmEntImp.h"

using bv::sheet::Value;

namespace {

class Impostos : public TelaDetalhadaTeste {
protected:
    AddUni_frmEntImp* abreImpostos(int produtos, int periodo)
    {
        abre(QStringLiteral("UNIVERSAL"), produtos, periodo);
        defineED(240, 1, Value::fromText(QStringLiteral("Bolo")));
        return mostraTela<AddUni_frmEntImp>(QStringLiteral("ENTIMP"));
    }
};

} // namespace

TEST_F(Impostos, TresProdutosEPeriodoDois)
{
    abre(QStringLiteral("UNIVERSAL"), 3, 2);
    defineED(240, 1, Value::fromText(QStringLiteral("Bolo")));
    defineED(167, 2, Value::fromNumber(0.2)); // product 4, outside the plan
    defineED(162, 5, Value::fromNumber(0.3)); // year IV, outside the period
    auto* t = mostraTela<AddUni_frmEntImp>(QStringLiteral("ENTIMP"));
    ASSERT_NE(t, nullptr);
    GradeED& g = *t->F1Valores();
    EXPECT_EQ(g.Texto(5, 1, 1), QStringLiteral("Bolo"));
    EXPECT_FALSE(g.Pasta().isRowHidden(1, 6));
    EXPECT_TRUE(g.Pasta().isRowHidden(1, 7));
    EXPECT_TRUE(g.Pasta().isRowHidden(1, 13));
    EXPECT_TRUE(bloqueada(g, 1, 3)) << "heading rows stay locked";
    EXPECT_FALSE(bloqueada(g, 7, 2)) << "cleared rows keep their locks";
    EXPECT_FALSE(g.Pasta().isColHidden(1, 4));
    EXPECT_TRUE(g.Pasta().isColHidden(1, 5));
    EXPECT_TRUE(g.Pasta().isColHidden(1, 6));
    EXPECT_EQ(numero(g, 2, 5), 0);

    clica(*t, *t->oCreVar()); // a new plan starts constant
    digita(*t, g, 2, 2, QStringLiteral("15"));
    digita(*t, g, 6, 3, QStringLiteral("7,5"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_DOUBLE_EQ(numeroED(162, 2), 0.15);
    EXPECT_DOUBLE_EQ(numeroED(166, 3), 0.075);
    EXPECT_EQ(numeroED(162, 5), 0);
    EXPECT_EQ(numeroED(167, 2), 0);
    EXPECT_TRUE(valorED(163, 2).isEmpty()) << "row 163 is not touched";
}

TEST_F(Impostos, ConstanteRepeteOAnoI)
{
    auto* t = abreImpostos(3, 4);
    ASSERT_NE(t, nullptr);
    clica(*t, *t->oValFix());
    digita(*t, *t->F1Valores(), 5, 2, QStringLiteral("5"));
    EXPECT_EQ(numero(*t->F1Valores(), 5, 6), 5);
    EXPECT_TRUE(bloqueada(*t->F1Valores(), 5, 3));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    for (int c = 2; c <= 6; ++c)
        EXPECT_DOUBLE_EQ(numeroED(165, c), 0.05) << c;
    EXPECT_EQ(textoED(175, 1), QStringLiteral("F"));

    // Variable again: the years keep the repeated rate, now open.
    clica(*t, *t->oCreVar());
    EXPECT_FALSE(bloqueada(*t->F1Valores(), 5, 3));
    EXPECT_EQ(numero(*t->F1Valores(), 5, 4), 5);
}

TEST_F(Impostos, VerificacaoNomeiaAParteEOAno)
{
    auto* t = abreImpostos(3, 4);
    ASSERT_NE(t, nullptr);
    // The last year: a year not typed repeats the one before it.
    clica(*t, *t->oCreVar());
    digita(*t, *t->F1Valores(), 4, 6, QStringLiteral("150"));
    t->F1Valores()->DefineTexto(2, 6, QStringLiteral("alto")); // as an older plan may hold it
    TInconsistencia lista;
    EXPECT_FALSE(t->ConsistenciaCompleta(true, &lista));
    EXPECT_EQ(mensagens(lista),
              (QStringList{QStringLiteral("Impostos sobre o lucro: O valor da coluna [Ano V] na 1ª linha deve ser "
                                          "numérico. Verifique."),
                           QStringLiteral("Impostos sobre vendas: O valor da coluna [Ano V] na 1ª linha deve estar "
                                          "entre Zero e 100. Verifique.")}));
}

// The grid ends with the plan's last product: no empty band below it.
TEST_F(Impostos, GradeAcompanhaAQuantidadeDeProdutos)
{
    auto* t = abreImpostos(3, 4);
    ASSERT_NE(t, nullptr);
    const int linha = t->F1Valores()->Grade().table()->rowHeight(0);
    const int antes = t->F1Valores()->height();
    main->Plano()->setQTDProdutos(10);
    t->RefreshEntDad();
    EXPECT_EQ(t->F1Valores()->height() - antes, 7 * linha);
}
