/*
 * Keeps the main window's commands, toolbars, title and status bar in step with the interface
 * state and with the editor in front. The state, with a plan open or not, drives visibility and
 * enabling through the command table in AtualizaComandos; the editor chosen by ExibeEditor,
 * together with whether the notes have the focus, drives the editing commands in HabilitaEdicao.
 * The Interface entry points are what the application calls, and each runs inside atende, so a
 * std::exception is reported and turned into false instead of escaping.
 */
#include "shell/TControleInterface.h"

#include "app/IAplicacao.h"
#include "app/IJanelasPlano.h"
#include "app/Navegador.h"
#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/mdlMultiLanguage.h"
#include "shell/Globais.h"
#include "shell/IJanelaPrincipal.h"
#include "shell/mdlCommandBars.h"

#include <QAction>
#include <exception>

namespace {
TControleInterface* g_controle = nullptr;
const QString Produto = QStringLiteral("Bravento");

// Carries out what the application asked; an error is reported with
// "IntAtu" and answers false.
template <class Pedido> bool atende(const Pedido& pedido)
{
    // Only std::exception and its subclasses are caught; anything else passes on to the caller.
    try {
        pedido();
        return true;
    } catch (const std::exception&) {
        TrataErroClasse(QStringLiteral("TControleInterface"), QStringLiteral("IntAtu"), 0, 0);
        return false;
    }
}
} // namespace

TControleInterface* ControleInterface()
{
    return g_controle;
}
void DefineControleInterface(TControleInterface* controle)
{
    g_controle = controle;
}

TControleInterface::TControleInterface(IJanelaPrincipal& janela, IAplicacao* aplicacao)
    : m_janela(janela), m_aplicacao(aplicacao)
{
    try {
        DefineEstado(EstadoInterface::Criada);
        m_habilitado = true;
    } catch (const std::exception&) {
        TrataErro(0, QStringLiteral("TControleInterface"), QStringLiteral("Init"));
    }
}

void TControleInterface::DefineEstado(EstadoInterface estado)
{
    // Setting the same state again does nothing, so the editor kept in m_editor survives it.
    if (estado == m_estado)
        return;
    m_estado = estado;
    // Clearing the editor makes HabilitaEdicao treat the centre as the learning pane, and makes
    // DefineEdicaoNasNotas skip its refresh until ExibeEditor chooses an editor again.
    m_editor.reset();
    AtualizaComandos();
    AtualizaJanela();
}

void TControleInterface::defineHabilitada(int id, bool valor)
{
    if (QAction* a = m_janela.Comandos().Acao(id))
        a->setEnabled(valor);
}

void TControleInterface::defineVisivel(int id, bool valor)
{
    if (QAction* a = m_janela.Comandos().Acao(id))
        a->setVisible(valor);
}

void TControleInterface::defineMarcada(int id, bool valor)
{
    if (QAction* a = m_janela.Comandos().Acao(id)) {
        // With signals blocked, marking the action from code emits no toggled, so handlers
        // listening for a user's toggle do not run.
        const QSignalBlocker b(a);
        a->setChecked(valor);
        // A blocked action still repaints its controls through changed().
    }
}

// Each command's row says what it shows with and without a plan; a toggle
// (full screen, learning mode) belongs to an open plan and loses its mark
// when it closes.
void TControleInterface::AtualizaComandos()
{
    using Comando::NoEstado;
    // A rule of Sempre holds in any state; every other rule holds only while a plan is open.
    // Example: a row with visivel Sempre and habilitada of another rule shows without a plan but
    // stays disabled until one opens.
    const auto vale = [this](NoEstado regra) { return regra == NoEstado::Sempre || planoAberto(); };
    for (const DefinicaoAcao& d : TabelaAcoes()) {
        if (d.visivel != NoEstado::Fica)
            defineVisivel(d.id, vale(d.visivel));
        if (d.habilitada != NoEstado::Fica)
            defineHabilitada(d.id, vale(d.habilitada));
        if (d.controle == Comando::Controle::Alterna && !planoAberto())
            defineMarcada(d.id, false);
    }
}

