#pragma once
// The editing forms of an open plan. The main window asks a factory for
// them; the default factory gives the text editor pane and simple stand-ins
// for the panes that the application object does not provide itself (a tree
// for the navigator, read-only text views for the guidance panes).
#include "app/IAplicacao.h"
#include "panes/IEditorTexto.h"

#include <QWidget>

class QTreeWidget;

enum class Formulario {
    Navegador,
    Orientacao,
    Consultoria,
    Exemplo,
    Anotacao,
    Consistencia,
    EdicaoED,
    EdicaoTexto,
    EdicaoPlanilha,
    MaisInfo,
};

// The form that shows an editor in the central area.
constexpr Formulario FormularioDoEditor(EditorCentral editor)
{
    switch (editor) {
    case EditorCentral::Texto:
        return Formulario::EdicaoTexto;
    case EditorCentral::Planilha:
        return Formulario::EdicaoPlanilha;
    case EditorCentral::EntradaDados:
        return Formulario::EdicaoED;
    case EditorCentral::Aprendizado:
        break;
    }
    return Formulario::MaisInfo;
}

class IFabricaFormularios {
public:
    virtual ~IFabricaFormularios() = default;
    virtual QWidget* Cria(Formulario qual, IAplicacao* aplicacao, QWidget* pai) = 0;
};

class FabricaFormulariosPadrao final : public IFabricaFormularios {
public:
    QWidget* Cria(Formulario qual, IAplicacao* aplicacao, QWidget* pai) override;
};

// What the text editor pane needs of the main window, over the command bars
// in use (BarraComandos) and the main window (JanelaPrincipal).
IComandosEditorTexto& ComandosEditorTexto();
