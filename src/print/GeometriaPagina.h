#pragma once
// The page geometry of printed text pages and the device they are laid out
// on. Every page of a plan is laid out once, in layout units (a 1200 dpi
// device whose origin is the paper's top left corner), and every output
// (printer, PDF, preview) paints those very pages with its painter scaled
// to layout units: the pages counted are the pages painted.
#include "platform/richtext/PageSetup.h"

#include <QPageLayout>
#include <QRectF>

class QPaintDevice;
class QPainter;

namespace Impressao {

inline constexpr int ResolucaoLayout = 1200; // dots per inch

// The measuring device of the layout (fonts and pages are measured on it).
QPaintDevice* DispositivoLayout();

// Twips (1/1440 inch) in layout units and back.
inline double TwipsLayout(double twips)
{
    return twips * ResolucaoLayout / 1440.0;
}

// Sets a painter active on any device so that it draws in layout units.
void EscalaParaLayout(QPainter& painter);

// The page set-up a run starts with: A4, portrait, 25 mm margins.
QPageLayout PaginaPadrao();

// A text page: paper, the body the text flows in, and the footer band under
// it. Lengths in twips from the paper's edges.
struct GeometriaPagina {
    int largura = 11906; // A4 portrait
    int altura = 16838;
    int margemEsquerda = 1417; // 25 mm
    int margemDireita = 1417;
    int margemSuperior = 1417;
    int margemInferior = 1417;
    // The footer band: its rule at `rodapeTopo` from the top of the paper,
    // in the bottom margin a little under the body.
    int rodapeTopo = 16838 - 1017;
    int rodapeAltura = 340;

    // The text pages of a page set-up: its paper in its orientation and its
    // margins. A bottom margin too small for the footer grows to hold it;
    // margins that leave less than 5 cm of text either way shrink.
    static GeometriaPagina Para(const QPageLayout& pagina);

    int LarguraTexto() const { return largura - margemEsquerda - margemDireita; }
    QPageLayout Papel() const; // portrait, no margins: the painter's origin is the paper's corner
    bv::richtext::PageSetup Corpo() const;
    QRectF Rodape() const; // layout units

    bool operator==(const GeometriaPagina&) const = default;
};

} // namespace Impressao
