#pragma once
// Number fields of the detailed screens (prices, rates, amounts): how they
// show a stored number, give it back and tidy up when the user leaves them.
//
// A field remembers the text it showed after reading and the number that
// text stands for: while the user leaves the field alone, writing gives the
// stored number back exactly, even when it has more decimals than the
// field shows, so that reading and writing a screen changes nothing.
#include "dataentry/framework/ValidadorNumeroED.h"

class QLineEdit;
class QString;
class QWidget;

namespace campoed {

// A right-aligned field that selects its whole text when it gets the focus
// and takes only the typing of a number of its kind.
QLineEdit* Cria(const QString& nome, int largura, NumeroED tipo = NumeroED::Positivo);
// Shows a number read from the store.
void Mostra(QLineEdit* campo, double valor, int decimais, bool agrupa);
// The number the field holds as the user types numbers; `ok` says whether
// it is one.
double Numero(const QLineEdit* campo, bool* ok);
// The number to store: the one read while the text is unchanged, else the
// typed one.
double Valor(const QLineEdit* campo, bool* ok);
// Leaving the field: a blank becomes "0" when `zeraVazio`, a number is
// shown in the field's format.
void ArrumaAoSair(QLineEdit* campo, int decimais, bool agrupa, bool zeraVazio = true);

} // namespace campoed
