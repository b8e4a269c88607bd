/*
 * Builds the text a user edits for a cell: "=" and its formula when it has one, else its constant
 * written as a Brazilian user types it, and empty for an empty cell.
 */
#include "platform/sheet/SheetAccess.h"

#include <QLocale>
#include <cmath>

namespace bv::sheet {

QString SheetAccess::defaultEntryText(const CellData& cell)
{
    if (!cell.formula.isEmpty())
        return u'=' + cell.formula;
    switch (cell.type) {
    case CellType::Number: {
        QLocale br(QLocale::Portuguese, QLocale::Brazil);
        // Without group separators, 1234.5 reads back as "1234,5", not "1234,5" with a thousands
        // dot.
        br.setNumberOptions(QLocale::OmitGroupSeparator);
        // Every digit, plainly written ("600000", not "6E+05"), but for
        // magnitudes no one types out.
        const double a = std::fabs(cell.number);
        // Zero and magnitudes from 1E-9 up to below 1E+15 are written in full with their shortest
        // digits; others fall to 'g' notation.
        const bool plain = a == 0 || (a >= 1e-9 && a < 1e15);
        return br.toString(cell.number, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    }
    case CellType::Boolean:
        // Any nonzero number counts as true.
        return cell.number != 0 ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    case CellType::Text:
    case CellType::Error:
        return cell.text;
    case CellType::Empty:
        break;
    }
    return {};
}

} // namespace bv::sheet
