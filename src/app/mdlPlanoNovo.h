#pragma once
// The new-plan and plan-properties commands. The application object gives
// them its plan operations (AmbientePlanoNovo) and the windows give them the
// template choice and the properties dialog (IDialogosPlano), so that both
// commands run in tests without a window.
#include "app/IJanelasPlano.h"
#include "model/TModeloEscolha.h"

#include <QString>
#include <functional>
#include <optional>

class TPlano;

struct AmbientePlanoNovo {
    std::function<bool()> PlanoFechar;                // false: the user cancelled or saving failed
    std::function<bool(const QString&)> PlanoRefresh; // opens the plan file
    std::function<void()> LimpaPlano;                 // resets after a failed opening
    std::function<bool(bool)> PlanoSalvar;            // silent save of the open plan
    std::function<TPlano*()> Plano;                   // the open plan (or nullptr)
    std::function<void(int)> QtdProdutosNovoPlano;    // highest product count of the new plan
    std::function<void(bool)> DefinePlanoAberto;
    std::function<void(EstadoInterface)> InterfaceDefineEstado;
    std::function<void(AtualizacaoInterface)> InterfaceAtualiza;
    std::function<void(EditorCentral)> InterfaceExibeEditor;
    std::function<void(const QString&)> ShowMsg;
    std::function<bool()> TopicoAtualPlanilha; // the current topic is a spreadsheet topic
};

class IDialogosPlano {
public:
    virtual ~IDialogosPlano() = default;
    // The template: the one named by `roteiro`, or the user's choice when it
    // is empty; nullopt when cancelled. A `roteiro` that names no template
    // throws.
    virtual std::optional<TModeloEscolha> EscolheModelo(const QString& roteiro) = 0;

    // What the properties dialog works on: a new plan's properties, with the
    // chosen template, or the open plan's.
    enum class Operacao { Inclusao, Alteracao };
    // How the dialog closed: cancelled, OK, or OK with a change after which
    // the plan is saved, closed and opened again.
    enum class Desfecho { Cancelado, Gravado, Recarregar };
    struct Resultado {
        Desfecho desfecho = Desfecho::Cancelado;
        QString F_PlnPath; // new plan: the file created
        // Gravado on the open plan: false when the OK changed none of its
        // properties (the plan is then not marked modified).
        bool alterado = true;
    };
    virtual Resultado Propriedades(Operacao operacao, const TModeloEscolha* modelo, TPlano* plano) = 0;
};

// "Novo": closes the open plan, chooses the template, shows the properties
// of the new plan and opens the file it created. True when the new plan is
// open.
bool PlanoNovo(AmbientePlanoNovo& amb, IDialogosPlano& dialogos, const QString& P_Roteiro = QString());

// "Propriedades/Configurações": edits the open plan's properties; a change
// that reshapes the plan saves, closes and reopens it. False when the
// reopening failed or an error was trapped.
bool PlanoEditar(AmbientePlanoNovo& amb, IDialogosPlano& dialogos);

class TMain;
struct ResultadoPropriedades;

// The application object's side of both commands.
AmbientePlanoNovo AmbientePlanoNovoDe(TMain& principal);

// After edited properties were set on the open plan: the plan workbook's
// parameters sheet gets the parameters again, the planning period among them.
bool AplicaPlanilhaPlano(TMain& principal, const ResultadoPropriedades& resultado);
