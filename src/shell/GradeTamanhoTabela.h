#pragma once
// The table-size grid that drops down from the insert-table button: the
// pointer marks rows and columns from the top-left cell; a click picks them.
#include <QWidget>

class GradeTamanhoTabela : public QWidget {
    Q_OBJECT
public:
    explicit GradeTamanhoTabela(QWidget* parent = nullptr);
    void Inicializa();
    int Linhas() const { return m_linhas; }
    int Colunas() const { return m_colunas; }
    QSize sizeHint() const override;
    // The cell (1-based rows and columns) under a point of the grid; 0, 0 outside.
    std::pair<int, int> CelulaEm(const QPoint& p) const;

signals:
    void tamanhoEscolhido(int linhas, int colunas);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    int m_linhas = 0;
    int m_colunas = 0;
};
