// The wait box: spinner, progress range, main window disabled while loaded,
// close button as a cancellation request only.
#include "AplicacaoFalsa.h"
#include "PromptRoteirizado.h"
#include "shell/Dialogo.h"
#include "shell/MDIBravento.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Dialogo, GiroDoIndicadorAposNTicks)
{
    QWidget principal;
    // EsperaAtiva gives access to the dialog through ->, and as long as it lives that dialog is
    // the loaded one.
    EsperaAtiva espera(&principal);
    EXPECT_EQ(espera->Cabeca(), 0);
    for (int i = 0; i < 12; ++i)
        espera->Tick();
    // The head moves one line per tick, wrapping at 8: twelve ticks leave it at 12 mod 8 = 4.
    EXPECT_EQ(espera->Cabeca(), 4);
    const char* esperado[8] = {"#e0e0e0", "#e0e0e0", "#e0e0e0", "#e0e0e0",
                               "#000000", "#404040", "#808080", "#c0c0c0"};
    for (int linha = 0; linha < 8; ++linha)
        EXPECT_EQ(espera->CorLinha(linha).name(), QLatin1String(esperado[linha])) << linha;
    // After eight more the wheel is where it was.
    for (int i = 0; i < 8; ++i)
        espera->Tick();
    EXPECT_EQ(espera->Cabeca(), 4);
}

TEST(Dialogo, EsperaDefineAFaixaDeProgressoEEscondeBarraEBotao)
{
    QWidget principal;
    EsperaAtiva espera(&principal);
    espera->Espera(QStringLiteral("Montando a impressão..."), 40, true);
    EXPECT_EQ(espera->pbar()->minimum(), 0);
    // Forty steps give a range of 0 to 43, three above the count asked for, with the value
    // starting at 0.
    EXPECT_EQ(espera->pbar()->maximum(), 43);
    EXPECT_EQ(espera->pbar()->value(), 0);
    EXPECT_EQ(espera->windowTitle(), QStringLiteral("Por favor, aguarde"));
    EXPECT_EQ(espera->lblAviso()->text(), QStringLiteral("Montando a impressão..."));
    // Aguarde sets its own title and hides both the bar and the cancel button, but the box stays
    // shown.
    espera->Aguarde(QStringLiteral("Aguarde"), QStringLiteral("Carregando o documento..."));
    EXPECT_EQ(espera->windowTitle(), QStringLiteral("Aguarde"));
    EXPECT_FALSE(espera->pbar()->isVisible());
    EXPECT_FALSE(espera->bcancela()->isVisible());
    EXPECT_TRUE(espera->isVisible());
}

TEST(Dialogo, SoAOperacaoQueParaOfereceCancelar)
{
    QWidget principal;
    principal.show();
    EsperaAtiva espera(&principal);
    // A true third argument shows the cancel button.
    espera->Espera(QStringLiteral("Montando a impressão..."), 5, true);
    EXPECT_TRUE(espera->bcancela()->isVisible());
    espera->bcancela()->click();
    EXPECT_TRUE(espera->CancelamentoPedido());
    EXPECT_EQ(espera->lblAviso()->text(), QStringLiteral("Cancelando..."));

    // A short export never stops half-way: no button, and closing the box
    // (Esc, its close button) neither asks nor says "Cancelando...".
    espera->Espera(QStringLiteral("Exportando Textos do Plano de Negócios"), 5, false);
    // Espera also clears the earlier request: CancelamentoPedido was true before this call and is
    // false below.
    EXPECT_TRUE(espera->pbar()->isVisible());
    EXPECT_FALSE(espera->bcancela()->isVisible());
    espera->close();
    // The expression &*espera.operator->() yields the dialog widget itself, which keyClick needs.
    QTest::keyClick(&*espera.operator->(), Qt::Key_Escape);
    EXPECT_FALSE(espera->CancelamentoPedido());
    EXPECT_EQ(espera->lblAviso()->text(), QStringLiteral("Exportando Textos do Plano de Negócios"));
    EXPECT_TRUE(espera->isVisible());
}

TEST(Dialogo, JanelaPrincipalDesabilitadaEnquantoCarregadaMesmoAposFecharACaixa)
{
    QWidget principal;
    principal.show();
    {
        // While the dialog is loaded, the parent is disabled and Instancia returns this dialog;
        // both are undone only when EsperaAtiva leaves scope.
        EsperaAtiva espera(&principal);
        espera->Aguarde(QStringLiteral("Aguarde"), QStringLiteral("Imprimindo..."));
        EXPECT_FALSE(principal.isEnabled());
        // The close button only asks the operation to stop.
        espera->close();
        EXPECT_TRUE(espera->CancelamentoPedido());
        EXPECT_FALSE(principal.isEnabled());
        EXPECT_EQ(Dialogo::Instancia(), &*espera.operator->());
    }
    EXPECT_TRUE(principal.isEnabled());
    EXPECT_EQ(Dialogo::Instancia(), nullptr);
}

TEST(Dialogo, DescarregaMesmoQuandoAOperacaoFalha)
{
    QWidget principal;
    try {
        // Leaving the scope through the exception runs the same unload as a normal exit.
        EsperaAtiva espera(&principal);
        throw std::runtime_error("falha");
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(principal.isEnabled());
    EXPECT_EQ(Dialogo::Instancia(), nullptr);
}

TEST(Dialogo, AutoSalvamentoReligaOTimerPelaChaveMesmoQuandoFalha)
{
    PromptInstalado prompt;
    AplicacaoFalsa app;
    app.aberto = true;
    MDIBravento janela(&app);
    // The fake application's durante callback runs during the save and records the timer then; for
    // either result the timer is off during the save and on again afterwards.
    for (bool resultado : {true, false}) {
        app.resultadoSalvar = resultado;
        janela.DefineTimerAutoSave(true);
        bool timerDurante = true;
        app.durante = [&] { timerDurante = janela.TimerAutoSaveLigado(); };
        EXPECT_EQ(Dialogo::AutoSalvamento(&janela, app, janela, true), resultado);
        EXPECT_FALSE(timerDurante);
        EXPECT_TRUE(janela.TimerAutoSaveLigado());
        EXPECT_TRUE(janela.isEnabled());
        EXPECT_EQ(Dialogo::Instancia(), nullptr);
    }
    // When the save throws, AutoSalvamento returns false and reports one error whose numeroAviso
    // carries the "Dialogo.AutoSaveActe" text, and here the timer is left off.
    app.durante = [] { throw std::runtime_error("disco cheio"); };
    EXPECT_FALSE(Dialogo::AutoSalvamento(&janela, app, janela, false));
    EXPECT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.contains(QStringLiteral("Dialogo.AutoSaveActe")));
    EXPECT_FALSE(janela.TimerAutoSaveLigado());
}

} // namespace
