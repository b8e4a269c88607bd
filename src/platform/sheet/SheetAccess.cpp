#include "platform/sheet/SheetAccess.h"

#include <QLocale>

namespace bv::sheet {

QString SheetAccess::defaultEntryText(const CellData& cell)
{
    if (!cell.formula.isEmpty())
        return u'=' + cell.formula;
    switch (cell.type) {
    case CellType::Number: {
        QLocale br(QLocale::Portuguese, QLocale::Brazil);
        br.setNumberOptions(QLocale::OmitGroupSeparator);
        return br.toString(cell.number, 'g', QLocale::FloatingPointShortest);
    }
    case CellType::Boolean:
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
