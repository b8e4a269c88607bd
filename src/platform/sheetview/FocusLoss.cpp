/*
 * Tells a passing focus loss from a departure by the event's reason and by whether the widget is
 * still enabled.
 */
#include "platform/sheetview/FocusLoss.h"

#include <QFocusEvent>
#include <QWidget>

namespace bv::sheet {

bool isPassingFocusLoss(const QFocusEvent& event, const QWidget& widget)
{
    const Qt::FocusReason reason = event.reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason || !widget.isEnabled();
}

} // namespace bv::sheet
