#pragma once
// Tab-separated and HTML forms of a block of cells on the clipboard, as
// spreadsheet programs exchange them.
#include <QList>
#include <QString>
#include <QStringList>

namespace bv::sheet {

using TextBlock = QList<QStringList>; // rows of cells

// Tab between cells, CR LF after every row; a field holding a tab, a line
// break or a double quote is quoted with its quotes doubled.
QString blockToTsv(const TextBlock& block);

// The reverse. Quoted fields may hold tabs and line breaks; a final line
// break does not make an extra row; ragged rows stay ragged.
TextBlock blockFromTsv(const QString& text);

// A plain HTML table of the texts (escaped), for programs that prefer it.
QString blockToHtml(const TextBlock& block);

} // namespace bv::sheet
