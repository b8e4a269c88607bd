#pragma once
// Copies of the plan workbook for print, preview and export: printing never
// changes the plan workbook, it works on a copy of its own.
#include "app/IImpressaoPlano.h"

#include <memory>

class AddIn_IEntDadProxy;
class TMain;
namespace bv::sheet {
class Workbook;
}

namespace Impressao {

// A whole copy of the open plan's workbook, taken with `Edicao` off so
// that it is never counted as a user's edit; null when the plan has no
// workbook.
std::unique_ptr<bv::sheet::Workbook> CopiaPlanilhaPlano(TMain& principal);

// The open template's data-entry contract, or null.
AddIn_IEntDadProxy* ContratoEntradaDados(TMain& principal);

// Shapes a print copy through the contract, as the plan prints: the years by
// planning period, the rows the plan does not use, then the period option
// (the first twelve months alone, or the yearly totals alone). Everything
// hidden is hidden as rows and columns of the copy.
void FormaCopiaImpressao(bv::sheet::Workbook& copia, AddIn_IEntDadProxy* contrato, int periodoPlano,
                         OpcoesImpressao::Periodo periodo);

} // namespace Impressao
