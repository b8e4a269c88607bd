#include "dataentry/simplified/TotaisSimp.h"

#include "dataentry/framework/GradeED.h"
#include "platform/sheetview/GridView.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QTimer>
#include <algorithm>

namespace {

// A total right-aligned under its column, shown whole or not at all: a
// figure wider than the column is drawn in a smaller type, and when even
// that does not fit, as the grids show such a figure ("###"), with the
// figure in the tip; never with its leading digits cut off.
class RotuloTotal : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        const QString t = text();
        QFont f = font();
        const double tamanho = f.pointSizeF();
        bool cabe = QFontMetrics(f).horizontalAdvance(t) <= r.width();
        for (double s = tamanho; !cabe && s > tamanho * 0.7; s -= 0.5) {
            f.setPointSizeF(s);
            cabe = QFontMetrics(f).horizontalAdvance(t) <= r.width();
        }
        QString mostrado = t;
        if (!cabe) {
            f = font();
            const int n =
                std::max(1, r.width() / std::max(1, QFontMetrics(f).horizontalAdvance(QLatin1Char('#'))));
            mostrado = QString(n, QLatin1Char('#'));
        }
        setToolTip(cabe ? QString() : t);
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, int(alignment()), mostrado);
    }
};

} // namespace

TotaisSimp::TotaisSimp(GradeED* grade, const QString& legenda, const QList<int>& colunas, const QString& nomeRotulos,
                       QWidget* parent)
    : QWidget(parent), m_grade(grade), m_legenda(new QLabel(legenda, this)), m_colunas(colunas)
{
    QFont negrito = m_legenda->font();
    negrito.setBold(true);
    m_legenda->setFont(negrito);
    m_legenda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_legenda->setWordWrap(true);
    for (int i = 0; i < colunas.size(); ++i) {
        auto* r = new RotuloTotal(QStringLiteral("0,00"), this);
        r->setObjectName(QStringLiteral("%1_%2").arg(nomeRotulos).arg(i));
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->setFont(negrito);
        m_rotulos << r;
    }
    QTableView* t = grade->Grade().table();
    connect(t->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { alinha(); });
    connect(t->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { alinha(); });
    connect(t->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { alinha(); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TotaisSimp::sizeHint() const
{
    // a long caption takes two lines under the name column
    const int linhas = m_legenda->text().size() > 24 ? 2 : 1;
    return {200, linhas * fontMetrics().lineSpacing() + 8};
}

void TotaisSimp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    alinha();
}

void TotaisSimp::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // the grid settles its column widths once shown
    QTimer::singleShot(0, this, [this] { alinha(); });
}

void TotaisSimp::alinha()
{
    QTableView* t = m_grade->Grade().table();
    const QHeaderView* h = t->horizontalHeader();
    const int altura = height();
    // x of a column's left edge in this widget's coordinates
    auto x = [&](int coluna) {
        return mapFromGlobal(t->viewport()->mapToGlobal(QPoint(h->sectionViewportPosition(coluna - 1), 0))).x();
    };
    int fimLegenda = width();
    for (int i = 0; i < m_rotulos.size(); ++i) {
        const int c = m_colunas[i];
        QLabel* r = m_rotulos[i];
        const bool visivel = !h->isSectionHidden(c - 1);
        r->setVisible(visivel);
        if (!visivel)
            continue;
        const int esquerda = x(c);
        r->setGeometry(esquerda, 0, h->sectionSize(c - 1) - 4, altura);
        fimLegenda = std::min(fimLegenda, esquerda);
    }
    m_legenda->setGeometry(0, 0, std::max(0, fimLegenda - 6), altura);
}
