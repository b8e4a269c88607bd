#pragma once
#include "model/Modelo.h"
