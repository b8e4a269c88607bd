// The interface states and what the controller switches in each of them.
#include "AplicacaoFalsa.h"
#include "PromptRoteirizado.h"
#include "shell/Globais.h"
#include "shell/MDIBravento.h"
#include "shell/TControleInterface.h"
#include "shell/mdlCommandBars.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <string_view>
#include <type_traits>

namespace {

// Reads the enabled flag of the action that AcaoComando returns for the id; every id passed here
// is assumed to have an action, since the result is used without a check.
bool habilitada(int id)
{
    return AcaoComando(id)->isEnabled();
}
// Reads the action's own visible flag, which a command keeps even while the window around it has
// never been shown.
bool visivel(int id)
{
    return AcaoComando(id)->isVisible();
}

// The flags of every switched action, as the controller's table sets them.
void confereComandos(bool p)
{
    // Here p says whether a plan is open: ids 100 and 500 and commands 101, 102 and 114 stay
    // available in every state, and the others follow p.
    EXPECT_TRUE(visivel(100));
    for (int id : {101, 102, 114})
        EXPECT_TRUE(habilitada(id)) << id;
    // These ids follow p through their enabled flag, while those in the next loop follow it
    // through visibility, so moving an id between the two loops changes which flag the controller
    // has to switch.
    for (int id : {103, 104, 105, 110, 108, 111, 201, 202, 203, 204, 205, 206, 207, 208, 209, 301, 406, 408})
        EXPECT_EQ(habilitada(id), p) << id;
    for (int id : {106, 200, 211, 210, 212, 300, 4, 407, 400, 401, 404, 402, 112})
        EXPECT_EQ(visivel(id), p) << id;
    EXPECT_TRUE(visivel(500));
    // Toolbars are checked with isHidden, the widget's own flag, because isVisible would be false
    // for all of them while the test window is not shown.
    for (int id : {5000, 5001, 5002})
        EXPECT_EQ(!BarraFerramentas(id)->isHidden(), p) << id;
}

// The editor a case names by its old one-letter code.
EditorCentral editorDoCodigo(std::string_view codigo)
{
    // Anything other than "T", "H" or "D" maps to Aprendizado, which is how the "A" in the notes
    // test reaches that editor.
    if (codigo == "T")
        return EditorCentral::Texto;
    if (codigo == "H")
        return EditorCentral::Planilha;
    if (codigo == "D")
        return EditorCentral::EntradaDados;
    return EditorCentral::Aprendizado;
}

// Each test builds a fresh window over the fake application; the members are built in declaration
// order (prompt, app, janela) and destroyed in reverse, so the window goes first.
class ControleTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global switch is set here and again in TearDown because the timer tests change it,
        // and as a global it would otherwise carry into later tests.
        AutoGravacaoAtiva = true;
        janela = std::make_unique<MDIBravento>(&app);
    }
    void TearDown() override { AutoGravacaoAtiva = true; }
    TControleInterface& c() { return janela->ControleInterface(); }
    // Fakes an open plan with three summary topics and a current text topic, then drives the
    // controller through state, plan-open interface and plan refresh, in that order.
    void abre()
    {
        app.aberto = true;
        app.sumario = 3;
        // Order 2 out of a summary of 3 makes this a middle topic, so both the previous and the
        // next navigation commands have somewhere to go.
        app.item = ItemSumarioVista{QStringLiteral("T.2"),
                                    ClasseTopico::Texto,
                                    QStringLiteral("Mercado"),
                                    QStringLiteral("2. Mercado"),
                                    StatusTopico::EmEdicao,
                                    2};
        c().InterfaceDefineEstado(EstadoInterface::PlanoAberto);
        c().CriaInterfacePlanoAberto();
        c().InterfaceAtualiza(AtualizacaoInterface::Plano);
    }

    PromptInstalado prompt;
    AplicacaoFalsa app;
    std::unique_ptr<MDIBravento> janela;
};

