// The main window: auto-save tick, shut-down road, docking panes.
#include "AplicacaoFalsa.h"
#include "PromptRoteirizado.h"
#include "foundation/Comando.h"
#include "shell/Globais.h"
#include "shell/MDIBravento.h"
#include "shell/TControleInterface.h"
#include "shell/frmAnotacao.h"
#include "shell/mdlCommandBars.h"

#include <QAction>
#include <QDockWidget>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class JanelaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        AutoGravacaoAtiva = true;
        janela = std::make_unique<MDIBravento>(&app);
    }
    void TearDown() override { AutoGravacaoAtiva = true; }
    TControleInterface& c() { return janela->ControleInterface(); }
    // Unlike the other fixture, abre here takes the plan's interval and sets a summary of 2 with
    // no current item.
    void abre(int minutos)
    {
        app.aberto = true;
        app.minutos = minutos;
        app.sumario = 2;
        c().InterfaceDefineEstado(EstadoInterface::PlanoAberto);
        c().CriaInterfacePlanoAberto();
        c().InterfaceAtualiza(AtualizacaoInterface::Plano);
    }

    PromptInstalado prompt;
    AplicacaoFalsa app;
    std::unique_ptr<MDIBravento> janela;
};

TEST_F(JanelaTeste, AutoGravacaoSalvaPlanoModificadoAoFimDoIntervalo)
{
    abre(3);
    EXPECT_TRUE(janela->TimerAutoSaveLigado());
    // The timer fires once a minute, so each TickAutoSave stands for one minute of editing.
    EXPECT_EQ(janela->Tautosave()->interval(), 60000);
    app.modificado = true;
    // With 3 minutes, two ticks on a modified plan only count (minutosEdicao 2), and the third
    // reaches 3, saves silently and resets the count to 0.
    janela->TickAutoSave();
    janela->TickAutoSave();
    EXPECT_EQ(app.salvos, 0);
    EXPECT_EQ(app.minutosEdicao, 2);
    janela->TickAutoSave();
    EXPECT_EQ(app.salvosSilenciosos, 1);
    EXPECT_EQ(app.minutosEdicao, 0);
    EXPECT_TRUE(janela->isEnabled());
    EXPECT_TRUE(janela->TimerAutoSaveLigado());
}

TEST_F(JanelaTeste, PlanoSemModificacoesNuncaESalvoNemConta)
{
    abre(1);
    // Thirty ticks on an unmodified plan neither save nor add to the count.
    for (int i = 0; i < 30; ++i)
        janela->TickAutoSave();
    EXPECT_EQ(app.salvos, 0);
    EXPECT_EQ(app.minutosEdicao, 0);
    // The first modification starts the count; with one minute it saves at once.
    app.modificado = true;
    janela->TickAutoSave();
    EXPECT_EQ(app.salvos, 1);
}

TEST_F(JanelaTeste, SemIntervaloOuMinimizadaNaoSalva)
{
    // With an interval of 0, five modified ticks are counted (minutosEdicao 5) but never saved.
    abre(0);
    app.modificado = true;
    for (int i = 0; i < 5; ++i)
        janela->TickAutoSave();
    EXPECT_EQ(app.salvos, 0);
    app.minutos = 1;
    // A minimised window neither saves nor counts: even with 1 minute the count stays at 5.
    janela->showMinimized();
    janela->TickAutoSave();
    EXPECT_EQ(app.salvos, 0);
    EXPECT_EQ(app.minutosEdicao, 5);
}

