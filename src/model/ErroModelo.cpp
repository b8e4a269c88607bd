#include "model/ErroModelo.h"

#include "platform/db/Error.h"

long NumeroErro(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const bv::db::Error*>(&e))
        return d->number();
    if (const auto* n = dynamic_cast<const ErroNumerado*>(&e))
        return n->numero();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return 7;
    return 0;
}
