#include "app/IImpressaoPlano.h"

namespace {
FabricaImpressao& fabrica()
{
    static FabricaImpressao f;
    return f;
}
} // namespace

void DefineFabricaImpressao(FabricaImpressao f)
{
    fabrica() = std::move(f);
}

std::unique_ptr<IImpressaoPlano> CriaImpressao(TMain& principal)
{
    return fabrica() ? fabrica()(principal) : nullptr;
}
