#pragma once
// The interface state machine: keeps the commands, toolbars, caption and
// status bar of the main window in step with what the user is doing.
// States: -1 created, 1 ready without a plan, 2 plan open.
#include <QString>
#include <QVariant>

class IAplicacao;
class IJanelaPrincipal;
struct ItemSumarioVista;

class TControleInterface {
public:
    // Creation: the no-plan set of commands, caption "Bravento", toolbars
    // hidden (state -1). An error is reported with "Init".
    TControleInterface(IJanelaPrincipal& janela, IAplicacao* aplicacao);

    void DefineAplicacao(IAplicacao* aplicacao) { m_aplicacao = aplicacao; }
    IAplicacao* Aplicacao() const { return m_aplicacao; }

    int Estado() const { return m_estado; }
    void DefineEstado(int estado);
    bool Habilitado() const { return m_habilitado; }
    void DefineHabilitado(bool habilitado) { m_habilitado = habilitado; }

    void ShowMsg(const QString& mensagem);
    void TimerEvent();
    void HabilitaTelaPrincipal(bool habilitar);
    void InterfaceAtualizaNavegador(const ItemSumarioVista& item, bool eClick = false);
    void AtualizaAnteriorProximo();
    void CriaInterfacePlanoAberto();
    void ControlaAmbienteEdicao() {}

    // The one-letter dispatcher: "M" state (with the new state in
    // `mudanca`), "P" plan, "N" topic shown, "T"/"H"/"D" editor to the front,
    // "A" the learning pane in place of the editors.
    bool InterfaceAtualiza(const QString& objeto, const QVariant& mudanca = QVariant());

    bool EntradaDeDados(bool) { return false; }
    bool TextoPlanilhaEntradaDeDados(bool texto, bool planilha, bool entradaDados);
    bool InterfaceModoAprendizado() { return TextoPlanilhaEntradaDeDados(false, false, false); }
    bool InterfaceTextoAtualiza() { return TextoPlanilhaEntradaDeDados(true, false, false); }
    bool InterfacePlanilha_LeArquivoTrabalho() { return TextoPlanilhaEntradaDeDados(false, true, false); }
    bool InterfaceEntradaDadosAtualiza() { return TextoPlanilhaEntradaDeDados(false, false, true); }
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
    void HabilitaEdicao();

    IJanelaPrincipal& m_janela;
    IAplicacao* m_aplicacao;
    int m_estado = 0;
    bool m_habilitado = false;
    bool m_planoAberto = false;
    // The editor of the current topic, as TextoPlanilhaEntradaDeDados last
    // set it (none until a topic is shown), and the notes' focus.
    bool m_editorDefinido = false;
    bool m_texto = false;
    bool m_planilha = false;
    bool m_entradaDados = false;
    bool m_nasNotas = false;
};

// The process-wide controller (set by the start-up, cleared at shut-down).
TControleInterface* ControleInterface();
void DefineControleInterface(TControleInterface* controle);
