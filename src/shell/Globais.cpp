#include "shell/Globais.h"

bool AutoGravacaoAtiva = true;