TEST_F(ControleTeste, EstadosCriadoProntoEPlanoAberto)
{
    // A new window starts in Criada with the controller enabled, every plan command in its closed
    // setting and the bare program name as title.
    EXPECT_EQ(c().Estado(), EstadoInterface::Criada);
    EXPECT_TRUE(c().Habilitado());
    confereComandos(false);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Bravento"));

    c().InterfaceDefineEstado(EstadoInterface::SemPlano);
    EXPECT_EQ(c().Estado(), EstadoInterface::SemPlano);
    confereComandos(false);

    abre();
    EXPECT_EQ(c().Estado(), EstadoInterface::PlanoAberto);
    confereComandos(true);

    // The fake plan is closed before the state change so that the rebuilt title and file pane find
    // no plan and go back to the bare name and an empty text.
    app.aberto = false;
    c().InterfaceDefineEstado(EstadoInterface::SemPlano);
    confereComandos(false);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Bravento"));
    EXPECT_TRUE(janela->TextoStatus(PainelBarraStatus::Arquivo).isEmpty());
}

TEST_F(ControleTeste, MenusOcultosSeguemSuasAcoes)
{
    // Menus are checked through their menuAction, which is what the menu bar shows or hides; 200,
    // 300 and 400 disappear without a plan while 100 and 500 stay.
    c().InterfaceDefineEstado(EstadoInterface::SemPlano);
    for (int id : {200, 300, 400})
        EXPECT_FALSE(janela->Comandos().Menu(id)->menuAction()->isVisible()) << id;
    EXPECT_TRUE(janela->Comandos().Menu(100)->menuAction()->isVisible());
    EXPECT_TRUE(janela->Comandos().Menu(500)->menuAction()->isVisible());
    abre();
    for (int id : {200, 300, 400})
        EXPECT_TRUE(janela->Comandos().Menu(id)->menuAction()->isVisible()) << id;
}

TEST_F(ControleTeste, TituloComPlanoEComTopico)
{
    app.nome = QStringLiteral("Loja de Roupas <b>&</b>");
    abre();
    // The title upper-cases the plan name and leaves its markup characters as they are: "Loja de
    // Roupas <b>&</b>" becomes "LOJA DE ROUPAS <B>&</B>".
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Bravento - LOJA DE ROUPAS <B>&</B>"));
    EXPECT_EQ(janela->TextoStatus(PainelBarraStatus::Arquivo), QStringLiteral("Arquivo: loja"));
    // The Topico update appends the current topic's title in brackets, here "Mercado" from the
    // item set up in abre.
    c().InterfaceAtualiza(AtualizacaoInterface::Topico);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Bravento - LOJA DE ROUPAS <B>&</B> - [Mercado]"));
    // The status pane shows text as it is, never as markup.
    EXPECT_EQ(janela->PainelStatus(PainelBarraStatus::Arquivo)->textFormat(), Qt::PlainText);
}

// A letter is no update any more: only the values of AtualizacaoInterface
// reach the controller, and one outside them does nothing.
TEST_F(ControleTeste, CodigosForaDaTabelaNaoFazemNada)
{
    // These compile-time checks prove that no overload taking a QString or a char is callable, so
    // a letter code cannot reach these entry points.
    static_assert(!std::is_invocable_v<decltype(&TControleInterface::InterfaceAtualiza), TControleInterface&,
                                       QString>);
    static_assert(!std::is_invocable_v<decltype(&IJanelasPlano::InterfaceAtualiza), IJanelasPlano&, QString, int>);
    static_assert(!std::is_invocable_v<decltype(&IJanelaPrincipal::ExibeEditor), IJanelaPrincipal&, char>);
    c().InterfaceDefineEstado(EstadoInterface::SemPlano);
    // Each cast value must still make InterfaceAtualiza return true while leaving the state and
    // every command flag as SemPlano set them.
    for (int foraDaTabela : {-1, 8, 77, 109})
        EXPECT_TRUE(c().InterfaceAtualiza(static_cast<AtualizacaoInterface>(foraDaTabela)));
    EXPECT_EQ(c().Estado(), EstadoInterface::SemPlano);
    confereComandos(false);
}

