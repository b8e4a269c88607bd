// A folder the order does not know.
#include "model/Modelo.h"
