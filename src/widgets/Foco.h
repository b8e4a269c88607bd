#pragma once
// The keyboard focus of a field as its user sees it: moved into by the
// user, or gone for a while and come back to where it was. A field selects
// its text only when the user moves into it, and judges its entry only when
// the user leaves it; a menu, a popup, a dialog or a long task between two
// keys leaves the entry, its text and its cursor as they were, so that the
// next key goes on after the last.
#include <Qt>

class QFocusEvent;
class QWidget;

namespace foco {

// The user moved into the field: Tab, Shift+Tab, a shortcut or a click.
bool MovidoPeloUsuario(Qt::FocusReason motivo);

// The focus left `campo` for a while: another window brought up (a dialog,
// a message, the preview), a menu or a popup over the field, the menu bar
// taking the keys, or the window disabled while a long task runs. The
// field is not left, and the focus comes back to it.
bool SaidaPassageira(const QFocusEvent& evento, const QWidget& campo);

} // namespace foco
