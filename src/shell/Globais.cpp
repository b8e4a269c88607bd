#include "shell/Globais.h"

bool AutoGravacaoAtiva = true;
bool ContinuarProcesso = false;
