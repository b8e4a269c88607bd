// The detailed revenues screen ("Receitas") on a real UNIVERSAL plan of
// three products: the typed series and the derived one written as formulas
// over the products' prices, receipt terms, constant mode, the products
// beyond the count and the checks.
#include "ApoioDetalhado.h"
#include "dataentry/detailed/AddUni_frmEntrec.h"

#include <QApplication>
#include <QClipboard>

using bv::sheet::Value;

namespace {

class Receitas : public TelaDetalhadaTeste {
protected:
    // Three products with year I prices 5, 8 and 12 (years II to V 6, 9, 13).
    AddUni_frmEntrec* abreReceitas(bool porFaturamento, int periodo = 4, int produtos = 3)
    {
        abre(QStringLiteral("UNIVERSAL"), produtos, periodo);
        main->Plano()->setReceitaPorFaturamento(porFaturamento);
        const QStringList nomes{QStringLiteral("Pão francês"), QStringLiteral("Bolo"), QStringLiteral("Café")};
        const double precos[] = {5, 8, 12};
        for (int p = 1; p <= std::min<int>(produtos, 3); ++p) {
            defineED(238 + p, 1, Value::fromText(nomes[p - 1]));
            defineED(238 + p, 2, Value::fromText(QStringLiteral("un")));
            defineED(238 + p, 9, Value::fromNumber(precos[p - 1]));
            for (int c = 10; c <= 13; ++c)
                defineED(238 + p, c, Value::fromNumber(precos[p - 1] + 1));
        }
        return mostraTela<AddUni_frmEntrec>(QStringLiteral("ENTREC"));
    }
    QStringList verifica(AddUni_frmEntrec& t, bool* ok)
    {
        TInconsistencia lista;
        *ok = t.ConsistenciaCompleta(true, &lista);
        return mensagens(lista);
    }
    QString formulaED(int linha, int coluna) { return planilha().FormulaSRC(pastaED(), linha, coluna); }
};

} // namespace

