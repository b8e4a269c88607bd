#pragma once
// What the interface controller needs of the main window. MDIBravento
// implements it; the controller itself holds no widget, so it can be driven
// in tests by any implementation.
#include <QString>

class TBarraComandos;
enum class EditorCentral; // app/IJanelasPlano.h

class IJanelaPrincipal {
public:
    virtual ~IJanelaPrincipal() = default;

    virtual TBarraComandos& Comandos() = 0;
    virtual void DefineTitulo(const QString& titulo) = 0;
    // Status pane 0 (messages) or 1 (the open plan's file).
    virtual void DefineTextoStatus(int painel, const QString& texto) = 0;
    virtual QString TextoStatus(int painel) const = 0;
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
