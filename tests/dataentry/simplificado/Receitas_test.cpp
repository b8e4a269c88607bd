// The revenues screen of a SIMPLIFICADO plan: both measures stored, the one
// typed as numbers and the other as formulas through the sale price, the
// products in use, the planning period, the revenue mode and the checks.
#include "ApoioSimp.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/simplified/AddSimp_frmEntrec.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using bv::sheet::Value;

namespace {
class Receitas : public SimpTeste {
protected:
    AddSimp_frmEntrec* abreReceitas(bool porFaturamento, int produtos = 2, int periodo = 4)
    {
        abre(QStringLiteral("SIMPLIFICADO"), produtos, periodo);
        if (HasFatalFailure())
            return nullptr;
        main->Plano()->setReceitaPorFaturamento(porFaturamento);
        for (int p = 1; p <= 3; ++p) {
            defineED(83 + p, 1, Value::fromText(QStringLiteral("Produto %1").arg(p)));
            defineED(83 + p, 2, Value::fromText(QStringLiteral("kg")));
            defineED(83 + p, 7, Value::fromNumber(50));
        }
        auto* t = dynamic_cast<AddSimp_frmEntrec*>(mostra(QStringLiteral("ENTREC")));
        if (t)
            exibe(t);
        return t;
    }
    QString formula(int linha, int coluna) { return planilha().FormulaSRC(pastaED(), linha, coluna); }
};
} // namespace

