#pragma once
// One family using the other beside it.
#include "../framework/Base.h"
#include "../detailed/Tela.h"
