#pragma once
// The grid view's cells on the clipboard. A copy offers them three ways:
// exact values (numbers as numbers, texts, booleans, error values) for
// another grid of the program, in a form of its own; the entries as
// tab-separated text for any program; the values as shown, as an HTML
// table, for word processors. A paste reads the exact values when they are
// there, else the text.
#include "platform/sheet/ClipboardText.h"
#include "platform/sheet/SheetAccess.h"

#include <QList>
#include <QRect>

class QMimeData;

namespace bv::sheet {

// The cells of `area` (1-based columns x, rows y) of a sheet, owned by the caller.
QMimeData* mimeForCells(const SheetAccess& sheet, const QRect& area);

// A block read from the clipboard: exact values, or else text entries;
// height and width are 0 when there is nothing to paste.
struct ClipboardBlock {
    QList<QList<CellData>> values;
    TextBlock entries;
    int height = 0;
    int width = 0;
};
ClipboardBlock blockFromMime(const QMimeData& mime);

} // namespace bv::sheet
