#include "panes/frmEdicaoED.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

frmEdicaoED::frmEdicaoED(QWidget* parent)
    : QWidget(parent), m_vazio(new QLabel(this)), m_vScroll(new QScrollBar(Qt::Vertical, this)),
      m_hScroll(new QScrollBar(Qt::Horizontal, this)), m_canto(new QWidget(this))
{
    setObjectName(QStringLiteral("frmEdicaoED"));
    m_vazio->setAlignment(Qt::AlignCenter);
    m_vazio->setWordWrap(true);
    m_vScroll->setObjectName(QStringLiteral("VScroll"));
    m_hScroll->setObjectName(QStringLiteral("HScroll"));
    m_canto->setObjectName(QStringLiteral("pCanto"));
    m_canto->setAutoFillBackground(true);
    // An arrow moves the screen by 200 twips, a click beside the slider by 800.
    for (QScrollBar* b : {m_vScroll, m_hScroll}) {
        b->setSingleStep(pixels(200));
        b->setPageStep(pixels(800));
        b->setMinimum(0);
        b->hide();
    }
    m_canto->hide();
    connect(m_vScroll, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_tela)
            m_tela->move(m_tela->x(), -v);
    });
    connect(m_hScroll, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_tela)
            m_tela->move(-v, m_tela->y());
    });
}

frmEdicaoED::~frmEdicaoED()
{
    if (m_tela) {
        m_tela->hide();
        m_tela->setParent(nullptr);
    }
}

int frmEdicaoED::pixels(int twips) const
{
    return std::max(1, twips * logicalDpiY() / 1440);
}

void frmEdicaoED::Hospeda(QWidget* tela, const QString& chave)
{
    if (m_tela && m_tela != tela) {
        m_tela->hide();
        m_tela->setParent(nullptr);
    }
    m_tela = tela;
    m_chave = chave;
    if (tela) {
        tela->setParent(this);
        tela->show();
        m_vazio->hide();
    } else {
        // A data-entry topic whose screen its family does not provide: say
        // so rather than show a blank pane.
        m_vazio->setText(chave.isEmpty() ? QString()
                                         : QStringLiteral("A tela de entrada de dados deste tópico não está "
                                                          "disponível nesta versão do programa."));
        m_vazio->show();
    }
    Redimensiona();
}

void frmEdicaoED::Redimensiona()
{
    const int largura = width(), altura = height();
    m_vazio->setGeometry(0, 0, largura, altura);
    if (!m_tela) {
        m_vScroll->hide();
        m_hScroll->hide();
        m_canto->hide();
        return;
    }
    // resize() keeps the screen's own minimum size, and the screen is never
    // made smaller than its layout needs (texts, grids that never scroll), so
    // nothing overlaps: afterwards the screen is the pane's size or larger in
    // that direction.
    m_necessario = m_tela->minimumSizeHint();
    m_tela->resize(QSize(largura, altura).expandedTo(m_necessario));
    m_tela->move(0, 0);
    const int espessura = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_vScroll);
    const QSize tela = m_tela->size();

    const bool vertical = tela.height() > altura;
    if (vertical) {
        m_vScroll->setRange(0, tela.height() - altura);
        m_vScroll->setGeometry(largura - espessura, 0, espessura, altura);
        m_vScroll->setValue(0);
        m_vScroll->show();
        m_vScroll->raise();
    } else {
        m_vScroll->hide();
        m_vScroll->setValue(0);
        m_canto->hide();
    }

    if (tela.width() > largura) {
        int larguraBarra = largura;
        if (vertical) {
            // Each bar gives up the other's thickness, and the corner box
            // fills the square between them.
            m_hScroll->setRange(0, tela.width() - largura + espessura);
            m_vScroll->setMaximum(m_vScroll->maximum() + espessura);
            larguraBarra = largura - espessura;
            m_vScroll->resize(espessura, altura - espessura);
            m_canto->setGeometry(largura - espessura, altura - espessura, espessura, espessura);
            m_canto->show();
            m_canto->raise();
        } else {
            m_hScroll->setRange(0, tela.width() - largura);
        }
        m_hScroll->setGeometry(0, altura - espessura, larguraBarra, espessura);
        m_hScroll->setValue(0);
        m_hScroll->show();
        m_hScroll->raise();
    } else {
        m_hScroll->hide();
        m_hScroll->setValue(0);
        m_canto->hide();
    }
}

bool frmEdicaoED::event(QEvent* event)
{
    // The hosted screen's layout asks again after every change; when its
    // needs changed (rows shown or hidden, grids set one above the other)
    // it is fitted again, staying where the user had scrolled it.
    if (event->type() == QEvent::LayoutRequest && m_tela && m_tela->minimumSizeHint() != m_necessario) {
        const int v = m_vScroll->value(), h = m_hScroll->value();
        Redimensiona();
        m_vScroll->setValue(v);
        m_hScroll->setValue(h);
    }
    return QWidget::event(event);
}

void frmEdicaoED::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Redimensiona();
}

void frmEdicaoED::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls a screen taller than the pane, as in any window.
    if (m_vScroll->isVisible()) {
        QApplication::sendEvent(m_vScroll, event);
        return;
    }
    QWidget::wheelEvent(event);
}
