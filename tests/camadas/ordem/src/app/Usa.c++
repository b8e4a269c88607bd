#include "app/Proprio.h"
#include "shell/Janela.h"
