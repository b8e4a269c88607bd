#pragma once
// The number fields of the data-entry screens: the validator of each kind
// (foundation/ValidadorNumeroED.h) given to a field the program handles
// itself.
#include "foundation/ValidadorNumeroED.h"

class QLineEdit;

// Gives the field the validator of its kind (owned by the field) and
// returns the field. Left with a text that is no number yet ("24.90"), the
// field says beside it how the number is typed. For fields the program
// handles itself; the screens' number fields use CampoNumeroED.
QLineEdit* AceitaNumero(QLineEdit* campo, NumeroED tipo = NumeroED::Positivo);
