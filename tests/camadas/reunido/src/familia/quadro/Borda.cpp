// A header of tela by its bare name, through the include path.
#include "Grade.h"
int borda() { return grade(); }
