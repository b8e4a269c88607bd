#pragma once
// The editing forms of an open plan. The main window asks a factory for
// them; until the editing panes are in the build, the factory gives simple
// stand-ins (a tree for the navigator, read-only text views for the guidance
// panes, a text editor with the formatting operations).
#include "shell/IAplicacao.h"

#include <QWidget>

class QTextEdit;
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

class IFabricaFormularios {
public:
    virtual ~IFabricaFormularios() = default;
    virtual QWidget* Cria(Formulario qual, IAplicacao* aplicacao, QWidget* pai) = 0;
};

class FabricaFormulariosPadrao final : public IFabricaFormularios {
public:
    QWidget* Cria(Formulario qual, IAplicacao* aplicacao, QWidget* pai) override;
};

// Stand-in text editor pane: a QTextEdit with the formatting commands.
class EditorTextoSimples : public QWidget, public IEditorTexto {
    Q_OBJECT
public:
    explicit EditorTextoSimples(QWidget* parent = nullptr);
    QTextEdit* tTexto() const { return m_texto; }

    void SetaEstiloFonte(const QString& estilo) override;
    void AlinharEsquerda() override;
    void AlinharCentro() override;
    void AlinharDireita() override;
    void AlinharJustificar() override;
    void DiminuirRecuo() override;
    void AumentarRecuo() override;
    void FormataFonte(const QString& nome) override;
    void FormataFonteTamanho(const QString& tamanho) override;
    void FormataFonteCor(int indicePaleta) override;
    long CriaTabela(int linhas, int colunas) override;

    // The formatting toolbar follows the selection: font and size combos and
    // the check marks of bold, italic, underline and the alignments.
    void SetaBotoes();

private:
    void alinha(Qt::Alignment a);
    void recua(int passo);
    QTextEdit* m_texto;
    long m_proximaTabela = 1;
};
