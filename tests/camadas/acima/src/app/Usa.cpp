// A layer below the windows that reaches up into them: refused twice, by
// the folder's name and by a path relative to the file.
#include "Proprio.h"
#include "model/Modelo.h"
#include "shell/Janela.h"
#include "../shell/Janela.h"

#include <QString>
