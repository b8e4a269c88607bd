#pragma once
// What the interface controller needs of the main window. MDIBravento
// implements it; the controller itself holds no widget, so it can be driven
// in tests by any implementation.
#include <QString>

class TBarraComandos;
enum class EditorCentral; // app/IJanelasPlano.h

// The panes of the status bar: the passing messages, and the open plan's
// file at the right.
enum class PainelBarraStatus { Mensagens, Arquivo };

class IJanelaPrincipal {
public:
    virtual ~IJanelaPrincipal() = default;

    virtual TBarraComandos& Comandos() = 0;
    virtual void DefineTitulo(const QString& titulo) = 0;
    virtual void DefineTextoStatus(PainelBarraStatus painel, const QString& texto) = 0;
    virtual QString TextoStatus(PainelBarraStatus painel) const = 0;
    virtual void ReiniciaTimerStatus() = 0; // counts six seconds anew
    virtual void ParaTimerStatus() = 0;
    virtual void DefineTimerAutoSave(bool ligado) = 0;
    virtual bool TimerAutoSaveLigado() const = 0;
    virtual void HabilitaJanela(bool habilitar) = 0;

    virtual void EscondePainelTarefas() = 0;
    virtual void criaPaineisEdicao() = 0;
    virtual void criaFormulariosEdicao() = 0;

    // The navigator tree.
    virtual bool NavegadorTemSelecao() const = 0;
    virtual void DefineTextoNoNavegador(const QString& chave, const QString& texto) = 0;

    // Brings an editor (or the learning pane) to the front.
    virtual void ExibeEditor(EditorCentral qual) = 0;

    virtual bool FlagManual() const = 0;
    virtual void DefineFlagManual(bool valor) = 0;
    // Lets pending events run.
    virtual void ProcessaEventos() = 0;
};