TEST_F(ControleTeste, TimerDeAutoGravacaoPeloIntervaloDoPlano)
{
    struct Caso {
        bool chave;
        int minutos;
        bool ligado;
    };
    // The timer runs only when the global switch is on and the interval is positive: 10 and 1
    // minute start it, 0 and -1 do not, and a switch that is off wins over 10 minutes.
    for (const Caso& k : {Caso{true, 10, true}, Caso{true, 1, true}, Caso{true, 0, false},
                          Caso{true, -1, false}, Caso{false, 10, false}}) {
        AutoGravacaoAtiva = k.chave;
        app.minutos = k.minutos;
        abre();
        EXPECT_EQ(janela->TimerAutoSaveLigado(), k.ligado) << k.chave << ' ' << k.minutos;
        // Going back to SemPlano stops the timer in every case, so each case starts from a stopped
        // timer.
        c().InterfaceDefineEstado(EstadoInterface::SemPlano);
        EXPECT_FALSE(janela->TimerAutoSaveLigado());
    }
    // The properties dialog turns it off for the run, and on again.
    AutoGravacaoAtiva = true;
    app.minutos = 5;
    abre();
    // AtualizaTimer(false) keeps the timer off even through a plan refresh that, with 5 minutes,
    // turned it on in abre; only AtualizaTimer(true) starts it again.
    janela->AtualizaTimer(false);
    EXPECT_FALSE(janela->TimerAutoSaveLigado());
    c().InterfaceAtualiza(AtualizacaoInterface::Plano);
    EXPECT_FALSE(janela->TimerAutoSaveLigado());
    janela->AtualizaTimer(true);
    EXPECT_TRUE(janela->TimerAutoSaveLigado());
}

TEST_F(ControleTeste, EditorDaClasseHabilitaSeusComandos)
{
    abre();
    struct Caso {
        const char* codigo;
        bool formatacao, seiTexto, ignorar, titulo, consistencia, localizar;
    };
    // The text editor enables everything. The spreadsheet loses formatting and the text-only
    // commands but keeps ignore, title, consistency and find. Data entry keeps only consistency.
    for (const Caso& k :
         {Caso{"T", true, true, true, true, true, true}, Caso{"H", false, false, true, true, true, true},
          Caso{"D", false, false, false, false, true, false}}) {
        c().InterfaceExibeEditor(editorDoCodigo(k.codigo));
        for (int id : {208, 209})
            EXPECT_EQ(habilitada(id), k.localizar) << k.codigo << ' ' << id;
        EXPECT_EQ(habilitada(10000), k.formatacao) << k.codigo;
        EXPECT_EQ(habilitada(10014), k.formatacao) << k.codigo;
        // 406 puts a picture into the text: elsewhere it has nothing to act on.
        for (int id : {201, 202, 206, 207, 401, 407, 406})
            EXPECT_EQ(habilitada(id), k.seiTexto) << k.codigo << ' ' << id;
        EXPECT_EQ(habilitada(212), k.ignorar) << k.codigo;
        EXPECT_EQ(habilitada(405), k.titulo) << k.codigo;
        // A data-entry topic is never printed alone.
        EXPECT_EQ(habilitada(112), k.titulo) << k.codigo;
        EXPECT_EQ(habilitada(402), k.consistencia) << k.codigo;
        // 210 and 211 stay enabled whichever editor is shown.
        EXPECT_TRUE(habilitada(210));
        EXPECT_TRUE(habilitada(211));
    }
    // The central widget is a stack, and each editor value brings its own form to the front;
    // Aprendizado shows the form returned by FormMaisInfo.
    auto* centro = qobject_cast<QStackedWidget*>(janela->centralWidget());
    ASSERT_NE(centro, nullptr);
    c().InterfaceExibeEditor(EditorCentral::Texto);
    EXPECT_EQ(centro->currentWidget(), janela->FormEdicaoTextos());
    c().InterfaceExibeEditor(EditorCentral::Planilha);
    EXPECT_EQ(centro->currentWidget(), janela->FormEdicaoPlanilhas());
    c().InterfaceExibeEditor(EditorCentral::EntradaDados);
    EXPECT_EQ(centro->currentWidget(), janela->FormEdicaoEDs());
    c().InterfaceExibeEditor(EditorCentral::Aprendizado);
    EXPECT_EQ(centro->currentWidget(), janela->FormMaisInfo());
}

