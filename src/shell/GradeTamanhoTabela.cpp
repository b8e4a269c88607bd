#include "shell/GradeTamanhoTabela.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int MaxLinhas = 8;
constexpr int MaxColunas = 10;
constexpr int Lado = 18;
constexpr int Margem = 6;
constexpr int Rodape = 22;
} // namespace

GradeTamanhoTabela::GradeTamanhoTabela(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setToolTip(QStringLiteral("Inserir tabela"));
}

void GradeTamanhoTabela::Inicializa()
{
    m_linhas = 0;
    m_colunas = 0;
    update();
}

QSize GradeTamanhoTabela::sizeHint() const
{
    return QSize(2 * Margem + MaxColunas * Lado, 2 * Margem + MaxLinhas * Lado + Rodape);
}

std::pair<int, int> GradeTamanhoTabela::CelulaEm(const QPoint& p) const
{
    const int x = p.x() - Margem;
    const int y = p.y() - Margem;
    if (x < 0 || y < 0 || x >= MaxColunas * Lado || y >= MaxLinhas * Lado)
        return {0, 0};
    return {y / Lado + 1, x / Lado + 1};
}

void GradeTamanhoTabela::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = palette();
    for (int l = 0; l < MaxLinhas; ++l)
        for (int c = 0; c < MaxColunas; ++c) {
            const QRect r(Margem + c * Lado + 1, Margem + l * Lado + 1, Lado - 3, Lado - 3);
            const bool marcada = l < m_linhas && c < m_colunas;
            p.fillRect(r, marcada ? pal.color(QPalette::Highlight).lighter(150) : pal.color(QPalette::Base));
            p.setPen(marcada ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
            p.drawRect(r);
        }
    p.setPen(pal.color(QPalette::WindowText));
    const QString texto = m_linhas > 0 ? QStringLiteral("%1 x %2").arg(m_linhas).arg(m_colunas)
                                       : QStringLiteral("Inserir tabela");
    p.drawText(QRect(0, Margem + MaxLinhas * Lado, width(), Rodape), Qt::AlignCenter, texto);
}

void GradeTamanhoTabela::mouseMoveEvent(QMouseEvent* e)
{
    const auto [l, c] = CelulaEm(e->position().toPoint());
    if (l != m_linhas || c != m_colunas) {
        m_linhas = l;
        m_colunas = c;
        update();
    }
}

void GradeTamanhoTabela::mouseReleaseEvent(QMouseEvent* e)
{
    const auto [l, c] = CelulaEm(e->position().toPoint());
    if (l > 0 && c > 0)
        emit tamanhoEscolhido(l, c);
}

void GradeTamanhoTabela::leaveEvent(QEvent*)
{
    Inicializa();
}
