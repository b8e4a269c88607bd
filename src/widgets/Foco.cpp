/*
 * Sorts a focus change by its Qt reason into the user's own move or not.
 */
#include "widgets/Foco.h"

namespace foco {

bool MovidoPeloUsuario(Qt::FocusReason motivo)
{
    // Any other reason, such as a popup, menu bar or window activation, gives false.
    return motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
           motivo == Qt::ShortcutFocusReason || motivo == Qt::MouseFocusReason;
}

} // namespace foco
