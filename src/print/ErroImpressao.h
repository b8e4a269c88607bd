#pragma once
// The failures of printing, preview and export: each command and window
// traps what goes wrong in it (the workbook engine, the text layout, a
// device) and reports it through the error routine with its own module
// and procedure tags, so that nothing reaches the event loop.
#include <exception>

namespace Impressao {

// The module tags of the print commands and of the preview window.
inline constexpr const char* ModuloImpressao = "Impressao";
inline constexpr const char* ModuloVisualizacao = "PrintPreview";

// The number a trapped failure is reported with: the workbook engine's own
// for its errors, the mapped one for the rest.
long NumeroErroImpressao(const std::exception& e);

// Reports a trapped failure under its number.
void RelataErro(const std::exception& e, const char* modulo, const char* processo);
void RelataErroDesconhecido(const char* modulo, const char* processo);

// Runs a procedure that answers whether it succeeded; a failure it throws
// is reported under the tags and answers false.
template <typename Corpo> bool Protegido(const char* modulo, const char* processo, Corpo&& corpo)
{
    try {
        return corpo();
    } catch (const std::exception& e) {
        RelataErro(e, modulo, processo);
    } catch (...) {
        RelataErroDesconhecido(modulo, processo);
    }
    return false;
}

} // namespace Impressao
