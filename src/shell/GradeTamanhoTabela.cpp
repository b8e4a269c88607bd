#include "shell/GradeTamanhoTabela.h"

#include "foundation/CorPaleta.h"
#include "foundation/mdlMultiLanguage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr int LarguraGrade = GradeTamanhoTabela::Celulas * GradeTamanhoTabela::Passo;
constexpr int AlturaRotulo = 20;

// The cell index of a pointer coordinate measured from the grid's corner:
// whole pixels by twenty, and within the grid whatever the pointer's
// distance past its edges.
int indice(double coordenada)
{
    const int q = static_cast<int>(std::lround(coordenada)) / GradeTamanhoTabela::Passo;
    return std::clamp(q, 0, GradeTamanhoTabela::Celulas - 1);
}
} // namespace

GradeTamanhoTabela::GradeTamanhoTabela(QWidget* parent) : QWidget(parent), m_rotulo(new QLabel(this))
{
    setObjectName(QStringLiteral("frmTableSize"));
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Inserir tabela"));
    m_rotulo->setObjectName(QStringLiteral("Label1"));
    m_rotulo->setTextFormat(Qt::PlainText);
    m_rotulo->setGeometry(Borda, Borda + LarguraGrade + 8, LarguraGrade, AlturaRotulo);
    setFixedSize(sizeHint());
}

QSize GradeTamanhoTabela::sizeHint() const
{
    return QSize(2 * Borda + LarguraGrade, Borda + LarguraGrade + 8 + AlturaRotulo + Borda);
}

QRect GradeTamanhoTabela::Celula(int linha, int coluna) const
{
    return QRect(Borda + coluna * Passo, Borda + linha * Passo, Lado, Lado);
}

void GradeTamanhoTabela::Inicializa()
{
    m_linha = 0;
    m_coluna = 0;
    m_marcado = false;
    m_rotulo->clear();
    update();
}

void GradeTamanhoTabela::marca(int linha, int coluna)
{
    linha = std::clamp(linha, 0, Celulas - 1);
    coluna = std::clamp(coluna, 0, Celulas - 1);
    if (m_marcado && linha == m_linha && coluna == m_coluna)
        return;
    m_linha = linha;
    m_coluna = coluna;
    m_marcado = true;
    m_rotulo->setText(
        FormataMensagem(QStringLiteral("%1% linha(s) X %2% coluna(s)"), m_linha + 1, m_coluna + 1));
    update();
}

void GradeTamanhoTabela::escolhe()
{
    M_Linhas = m_linha;
    M_Colunas = m_coluna;
    // Nothing was marked (a click without a drag, or a press with another
    // button): nothing to insert.
    if (!m_marcado)
        return;
    emit tamanhoEscolhido(M_Linhas + 1, M_Colunas + 1);
}

void GradeTamanhoTabela::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor dentro = CorPaleta(1);
    const QColor fora = CorPaleta(15);
    p.setPen(palette().color(QPalette::Mid));
    for (int l = 0; l < Celulas; ++l)
        for (int c = 0; c < Celulas; ++c) {
            const QRect r = Celula(l, c);
            p.fillRect(r, m_marcado && l <= m_linha && c <= m_coluna ? dentro : fora);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
}

void GradeTamanhoTabela::mousePressEvent(QMouseEvent* e)
{
    // The press starts a drag in the grid; the drop-down must not take it
    // for a click of its own. Only the drag marks: a release without one
    // inserts nothing (the "Inserir tabela" dialog gives any size by its
    // numbers).
    e->accept();
}

void GradeTamanhoTabela::marcaEm(const QPointF& posicao)
{
    const QPointF p = posicao - QPointF(Borda, Borda);
    marca(indice(p.y()), indice(p.x()));
}

void GradeTamanhoTabela::mouseMoveEvent(QMouseEvent* e)
{
    // Only a drag with the left button alone marks; hovering or dragging
    // with another button changes nothing.
    if (e->buttons() != Qt::LeftButton)
        return;
    marcaEm(e->position());
}

void GradeTamanhoTabela::mouseReleaseEvent(QMouseEvent*)
{
    escolhe();
}

void GradeTamanhoTabela::keyPressEvent(QKeyEvent* e)
{
    const int l = m_linha, c = m_coluna;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The first arrow marks the first cell; the next ones move.
        if (!m_marcado) {
            marca(0, 0);
            return;
        }
        break;
    default:
        break;
    }
    switch (e->key()) {
    case Qt::Key_Left:
        marca(l, c - 1);
        return;
    case Qt::Key_Right:
        marca(l, c + 1);
        return;
    case Qt::Key_Up:
        marca(l - 1, c);
        return;
    case Qt::Key_Down:
        marca(l + 1, c);
        return;
    case Qt::Key_Home:
        marca(0, 0);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        escolhe();
        return;
    default:
        // Escape and the rest go to the drop-down.
        QWidget::keyPressEvent(e);
    }
}

void GradeTamanhoTabela::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The keys reach the grid as soon as it drops down.
    setFocus(Qt::PopupFocusReason);
}