void TControleInterface::AtualizaJanela()
{
    // Without a plan the title is the product name alone and the file pane is emptied; with one,
    // InterfaceAtualiza(Plano) writes them.
    if (!planoAberto()) {
        m_janela.DefineTitulo(Produto);
        m_janela.DefineTextoStatus(PainelBarraStatus::Arquivo, QString());
    }
    m_janela.Comandos().MostraBarraFerramentas(IdBarraArquivo, planoAberto());
    m_janela.Comandos().MostraBarraFerramentas(IdBarraFormatacao, planoAberto());
    m_janela.Comandos().MostraBarraFerramentas(IdBarraNavegacao, planoAberto());
}

bool TControleInterface::AutoSaveDevido() const
{
    // A plan that asks for 0 minutes between saves keeps the timer off even when every other
    // condition holds.
    return AutoGravacaoAtiva && planoAberto() && m_aplicacao && m_aplicacao->PlanoAberto() &&
           m_aplicacao->PlanoMinutos() >= 1;
}

bool TControleInterface::InterfaceDefineEstado(EstadoInterface estado)
{
    return atende([&] {
        DefineEstado(estado);
        // Any state change stops the auto-save timer; InterfaceAtualiza with Plano starts it again
        // when AutoSaveDevido allows.
        m_janela.DefineTimerAutoSave(false);
    });
}

bool TControleInterface::InterfaceExibeEditor(EditorCentral editor)
{
    return atende([&] { ExibeEditor(editor); });
}

bool TControleInterface::InterfaceAtualiza(AtualizacaoInterface atualizacao)
{
    return atende([&] {
        switch (atualizacao) {
        case AtualizacaoInterface::Plano:
            if (m_aplicacao && m_aplicacao->PlanoAberto()) {
                m_janela.DefineTitulo(Produto + QStringLiteral(" - ") + m_aplicacao->PlanoNome().toUpper());
                m_janela.DefineTextoStatus(
                    PainelBarraStatus::Arquivo,
                    FormataMensagem(QStringLiteral("Arquivo: %1%"), m_aplicacao->PlanoNomeArquivo()));
            }
            m_janela.DefineTimerAutoSave(AutoSaveDevido());
            break;
        case AtualizacaoInterface::Topico:
            // Another topic shows: a toolbar's overflow panel opened over
            // the last one would hide the new screen's top.
            m_janela.Comandos().RecolheBarrasFerramentas();
            if (m_aplicacao && m_aplicacao->PlanoAberto()) {
                const auto item = m_aplicacao->ItemAtualVista();
                // Example: plan "meu plano" on topic "Mercado" gives "Bravento - MEU PLANO -
                // [Mercado]"; without a current item the brackets stay empty.
                m_janela.DefineTitulo(Produto + QStringLiteral(" - ") + m_aplicacao->PlanoNome().toUpper() +
                                      QStringLiteral(" - [") + (item ? item->Titulo : QString()) +
                                      QStringLiteral("]"));
                // With a selection, the navigator update also refreshes Anterior and Próximo;
                // without one, only those two are refreshed.
                if (item && m_janela.NavegadorTemSelecao())
                    InterfaceAtualizaNavegador(*item, false);
                else
                    AtualizaAnteriorProximo();
            }
            break;
        }
    });
}

// "Anterior" and "Próximo" follow the current topic, also when the
// navigator has no selection yet (the first topic of a plan just opened).
void TControleInterface::AtualizaAnteriorProximo()
{
    const auto atual = m_aplicacao ? m_aplicacao->ItemAtualVista() : std::nullopt;
    const int total = m_aplicacao ? m_aplicacao->SumarioQuantidade() : 0;
    // Example: with 5 topics, order 1 disables Anterior and order 5 disables Próximo; a one-topic
    // plan disables both, and with no current item or no application both are off.
    defineHabilitada(Comando::TopicoAnterior, atual && atual->OrdemSumario != 1);
    defineHabilitada(Comando::ProximoTopico, atual && atual->OrdemSumario != total);
}

