#pragma once
// The text editor pane as the main window reaches it, and what the pane needs
// of the main window in return. The shell implements IComandosEditorTexto
// over its command bars; the pane never includes a shell header.
#include "foundation/Comando.h"

#include <QColor>
#include <QString>

class QAction;
class QComboBox;
class QMenu;

// What the main window needs of the text editor pane.
class IEditorTexto {
public:
    virtual ~IEditorTexto() = default;
    virtual void SetaEstiloFonte(const QString& estilo) = 0; // "Negrito", "Italico", "Sublinhado"
    virtual void AlinharEsquerda() = 0;
    virtual void AlinharCentro() = 0;
    virtual void AlinharDireita() = 0;
    virtual void AlinharJustificar() = 0;
    virtual void DiminuirRecuo() = 0;
    virtual void AumentarRecuo() = 0;
    virtual void FormataFonte(const QString& nome) = 0;
    virtual void FormataFonteTamanho(const QString& tamanho) = 0;
    virtual void FormataFonteCor(int indicePaleta) = 0; // -1: no colour was picked
    virtual long CriaTabela(int linhas, int colunas) = 0;
};

// What the text editor pane needs of the main window: the formatting
// toolbar's combos and actions, the topic context menu, the colour palette
// and the flag that lets the topic status commands act. Any of the widgets
// may be missing (nullptr) while the command bars do not exist.
class IComandosEditorTexto {
public:
    virtual ~IComandosEditorTexto() = default;
    virtual QComboBox* ComboFontes() const = 0;   // control Comando::Fonte
    virtual QComboBox* ComboTamanhos() const = 0; // control Comando::TamanhoFonte
    virtual QAction* Acao(int id) const = 0;      // id: a Comando::Id
    virtual QMenu* MenuContexto() const = 0; // the topic context menu
    // The palette index the colour popup left; -1 when none was clicked.
    virtual int CorEscolhida() const = 0;
    virtual QColor CorPaleta(int indice) const = 0;
    virtual void DefineFlagManual(bool valor) = 0;
};
