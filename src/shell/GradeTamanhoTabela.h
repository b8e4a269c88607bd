#pragma once
// The table-size picker that drops down from the insert-table button: a grid
// of 15 x 15 cells. Dragging with the left button held marks the block from
// the top-left cell to the one under the pointer (dragging past the grid's
// edge keeps the last row or column), the label under the grid counts it,
// and releasing inserts a table of that size. From the keyboard the arrows
// move the block's corner, Enter inserts it and Escape closes the drop-down.
#include <QWidget>

class QLabel;

class GradeTamanhoTabela : public QWidget {
    Q_OBJECT
public:
    static constexpr int Celulas = 15; // rows and columns
    static constexpr int Passo = 20;   // pixels from one cell to the next
    static constexpr int Lado = 18;    // pixels of a cell
    static constexpr int Borda = 4;    // pixels around the grid

    explicit GradeTamanhoTabela(QWidget* parent = nullptr);

    // Back to no block: indices 0, every cell white, the label empty.
    void Inicializa();

    // The corner of the marked block (row and column indices, 0 to 14).
    int LinhaAtual() const { return m_linha; }
    int ColunaAtual() const { return m_coluna; }
    // The indices the last release or Enter picked.
    int M_Linhas = 0;
    int M_Colunas = 0;

    QLabel* Label1() const { return m_rotulo; }
    // The rectangle of the cell at (row, column) in the widget's pixels.
    QRect Celula(int linha, int coluna) const;
    QSize sizeHint() const override;

signals:
    // A table was picked: its number of rows and of columns.
    void tamanhoEscolhido(int linhas, int colunas);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void marca(int linha, int coluna);
    void marcaEm(const QPointF& posicao);
    void escolhe();

    int m_linha = 0;
    int m_coluna = 0;
    // A block is marked (the label counts it) since the last reset; a
    // release before any mark inserts nothing.
    bool m_marcado = false;
    QLabel* m_rotulo;
};
