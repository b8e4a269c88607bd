/*
 * Reports a trapped print failure through TrataErro: an engine SheetError keeps its own code, any
 * other exception gets the number NumeroErro gives it, and a non-standard throw reports number 0.
 */
#include "print/ErroImpressao.h"

#include "foundation/MTrataErro.h"
#include "model/ErroModelo.h"
#include "platform/sheet/Workbook.h"

#include <QString>

namespace Impressao {

long NumeroErroImpressao(const std::exception& e)
{
    if (const auto* s = dynamic_cast<const bv::sheet::SheetError*>(&e))
        return s->code;
    return NumeroErro(e);
}

void RelataErro(const std::exception& e, const char* modulo, const char* processo)
{
    TrataErro(NumeroErroImpressao(e), QLatin1String(modulo), QLatin1String(processo), 0,
              QString::fromUtf8(e.what()));
}

void RelataErroDesconhecido(const char* modulo, const char* processo)
{
    // With no exception object there is neither a number nor a what() text, so it reports 0 and
    // passes no text.
    TrataErro(0, QLatin1String(modulo), QLatin1String(processo), 0);
}

} // namespace Impressao
