/*
 * Keeps a document's page set-up as a six-entry list property on the document and reads it back; a
 * property that is missing or not exactly six entries long gives the defaults of PageSetup.
 */
#include "platform/richtext/PageSetup.h"

#include <QTextDocument>
#include <QVariant>

namespace bv::richtext {

namespace {
constexpr const char* kProperty = "bvPageSetup";
}

PageSetup pageSetup(const QTextDocument& doc)
{
    PageSetup s;
    const QVariantList v = doc.property(kProperty).toList();
    // Entries are read in the order setPageSetup writes them: width, height, then left, right, top
    // and bottom margins.
    if (v.size() == 6) {
        s.width = v[0].toInt();
        s.height = v[1].toInt();
        s.marginLeft = v[2].toInt();
        s.marginRight = v[3].toInt();
        s.marginTop = v[4].toInt();
        s.marginBottom = v[5].toInt();
    }
    return s;
}

void setPageSetup(QTextDocument& doc, const PageSetup& s)
{
    doc.setProperty(
        kProperty, QVariantList{s.width, s.height, s.marginLeft, s.marginRight, s.marginTop, s.marginBottom});
}

} // namespace bv::richtext
