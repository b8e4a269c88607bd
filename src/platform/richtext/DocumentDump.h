#pragma once

#include <QString>

class QTextDocument;

namespace bv::richtext {

// A canonical text dump of a document: its blocks, fragments, tables and
// pictures with their effective formats in twips and points. Two documents
// that show the same thing dump the same; tests compare documents with it.
QString dumpDocument(const QTextDocument& doc);

} // namespace bv::richtext
