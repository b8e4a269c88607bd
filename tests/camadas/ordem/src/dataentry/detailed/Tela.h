#pragma once
#include "dataentry/framework/Base.h"
