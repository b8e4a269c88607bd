#pragma once
#include "app/Proprio.h"
struct Janela {};
