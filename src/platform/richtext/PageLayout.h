#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace bv::richtext {

// A document laid out in pages for one paint device (a printer, a PDF writer,
// a preview image). The page is the document's page set-up (paper size and
// margins); fonts are measured on the device itself, so the pages counted here
// are the pages painted on it. The painter's origin is the top left corner of
// the paper (a printer in full-page mode, a PDF writer without margins).
//
// Any length of text is laid out, at a cost that grows with the text:
// - Qt analyses a paragraph's whole text again whenever it paints any line
//   of it, so a paragraph of more than `kLongParagraph` characters is laid
//   out as paragraphs of about `kParagraphPart` characters, cut after a
//   space; each part but the last ends in a short line, and the parts carry
//   no space or indent between them;
// - Qt, laying out each line, looks ahead to the next place it may break a
//   line at, so a run of more than `kUnbrokenRun` characters without one
//   (a word longer than many lines) is cut into parts of about that length
//   in the same way, and costs what the same length of words costs;
// - Qt's layout coordinates end at about 2^25 device units (some 2,400 A4
//   pages at 1200 dpi), so the pages are laid out in runs of fewer pages than
//   that, each run starting on a new page at a paragraph.
// Positions are always those of the document given.
class PageLayout {
public:
    static constexpr int kLongParagraph = 60000;
    static constexpr int kParagraphPart = 10000;
    static constexpr int kUnbrokenRun = 1000;

    // `proceed`, when given, is asked between paragraphs as the pages are
    // laid out; once it answers false the layout stops there, incomplete.
    PageLayout(const QTextDocument& doc, QPaintDevice* device, const std::function<bool()>& proceed = {});
    ~PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    // Pages at the end that would hold nothing but empty paragraphs are not
    // counted, nor printed.
    int pageCount() const;
    // False when `proceed` stopped the layout: the pages are then of no use.
    bool complete() const { return complete_; }
    // The page (from 1) that shows the line at a character position of the
    // document; positions past the end answer the last page.
    int pageOf(int position) const;
    // Paints page n (from 1) with the painter, which must be active on the
    // device given at construction or on one of the same resolution.
    void paintPage(int page, QPainter& painter) const;
    // Makes a change at a position of the document (a page break, as the
    // document itself has just been given) to the laid-out copy: `edit` gets
    // the copy that holds the position and the position in it. The pages
    // follow it, laid out again from where it is on rather than from the start.
    void change(int position, const std::function<void(QTextDocument&, int)>& edit);

private:
    struct Run;
    void addRuns(std::unique_ptr<QTextDocument> doc, const std::function<bool()>& proceed);
    void setUp(QTextDocument& doc) const;
    void number();
    size_t runAtPosition(int layoutPosition) const; // index in runs_
    int layoutPosition(int position) const;
    void closeBrokenTables(const Run& run, int page, QPainter& painter) const;

    std::vector<Run> runs_;
    std::vector<int> cuts_; // positions of the document where a paragraph was cut
    QPaintDevice* device_;
    bool complete_ = true;
    double pageWidth_ = 0, pageHeight_ = 0;
    double marginLeft_ = 0, marginRight_ = 0, marginTop_ = 0, marginBottom_ = 0; // twips
};

// Page count of a document on a device, an empty document counting one page.
int pageCount(const QTextDocument& doc, QPaintDevice* device);

} // namespace bv::richtext
