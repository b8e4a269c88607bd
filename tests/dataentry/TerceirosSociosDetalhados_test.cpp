// The detailed contractors' ("Terceiros") and partners' ("Dividendos")
// screens on a real UNIVERSAL plan: their own mode cells, what they write
// cell by cell and their checks.
#include "ApoioDetalhado.h"
#include "dataentry/detailed/AddUni_frmEntDiv.h"
#include "dataentry/detailed/AddUni_frmEntTer.h"

#include <QLabel>

using bv::sheet::Value;

namespace {

class TerceirosSocios : public TelaDetalhadaTeste {
protected:
    // Runs the screen's full check with its first argument true into a fresh list, stores whether
    // it passed in *ok and returns the list's messages.
    QStringList verifica(FormularioDetalhado& t, bool* ok)
    {
        TInconsistencia lista;
        *ok = t.ConsistenciaCompleta(true, &lista);
        return mensagens(lista);
    }
};

} // namespace

TEST_F(TerceirosSocios, CadaTelaTemSuaPropriaLetraDeModo)
{
    abre();
    // The contractors' mode letter sits in row 146, column 1, and the partners' in row 156, column
    // 1. "F" opens a screen in constant values (oValFix), otherwise in oCreVar.
    defineED(146, 1, Value::fromText(QStringLiteral("F")));
    defineED(156, 1, Value::fromText(QStringLiteral("f"))); // only "F" is constant
    auto* ter = mostraTela<AddUni_frmEntTer>(QStringLiteral("AUTONOMOS"));
    auto* div = mostraTela<AddUni_frmEntDiv>(QStringLiteral("DIRETORIA"));
    ASSERT_TRUE(ter && div);
    EXPECT_TRUE(ter->oValFix()->isChecked());
    EXPECT_TRUE(div->oCreVar()->isChecked());

    clica(*ter, *ter->oCreVar());
    clica(*div, *div->oValFix());
    // Each screen writes only its own letter: "V" for variable, "F" for constant.
    ASSERT_TRUE(ter->EscreveDadosPlanilha());
    EXPECT_EQ(textoED(146, 1), QStringLiteral("V"));
    EXPECT_EQ(textoED(156, 1), QStringLiteral("f")) << "the contractors never write the partners' letter";
    ASSERT_TRUE(div->EscreveDadosPlanilha());
    EXPECT_EQ(textoED(156, 1), QStringLiteral("F"));
    EXPECT_EQ(textoED(146, 1), QStringLiteral("V"));
}

TEST_F(TerceirosSocios, TerceirosGravaContratosEMesesDigitados)
{
    auto* t = abreTela<AddUni_frmEntTer>(QStringLiteral("AUTONOMOS"));
    ASSERT_NE(t, nullptr);
    // Grid columns: 1 is the name, 2 the quantity, 3 the pay.
    GradeED& c = *t->F1Cargos();
    digita(*t, c, 1, 1, QStringLiteral("Contabilidade"));
    digita(*t, c, 1, 2, QStringLiteral("1"));
    digita(*t, c, 1, 3, QStringLiteral("800"));
    digita(*t, c, 2, 1, QStringLiteral("Limpeza"));
    digita(*t, c, 2, 2, QStringLiteral("2"));
    digita(*t, c, 2, 3, QStringLiteral("450,50"));
    // Colaboradores sums the quantities, 1 + 2 = 3. The salary total sums quantity times pay,
    // 1×800 + 2×450,50 = 1.701,00.
    EXPECT_EQ(t->lblColaboradores()->text(), QStringLiteral("3"));
    EXPECT_EQ(t->lblTotalSalarios()->text(), QStringLiteral("1.701,00"));
    clica(*t, *t->oCreVar()); // a new plan starts constant
    digita(*t, *t->F1Valores(), 1, 4, QStringLiteral("900"));
    digita(*t, *t->F1Valores(), 2, 16, QStringLiteral("11.000"));

    ASSERT_TRUE(t->EscreveDadosPlanilha());
    // The first line lands in store row 140: name in column 1, quantity in 18, pay in 19, and the
    // months from column 2.
    EXPECT_EQ(textoED(140, 1), QStringLiteral("Contabilidade"));
    EXPECT_EQ(numeroED(140, 18), 1);
    EXPECT_EQ(numeroED(140, 19), 800);
    // A month starts from quantity times pay, 1×800 = 800. The 900 typed in grid column 4 then
    // carries on through store column 13.
    EXPECT_EQ(numeroED(140, 2), 800);
    EXPECT_EQ(numeroED(140, 3), 800) << "a month not typed repeats the one before";
    EXPECT_EQ(numeroED(140, 4), 900);
    EXPECT_EQ(numeroED(140, 13), 900);
    // The second line starts at 2 × 450,50 = 901.
    EXPECT_EQ(numeroED(141, 2), 901);
    EXPECT_EQ(numeroED(141, 15), 11000) << "grid column 16 is store column 15";
    EXPECT_EQ(textoED(146, 1), QStringLiteral("V"));
}

