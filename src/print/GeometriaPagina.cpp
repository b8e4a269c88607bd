#include "print/GeometriaPagina.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace Impressao {

namespace {

// Only measures: nothing is ever painted on it.
class DispositivoMedida final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return ResolucaoLayout;
        case PdmWidth:
            return ResolucaoLayout * 827 / 100; // an A4 page; the size is never used
        case PdmHeight:
            return ResolucaoLayout * 1169 / 100;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmNumColors:
            return 0xFFFFFF;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

int twipsDe(double pontos)
{
    return static_cast<int>(std::lround(pontos * 20.0));
}

} // namespace

QPaintDevice* DispositivoLayout()
{
    static DispositivoMedida dispositivo;
    return &dispositivo;
}

void EscalaParaLayout(QPainter& painter)
{
    QPaintDevice* d = painter.device();
    const double sx = d ? d->logicalDpiX() / double(ResolucaoLayout) : 1.0;
    const double sy = d ? d->logicalDpiY() / double(ResolucaoLayout) : 1.0;
    painter.resetTransform();
    painter.scale(sx, sy);
}

GeometriaPagina GeometriaPagina::Para(const QPageLayout& pagina)
{
    GeometriaPagina g;
    QSizeF papel = pagina.pageSize().size(QPageSize::Point);
    if (papel.isEmpty())
        papel = QPageSize(QPageSize::A4).size(QPageSize::Point);
    // Text pages are portrait whatever the printer's orientation.
    g.largura = twipsDe(std::min(papel.width(), papel.height()));
    g.altura = twipsDe(std::max(papel.width(), papel.height()));
    const QMarginsF m = pagina.margins(QPageLayout::Point);
    g.margemEsquerda = std::max(g.margemEsquerda, twipsDe(m.left()));
    g.margemDireita = std::max(g.margemDireita, twipsDe(m.right()));
    g.margemSuperior = std::max(g.margemSuperior, twipsDe(m.top()));
    // The footer stays clear of the printer's bottom margin.
    const int baseRodape = std::max(680, twipsDe(m.bottom()));
    g.rodapeTopo = g.altura - baseRodape - g.rodapeAltura;
    g.margemInferior = std::max(g.margemInferior, g.altura - g.rodapeTopo + 400);
    return g;
}

QPageLayout GeometriaPagina::Papel() const
{
    const QPageSize tamanho(QSizeF(largura / 20.0, altura / 20.0), QPageSize::Point, QString(),
                            QPageSize::FuzzyMatch);
    return QPageLayout(tamanho, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bv::richtext::PageSetup GeometriaPagina::Corpo() const
{
    bv::richtext::PageSetup s;
    s.width = largura;
    s.height = altura;
    s.marginLeft = margemEsquerda;
    s.marginRight = margemDireita;
    s.marginTop = margemSuperior;
    s.marginBottom = margemInferior;
    return s;
}

QRectF GeometriaPagina::Rodape() const
{
    return QRectF(TwipsLayout(margemEsquerda), TwipsLayout(rodapeTopo), TwipsLayout(LarguraTexto()),
                  TwipsLayout(rodapeAltura));
}

} // namespace Impressao
