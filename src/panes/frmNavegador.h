#pragma once
// The navigator pane: the plan's topics as a tree in summary order. Node k
// is the summary line at position k. Each node is drawn from the caption
// markup of its status (FormataNoNavegador, in app/Navegador.h): a concluded
// topic bold and green, an ignored one red and struck through; titles are
// plain text.
#include "app/IJanelasPlano.h"

#include <QWidget>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class frmNavegador : public QWidget {
    Q_OBJECT
public:
    // Roles of a node: the summary key (as the main window reads it), the
    // caption markup it is drawn from and the edit status.
    static constexpr int PapelChave = Qt::UserRole;
    static constexpr int PapelMarcacao = Qt::UserRole + 1;
    static constexpr int PapelStatus = Qt::UserRole + 2;
    static constexpr int PapelPosicao = Qt::UserRole + 3;
    static constexpr int PapelNegrito = Qt::UserRole + 4;
    // The image of the node: 20002 text, 20003 spreadsheet, 20004 data
    // entry, 20005 and 20006 the spreadsheet and text headings; 0 none.
    static constexpr int PapelImagem = Qt::UserRole + 5;
    static int ImagemNo(ClasseTopico classe, bool cabecalho);

    explicit frmNavegador(QWidget* parent = nullptr);
    QTreeWidget* tNavegador() const { return m_arvore; }
    bool ManterCarregado() const { return true; }
    // The pane was activated: the tree takes the keyboard focus.
    void Ativa();

    bool Carrega(const std::vector<NoNavegador>& nos);
    int Quantidade() const { return static_cast<int>(m_nos.size()); }
    QTreeWidgetItem* No(int indice) const;
    void DefineNegrito(int indice, bool negrito);
    void DefineDestaque(int indice);
    void LimpaSelecao();
    // Both end with the selected node scrolled into view.
    void Expande();
    void Recolhe(int manterAberto);
    void AtualizaNo(int indice, StatusTopico statusEdicao, const QString& titulo);
    // Draws a node from caption markup: its text, bold, colour and strike
    // are what the markup says (the current topic stays bold).
    void DefineMarcacao(QTreeWidgetItem* no, const QString& marcacao);
    // The same for the node with a summary key; false when there is none.
    bool DefineMarcacao(const QString& chave, const QString& marcacao);

signals:
    // The user chose node `indice`.
    void NoEscolhido(int indice);
    // The user collapsed node `indice`.
    void NoRecolhido(int indice);

private:
    void aplicaStatus(QTreeWidgetItem* no, StatusTopico status, const QString& titulo);
    void desenha(QTreeWidgetItem* no);
    void mostraSelecionado();
    QTreeWidget* m_arvore;
    std::vector<QTreeWidgetItem*> m_nos;
    bool m_programatico = false;
};
