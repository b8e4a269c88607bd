/*
 * Turns a rectangle of sheet cells into clipboard data, and reads such data back into a block for
 * pasting. mimeForCells walks the area row by row and builds three forms at once: the entry texts
 * as tab-separated text, the shown texts as an HTML table, and a compact JSON array of rows under
 * the program's own MIME type. Each cell in the JSON is an object with one key. blockFromMime
 * prefers that JSON and rebuilds typed CellData from the key each object carries. Without it, the
 * plain text is read as entries, and either way the block's height and width are measured.
 */
#include "platform/sheetview/GridClipboard.h"

#include "platform/sheetview/GridModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <algorithm>

namespace bv::sheet {

namespace {
// The MIME type of the exact form. A paste looks for it first, so copy and paste must use the same
// string.
const char* const kCellsMime = "application/x-bravento-cells";
} // namespace

QMimeData* mimeForCells(const SheetAccess& sheet, const QRect& area)
{
    TextBlock text, shown;
    QJsonArray rows;
    for (int r = area.top(); r <= area.bottom(); ++r) {
        QStringList textRow, shownRow;
        QJsonArray jsonRow;
        for (int c = area.left(); c <= area.right(); ++c) {
            const CellData cell = sheet.cell(r, c);
            CellData value = cell;
            // The formula is dropped so that the entry text is the value itself: a formula giving
            // 3 copies as 3, not as the formula.
            value.formula.clear();
            textRow.append(GridModel::entryText(value));
            shownRow.append(cell.display);
            QJsonObject o;
            // The key names the type: n number, b boolean, t text, e error. An empty cell is an
            // empty object, which still holds its place in the row.
            switch (cell.type) {
            case CellType::Number:
                o[QStringLiteral("n")] = cell.number;
                break;
            case CellType::Boolean:
                // A boolean lives in number, nonzero for true.
                o[QStringLiteral("b")] = cell.number != 0;
                break;
            case CellType::Text:
                o[QStringLiteral("t")] = cell.text;
                break;
            case CellType::Error:
                o[QStringLiteral("e")] = cell.text;
                break;
            case CellType::Empty:
                break;
            }
            jsonRow.append(o);
        }
        text.append(textRow);
        shown.append(shownRow);
        rows.append(jsonRow);
    }
    auto* mime = new QMimeData;
    mime->setText(blockToTsv(text));
    mime->setHtml(blockToHtml(shown));
    mime->setData(QString::fromLatin1(kCellsMime), QJsonDocument(rows).toJson(QJsonDocument::Compact));
    return mime;
}

ClipboardBlock blockFromMime(const QMimeData& mime)
{
    ClipboardBlock block;
    QList<QList<CellData>>& values = block.values;
    TextBlock& entries = block.entries;
    int& height = block.height;
    int& width = block.width;
    const QByteArray exact = mime.data(QString::fromLatin1(kCellsMime));
    if (!exact.isEmpty()) {
        for (const QJsonValue& rowValue : QJsonDocument::fromJson(exact).array()) {
            QList<CellData> row;
            for (const QJsonValue& v : rowValue.toArray()) {
                const QJsonObject o = v.toObject();
                // An object with none of the known keys, such as an empty cell's, leaves d as
                // constructed.
                CellData d;
                if (o.contains(QStringLiteral("n"))) {
                    d.type = CellType::Number;
                    d.number = o.value(QStringLiteral("n")).toDouble();
                } else if (o.contains(QStringLiteral("b"))) {
                    d.type = CellType::Boolean;
                    d.number = o.value(QStringLiteral("b")).toBool() ? 1 : 0;
                } else if (o.contains(QStringLiteral("t"))) {
                    d.type = CellType::Text;
                    d.text = o.value(QStringLiteral("t")).toString();
                } else if (o.contains(QStringLiteral("e"))) {
                    d.type = CellType::Error;
                    d.text = o.value(QStringLiteral("e")).toString();
                }
                row.append(d);
            }
            // Rows may differ in length, and the width is that of the longest: rows of 2 and 3
            // cells make a block 3 wide.
            width = std::max(width, int(row.size()));
            values.append(row);
        }
        height = int(values.size());
    } else if (mime.hasText()) {
        // Without the exact form, tab-separated text from any program is split into rows of
        // entries. With neither form, the block stays 0 by 0.
        entries = blockFromTsv(mime.text());
        height = int(entries.size());
        for (const QStringList& row : entries)
            width = std::max(width, int(row.size()));
    }
    return block;
}

} // namespace bv::sheet
