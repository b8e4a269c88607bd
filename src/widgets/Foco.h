#pragma once
// The keyboard focus of a field as its user sees it: moved into by the
// user, or gone for a while and come back to where it was. A field selects
// its text only when the user moves into it, and judges its entry only when
// the user leaves it; a menu, a popup, a dialog or a long task between two
// keys leaves the entry, its text and its cursor as they were, so that the
// next key goes on after the last.
#include <Qt>

namespace foco {

// The user moved into the field: Tab, Shift+Tab, a shortcut or a click.
bool MovidoPeloUsuario(Qt::FocusReason motivo);

// Whether the focus left a field for a while (a dialog, a menu, a popup, a
// long task) and comes back to it is the grid's rule too:
// bv::sheet::isPassingFocusLoss, in platform/sheetview/FocusLoss.h.

} // namespace foco