TEST_F(ControleTeste, ModoAprendizadoDesligaOsComandosDosEditores)
{
    abre();
    // Checking action 7 turns learning mode on before the editor is shown, and the text editor
    // then drops its formatting and text commands and 402 while 212 and 405 stay enabled.
    AcaoComando(7)->setChecked(true);
    c().InterfaceExibeEditor(EditorCentral::Texto);
    for (int id : {10000, 201, 202, 206, 207, 401, 407, 402})
        EXPECT_FALSE(habilitada(id)) << id;
    EXPECT_TRUE(habilitada(212));
    EXPECT_TRUE(habilitada(405));
}

// While the notes have the focus, the editing commands and the three style
// buttons are theirs on any topic, also in learning mode; the rest of the
// formatting toolbar stays the topic's. The focus gone, the topic's editor
// decides again.
TEST_F(ControleTeste, NotasComOFocoHabilitamOsComandosDeEdicao)
{
    abre();
    for (const char* codigo : {"T", "H", "D", "A"}) {
        c().InterfaceExibeEditor(editorDoCodigo(codigo));
        // The comparison goes through string_view so that the characters are compared; comparing
        // two const char* values would compare pointers.
        const bool texto = codigo == std::string_view("T");
        c().DefineEdicaoNasNotas(true);
        for (int id : {201, 202, 203, 204, 205, 206, 207, 208, 209, 10000, 10001, 10002})
            EXPECT_TRUE(habilitada(id)) << codigo << ' ' << id;
        // With the focus in the notes, these four follow only whether the topic is text.
        for (int id : {10003, 10007, 10014, 10015})
            EXPECT_EQ(habilitada(id), texto) << codigo << ' ' << id;
        c().DefineEdicaoNasNotas(false);
        // When the notes lose the focus, the editing and style commands go back to the editor's
        // rule: enabled for "T" only.
        for (int id : {201, 202, 206, 207, 10000, 10001, 10002})
            EXPECT_EQ(habilitada(id), texto) << codigo << ' ' << id;
    }
}

