// A header of app by its bare name, found through app's folder.
#include "base/Base.h"
#include "Servico.h"
int plano() { return servico() + base(); }
