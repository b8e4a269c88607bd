#pragma once
// Writes a workbook as an .xlsx file that spreadsheet programs open: sheet
// names, values, formulas with their last results, number formats, fonts,
// fills, borders, alignment, column widths, row heights, hidden rows and
// columns, frozen rows, protection and page set-up.
#include "platform/sheet/SheetAccess.h"

namespace bv::sheet {

struct XlsxResult {
    bool ok = false;
    QString error;
};

// The width in points a spreadsheet program gives, in the file, a column
// `chars` characters wide in the workbook: the file counts its widths in
// digits of its standard font (Liberation Sans 10), a little wider than the
// sheet printer's unit.
double xlsxColumnPoints(double chars);

// Sheets are numbered from 1; an empty list writes every sheet. The file
// is written under a temporary name beside the target and renamed into
// place only when complete. `path` names the file itself: a symbolic link
// there is replaced by the file (callers pass the file a link names).
XlsxResult exportXlsx(const WorkbookAccess& book, const QString& path, const QList<int>& sheets = {});

// A sheet name that spreadsheet programs accept: "/", "\\" and ":" become
// "-", brackets parentheses, "*" and "?" go; at most 31 characters, cut
// after a whole word when the name is longer; not empty; unique (letter
// case ignored) among the names given, with " (2)", " (3)"...
QString xlsxSheetName(const QString& name, const QStringList& taken);

} // namespace bv::sheet
