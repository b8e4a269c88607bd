#pragma once

class QTextDocument;

namespace bv::richtext {

// The page a document is laid out on, in twips. Kept with the document so that
// it travels through RTF (\paperw, \paperh, \margl...) and pagination.
struct PageSetup {
    int width = 11906; // A4
    int height = 16838;
    int marginLeft = 1440;
    int marginRight = 1440;
    int marginTop = 1440;
    int marginBottom = 1440;

    bool operator==(const PageSetup&) const = default;
};

// The largest page side word processors lay out (22 inches); a page read
// from a file is no larger.
inline constexpr int kLargestPage = 31680;

PageSetup pageSetup(const QTextDocument& doc);
void setPageSetup(QTextDocument& doc, const PageSetup& setup);

} // namespace bv::richtext
