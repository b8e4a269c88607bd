#pragma once
// The page set-up of a sheet of a workbook copy before it is counted,
// printed or previewed: the print area trimmed to the cells in use, the
// area centred on the page, and the scale the plan's size options ask for.
// The plan workbook itself is never set up.
#include <QSizeF>
#include <QString>

namespace bv::sheet {
class Workbook;
}

namespace Impressao {

// The plan's size options.
struct OpcoesTamanho {
    bool ajustarPagina = true; // each sheet fits one page
    int zoomMinimo = 0;        // else: the lowest zoom allowed; 0 prints at 100 %
    bool operator==(const OpcoesTamanho&) const = default;
};

// Margins of a printed sheet, in inches: the body keeps clear of the
// paper's edges and of the footer band.
inline constexpr double MargemLateralPlanilha = 0.55;
inline constexpr double MargemSuperiorPlanilha = 0.6;
inline constexpr double MargemInferiorPlanilha = 0.9;

// The smallest scale (per cent) at which "fit each sheet to one page"
// shrinks a sheet: below it the figures of the template sheets, set in 9
// points, could no longer be read on paper.
inline constexpr int EscalaMinimaLegivel = 60;

// Sets up sheet `pasta` (from 1), which becomes the current sheet.
void ConfiguraPlanilhaImpressao(bv::sheet::Workbook& copia, int pasta, const OpcoesTamanho& tamanho);

// The last used visible column and row of the current sheet, searched from
// (coluna, linha) backwards; a thin column and a thin row close the area
// after them. Nothing changes when no cell shows anything.
void AjustaAreaPlanilha(int& coluna, int& linha, bv::sheet::Workbook& copia);

// The area of sheet `pasta` (from 1) that shows anything, from A1 to its
// last visible column and row that do ("A1:S54").
QString AreaUsadaPlanilha(const bv::sheet::Workbook& copia, int pasta);

// Rows 1..linha of the current sheet that show nothing (columns
// 1..coluna) and follow another such row hide: a gap in the printed sheet
// is one empty row, however many the sheet leaves.
void FechaLacunasPlanilha(int coluna, int linha, bv::sheet::Workbook& copia);

// Columns 1..coluna of the current sheet widen to hold, on one line, every
// figure their visible rows 1..linha show: a figure is never hidden behind
// "###" nor cut. A text in the place of a figure ("Acima do período" in a
// cell formatted for numbers) stands as the figures do, on the right, and
// widens its column up to twice its width (beyond that it wraps).
void AlargaColunasNumeros(int coluna, int linha, bv::sheet::Workbook& copia);

// Texts of rows 1..linha, columns 1..coluna of the current sheet that do
// not fit their cell (nor the empty cells they may run into) are never cut
// mid-word: they wrap within their row, which grows to hold up to
// `MaxLinhasTexto` lines, and a longer text ends with "..." after the last
// whole word that fits.
inline constexpr int MaxLinhasTexto = 4;
void QuebraTextosLongos(int coluna, int linha, bv::sheet::Workbook& copia);

// The zoom (per cent) at which columns 1..coluna and rows 1..linha of the
// current sheet print on pages of `pagina` twips: the largest of 89 % of
// the fits of 1, 2, 3... pages each way that reaches the minimum (asked for
// up to 100 %); an area with nothing visible prints at 100 %.
int CalculaZoomPlanilha(const bv::sheet::Workbook& copia, int coluna, int linha, int minimo, QSizeF pagina);

// The printable size in twips of a sheet's pages with its set-up.
QSizeF PaginaUtilPlanilha(const bv::sheet::Workbook& copia, int pasta);

} // namespace Impressao
