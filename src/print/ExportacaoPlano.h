#pragma once
// Export of a plan for other programs: its texts, in layout order, as one
// RTF document, and its projection sheets as one .xlsx workbook whose
// values that came from the data-entry sheets are frozen. Each file is
// written under a temporary name and put in place only when complete.
#include <QString>

class IJanelasPlano;
class LayoutImpressao;
namespace bv::sheet {
class Workbook;
}

namespace Impressao {

// Writes `caminho` + ".rtf" from the text sections of a layout; each
// section starts on a new page.
bool ExportaTextos(const LayoutImpressao& layout, const QString& caminho, IJanelasPlano* janelas);

// Freezes, on the projection sheets (1 .. primeiraEntradaDados - 1), every
// formula that reads a data-entry sheet (from primeiraEntradaDados on,
// however its name is written): the cell keeps its value and its format.
// Answers how many cells were frozen.
int PrePlaExp(bv::sheet::Workbook& copia, int primeiraEntradaDados);

// Writes `caminho` + ".xlsx": a copy of the plan workbook frozen as above,
// without its data-entry sheets, every sheet with its grid and headings.
bool ExportaPlanilha(const bv::sheet::Workbook& planilha, int primeiraEntradaDados, const QString& caminho,
                     IJanelasPlano* janelas);

} // namespace Impressao