void TControleInterface::InterfaceAtualizaNavegador(const ItemSumarioVista& item, bool)
{
    // The flag stays false while the marks are set and while ProcessaEventos delivers what that
    // caused, so the status commands do not act on the program's own changes.
    m_janela.DefineFlagManual(false);
    if (m_aplicacao)
        m_janela.DefineTextoNoNavegador(item.Key, FormataNoNavegador(item.StatusEdicao, item.TituloCompleto));
    defineMarcada(Comando::TopicoConcluido, item.StatusEdicao == StatusTopico::Concluido);
    defineMarcada(Comando::IgnorarTopico, item.StatusEdicao == StatusTopico::Ignorado);
    defineMarcada(Comando::TopicoEmEdicao, item.StatusEdicao == StatusTopico::EmEdicao);
    m_janela.ProcessaEventos();
    m_janela.DefineFlagManual(true);

    AtualizaAnteriorProximo();
}

void TControleInterface::CriaInterfacePlanoAberto()
{
    m_janela.EscondePainelTarefas();
    m_janela.criaPaineisEdicao();
    m_janela.criaFormulariosEdicao();
}

// In learning mode the learning pane keeps the centre and the editors'
// commands stay off, whichever editor the topic has.
void TControleInterface::ExibeEditor(EditorCentral editor)
{
    const QAction* aprendizado = m_janela.Comandos().Acao(Comando::ModoAprendizado);
    const bool modoAprendizado = aprendizado && aprendizado->isChecked();
    // Example: in learning mode a request for Texto records Aprendizado and leaves the window's
    // centre as it is; only a request for Aprendizado itself reaches the window.
    m_editor = modoAprendizado ? EditorCentral::Aprendizado : editor;
    HabilitaEdicao();
    if (!modoAprendizado || editor == EditorCentral::Aprendizado)
        m_janela.ExibeEditor(editor);
}

// Each command's row says with which editor in front it is enabled.
void TControleInterface::HabilitaEdicao()
{
    using Comando::NoEditor;
    // With no editor recorded, the centre counts as the learning pane, so only the Sempre and
    // ForaDaEntradaDados rows are enabled, plus TextoOuNotas and TextoPlanilhaNotas while the
    // notes have the focus.
    const EditorCentral editor = m_editor.value_or(EditorCentral::Aprendizado);
    const bool texto = editor == EditorCentral::Texto;
    const bool planilha = editor == EditorCentral::Planilha;
    const bool entradaDados = editor == EditorCentral::EntradaDados;
    const auto vale = [&](NoEditor regra) {
        switch (regra) {
        case NoEditor::Sempre:
            return true;
        case NoEditor::Texto:
            return texto;
        case NoEditor::TextoOuNotas:
            return texto || m_nasNotas;
        case NoEditor::TextoPlanilhaNotas:
            return texto || planilha || m_nasNotas;
        case NoEditor::AlgumEditor:
            return texto || planilha || entradaDados;
        case NoEditor::ForaDaEntradaDados:
            return !entradaDados;
        case NoEditor::Fica:
            break;
        }
        // Fica never reaches vale, since the loop skips those rows; false is the answer for it and
        // for any value outside the listed rules.
        return false;
    };
    for (const DefinicaoAcao& d : TabelaAcoes())
        if (d.editor != NoEditor::Fica)
            defineHabilitada(d.id, vale(d.editor));
}

void TControleInterface::DefineEdicaoNasNotas(bool nasNotas)
{
    if (nasNotas == m_nasNotas)
        return;
    m_nasNotas = nasNotas;
    // Before the plan's first topic shows, the plan's commands are all on.
    if (planoAberto() && m_editor)
        HabilitaEdicao();
}

void TControleInterface::ShowMsg(const QString& mensagem)
{
    m_janela.DefineTextoStatus(PainelBarraStatus::Mensagens, mensagem);
    // Each message restarts the timer, so it stays until one interval after the latest ShowMsg,
    // when TimerEvent clears it.
    m_janela.ReiniciaTimerStatus();
}

void TControleInterface::TimerEvent()
{
    m_janela.DefineTextoStatus(PainelBarraStatus::Mensagens, QString());
    m_janela.ParaTimerStatus();
}

void TControleInterface::HabilitaTelaPrincipal(bool habilitar)
{
    m_janela.HabilitaJanela(habilitar);
}

void TControleInterface::ErroClasse(const QString& processo, int tipo, long numero)
{
    TrataErroClasse(QStringLiteral("TControleInterface"), processo, tipo, numero);
}
