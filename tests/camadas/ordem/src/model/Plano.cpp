// The model links the shell above it, and so may include it: the link and
// the include both go up the layers.
#include "model/Modelo.h"
#include "shell/Janela.h"
