/*
 * Tests the template-choice dialog against the database the ComModelos fixture supplies.
 * SiglaRoteiro maps an option index to its template key. A new dialog starts with UNIVERSAL chosen
 * and bold, four templates loaded, OK enabled and the result Cancelado. Clicking an option moves
 * Roteiro, the bold mark and Escolhido() to that template. Only OK sets Aceito, while the cancel
 * button or closing the window leave Cancelado.
 */
#include "ApoioNovoPlano.h"
#include "panes/Wizard.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using WizardTeste = ComModelos;

TEST(WizardSigla, KeysOfTheOptions)
{
    const std::pair<int, const char*> casos[] = {{0, "SIMPLIFICADO"}, {1, "UNIVERSAL"}, {2, "EVTEC"},
                                                 {3, "PIC"},          {-1, ""},         {4, ""}};
    // Indices 0 to 3 give the four keys; any index outside that range, such as -1 or 4, gives an
    // empty key.
    for (const auto& [i, sigla] : casos)
        EXPECT_EQ(Wizard::SiglaRoteiro(i), QLatin1String(sigla)) << i;
}

TEST_F(WizardTeste, OpensWithTheBusinessPlanChosen)
{
    Wizard w(bd);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Escolha um Roteiro de Projeto"));
    EXPECT_EQ(w.F_ModEsc.size(), 4);
    EXPECT_EQ(w.Roteiro, QStringLiteral("UNIVERSAL"));
    EXPECT_TRUE(w.optRoteiro(1)->isChecked());
    EXPECT_TRUE(w.optRoteiro(1)->font().bold());
    EXPECT_FALSE(w.optRoteiro(0)->font().bold());
    EXPECT_EQ(w.optRoteiro(1)->text(), QStringLiteral("PN - Plano de Negócio"));
    EXPECT_FALSE(w.tdesc()->toPlainText().trimmed().isEmpty());
    EXPECT_TRUE(w.bOk()->isEnabled());
    EXPECT_EQ(w.F_Resultado, Wizard::Cancelado);
}

TEST_F(WizardTeste, ChoosingAnOptionShowsItsTemplate)
{
    Wizard w(bd);
    w.optRoteiro(0)->click();
    EXPECT_EQ(w.Roteiro, QStringLiteral("SIMPLIFICADO"));
    EXPECT_TRUE(w.optRoteiro(0)->font().bold());
    EXPECT_FALSE(w.optRoteiro(1)->font().bold());
    const auto m = w.Escolhido();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Nome, QStringLiteral("SIMPLIFICADO"));
    EXPECT_GT(m->Periodo, 0);
    w.bOk()->click();
    EXPECT_EQ(w.F_Resultado, Wizard::Aceito);
}

TEST_F(WizardTeste, CancelAndCloseLeaveCancelled)
{
    {
        Wizard w(bd);
        w.bcancela()->click();
        EXPECT_EQ(w.F_Resultado, Wizard::Cancelado);
    }
    {
        Wizard w(bd);
        w.show();
        // The result is forced to Aceito first, so the check below shows that close() itself puts
        // it back to Cancelado.
        w.F_Resultado = Wizard::Aceito;
        w.close();
        EXPECT_EQ(w.F_Resultado, Wizard::Cancelado);
    }
}
