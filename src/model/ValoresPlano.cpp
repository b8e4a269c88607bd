/*
 * Copies the loaded plan's start date, read through LeDataUsuario, its company name and its
 * implementation start into a ValoresPlano; a null or unloaded plan gives nullopt.
 */
#include "model/ValoresPlano.h"

#include "foundation/mdlRegional.h"
#include "model/TPlano.h"

std::optional<ValoresPlano> ValoresDoPlano(const TPlano* plano)
{
    if (!plano || !plano->carregado())
        return std::nullopt;
    ValoresPlano v;
    v.DataInicioPlano = LeDataUsuario(plano->DataInicioPlano());
    v.NomeEmpresa = plano->NomeEmpresa();
    v.DataInicioImplantacao = plano->DataInicioImplantacao();
    return v;
}
