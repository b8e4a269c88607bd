#pragma once

#include <QByteArray>
#include <QSize>
#include <QTextImageFormat>

class QTextDocument;

namespace bv::richtext {

struct PageSetup;

// Pictures live in the document as resources holding their encoded bytes
// (PNG or JPEG), named after their contents, so that they are written back
// exactly as they were read.

// Adds the encoded picture to the document and answers an image format that
// shows it (no size set). Unknown data answers a format without a name. A
// PNG that Qt's decoder refuses but a tolerant reader takes (see
// mendedPng) is kept mended.
QTextImageFormat addImage(QTextDocument& doc, const QByteArray& bytes, const char* ext);

// A PNG as a strict decoder takes it, from one that tolerant readers show
// although it breaks the format's rules in ways that lose nothing: chunk
// checksums that are wrong, a file cut after its image data (no IEND, or
// a last chunk shorter than it says), image data a few bytes short or long
// for the picture's size (rows without their filter byte, say). The bytes
// as given when they need nothing, or when they are beyond mending (no PNG
// signature, no header, image data that does not inflate).
QByteArray mendedPng(const QByteArray& bytes);

// Adds a picture file's bytes of any kind Qt reads: PNG and JPEG as they are,
// other kinds as PNG. The format answered has the picture's natural size
// (its own resolution, 96 dpi when it has none); no name when the bytes are
// not a picture.
QTextImageFormat addPicture(QTextDocument& doc, const QByteArray& bytes);

// Keeps a picture within the text of the document's page: no wider than the
// page less its side margins, no taller than the page less its top and
// bottom margins, its proportions kept. Sizes in layout units; a picture
// without a size is left as it is.
void fitToPage(QTextImageFormat& picture, const QTextDocument& doc);
void fitToPage(QTextImageFormat& picture, const PageSetup& page);

// Pixel size of encoded picture data (from its header).
QSize imagePixelSize(const QByteArray& bytes);

struct EncodedImage {
    QByteArray bytes;
    bool jpeg = false;
    QSize pixels;
};

// The encoded bytes behind an image format's name: the stored bytes, or the
// picture encoded as PNG when the document holds only a decoded image.
EncodedImage encodedImage(const QTextDocument& doc, const QString& name);

} // namespace bv::richtext