TEST_F(JanelaTeste, FalhaDaAutoGravacaoEAvisadaUmaVezEATentativaSeRepete)
{
    abre(2);
    app.modificado = true;
    app.resultadoSalvar = false;
    // With 2 minutes, the second tick makes one failed save call, shows the status message and
    // opens one box; the count stays at 2, so the very next tick tries again.
    janela->TickAutoSave();
    janela->TickAutoSave();
    EXPECT_EQ(app.chamadas.count(QStringLiteral("PlanoSalvar")), 1);
    EXPECT_EQ(janela->TextoStatus(PainelBarraStatus::Mensagens),
              QStringLiteral("Não foi possível realizar a gravação automática do plano."));
    EXPECT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(app.minutosEdicao, 2);
    EXPECT_TRUE(janela->TimerAutoSaveLigado());
    EXPECT_TRUE(janela->isEnabled());
    // The next tick tries again without a second box.
    janela->TickAutoSave();
    EXPECT_EQ(app.chamadas.count(QStringLiteral("PlanoSalvar")), 2);
    EXPECT_EQ(prompt->caixas.size(), 1);
    app.resultadoSalvar = true;
    // A success after failures saves once and resets the count to 0.
    janela->TickAutoSave();
    EXPECT_EQ(app.salvos, 1);
    EXPECT_EQ(app.minutosEdicao, 0);
}

TEST_F(JanelaTeste, PlanoReabertoComIntervaloEAutoGravadoSemConfirmarPropriedades)
{
    abre(1);
    app.aberto = false;
    c().InterfaceDefineEstado(EstadoInterface::SemPlano);
    // Forms and panes are destroyed as on a plan close before the same plan is opened again.
    janela->DestroiFormulariosEdicao();
    janela->DestroiPaineisEdicao();
    abre(1);
    EXPECT_TRUE(janela->TimerAutoSaveLigado());
    app.modificado = true;
    janela->TickAutoSave();
    EXPECT_EQ(app.salvos, 1);
}

TEST_F(JanelaTeste, TimerRestauradoAposUmaExecucaoLongaSegueOPlanoEAChave)
{
    struct Caso {
        bool chave;
        int minutos;
        bool ligado;
    };
    for (const Caso& k : {Caso{true, 5, true}, Caso{false, 5, false}, Caso{true, 0, false}}) {
        AutoGravacaoAtiva = k.chave;
        abre(k.minutos);
        janela->DefineTimerAutoSave(false);
        // RestauraTimerAutoSave works the state out again from the switch and the interval, not
        // from the state before DefineTimerAutoSave(false).
        janela->RestauraTimerAutoSave();
        EXPECT_EQ(janela->TimerAutoSaveLigado(), k.ligado) << k.chave << ' ' << k.minutos;
    }
    // ControlePorId finds pane 5 by its id, and gives null for 3, which is not among the pane ids
    // 1, 2, 4, 5 and 6.
    EXPECT_EQ(ControlePorId(5), janela->Painel(5));
    EXPECT_EQ(ControlePorId(3), nullptr);
}

TEST_F(JanelaTeste, FecharComPlanoModificadoPerguntaECancelarMantemAJanela)
{
    abre(0);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    app.modificado = true;
    prompt->respostas = {Resposta::Cancelar};
    // With the plan modified, Cancelar in the Sim/Não/Cancelar box refuses the close, keeping the
    // window, the open plan and the commands.
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(app.aberto);
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto,
              QStringLiteral("Foram efetuadas modificações nos dados deste plano. Deseja gravá-lo ?"));
    EXPECT_EQ(prompt->caixas[0].botoes, Botoes::SimNaoCancelar);
    EXPECT_TRUE(AcaoComando(100)->isEnabled());

    prompt->respostas = {Resposta::Nao};
    // Nao lets the window close without saving.
    EXPECT_TRUE(janela->close());
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(app.salvos, 0);
}

TEST_F(JanelaTeste, Acao114FechaAJanelaPeloMesmoCaminho)
{
    abre(0);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    app.modificado = true;
    prompt->respostas = {Resposta::Cancelar};
    // Comando::Sair goes through the same close question: Cancelar keeps the window, and Sim saves
    // once and closes it.
    janela->ExecutaAcao(Comando::Sair);
    EXPECT_TRUE(janela->isVisible());
    prompt->respostas = {Resposta::Sim};
    janela->ExecutaAcao(Comando::Sair);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(app.salvos, 1);
}

