/*
 * Turns a Qt page set-up into the twip geometry of text pages and back into a paper for the
 * painter, and supplies a fixed 1200 dpi measuring device with the scaling that lets any painter
 * draw in its units. Para clamps the margins so that a minimum of text remains each way, then
 * places the footer band. Papel, Corpo and Rodape read that result for the printer, the rich-text
 * paginator and the footer painter.
 */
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
    // A null engine means no QPainter can begin on this device; it only answers metrics.
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // Logical and physical resolution are both the layout resolution, so fonts measured
            // here get one size in layout units, whatever device later paints them.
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
    // A point is 1/72 inch and a twip 1/1440 inch, so one point is 20 twips, rounded to nearest:
    // A4's 595.28 pt width gives 11905.6, stored as 11906.
    return static_cast<int>(std::lround(pontos * 20.0));
}

} // namespace

QPaintDevice* DispositivoLayout()
{
    // Built on the first call and shared by every caller afterwards.
    static DispositivoMedida dispositivo;
    return &dispositivo;
}

void EscalaParaLayout(QPainter& painter)
{
    QPaintDevice* d = painter.device();
    // Device dots per layout dot: a 600 dpi printer gives 0.5, so 1200 layout units still span one
    // inch there; without a device the scale stays 1.
    const double sx = d ? d->logicalDpiX() / double(ResolucaoLayout) : 1.0;
    const double sy = d ? d->logicalDpiY() / double(ResolucaoLayout) : 1.0;
    // Resetting first keeps repeated calls from compounding the scale.
    painter.resetTransform();
    painter.scale(sx, sy);
}

QPageLayout PaginaPadrao()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(25, 25, 25, 25),
                       QPageLayout::Millimeter);
}

GeometriaPagina GeometriaPagina::Para(const QPageLayout& pagina)
{
    constexpr int TextoMinimo = 2835; // 5 cm
    constexpr int RodapePapel = 340;  // the footer keeps 6 mm off the paper's edge
    constexpr int RodapeAbaixo = 400; // and 7 mm under the body
    GeometriaPagina g;
    const QPageLayout valida =
        pagina.isValid() && !pagina.fullRectPoints().isEmpty() ? pagina : PaginaPadrao();
    const QSizeF papel = valida.fullRectPoints().size();
    g.largura = twipsDe(papel.width());
    g.altura = twipsDe(papel.height());
    const QMarginsF m = valida.margins(QPageLayout::Point);
    // Trims both margins in proportion so that the text keeps TextoMinimo; e.g. lado 11906, a = b
    // = 6000: excesso 2929, a loses 1464 (integer division) and b loses the remaining 1465,
    // leaving 4536 + 4535 + 2835 = 11906.
    auto cabe = [](int& a, int& b, int lado) {
        a = std::max(0, a);
        b = std::max(0, b);
        const int excesso = a + b + TextoMinimo - lado;
        if (excesso > 0) {
            const int corteA = excesso * a / std::max(1, a + b);
            a -= corteA;
            b -= excesso - corteA;
        }
    };
    g.margemEsquerda = twipsDe(m.left());
    g.margemDireita = twipsDe(m.right());
    g.margemSuperior = twipsDe(m.top());
    g.margemInferior = twipsDe(m.bottom());
    cabe(g.margemEsquerda, g.margemDireita, g.largura);
    cabe(g.margemSuperior, g.margemInferior, g.altura);
    // The footer sits 400 twips under the body unless that would take it past RodapePapel from the
    // paper's foot. With the defaults, 16838 - 1417 + 400 = 15821 beats 16838 - 340 - 340 = 16158.
    g.rodapeTopo =
        std::min(g.altura - g.margemInferior + RodapeAbaixo, g.altura - RodapePapel - g.rodapeAltura);
    // The bottom margin reaches at least 400 twips past the footer's top: a 300-twip margin puts
    // the footer at 16158 and grows the margin to 1080.
    g.margemInferior = std::max(g.margemInferior, g.altura - g.rodapeTopo + RodapeAbaixo);
    return g;
}

QPageLayout GeometriaPagina::Papel() const
{
    // The size is ordered as portrait, and a landscape page is carried by the orientation instead;
    // dividing by 20 turns twips back into points.
    const QPageSize tamanho(QSizeF(std::min(largura, altura) / 20.0, std::max(largura, altura) / 20.0),
                            QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(tamanho, largura > altura ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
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
    // Twips become layout units (1200/1440): a 1417-twip left margin starts the band at about
    // 1180.8.
    return QRectF(TwipsLayout(margemEsquerda), TwipsLayout(rodapeTopo), TwipsLayout(LarguraTexto()),
                  TwipsLayout(rodapeAltura));
}

} // namespace Impressao
