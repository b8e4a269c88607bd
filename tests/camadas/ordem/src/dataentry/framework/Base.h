#pragma once
// The framework reaches up into a family built in the same library.
#include "app/Proprio.h"
#include "dataentry/detailed/Tela.h"
