#pragma once

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace bv::richtext {

// A document laid out in pages for one paint device (a printer, a PDF writer,
// a preview image). The page is the document's page set-up (paper size and
// margins); fonts are measured on the device itself, so the pages counted here
// are the pages painted on it. The painter's origin is the top left corner of
// the paper (a printer in full-page mode, a PDF writer without margins).
class PageLayout {
public:
    PageLayout(const QTextDocument& doc, QPaintDevice* device);
    ~PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    int pageCount() const;
    // The page (from 1) that shows the line at a character position of the
    // document; positions past the end answer the last page.
    int pageOf(int position) const;
    // Paints page n (from 1) with the painter, which must be active on the
    // device given at construction or on one of the same resolution.
    void paintPage(int page, QPainter& painter) const;
    // Makes a change to the laid-out copy of the document (a page break, as
    // its source has just been given): the pages follow it, laid out again
    // from where it is on rather than from the start.
    void change(const std::function<void(QTextDocument&)>& edit);

private:
    void closeBrokenTables(int page, QPainter& painter) const;

    std::unique_ptr<QTextDocument> doc_;
    QPaintDevice* device_;
    double pageWidth_ = 0, pageHeight_ = 0;
};

// Page count of a document on a device, an empty document counting one page.
int pageCount(const QTextDocument& doc, QPaintDevice* device);

} // namespace bv::richtext
