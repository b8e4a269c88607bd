#pragma once
// Export of a plan for other programs: its texts, in layout order, as one
// RTF document, and its projection sheets as one .xlsx workbook whose
// values that came from the data-entry sheets are frozen. Each file is
// written under a temporary name and put in place only when complete.
#include "print/PlanilhaImpressao.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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

// The same for any set of sheets that leave the file: `fora[s]` (from 1)
// says that sheet s goes; the formulas of the sheets that stay and read it
// are frozen.
int CongelaReferencias(bv::sheet::Workbook& copia, const std::vector<bool>& fora);

// How the plan reads its projection sheets in the exported file.
struct PlanilhasExportacao {
    // The first data-entry sheet: it and every sheet after it stay out.
    int primeiraEntradaDados = 0;
    // The projection sheets the plan shows, in workbook order, each with
    // the title its navigator gives it: the sheet's name in the file and
    // the heading of its row 3. Any other projection sheet stays out too
    // (a product beyond the plan's count). Empty: every projection sheet
    // under its own name.
    std::vector<std::pair<int, QString>> planilhas;
    // Row 2 of every sheet: the plan's title (empty keeps the sheet's).
    QString tituloPlano;
    // The same workbook shaped as the file is to show it: its hidden and
    // shown rows and columns are the file's (null keeps the workbook's own).
    const bv::sheet::Workbook* forma = nullptr;
    // The plan's size options: each sheet of the file prints as the program
    // prints it with them (orientation, margins, one page or the scale,
    // title rows and label columns on every page).
    OpcoesTamanho tamanho;
};

// A name of `titulo` that a spreadsheet file and the workbook engine take,
// unique (letter case ignored) among `usados`.
QString NomePlanilhaExportacao(const QString& titulo, const QStringList& usados);

// The workbook as the file holds it: a frozen copy of `planilha` with only
// the sheets that stay, named, titled and hidden as `p` says. `passo`
// hears each stage's text.
std::unique_ptr<bv::sheet::Workbook> CopiaExportacao(const bv::sheet::Workbook& planilha,
                                                     const PlanilhasExportacao& p,
                                                     const std::function<void(const QString&)>& passo = {});

// Writes `caminho` + ".xlsx" from CopiaExportacao, every sheet with its grid
// and headings.
bool ExportaPlanilha(const bv::sheet::Workbook& planilha, const PlanilhasExportacao& p,
                     const QString& caminho, IJanelasPlano* janelas);

} // namespace Impressao
