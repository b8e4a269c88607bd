#pragma once
// The interface state machine: keeps the commands, toolbars, caption and
// status bar of the main window in step with what the user is doing.
#include "app/IJanelasPlano.h"

#include <QString>
#include <optional>

class IAplicacao;
class IJanelaPrincipal;
struct ItemSumarioVista;

class TControleInterface {
public:
    // Creation: the no-plan set of commands, caption "Bravento", toolbars
    // hidden (EstadoInterface::Criada). An error is reported with "Init".
    TControleInterface(IJanelaPrincipal& janela, IAplicacao* aplicacao);

    void DefineAplicacao(IAplicacao* aplicacao) { m_aplicacao = aplicacao; }
    IAplicacao* Aplicacao() const { return m_aplicacao; }

    EstadoInterface Estado() const { return m_estado; }
    void DefineEstado(EstadoInterface estado);
    bool Habilitado() const { return m_habilitado; }
    void DefineHabilitado(bool habilitado) { m_habilitado = habilitado; }

    void ShowMsg(const QString& mensagem);
    void TimerEvent();
    void HabilitaTelaPrincipal(bool habilitar);
    void InterfaceAtualizaNavegador(const ItemSumarioVista& item, bool eClick = false);
    void AtualizaAnteriorProximo();
    void CriaInterfacePlanoAberto();

    // What the application asks (IJanelasPlano): the state without or with
    // a plan, which stops the auto-save timer until the plan asks for it;
    // the editor in front, whose commands are enabled (in learning mode the
    // learning pane stays in front and enables none); and the caption and
    // marks of the plan or the topic. An error is reported with "IntAtu".
    bool InterfaceDefineEstado(EstadoInterface estado);
    bool InterfaceExibeEditor(EditorCentral editor);
    bool InterfaceAtualiza(AtualizacaoInterface atualizacao);

    // While the notes have the keyboard focus, the editing commands and
    // bold, italic and underline act on them: they are enabled whatever the
    // current topic's editor allows (Comando::NoEditor::TextoOuNotas), and
    // go back to the topic's when the focus leaves the notes.
    void DefineEdicaoNasNotas(bool nasNotas);
    bool EdicaoNasNotas() const { return m_nasNotas; }

    // Whether the auto-save timer should run for the open plan: the plan asks
    // for it (interval of one minute or more) and the run-wide switch is on.
    bool AutoSaveDevido() const;

private:
    void AtualizaComandos();
    void AtualizaJanela();
    void ErroClasse(const QString& processo, int tipo, long numero);
    void defineHabilitada(int id, bool valor);
    void defineVisivel(int id, bool valor);
    void defineMarcada(int id, bool valor);
    void ExibeEditor(EditorCentral editor);
    void HabilitaEdicao();
    bool planoAberto() const { return m_estado == EstadoInterface::PlanoAberto; }

    IJanelaPrincipal& m_janela;
    IAplicacao* m_aplicacao;
    // Anything but Criada, so that the constructor's first state applies.
    EstadoInterface m_estado = EstadoInterface::SemPlano;
    bool m_habilitado = false;
    // The editor in front, whose commands are enabled (none until a topic
    // of the state shows), and the notes' focus.
    std::optional<EditorCentral> m_editor;
    bool m_nasNotas = false;
};

// The process-wide controller (set by the start-up, cleared at shut-down).
TControleInterface* ControleInterface();
void DefineControleInterface(TControleInterface* controle);