TEST_F(ControleTeste, NavegadorMarcasDeStatusEAnteriorProximo)
{
    abre();
    QTreeWidget* arvore = janela->tNavegador();
    ASSERT_NE(arvore, nullptr);
    // The node's UserRole holds the topic code "T.2", the same code as the item, and the captions
    // read back below come from this node.
    auto* no = new QTreeWidgetItem(arvore, {QStringLiteral("Mercado")});
    no->setData(0, Qt::UserRole, QStringLiteral("T.2"));
    struct Caso {
        StatusTopico status;
        int ordem;
        bool m210, m211, m212, anterior, proximo;
    };
    // Each status checks exactly one mark: Concluido checks 211, EmEdicao checks 210 and Ignorado
    // checks 212. Previous is disabled only at order 1, and next only at order 3, which equals the
    // summary size set in abre.
    for (const Caso& k : {Caso{StatusTopico::Concluido, 1, false, true, false, false, true},
                          Caso{StatusTopico::EmEdicao, 2, true, false, false, true, true},
                          Caso{StatusTopico::Ignorado, 3, false, false, true, true, false}}) {
        app.item->StatusEdicao = k.status;
        app.item->OrdemSumario = k.ordem;
        c().InterfaceAtualizaNavegador(*app.item);
        EXPECT_EQ(AcaoComando(210)->isChecked(), k.m210);
        EXPECT_EQ(AcaoComando(211)->isChecked(), k.m211);
        EXPECT_EQ(AcaoComando(212)->isChecked(), k.m212);
        EXPECT_EQ(habilitada(10102), k.anterior) << k.ordem;
        EXPECT_EQ(habilitada(10101), k.proximo) << k.ordem;
        // F_FlagManual is expected to be true after every navigator update.
        EXPECT_TRUE(janela->F_FlagManual);
    }
    // One topic: both disabled.
    app.sumario = 1;
    app.item->OrdemSumario = 1;
    c().InterfaceAtualizaNavegador(*app.item);
    EXPECT_FALSE(habilitada(10101));
    EXPECT_FALSE(habilitada(10102));
    // The node's caption is the status markup, with the title escaped.
    app.item->TituloCompleto = QStringLiteral("2. <Run>Mercado & cia</Run>");
    app.item->StatusEdicao = StatusTopico::Concluido;
    c().InterfaceAtualizaNavegador(*app.item);
    // The markup is stored in UserRole + 1: Concluido gives a bold green run, and the title's <, >
    // and & are escaped inside it while the node's visible text keeps the raw title.
    const QString marcacao = no->data(0, Qt::UserRole + 1).toString();
    EXPECT_EQ(marcacao, QStringLiteral("<TextBlock><Bold><Run Foreground='Green'>2. &lt;Run&gt;Mercado &amp; "
                                       "cia&lt;/Run&gt;</Run></Bold></TextBlock>"));
    EXPECT_EQ(no->text(0), QStringLiteral("2. <Run>Mercado & cia</Run>"));
}

TEST_F(ControleTeste, MensagemDeStatusSomeAposSeisSegundosEASegundaReiniciaAContagem)
{
    // Six seconds is the default delay before a status message is cleared.
    EXPECT_EQ(janela->tmrdesliga()->interval(), 6000);
    // The same road with a shorter interval, in real time.
    janela->tmrdesliga()->setInterval(400);
    c().ShowMsg(QStringLiteral("Salvando o Plano de Negócios..."));
    EXPECT_EQ(janela->TextoStatus(PainelBarraStatus::Mensagens),
              QStringLiteral("Salvando o Plano de Negócios..."));
    QTest::qWait(250);
    c().ShowMsg(QStringLiteral("Gravação concluída com sucesso."));
    QTest::qWait(250);
    EXPECT_EQ(janela->TextoStatus(PainelBarraStatus::Mensagens),
              QStringLiteral("Gravação concluída com sucesso."));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return janela->TextoStatus(PainelBarraStatus::Mensagens).isEmpty(); }, 1000));
    EXPECT_FALSE(janela->tmrdesliga()->isActive());
}

TEST_F(ControleTeste, JanelaMinimizadaNaoApagaAMensagem)
{
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    c().ShowMsg(QStringLiteral("Concluído."));
    janela->showMinimized();
    // TickStatus is called directly, as the timer would call it; while the window is minimised the
    // tick keeps the message and leaves the timer running.
    janela->TickStatus();
    EXPECT_EQ(janela->TextoStatus(PainelBarraStatus::Mensagens), QStringLiteral("Concluído."));
    EXPECT_TRUE(janela->tmrdesliga()->isActive());
    janela->showNormal();
    // Once the window is restored, the next tick clears the message and stops the timer.
    janela->TickStatus();
    EXPECT_TRUE(janela->TextoStatus(PainelBarraStatus::Mensagens).isEmpty());
    EXPECT_FALSE(janela->tmrdesliga()->isActive());
}

} // namespace
