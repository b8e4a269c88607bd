#pragma once

#include <QByteArray>

class QTextDocument;
class QTextCursor;

namespace bv::richtext {

// Replaces the document's contents with the RTF text, including its page
// set-up. Input is read as far as it is sound: unknown control words and
// ignorable destinations are skipped, malformed input never throws.
void readRtf(const QByteArray& rtf, QTextDocument& doc);

// Inserts RTF at the cursor (replacing its selection), as a paste does. Each
// \par in the text breaks a paragraph at the insertion point; the page set-up
// of the text is ignored.
void insertRtf(QTextCursor& cursor, const QByteArray& rtf);

// True when the bytes start (after blanks) with "{\rtf".
bool looksLikeRtf(const QByteArray& bytes);

} // namespace bv::richtext
