#pragma once
// What the host knows of a data-entry screen: the members every screen of
// both families offers, whatever block of "EntradaDados" it edits. The host
// (opening a plan, showing and storing a topic, the consistency checks)
// never names a screen class; it gets the screen of a topic key from the
// data-entry contract object and talks to it only through this interface.
#include <QString>

class AddIn_IEntDadProxy;
class TInconsistencia;
class QWidget;

class IFormularioED {
public:
    virtual ~IFormularioED() = default;

    // The screen's form name ("AddUni_frmEntMOI"); the factory's cache key.
    virtual QString NomeFormulario() const = 0;
    // The window the data-entry host embeds.
    virtual QWidget* Janela() = 0;

    // The contract object that handed the screen out; null once released.
    virtual void SetProxy(AddIn_IEntDadProxy* P_Proxy) = 0;
    virtual AddIn_IEntDadProxy* Proxy() const = 0;

    // Fills the controls from the screen's block of "EntradaDados"; never
    // changes the store. False after a reported failure.
    virtual bool LeDadosPlanilha() = 0;
    // Writes the controls back into the block (numbers by value, blanks as
    // 0) and clears what lies beyond the planning period where the screen
    // has year columns. False after a reported failure.
    virtual bool EscreveDadosPlanilha() = 0;
    // Runs the screen's checks: silently each finding goes into the list
    // (when one is given); aloud the first finding is shown in a box. True
    // when every check passed. Never writes into the store.
    virtual bool ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia) = 0;
    // Kept for the contract's sake: always False.
    virtual bool Consistencia(bool /*P_Silencioso*/ = false) { return false; }
    // Follows plan settings changed since the screen was read (planning
    // period, product count and names).
    virtual void RefreshEntDad() {}
    // The entry still being typed in a cell's editor or a field of the
    // screen, taken as it stands so that the next write stores it, the
    // typing going on. False when its cell or field refuses it (with the tip
    // when `avisa`): a save then stops. True when nothing is being typed.
    virtual bool TomaEntradaPendente(bool /*avisa*/) { return true; }
};
