#pragma once
// The number fields of the plan's dialogs, taking what is typed and pasted
// as the data-entry fields and grid cells do, through the shared controller
// (widgets/CampoNumero.h): every key goes into the field, and a character
// that never belongs there brings the tip at once; the entry is judged
// whole when the field is left or Enter is pressed, and one that is no
// number of the kind within the field's range ("1,5" products, "abc"
// minutes, "5" per cent of zoom) is refused with a beep and the tip beside
// the field, which shows its value before the entry again. A paste that
// would make no such number is refused at once. A blank entry is left to
// the dialog's own checks, which say what a blank means there.
#include "foundation/ValidadorNumeroED.h"

#include <QString>

class QLineEdit;
class QWidget;

namespace campodialogo {

// Gives the field the rule; `foco` is the widget that takes the focus and
// the keys for it (an editable combo box for its line edit), the field
// itself when null.
QLineEdit* Prepara(QLineEdit* campo, NumeroED tipo, double minimo, double maximo, QWidget* foco = nullptr);
void DefineFaixa(QLineEdit* campo, double minimo, double maximo);

// Whether the field refused an entry when it was last left, with nothing
// typed since; asking clears it. The dialog's OK, clicked away from a
// refused entry, then stays open with the tip in sight.
bool AcabouDeRecusar(QLineEdit* campo);
// The tip given at the last refusal (empty when none yet).
QString UltimaDica(const QLineEdit* campo);

} // namespace campodialogo
