// Both commands wired to the application object, on real plan files: the
// new plan is opened, and an edited planning period reaches the parameters
// sheet at once.
#include "ApoioApp.h"
#include "app/mdlPlanoNovo.h"
#include "model/TPlano.h"
#include "panes/DialogosPlano.h"
#include "panes/Plncadma.h"
#include "panes/Wizard.h"
#include "platform/sheet/Workbook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using ComandosTMain = AppTeste;

TEST_F(ComandosTMain, NewPlanOpensInTheApplication)
{
    bv::db::Database bd = main->BDBravento();
    DialogosPlano dialogos(bd, nullptr);
    // ExecutaPropriedades receives the properties dialog; here it sets the plans path to the
    // temporary folder and presses OK.
    dialogos.ExecutaPropriedades = [this](Plncadma& d) {
        d.tPlnPath->setText(pasta.path());
        d.bOk->click();
    };
    AmbientePlanoNovo amb = AmbientePlanoNovoDe(*main);
    // Both templates are created in turn on the same application, and each new plan must be open
    // with its own template code.
    for (const char* modelo : {"UNIVERSAL", "SIMPLIFICADO"}) {
        ASSERT_TRUE(PlanoNovo(amb, dialogos, QLatin1String(modelo))) << modelo;
        ASSERT_TRUE(main->PlanoAberto());
        EXPECT_EQ(main->Plano()->CodigoModelo(), QLatin1String(modelo));
        EXPECT_TRUE(main->ItemAtual()) << modelo; // its first topic is shown
    }
}

TEST_F(ComandosTMain, ChangingOnlyThePeriodReachesTheParametersSheet)
{
    // The test starts from a plan file made by criaPlano and opened as a recent file.
    ASSERT_TRUE(main->PlanoAbrirRecentFile(criaPlano()));
    bv::db::Database bd = main->BDBravento();
    DialogosPlano dialogos(bd, nullptr);
    dialogos.AplicaPlanilha = [this](const ResultadoPropriedades& r) {
        return AplicaPlanilhaPlano(*main, r);
    };
    int novo = -1;
    dialogos.ExecutaPropriedades = [&](Plncadma& d) {
        // Flips between indexes 0 and 1, so the chosen period always differs from the current one:
        // 0 becomes 1, anything else becomes 0.
        novo = d.cmbPlnPeriodo->currentIndex() == 0 ? 1 : 0;
        d.cmbPlnPeriodo->setCurrentIndex(novo);
        d.bOk->click();
    };
    // A Sim answer is queued for the prompt's question during the edit.
    prompt->respostas.push_back(Resposta::Sim);
    AmbientePlanoNovo amb = AmbientePlanoNovoDe(*main);
    ASSERT_TRUE(PlanoEditar(amb, dialogos));
    EXPECT_EQ(main->Plano()->PeriodoPlanejamento(), novo);
    EXPECT_TRUE(main->Plano()->Status() & TPlano::StatusModificado);
    ASSERT_TRUE(main->PlanilhaCarregada());
    bv::sheet::Workbook* pasta = main->Planilha();
    const int parametros = pasta->findSheet(QStringLiteral("Parâmetros"));
    ASSERT_GT(parametros, 0);
    // The new period index must appear as a number in cell (6, 2) of the Parâmetros sheet, as
    // NumberSRC reads it.
    EXPECT_EQ(pasta->NumberSRC(parametros, 6, 2), double(novo));
}
