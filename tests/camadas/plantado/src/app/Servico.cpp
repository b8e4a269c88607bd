#include "app/Servico.h"
#include "base/Base.h"
int servico() { return base() + 1; }
