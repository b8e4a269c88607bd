#include "print/PlanilhaImpressao.h"

#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/SheetZoom.h"
#include "platform/sheet/Workbook.h"

#include <algorithm>

namespace Impressao {

using bv::sheet::Workbook;

namespace {

bool mostraAlgo(const Workbook& wb, int s, int linha, int coluna)
{
    return !wb.displayText(s, linha, coluna).trimmed().isEmpty();
}

} // namespace

void AjustaAreaPlanilha(int& coluna, int& linha, Workbook& wb)
{
    const int s = wb.Sheet();
    for (int c = coluna; c >= 1; --c) {
        if (wb.isColHidden(s, c))
            continue;
        bool achou = false;
        for (int r = linha; r >= 1 && !achou; --r)
            achou = mostraAlgo(wb, s, r, c);
        if (achou) {
            if (c != coluna) {
                coluna = c + 1;
                wb.setColWidth(s, coluna, coluna, 0.3);
            }
            break;
        }
    }
    for (int r = linha; r >= 1; --r) {
        if (wb.isRowHidden(s, r))
            continue;
        bool achou = false;
        for (int c = coluna; c >= 1 && !achou; --c)
            achou = mostraAlgo(wb, s, r, c);
        if (achou) {
            if (r != linha) {
                linha = r + 2;
                wb.setRowHeight(s, linha, linha, 5.0);
            }
            break;
        }
    }
}

QSizeF PaginaUtilPlanilha(const Workbook& wb, int pasta)
{
    const bv::sheet::PrintSetup s = bv::sheet::EngineWorkbookAccess::toPrintSetup(wb.pageSetup(pasta));
    const QSizeF papel = bv::sheet::paperPoints(s.paper, s.landscape);
    const QMarginsF& m = s.margins;
    return QSizeF((papel.width() - (m.left() + m.right()) * 72.0) * 20.0,
                  (papel.height() - (m.top() + m.bottom()) * 72.0) * 20.0);
}

int CalculaZoomPlanilha(const Workbook& wb, int coluna, int linha, int minimo, QSizeF pagina)
{
    bv::sheet::EngineWorkbookAccess acesso(const_cast<Workbook&>(wb));
    const QSizeF area = bv::sheet::visibleAreaTwips(*acesso.sheet(wb.Sheet()), coluna, linha);
    return bv::sheet::fitZoom(area.width(), area.height(), pagina, minimo);
}

void ConfiguraPlanilhaImpressao(Workbook& wb, int pasta, const OpcoesTamanho& tamanho)
{
    wb.SetSheet(pasta);
    int c = wb.lastCol(pasta);
    int r = wb.lastRow(pasta);
    AjustaAreaPlanilha(c, r, wb);

    bv::sheet::PageSetup p = wb.pageSetup(pasta);
    p.printArea = QStringLiteral("A1:%1").arg(bv::sheet::cellAddress(std::max(2, r), std::max(2, c)));
    p.marginHeader = 0.5;
    p.marginFooter = 0.5;
    p.centerH = true;
    p.centerV = true;
    // The page's own margins: a sheet printed to the paper's edge would
    // lose its borders on most printers.
    p.marginLeft = p.marginRight = MargemLateralPlanilha;
    p.marginTop = MargemSuperiorPlanilha;
    p.marginBottom = MargemInferiorPlanilha;
    // The program paints the footer of every body page itself.
    p.header.clear();
    p.footer.clear();
    wb.setPageSetup(pasta, p);

    const QSizeF pagina = PaginaUtilPlanilha(wb, pasta);
    bv::sheet::EngineWorkbookAccess acesso(wb);
    auto aplica = [&](int largura, int altura) {
        p.fitWide = largura;
        p.fitTall = altura;
        wb.setPageSetup(pasta, p);
    };
    auto escala = [&](int largura, int altura) {
        aplica(largura, altura);
        return bv::sheet::SheetPaginator(*acesso.sheet(pasta)).scale() * 100.0;
    };
    if (!tamanho.ajustarPagina) {
        p.scale = tamanho.zoomMinimo > 0 ? CalculaZoomPlanilha(wb, c, r, tamanho.zoomMinimo, pagina) : 100;
        aplica(0, 0);
    } else {
        // One page, as long as its figures can still be read: a sheet that
        // would shrink below the legible scale keeps its width on the page
        // and goes on over the next pages, or, wider still, prints at that
        // scale.
        p.scale = 100;
        if (escala(1, 1) + 1e-9 < EscalaMinimaLegivel && escala(1, 0) + 1e-9 < EscalaMinimaLegivel) {
            p.scale = EscalaMinimaLegivel;
            aplica(0, 0);
        }
    }
    // A sheet of several pages starts each page at its top.
    if (bv::sheet::SheetPaginator(*acesso.sheet(pasta)).pageCount() > 1) {
        p.centerV = false;
        wb.setPageSetup(pasta, p);
    }
}

} // namespace Impressao
