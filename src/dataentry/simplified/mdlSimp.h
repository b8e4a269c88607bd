#pragma once
// By-value transfer between the store and the screens of the simplified
// family, and the parsing of what the user types in their fields.
#include "platform/sheet/Value.h"

#include <QString>
#include <QStringList>

class ArmazemED;
namespace bv::sheet {
class Workbook;
}

namespace simp {

// A stored cell as a number cell of a grid shows it (ValorNumericoArmazenado).
bv::sheet::Value ValorNumerico(const ArmazemED& armazem, int linha, int coluna);
// A number of a screen into the store. A 0 over a blank cell leaves it
// blank (ArmazemED::ZeroSobreBranco): the screens show a blank as 0, the projections compute it as 0
// and the change of template takes it as blank, so a screen saved as it
// was read leaves the store as it was, cell for cell.
void DefineNumero(ArmazemED& armazem, int linha, int coluna, double valor);
// A name cell of a grid as the store takes it: its text (a number as
// the grid shows it).
QString TextoDaGrade(const bv::sheet::Workbook& grade, int planilha, int linha, int coluna);

// A field's text as a number, the way the user types numbers; `ok` false
// when blank or not a number.
double NumeroDoCampo(const QString& texto, bool* ok);
// The money format of the grids: the user's currency sign, two decimals,
// grouping, negatives red in parentheses, zero as a dash.
QString FormatoDinheiro();

// The findings of a number field, in the order the screens report them:
// an empty text gives `vazio` (when there is one) and `invalido` (an empty
// text is no number either); a text that is no number `invalido`; a number
// below 0 (or not above 0, with `zeroRecusado`) `negativo`.
struct MensagensCampo {
    QString vazio, invalido, negativo;
    bool zeroRecusado = false;
};
QStringList VerificaNumero(const QString& texto, const MensagensCampo& mensagens);

} // namespace simp
