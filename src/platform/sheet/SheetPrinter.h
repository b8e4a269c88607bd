#pragma once
// Prints sheets of a workbook, each with its own page set-up, as one job on
// a printer or a PDF writer.
#include "platform/sheet/SheetAccess.h"

#include <QPagedPaintDevice>

namespace bv::sheet {

struct PrintResult {
    bool ok = false;
    int pages = 0;
    QString error;
};

// Sheets are numbered from 1; an empty list prints the current sheet. Each
// sheet's pages take its paper and orientation where the device allows a
// change between pages (PDF); elsewhere the page is fitted into the
// device's page keeping its aspect.
PrintResult printSheets(const WorkbookAccess& book, const QList<int>& sheets, QPagedPaintDevice& device);

// The same with an explicit set-up for one sheet (a print copy's set-up).
PrintResult printSheet(const SheetAccess& sheet, const PrintSetup& setup, QPagedPaintDevice& device,
                       const QString& fileName = {});

} // namespace bv::sheet
