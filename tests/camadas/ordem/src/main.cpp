#include "dataentry/simplified/Tela.h"
#include "shell/Janela.h"
