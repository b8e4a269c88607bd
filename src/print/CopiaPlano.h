#pragma once
// Copies of the plan workbook for print, preview and export: printing never
// changes the plan workbook, it works on a copy of its own.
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

} // namespace Impressao
