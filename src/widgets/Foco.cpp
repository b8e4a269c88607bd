#include "widgets/Foco.h"

#include <QFocusEvent>
#include <QWidget>

namespace foco {

bool MovidoPeloUsuario(Qt::FocusReason motivo)
{
    return motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
           motivo == Qt::ShortcutFocusReason || motivo == Qt::MouseFocusReason;
}

bool SaidaPassageira(const QFocusEvent& evento, const QWidget& campo)
{
    const Qt::FocusReason motivo = evento.reason();
    return motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason ||
           motivo == Qt::MenuBarFocusReason || !campo.isEnabled();
}

} // namespace foco
