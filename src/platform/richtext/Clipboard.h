#pragma once
// Rich text through the clipboard and drag and drop. A copy carries RTF
// (pictures inside it), HTML with the pictures as data: URLs, and plain
// text, so that the pictures travel to another document of this program and
// to other programs. A paste takes, in this order: RTF (as word processors
// put it there), HTML (web pages, word processors), a picture alone, plain
// text. HTML goes into the document through our RTF layer, so that what a
// paste shows is what saving and loading the text keeps.
#include <QString>
#include <QStringList>

class QMimeData;
class QTextCursor;

namespace bv::richtext {

// The MIME types under which RTF is read from the clipboard.
const QStringList& rtfMimeTypes();

// The cursor's selection as clipboard data (empty data without a selection).
QMimeData* mimeDataFromSelection(const QTextCursor& selection);

// Whether the data holds something insertMimeData takes.
bool canInsertMimeData(const QMimeData& data);

// Inserts the data at the cursor, replacing its selection, as one undo step;
// the cursor ends after what went in. False when nothing could be taken.
bool insertMimeData(QTextCursor& cursor, const QMimeData& data);

// Inserts HTML at the cursor as insertMimeData does. Pictures given as data:
// URLs or local files go in with their bytes; a picture that cannot be read
// leaves its alternative text, never an empty frame. Transparent
// backgrounds are no background. False when the HTML holds nothing.
bool insertHtml(QTextCursor& cursor, const QString& html);

} // namespace bv::richtext
