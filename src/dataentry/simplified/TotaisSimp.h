#pragma once
// A line of totals under a grid: a caption under the grid's first column
// and one label under each of the given columns, kept aligned with them
// when the grid's columns change width or hide. A total wider than its
// column is shown whole in a smaller type, or as "###" with the figure in
// its tip, never with leading digits cut off.
#include <QList>
#include <QWidget>

class GradeED;
class QLabel;

class TotaisSimp : public QWidget {
    Q_OBJECT
public:
    TotaisSimp(GradeED* grade, const QString& legenda, const QList<int>& colunas, const QString& nomeRotulos,
               QWidget* parent = nullptr);

    // The label under the i-th given column (0-based).
    QLabel* Rotulo(int i) const { return m_rotulos.value(i); }
    int Quantidade() const { return int(m_rotulos.size()); }
    QLabel* Legenda() const { return m_legenda; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void alinha();

    GradeED* m_grade;
    QLabel* m_legenda;
    QList<int> m_colunas;
    QList<QLabel*> m_rotulos;
};
