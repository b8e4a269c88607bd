// The workbook pane: a topic's sheet in front at A1, and find and replace
// over the shown sheet's cells.
#include "panes/DialogoLocalizar.h"
#include "panes/frmEdicaoPlanilha.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheetview/GridView.h"

#include <gtest/gtest.h>

// The fixture gives the workbook at least two sheets and fills sheet 2, with the arguments in the
// order sheet, row, column.
class PlanilhaPainel : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (pasta.NumSheets() < 2)
            pasta.InsertSheets(1, 2 - pasta.NumSheets());
        pasta.SetEntrySRC(2, 1, 1, QStringLiteral("Receita bruta"));
        pasta.SetEntrySRC(2, 2, 3, QStringLiteral("Custo da receita"));
        // B4 holds 10, and B5 holds the formula B4*2, so B5 shows 20.
        pasta.SetEntrySRC(2, 4, 2, QStringLiteral("10"));
        pasta.SetFormulaSRC(2, 5, 2, QStringLiteral("B4*2"));
        // The panel keeps a pointer to pasta; pasta is declared before painel, so it is destroyed
        // after it.
        painel.DefinePasta(&pasta);
        painel.Exibe(2);
    }
    bv::sheet::Workbook pasta;
    frmEdicaoPlanilha painel;
};

TEST_F(PlanilhaPainel, ExibeAFolhaComCelulaAtivaA1)
{
    EXPECT_EQ(painel.fPlanilha()->currentSheet(), 2);
    EXPECT_EQ(painel.fPlanilha()->activeRow(), 1);
    EXPECT_EQ(painel.fPlanilha()->activeColumn(), 1);
}

TEST_F(PlanilhaPainel, LocalizaAProximaEDaAVolta)
{
    // The search starts after the active A1, so the first hit is C2 (row 2, column 3); the next
    // one wraps round to A1, ignoring case.
    EXPECT_TRUE(painel.LocalizaProxima(QStringLiteral("receita")));
    EXPECT_EQ(painel.fPlanilha()->activeRow(), 2);
    EXPECT_EQ(painel.fPlanilha()->activeColumn(), 3);
    EXPECT_TRUE(painel.LocalizaProxima(QStringLiteral("RECEITA")));
    EXPECT_EQ(painel.fPlanilha()->activeRow(), 1);
    EXPECT_EQ(painel.fPlanilha()->activeColumn(), 1);
    // A computed value is found by its shown text.
    EXPECT_TRUE(painel.LocalizaProxima(QStringLiteral("20")));
    EXPECT_EQ(painel.fPlanilha()->activeRow(), 5);
    EXPECT_FALSE(painel.LocalizaProxima(QStringLiteral("lucro")));
}

TEST_F(PlanilhaPainel, SubstituiNasEntradasSemTocarFormulas)
{
    int avisos = 0;
    QObject::connect(&painel, &frmEdicaoPlanilha::Modificada, [&] { ++avisos; });
    // The two text entries are replaced, and the count returned is 2.
    EXPECT_EQ(painel.SubstituiTodos(QStringLiteral("receita"), QStringLiteral("faturamento")), 2);
    EXPECT_EQ(pasta.TextSRC(2, 1, 1), QStringLiteral("faturamento bruta"));
    EXPECT_EQ(pasta.TextSRC(2, 2, 3), QStringLiteral("Custo da faturamento"));
    // The formula in B5 contains B4, yet nothing is replaced, and the count is 0.
    EXPECT_EQ(painel.SubstituiTodos(QStringLiteral("B4"), QStringLiteral("C4")), 0);
    // Case and the equals sign are stripped before comparing, so the check holds whatever form the
    // formula text is stored in.
    EXPECT_EQ(pasta.FormulaSRC(2, 5, 2).toUpper().remove(QLatin1Char('=')), QStringLiteral("B4*2"));
    EXPECT_GE(avisos, 1);
}

// "Substituir" changes the active cell only when it holds the text, and
// never a formula.
TEST_F(PlanilhaPainel, SubstituiApenasACelulaAtiva)
{
    int avisos = 0;
    QObject::connect(&painel, &frmEdicaoPlanilha::Modificada, [&] { ++avisos; });
    painel.fPlanilha()->setActiveCell(4, 2);
    // The active cell B4 holds 10, not the text, so nothing is replaced and no Modificada signal
    // is emitted.
    EXPECT_FALSE(painel.SubstituiAtual(QStringLiteral("receita"), QStringLiteral("venda")));
    ASSERT_TRUE(painel.LocalizaProxima(QStringLiteral("receita"))); // wraps round to A1
    // Only A1, now active, is changed; C2 keeps its text and the signal fires once.
    EXPECT_TRUE(painel.SubstituiAtual(QStringLiteral("receita"), QStringLiteral("venda")));
    EXPECT_EQ(pasta.TextSRC(2, 1, 1), QStringLiteral("venda bruta"));
    EXPECT_EQ(pasta.TextSRC(2, 2, 3), QStringLiteral("Custo da receita"));
    EXPECT_EQ(avisos, 1);
    painel.fPlanilha()->setActiveCell(5, 2);
    // B5 is a formula cell, so it is refused even though its formula contains B4, and no signal
    // follows.
    EXPECT_FALSE(painel.SubstituiAtual(QStringLiteral("B4"), QStringLiteral("C4")));
    EXPECT_EQ(avisos, 1);
}

// A second find command brings the open dialog forward instead of opening
// another one.
TEST_F(PlanilhaPainel, LocalizarReusaODialogoAberto)
{
    // Two Localizar calls and one Substituir call must leave exactly one dialog of each kind, told
    // apart by Substituicao.
    painel.Localizar();
    painel.Localizar();
    painel.Substituir();
    int localizar = 0, substituir = 0;
    for (auto* d : painel.findChildren<DialogoLocalizar*>())
        ++(d->Substituicao() ? substituir : localizar);
    EXPECT_EQ(localizar, 1);
    EXPECT_EQ(substituir, 1);
    for (auto* d : painel.findChildren<DialogoLocalizar*>())
        d->close();
}
