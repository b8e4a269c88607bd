#include "familia/tela/Grade.h"
int grade() { return 2; }