TEST_F(Receitas, FaturamentoDigitadoQuantidadePeloPreco)
{
    auto* t = abreReceitas(true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->F1Cargos()->Pasta().Sheet(), AddSimp_frmEntrec::Faturamento);
    EXPECT_EQ(t->F1Cargos()->Texto(2, 1, 2), QStringLiteral("Produto 2"));
    EXPECT_EQ(t->F1Cargos()->Texto(2, 2, 2), QStringLiteral("kg"));
    EXPECT_TRUE(t->F1Cargos()->Pasta().isRowHidden(2, 3)) << "a third product is not in the plan";
    EXPECT_FALSE(t->F1Valores()->Pasta().isRowHidden(2, 2));

    digita(*t->F1Cargos(), 2, 3, QStringLiteral("1.000"));
    EXPECT_EQ(t->F1Cargos()->Numero(2, 4, 2), 12000);
    EXPECT_EQ(t->F1Valores()->Numero(2, 2, 2), 12000);
    clica(t->Modo()->oCreVar()); // a new plan starts constant
    digita(*t->F1Valores(), 2, 3, QStringLiteral("15000"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(102, 3), Value::fromNumber(1000));
    EXPECT_EQ(valorED(102, 4), Value::fromNumber(12000));
    EXPECT_EQ(valorED(102, 5), Value::fromNumber(15000));
    EXPECT_EQ(formula(102, 9), QStringLiteral("IF(G85>0,C102/G85,0)"));
    EXPECT_EQ(numeroED(102, 9), 20);
    // a year typed as 0 over a blank stays blank, and so does its quantity
    EXPECT_TRUE(valorED(101, 8).isEmpty());
    EXPECT_TRUE(formula(101, 14).isEmpty());
    EXPECT_TRUE(valorED(101, 14).isEmpty());
    // products beyond the plan's count keep their blank cells
    for (int r = 103; r <= 110; ++r)
        for (int c = 3; c <= 14; ++c)
            EXPECT_TRUE(valorED(r, c).isEmpty() && formula(r, c).isEmpty()) << r << "," << c;
    // a price of 0 gives a quantity of 0, never a division by zero
    defineED(85, 7, Value::fromNumber(0));
    planilha().Recalc();
    EXPECT_EQ(valorED(102, 9), Value::fromNumber(0));
}

TEST_F(Receitas, QuantidadeDigitadaFaturamentoPeloPreco)
{
    auto* t = abreReceitas(false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->F1Cargos()->Pasta().Sheet(), AddSimp_frmEntrec::Vendas);
    digita(*t->F1Cargos(), 1, 3, QStringLiteral("100"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(101, 9), Value::fromNumber(100));
    EXPECT_EQ(valorED(101, 10), Value::fromNumber(1200));
    EXPECT_EQ(formula(101, 3), QStringLiteral("I101*G84"));
    EXPECT_EQ(formula(101, 8), QStringLiteral("N101*G84"));
    EXPECT_EQ(numeroED(101, 4), 60000);
}

TEST_F(Receitas, LerNaoGravaEATrocaDeModoConverteOsValores)
{
    abre(QStringLiteral("SIMPLIFICADO"), 2);
    valoresVariaveis(); // a plan stored with the years typed
    main->Plano()->setReceitaPorFaturamento(false);
    defineED(84, 7, Value::fromNumber(10));
    defineED(101, 9, Value::fromNumber(100));
    for (int c = 11; c <= 14; ++c)
        defineED(101, c, Value::fromNumber(2000));
    planilha().SetFormulaSRC(pastaED(), 101, 3, QStringLiteral("I101*G84"));
    planilha().SetFormulaSRC(pastaED(), 101, 5, QStringLiteral("K101 * G84"));
    planilha().Recalc();
    main->Plano()->setStatus(TPlano::StatusLimpo);
    auto* t = dynamic_cast<AddSimp_frmEntrec*>(mostra(QStringLiteral("ENTREC")));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(valorED(101, 9), Value::fromNumber(100)) << "reading stores nothing";
    EXPECT_FALSE(planilha().hasFormula(pastaED(), 101, 9));
    EXPECT_TRUE(valorED(101, 4).isEmpty());
    EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    EXPECT_EQ(t->F1Cargos()->Numero(1, 3, 1), 100);
    EXPECT_EQ(t->F1Cargos()->Numero(1, 3, 2), 1000) << "the turnover sheet holds the converted figures";
    EXPECT_EQ(t->F1Valores()->Numero(1, 3, 2), 20000);

    main->Plano()->setReceitaPorFaturamento(true);
    ASSERT_EQ(tela(QStringLiteral("ENTREC")), t);
    EXPECT_EQ(t->F1Valores()->Pasta().Sheet(), AddSimp_frmEntrec::Faturamento);
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(101, 3), Value::fromNumber(1000));
    EXPECT_EQ(valorED(101, 5), Value::fromNumber(20000));
    EXPECT_EQ(formula(101, 9), QStringLiteral("IF(G84>0,C101/G84,0)"));
    EXPECT_EQ(numeroED(101, 11), 2000);
}

TEST_F(Receitas, PeriodoZeroSoAnoIEmAmbasAsPlanilhas)
{
    auto* t = abreReceitas(true, 2, 0);
    ASSERT_NE(t, nullptr);
    for (int s = 1; s <= 2; ++s)
        for (int c = 3; c <= 6; ++c)
            EXPECT_TRUE(t->F1Valores()->Pasta().isColHidden(s, c)) << s << "," << c;
    digita(*t->F1Cargos(), 1, 3, QStringLiteral("10"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(101, 4), Value::fromNumber(120));
    for (int r = 101; r <= 110; ++r)
        for (int c : {5, 6, 7, 8, 11, 12, 13, 14})
            EXPECT_TRUE(valorED(r, c).isEmpty()) << r << "," << c;
}

TEST_F(Receitas, ConstantesRepetemOAnoIBloqueados)
{
    auto* t = abreReceitas(true);
    ASSERT_NE(t, nullptr);
    digita(*t->F1Cargos(), 1, 3, QStringLiteral("500"));
    clica(t->Modo()->oValFix());
    for (int c = 3; c <= 6; ++c) {
        EXPECT_EQ(t->F1Valores()->Numero(1, c, 2), 6000) << c;
        EXPECT_TRUE(t->F1Valores()->Pasta().style(2, 1, c).locked);
    }
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(112, 2), Value::fromText(QStringLiteral("F")));
    EXPECT_EQ(valorED(101, 8), Value::fromNumber(6000));
}

TEST_F(Receitas, CamposEVerificacaoComAsMensagensExatas)
{
    auto* t = abreReceitas(true);
    ASSERT_NE(t, nullptr);
    TInconsistencia vazia;
    EXPECT_TRUE(t->ConsistenciaCompleta(true, &vazia)) << mensagens(vazia).join(" | ").toStdString();

    digita(t->txtComissao(), QStringLiteral("2,5"));
    EXPECT_EQ(t->txtComissao()->text(), QStringLiteral("2,50"));
    digita(t->txtImpostoFat(), QStringLiteral("4"));
    digita(t->txtLucroApurado(), QStringLiteral("15"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_DOUBLE_EQ(numeroED(111, 2), 0.025);
    EXPECT_DOUBLE_EQ(numeroED(115, 2), 0.04);
    EXPECT_DOUBLE_EQ(numeroED(116, 2), 0.15);

    t->txtComissao()->setText(QString());
    t->txtImpostoFat()->setText(QStringLiteral("x"));
    t->txtLucroApurado()->setText(QStringLiteral("-1"));
    t->F1Valores()->DefineTexto(1, 6, QStringLiteral("abc"), 2); // the last year: none repeats it
    TInconsistencia lista;
    EXPECT_FALSE(t->ConsistenciaCompleta(true, &lista));
    EXPECT_EQ(mensagens(lista),
              (QStringList{
                  QStringLiteral("Faturamento: O valor da coluna [Ano V] na 1ª linha deve ser numérico. Verifique."),
                  QStringLiteral("Informe o valor da comissão sobre produtos/serviços."),
                  QStringLiteral("O valor da comissão sobre produtos/serviços está incorreto."),
                  QStringLiteral("O valor dos impostos incidentes sobre o faturamento está incorreto."),
                  QStringLiteral("O valor dos impostos incidentes sobre o lucro apurado deve ser maior ou igual a "
                                 "ZERO.")}));
    // a commission that is no number is stored as 0
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(valorED(111, 2), Value::fromNumber(0));
}
