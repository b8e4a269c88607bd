#pragma once
// Whether a widget's focus loss is a departure. A menu, a popup, a dialog
// or a long task between two keys takes the focus for a while and gives it
// back: an entry open in the widget stays open, with its text and cursor,
// so that the next key goes on after the last. Shared by the grid's cell
// editor and every input field above it.

class QFocusEvent;
class QWidget;

namespace bv::sheet {

// The focus left `widget` for a while: another window brought up (a
// dialog, a message, the preview), a menu or a popup over the widget, the
// menu bar taking the keys, or the window disabled while a long task runs.
bool isPassingFocusLoss(const QFocusEvent& event, const QWidget& widget);

} // namespace bv::sheet
