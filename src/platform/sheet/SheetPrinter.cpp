/*
 * Prints one or more sheets into one paged device. printSheets turns sheet numbers into jobs, each
 * holding that sheet's stored page set-up, and printSheet makes one job from a given set-up; both
 * hand the jobs to run. run paginates each job, opens the painter for the first page and asks the
 * device for a new page for each later one, setting the page layout again before every page. The
 * first failure ends the job and is reported in the result's error, with the pages painted so far
 * still counted.
 */
#include "platform/sheet/SheetPrinter.h"

#include "platform/sheet/SheetPaginator.h"

#include <QPainter>
#include <QPrinter>

namespace bv::sheet {

namespace {

void preparePage(QPagedPaintDevice& device, const SheetPaginator& pages)
{
    // Full-page mode puts the painter's origin at the paper's corner instead of inside the printer
    // margins, so the target rectangle in run spans the whole sheet of paper.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    device.setPageLayout(pages.pageLayout()); // refused by some printers once active
}

struct Job {
    const SheetAccess* sheet;
    PrintSetup setup;
};

PrintResult run(const QList<Job>& jobs, QPagedPaintDevice& device, const QString& fileName)
{
    PrintResult result;
    QPainter painter;
    for (const Job& job : jobs) {
        const SheetPaginator pages(*job.sheet, job.setup);
        HeaderFooterContext context;
        context.sheetName = job.sheet->name();
        context.fileName = fileName;
        for (int n = 1; n <= pages.pageCount(); ++n) {
            // The layout is applied before begin() for the first page and before newPage() for the
            // others, because a page takes the layout that is set when it starts.
            if (!painter.isActive()) {
                preparePage(device, pages);
                if (!painter.begin(&device)) {
                    result.error = QStringLiteral("Não foi possível iniciar a impressão.");
                    return result;
                }
            } else {
                preparePage(device, pages);
                if (!device.newPage()) {
                    result.error = QStringLiteral("Não foi possível iniciar uma nova página.");
                    painter.end();
                    return result;
                }
            }
            // Width and height are read after each layout change, so every page's target follows
            // that page's own paper and orientation.
            const QRectF target(0, 0, device.width(), device.height());
            pages.paintPage(n, painter, target, context);
            ++result.pages;
        }
    }
    // An empty job list, or sheets that paginate to no pages, leaves the painter unopened; that
    // counts as success with zero pages.
    if (painter.isActive())
        result.ok = painter.end();
    else
        result.ok = true; // nothing to print
    return result;
}

} // namespace

PrintResult printSheets(const WorkbookAccess& book, const QList<int>& sheets, QPagedPaintDevice& device)
{
    QList<int> list = sheets;
    if (list.isEmpty())
        list.append(book.currentSheet());
    QList<Job> jobs;
    for (int s : list) {
        // Numbers are checked against 1..sheetCount before book.sheet is asked; any number outside
        // the range, such as 0 or sheetCount + 1, stops the whole print before a page is drawn,
        // with ok false.
        const SheetAccess* sheet = s >= 1 && s <= book.sheetCount() ? book.sheet(s) : nullptr;
        if (!sheet) {
            PrintResult bad;
            bad.error = QStringLiteral("Planilha inexistente: %1").arg(s);
            return bad;
        }
        // Each sheet prints with its own stored page set-up, unlike printSheet where the caller
        // supplies one.
        jobs.append({sheet, sheet->pageSetup()});
    }
    return run(jobs, device, book.fileName());
}

PrintResult printSheet(const SheetAccess& sheet, const PrintSetup& setup, QPagedPaintDevice& device,
                       const QString& fileName)
{
    return run({Job{&sheet, setup}}, device, fileName);
}

} // namespace bv::sheet
