// A header of app through a link in model's own folder.
#include "model/Ligado.h"
int atalho() { return Limite; }