TEST_F(JanelaTeste, PaineisCriadosComOPlanoEDestruidosAoFechar)
{
    // Before any plan there is no pane 5, so this command has nothing to act on.
    janela->ExecutaAcao(Comando::RelatorioInconsistencias); // no panes yet: nothing happens
    EXPECT_EQ(janela->Painel(5), nullptr);
    abre(0);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    struct Caso {
        int id;
        const char* aba;
        Qt::DockWidgetArea area;
    };
    // Each pane has its tab caption and a hosted widget; only pane 1 docks on the left.
    for (const Caso& k : {Caso{1, "Lista de Tópicos", Qt::LeftDockWidgetArea},
                          Caso{4, "Orientação", Qt::BottomDockWidgetArea},
                          Caso{2, "Opinião dos Especialistas", Qt::BottomDockWidgetArea},
                          Caso{6, "Anotações", Qt::BottomDockWidgetArea},
                          Caso{5, "Relatório de Inconsistências", Qt::BottomDockWidgetArea}}) {
        QDockWidget* d = janela->Painel(k.id);
        ASSERT_NE(d, nullptr) << k.id;
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(k.aba));
        EXPECT_EQ(janela->dockWidgetArea(d), k.area);
        EXPECT_NE(d->widget(), nullptr);
    }
    // tabifiedDockWidgets leaves out the pane it is given, so 3 means panes 4, 2, 6 and 5 share
    // one tab group of four, while pane 1 stands alone.
    const QList<QDockWidget*> grupo = janela->tabifiedDockWidgets(janela->Painel(4));
    EXPECT_EQ(grupo.size(), 3);
    EXPECT_TRUE(janela->tabifiedDockWidgets(janela->Painel(1)).isEmpty());
    EXPECT_EQ(janela->Painel(6)->widget(), janela->FormEdicaoAnotacoes());

    // The pane commands bring their pane forward.
    janela->Painel(5)->close();
    janela->ExecutaAcao(Comando::VerificarConsistencia);
    EXPECT_TRUE(janela->Painel(5)->isVisible());

    // Closing the plan: forms unloaded, panes destroyed, start page shown.
    janela->DestroiFormulariosEdicao();
    janela->DestroiPaineisEdicao();
    janela->ExibePainelTarefas();
    // After the unload no pane, no notes form and no navigator form remain, and the stack shows
    // the task page.
    for (int id : {1, 2, 4, 5, 6})
        EXPECT_EQ(janela->Painel(id), nullptr);
    EXPECT_EQ(janela->FormEdicaoAnotacoes(), nullptr);
    EXPECT_EQ(janela->FormNavegador(), nullptr);
    auto* centro = qobject_cast<QStackedWidget*>(janela->centralWidget());
    EXPECT_EQ(centro->currentWidget(), reinterpret_cast<QWidget*>(janela->PainelTarefas()));
}

TEST_F(JanelaTeste, FormulariosCriadosUmaVezEOsEditoresFicamEscondidos)
{
    abre(0);
    QWidget* texto = janela->FormEdicaoTextos();
    ASSERT_NE(texto, nullptr);
    // A second criaFormulariosEdicao keeps the existing form instead of making a new one.
    janela->criaFormulariosEdicao();
    EXPECT_EQ(janela->FormEdicaoTextos(), texto);
    // Full screen destroys the panes and keeps the forms.
    janela->DestroiPaineisEdicao();
    EXPECT_EQ(janela->FormEdicaoTextos(), texto);
    EXPECT_NE(janela->FormEdicaoAnotacoes(), nullptr);
    // Recreating the panes puts the kept notes form back into pane 6.
    janela->criaPaineisEdicao();
    EXPECT_EQ(janela->Painel(6)->widget(), janela->FormEdicaoAnotacoes());
}

} // namespace
