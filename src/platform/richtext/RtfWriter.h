#pragma once

#include <QByteArray>

class QTextDocument;
class QTextCursor;

namespace bv::richtext {

// The document as 7-bit RTF: non-ASCII characters as \uN with a code page
// 1252 fallback, pictures as PNG or JPEG blips, the page set-up in \paperw,
// \paperh and \marg*.
QByteArray writeRtf(const QTextDocument& doc);

// The cursor's selection as RTF; the whole document when nothing is selected.
QByteArray writeRtf(const QTextCursor& selection);

} // namespace bv::richtext
