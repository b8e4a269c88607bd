// Headers the check cannot name without the preprocessor.
#include "app/Proprio.h"
#define CABECALHO "shell/Janela.h"
#include CABECALHO
#  include_next PROXIMO
#include \
    "shell/Janela.h"
#includes "not an include"