TEST(ReceitasFormulas, SerieDerivadaNomeiaOPrecoDoPeriodo)
{
    const struct {
        int p, k;
        bool porFaturamento;
        const char* formula;
    } casos[] = {
        {1, 2, false, "I239*B191"},  {1, 14, false, "J239*N191"}, {10, 17, false, "M248*Q200"},
        {1, 2, true, "IF(I239>0,B180/I239,0)"}, {2, 4, true, "IF(I240>0,D181/I240,0)"},
        {1, 17, true, "IF(M239>0,Q180/M239,0)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AddUni_frmEntrec::GerFor(c.p, c.k, c.porFaturamento), QLatin1String(c.formula)) << c.formula;
}

TEST_F(Receitas, QuantidadesDigitadasGeramAReceitaPeloPreco)
{
    auto* t = abreReceitas(false);
    ASSERT_NE(t, nullptr);
    GradeED& produtos = *t->F1Cargos();
    EXPECT_TRUE(produtos.Pasta().isColHidden(1, AddUni_frmEntrec::ColFaturamento));
    EXPECT_FALSE(produtos.Pasta().isColHidden(1, AddUni_frmEntrec::ColQuantidade));
    EXPECT_EQ(produtos.Texto(2, 1, 1), QStringLiteral("Bolo"));
    EXPECT_EQ(t->F1PerVen()->Texto(3, 1, 1), QStringLiteral("Café"));

    digita(*t, produtos, 1, 4, QStringLiteral("100"));
    digita(*t, produtos, 2, 4, QStringLiteral("50"));
    digita(*t, produtos, 3, 4, QStringLiteral("20"));
    EXPECT_EQ(numero(*t->F1Valores(), 2, 2), 50) << "month 1 follows the first-month quantity";
    clica(*t, *t->oCreVar()); // a new plan starts constant
    digita(*t, *t->F1Valores(), 2, 4, QStringLiteral("70"));
    digita(*t, *t->F1Valores(), 1, 15, QStringLiteral("1200"));
    digita(*t, produtos, 11, 4, QStringLiteral("300,50")); // other revenue is an amount
    ASSERT_TRUE(t->EscreveDadosPlanilha());

    EXPECT_EQ(numeroED(191, 2), 100);
    EXPECT_EQ(numeroED(192, 4), 70);
    EXPECT_EQ(numeroED(191, 14), 1200);
    EXPECT_EQ(formulaED(180, 2), QStringLiteral("I239*B191"));
    EXPECT_EQ(formulaED(180, 14), QStringLiteral("J239*N191"));
    const double precos[] = {5, 8, 12}, quantidades[] = {100, 50, 20};
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(numeroED(179 + p, 2), quantidades[p - 1] * precos[p - 1]) << p;
    EXPECT_EQ(numeroED(181, 4), 70 * 8);
    EXPECT_EQ(numeroED(180, 14), 1200 * 6);
    EXPECT_EQ(numeroED(201, 2), 300.5);

    // A later price change flows through the stored formulas.
    defineED(239, 10, Value::fromNumber(7));
    EXPECT_EQ(numeroED(180, 14), 1200 * 7);
    // Products beyond the count, nothing typed: the revenue stays blank (0),
    // as the store held it.
    EXPECT_TRUE(formulaED(183, 2).isEmpty());
    EXPECT_EQ(numeroED(183, 2), 0);
}

TEST_F(Receitas, FaturamentoDigitadoComPrecoZeroDaQuantidadeZero)
{
    auto* t = abreReceitas(true);
    ASSERT_NE(t, nullptr);
    defineED(239, 9, Value::fromNumber(0));
    EXPECT_FALSE(t->F1Cargos()->Pasta().isColHidden(1, AddUni_frmEntrec::ColFaturamento));
    EXPECT_TRUE(t->F1Cargos()->Pasta().isColHidden(1, AddUni_frmEntrec::ColQuantidade));
    digita(*t, *t->F1Cargos(), 1, 3, QStringLiteral("5000"));
    clica(*t, *t->oCreVar());
    digita(*t, *t->F1Valores(), 2, 4, QStringLiteral("5000"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());

    EXPECT_EQ(numeroED(180, 2), 5000);
    EXPECT_EQ(formulaED(191, 2), QStringLiteral("IF(I239>0,B180/I239,0)"));
    EXPECT_TRUE(valorED(191, 2).isNumber()) << "no #DIV/0!";
    EXPECT_EQ(numeroED(191, 2), 0);
    EXPECT_EQ(numeroED(181, 4), 5000);
    EXPECT_EQ(formulaED(192, 4), QStringLiteral("IF(I240>0,D181/I240,0)"));
    EXPECT_EQ(numeroED(192, 4), 5000.0 / 8);
}

TEST_F(Receitas, ConstanteRepeteOPrimeiroMesEGravaAModaF)
{
    auto* t = abreReceitas(false);
    ASSERT_NE(t, nullptr);
    digita(*t, *t->F1Cargos(), 1, 4, QStringLiteral("100"));
    clica(*t, *t->oValFix());
    GradeED& v = *t->F1Valores();
    EXPECT_EQ(numero(v, 1, 13), 100);
    EXPECT_EQ(numero(v, 1, 14), 1200) << "Total Ano I sums the months";
    EXPECT_EQ(numero(v, 1, 18), 1200);
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    for (int c = 2; c <= 13; ++c)
        EXPECT_EQ(numeroED(191, c), 100) << c;
    for (int c = 14; c <= 17; ++c)
        EXPECT_EQ(numeroED(191, c), 1200) << c;
    EXPECT_EQ(textoED(214, 1), QStringLiteral("F"));

    ASSERT_TRUE(t->LeDadosPlanilha());
    EXPECT_TRUE(t->oValFix()->isChecked());
    EXPECT_EQ(numero(*t->F1Cargos(), 1, 4), 100) << "month 1 comes back into the first-month column";
}

TEST_F(Receitas, ProdutosAlemDaQuantidadeFicamOcultosELimpos)
{
    abre(QStringLiteral("UNIVERSAL"), 3, 2);
    defineED(194, 2, Value::fromNumber(77)); // product 4, outside the plan
    auto* t = mostraTela<AddUni_frmEntrec>(QStringLiteral("ENTREC"));
    ASSERT_NE(t, nullptr);
    for (GradeED* g : {t->F1Cargos(), t->F1Valores(), t->F1PerVen()}) {
        EXPECT_FALSE(g->Pasta().isRowHidden(1, 3)) << g->objectName().toStdString();
        EXPECT_TRUE(g->Pasta().isRowHidden(1, 4)) << g->objectName().toStdString();
        EXPECT_TRUE(g->Pasta().isRowHidden(1, 10)) << g->objectName().toStdString();
    }
    EXPECT_FALSE(t->F1Valores()->Pasta().isRowHidden(1, AddUni_frmEntrec::LinhaOutras));
    EXPECT_TRUE(t->F1Valores()->Pasta().isColHidden(1, 17)) << "period 2 hides years IV and V";
    EXPECT_TRUE(bloqueada(*t->F1Cargos(), 5, 1)) << "cleared rows keep their locks";
    EXPECT_EQ(t->F1Valores()->Pasta().style(1, 5, 3).numFmt, QStringLiteral("0"));

    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_EQ(numeroED(194, 2), 77) << "a product beyond the count keeps what it holds";
    EXPECT_TRUE(valorED(191, 16).isEmpty()) << "years beyond the period cleared";
    EXPECT_TRUE(formulaED(180, 16).isEmpty());
    EXPECT_TRUE(formulaED(180, 15).isEmpty()) << "nothing typed: the revenue stays blank";

    // The count grows: the rows come back, empty.
    main->Plano()->setQTDProdutos(5);
    t->RefreshEntDad();
    EXPECT_FALSE(t->F1Cargos()->Pasta().isRowHidden(1, 5));
    EXPECT_TRUE(t->F1Cargos()->Pasta().isRowHidden(1, 6));
}

TEST_F(Receitas, ReabrirSemEditarNaoMarcaOPlano)
{
    auto* t = abreReceitas(false);
    ASSERT_NE(t, nullptr);
    digita(*t, *t->F1Cargos(), 1, 4, QStringLiteral("10"));
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    planoLimpo();
    t->RefreshEntDad();
    ASSERT_TRUE(t->LeDadosPlanilha());
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_FALSE(modificado());
}

// A stored cell of blanks only (as an older plan may hold one) is a blank
// cell: the screen saved without typing writes no revenue beside it, as it
// writes none beside an empty cell.
TEST_F(Receitas, BrancosNoArmazemSaoCelulasEmBranco)
{
    abre(QStringLiteral("UNIVERSAL"), 3, 4);
    main->Plano()->setReceitaPorFaturamento(false);
    defineED(191, 5, Value::fromText(QStringLiteral("  "))); // product 1's quantity, month 4
    defineED(180, 6, Value::fromText(QStringLiteral(" ")));  // product 1's revenue, month 5
    auto* t = mostraTela<AddUni_frmEntrec>(QStringLiteral("ENTREC"));
    ASSERT_NE(t, nullptr);
    planoLimpo();
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_FALSE(planilha().hasFormula(pastaED(), 180, 5));
    EXPECT_FALSE(planilha().hasFormula(pastaED(), 180, 6));
    EXPECT_TRUE(valorED(180, 5).isBlank());
    EXPECT_TRUE(valorED(180, 6).isBlank());
    EXPECT_FALSE(modificado());
}

TEST_F(Receitas, PrazosDeRecebimentoSomam100EmDuasCasas)
{
    auto* t = abreReceitas(false);
    ASSERT_NE(t, nullptr);
    GradeED& g = *t->F1PerVen();
    bool ok = false;
    EXPECT_TRUE(verifica(*t, &ok).isEmpty());
    EXPECT_TRUE(ok);

    // 33,33 + 33,33 + 33,34 passes; 50 + 30 fails; a share of 33,3 % is stored as 0,333.
    digita(*t, g, 1, 2, QStringLiteral("33,33"));
    digita(*t, g, 1, 3, QStringLiteral("33,33"));
    digita(*t, g, 1, 4, QStringLiteral("33,34"));
    digita(*t, g, 2, 2, QStringLiteral("50"));
    digita(*t, g, 2, 3, QStringLiteral("30"));
    digita(*t, g, 3, 2, QStringLiteral("66,7"));
    digita(*t, g, 3, 3, QStringLiteral("33,3"));
    const QString soma = QStringLiteral("A soma dos percentuais à vista/30/60/90 dias \n deve totalizar 100%. "
                                        "Verifique, por favor.");
    EXPECT_EQ(verifica(*t, &ok), QStringList{soma});
    EXPECT_FALSE(ok);
    ASSERT_TRUE(t->EscreveDadosPlanilha());
    EXPECT_DOUBLE_EQ(numeroED(205, 3), 0.333);
    EXPECT_DOUBLE_EQ(numeroED(203, 4), 0.3334);

    // "% 90 dias" must be a number; a blank "% 30 dias" beside a cash share
    // leaves the row incomplete.
    g.DefineTexto(2, 5, QStringLiteral("vinte")); // as an older plan may hold it
    apaga(*t, g, 3, 3);
    EXPECT_EQ(verifica(*t, &ok),
              (QStringList{soma, soma,
                           QStringLiteral("Recebimentos: O valor da coluna [% 90 dias] na 2ª linha deve ser "
                                          "numérico. Verifique."),
                           QStringLiteral("Recebimentos: Entre com todas as informações para a 3ª linha.")}));
}

TEST_F(Receitas, ValoresNaoNumericosNomeiamAParteDaTela)
{
    auto* t = abreReceitas(false);
    ASSERT_NE(t, nullptr);
    // As an older plan may hold them: typing no longer lets them in.
    t->F1Cargos()->DefineTexto(2, 4, QStringLiteral("muitos"));
    t->F1Cargos()->DefineTexto(11, 4, QStringLiteral("doacao"));
    clica(*t, *t->oCreVar());
    // the last month: a month not typed repeats the one before it
    t->F1Valores()->DefineTexto(11, 13, QStringLiteral("x"));
    bool ok = true;
    EXPECT_EQ(verifica(*t, &ok),
              (QStringList{
                  QStringLiteral("Outras Receitas: O valor da coluna [Mês 12] na 1ª linha deve ser numérico. Verifique."),
                  QStringLiteral("Outras Receitas: O valor da coluna [Quantidade Inicial] na 1ª linha deve ser "
                                 "numérico. Verifique."),
                  QStringLiteral("Produtos/Serviços: O valor da coluna [Quantidade Inicial] na 2ª linha deve ser "
                                 "numérico. Verifique.")}));
    EXPECT_FALSE(ok);
}

// The grids end with the plan's last product: no empty band below the rows
// of the products beyond the count, and room again when the count grows.
TEST_F(Receitas, GradesAcompanhamAQuantidadeDeProdutos)
{
    auto* t = abreReceitas(false, 4, 3);
    ASSERT_NE(t, nullptr);
    const int linha = t->F1Cargos()->Grade().table()->rowHeight(0);
    const int produtos3 = t->F1Cargos()->height();
    const int prazos3 = t->F1PerVen()->height();
    main->Plano()->setQTDProdutos(10);
    t->RefreshEntDad();
    EXPECT_EQ(t->F1Cargos()->height() - produtos3, 7 * linha);
    EXPECT_EQ(t->F1PerVen()->height() - prazos3, 7 * linha);
}

// The column of the first month (and the months and years of the series)
// holds the products' quantities and, in its last row, the other revenue:
// a quantity is a whole number, typed or pasted, refused with the grids'
// tip and the previous value kept; the other revenue, an amount, takes
// cents. Typed turnover takes cents in every row.
TEST_F(Receitas, QuantidadesInteirasOutrasReceitasComCentavos)
{
    const auto cola = [](GradeED& g, int linha, int coluna, const QString& texto) {
        QApplication::clipboard()->setText(texto);
        g.Grade().setActiveCell(linha, coluna);
        g.Grade().setSelection(QList<QRect>{QRect(coluna, linha, 1, 1)});
        return g.Grade().paste();
    };
    for (const bool porFaturamento : {false, true}) {
        SCOPED_TRACE(porFaturamento ? "faturamento" : "quantidades");
        auto* t = abreReceitas(porFaturamento);
        ASSERT_NE(t, nullptr);
        clica(*t, *t->oCreVar());
        GradeED& produtos = *t->F1Cargos();
        GradeED& valores = *t->F1Valores();
        const int inicial =
            porFaturamento ? AddUni_frmEntrec::ColFaturamento : AddUni_frmEntrec::ColQuantidade;
        struct Celula {
            GradeED* grade;
            int linha, coluna;
        };
        for (const Celula& c : {Celula{&produtos, 1, inicial}, Celula{&produtos, 3, inicial},
                                Celula{&valores, 2, 3}, Celula{&valores, 3, 15}}) {
            SCOPED_TRACE(QStringLiteral("%1 L%2C%3")
                             .arg(c.grade->objectName())
                             .arg(c.linha)
                             .arg(c.coluna)
                             .toStdString());
            digita(*t, *c.grade, c.linha, c.coluna, QStringLiteral("12"));
            ASSERT_EQ(numero(*c.grade, c.linha, c.coluna), 12);
            digita(*t, *c.grade, c.linha, c.coluna, QStringLiteral("2,5"));
            if (c.grade->Grade().isEditing())
                QTest::keyClick(foco(c.grade->Grade().table()), Qt::Key_Escape);
            if (porFaturamento) {
                EXPECT_EQ(numero(*c.grade, c.linha, c.coluna), 2.5);
                EXPECT_TRUE(cola(*c.grade, c.linha, c.coluna, QStringLiteral("3,75")));
                EXPECT_EQ(numero(*c.grade, c.linha, c.coluna), 3.75);
                continue;
            }
            EXPECT_EQ(numero(*c.grade, c.linha, c.coluna), 12) << "a fraction of a unit sold";
            EXPECT_EQ(
                c.grade->UltimaDica(),
                QStringLiteral(
                    "\u201C2,5\u201D não é um número aceito aqui. Informe um número inteiro, como 12."));
            EXPECT_FALSE(cola(*c.grade, c.linha, c.coluna, QStringLiteral("3,75")));
            EXPECT_EQ(numero(*c.grade, c.linha, c.coluna), 12);
            EXPECT_TRUE(cola(*c.grade, c.linha, c.coluna, QStringLiteral("1.500")));
            EXPECT_EQ(numero(*c.grade, c.linha, c.coluna), 1500);
        }
        // The other revenue is money in both modes.
        for (const Celula& c : {Celula{&produtos, AddUni_frmEntrec::LinhaOutras, inicial},
                                Celula{&valores, AddUni_frmEntrec::LinhaOutras, 3}}) {
            digita(*t, *c.grade, c.linha, c.coluna, QStringLiteral("2,5"));
            EXPECT_EQ(numero(*c.grade, c.linha, c.coluna), 2.5) << c.grade->objectName().toStdString();
            EXPECT_TRUE(cola(*c.grade, c.linha, c.coluna, QStringLiteral("3,75")));
            EXPECT_EQ(numero(*c.grade, c.linha, c.coluna), 3.75);
        }
        ASSERT_TRUE(t->EscreveDadosPlanilha());
        EXPECT_EQ(numeroED(AddUni_frmEntrec::LinhaOutrasED, 3), 3.75);
        EXPECT_EQ(numeroED(porFaturamento ? 180 : 191, 2), porFaturamento ? 3.75 : 1500);
        ASSERT_TRUE(main->PlanoSalvar(true));
        ASSERT_TRUE(main->PlanoFechar());
    }
}