TEST_F(TerceirosSocios, TerceirosSemRemuneracaoNaoPassa)
{
    auto* t = abreTela<AddUni_frmEntTer>(QStringLiteral("AUTONOMOS"));
    ASSERT_NE(t, nullptr);
    digita(*t, *t->F1Cargos(), 1, 1, QStringLiteral("Contabilidade"));
    digita(*t, *t->F1Cargos(), 1, 2, QStringLiteral("1"));
    apaga(*t, *t->F1Cargos(), 1, 3);
    clica(*t, *t->oCreVar());
    // the last month (a month not typed repeats the one before it); as an
    // older plan may hold it (typing no longer lets it in); not checked
    // while the names fail
    t->F1Valores()->DefineTexto(1, 13, QStringLiteral("abc"));
    bool ok = true;
    // The row has a name and a quantity but no pay, so the row check fails and the month check is
    // skipped.
    EXPECT_EQ(verifica(*t, &ok),
              QStringList{QStringLiteral("Terceiros: Entre com todas as informações para a 1ª linha.")});
    EXPECT_FALSE(ok);
    // With the row complete the month check runs and reports the text in grid column 13 as [Mês
    // 12].
    digita(*t, *t->F1Cargos(), 1, 3, QStringLiteral("800"));
    EXPECT_EQ(verifica(*t, &ok),
              QStringList{QStringLiteral("Valores: O valor da coluna [Mês 12] na 1ª linha deve ser numérico. "
                                         "Verifique.")});
    EXPECT_FALSE(ok);
}

TEST_F(TerceirosSocios, SociosConstantesSomamOsMesesEGravamQuantidadeUm)
{
    auto* t = abreTela<AddUni_frmEntDiv>(QStringLiteral("DIRETORIA"));
    ASSERT_NE(t, nullptr);
    // The partners' screen has no Colaboradores label.
    EXPECT_EQ(t->lblColaboradores(), nullptr);
    digita(*t, *t->F1Cargos(), 1, 1, QStringLiteral("Ana"));
    digita(*t, *t->F1Cargos(), 1, 2, QStringLiteral("2000"));
    digita(*t, *t->F1Cargos(), 2, 1, QStringLiteral("Bruno"));
    digita(*t, *t->F1Cargos(), 2, 2, QStringLiteral("1.500"));
    clica(*t, *t->oValFix());
    GradeED& v = *t->F1Valores();
    // In constant mode grid column 14 sums the twelve months, 12 × 2000 = 24000, and column 18
    // carries the same total.
    EXPECT_EQ(v.Pasta().FormulaSRC(1, 1, 14).toUpper(), QStringLiteral("SUM(B1:M1)"));
    EXPECT_EQ(numero(v, 1, 14), 24000);
    EXPECT_EQ(numero(v, 1, 18), 24000);

    ASSERT_TRUE(t->EscreveDadosPlanilha());
    // Quantity 1 is written to all five partner rows, 150 to 154, not just the two typed.
    for (int r = 150; r <= 154; ++r)
        EXPECT_EQ(numeroED(r, 18), 1) << r;
    EXPECT_EQ(textoED(150, 1), QStringLiteral("Ana"));
    EXPECT_EQ(numeroED(150, 19), 2000);
    EXPECT_EQ(numeroED(151, 19), 1500);
    EXPECT_EQ(numeroED(150, 13), 2000);
    // The second partner's year is 12 × 1500 = 18000, in store columns 14 and 17.
    EXPECT_EQ(numeroED(151, 14), 18000);
    EXPECT_EQ(numeroED(151, 17), 18000);
    EXPECT_EQ(textoED(156, 1), QStringLiteral("F"));
}

TEST_F(TerceirosSocios, SocioSemValorNaoPassaComZeroPassa)
{
    auto* t = abreTela<AddUni_frmEntDiv>(QStringLiteral("DIRETORIA"));
    ASSERT_NE(t, nullptr);
    digita(*t, *t->F1Cargos(), 1, 1, QStringLiteral("Ana"));
    apaga(*t, *t->F1Cargos(), 1, 2);
    bool ok = true;
    // A name with a blank value fails the row check under the grid's title, Remuneração dos
    // Sócios.
    EXPECT_EQ(verifica(*t, &ok), QStringList{QStringLiteral("Remuneração dos Sócios: Entre com todas as "
                                                            "informações para a 1ª linha.")});
    EXPECT_FALSE(ok);
    // A typed zero counts as filled, so the check passes with no message.
    digita(*t, *t->F1Cargos(), 1, 2, QStringLiteral("0"));
    EXPECT_TRUE(verifica(*t, &ok).isEmpty());
    EXPECT_TRUE(ok);
}
