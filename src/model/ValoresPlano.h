#pragma once
// What the open plan gives to the constant parameters (company name, start
// of the plan, start of implementation).
#include "foundation/Objetos.h"

#include <optional>

class TPlano;

// The plan's values; nullopt when there is no loaded plan.
std::optional<ValoresPlano> ValoresDoPlano(const TPlano* plano);
