#pragma once
// Building the open plan's summary and writing the parameters sheet.
#include "model/TItemSumario.h"

#include <QString>
#include <functional>

class TDAOBravento;
class TPlano;

// The plan workbook as the summary and the parameters sheet need it. The
// opening of a plan provides it over the real workbook.
class IPlanilhaPlano {
public:
    virtual ~IPlanilhaPlano() = default;
    // Loads the template's workbook and puts the stored data-entry values
    // (tabbed text, possibly empty) back into it; reports its own failures.
    virtual bool CarWorkBook(const QString& valor) = 0;
    // Writes a typed entry into a cell (sheet, row and column from 1);
    // throws on failure (a sheet that does not exist, for instance).
    virtual void EntrySRC(int planilha, int linha, int coluna, const QString& texto) = 0;
    // Writes a text cell as it is: never read as a formula, number or date.
    virtual void TextSRC(int planilha, int linha, int coluna, const QString& texto) = 0;
};

// Builds `sumario` anew from the plan's template outline: every item whose
// minimum product count lies in 0..the plan's product count, in outline
// order, with consecutive positions, paired with the plan's item for the
// topic (a new one when the plan file has none). The first spreadsheet topic
// loads the workbook once (`planilhaCarregada` tells whether it already
// was). False when a step failed; the summary is then emptied.
bool CargItSum(TPlano& plano, TDAOBravento* dao, TSumario& sumario, IPlanilhaPlano* planilha,
               bool& planilhaCarregada);

// The largest product count of the plan's template, or `padrao` (the count
// chosen for a new plan) when no plan is open.
qint16 NumeroMaximoProdutos(TPlano* plano, qint16 padrao);

// Writes the valid input parameters of the plan's spreadsheet topic into the
// parameters sheet (sheet number `pastaParametros`) and the planning period
// into its cell B6. Dates and numbers are entered as typed, so that they are
// dates and numbers of the sheet; texts such as the company name are written
// as texts. A parameter with more cells than values fills the cells
// it has values for; the period is always written.
bool CarPar(TPlano& plano, TDAOBravento* dao, const TSumario& sumario, IPlanilhaPlano& planilha,
            int pastaParametros);
