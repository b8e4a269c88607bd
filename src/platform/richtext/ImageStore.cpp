#include "platform/richtext/ImageStore.h"

#include "platform/richtext/PageSetup.h"
#include "platform/richtext/Units.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace bv::richtext {

namespace {

bool isPng(const QByteArray& b)
{
    return b.startsWith("\x89PNG");
}

bool isJpeg(const QByteArray& b)
{
    return b.size() > 2 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xD8;
}

constexpr int kPngSignature = 8;
// PNGs this small have their image data checked to make sure Qt shows
// them: a mistake there is found only so. Larger ones are checked for
// their structure alone, which costs no inflating.
constexpr qsizetype kDecodeCheckLimit = 256 * 1024;
// The resolutions a picture file may state: beyond them it states none.
constexpr double kMinDpi = 10;
constexpr double kMaxDpi = 20000;
// Image data inflated to mend its length, at most.
constexpr qint64 kMaxRawImage = 64 * 1024 * 1024;

quint32 crc32(const char* data, qsizetype size, quint32 crc = 0xFFFFFFFFu)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ uchar(data[i])) & 0xFF] ^ (crc >> 8);
    return crc;
}

quint32 readBE(const QByteArray& b, qsizetype at)
{
    return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16) |
           (quint32(uchar(b[at + 2])) << 8) | quint32(uchar(b[at + 3]));
}

void appendBE(QByteArray& b, quint32 v)
{
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void appendChunk(QByteArray& out, const QByteArray& type, const QByteArray& data)
{
    appendBE(out, quint32(data.size()));
    const QByteArray body = type + data;
    out.append(body);
    appendBE(out, crc32(body.constData(), body.size()) ^ 0xFFFFFFFFu);
}

struct PngChunk {
    QByteArray type;
    QByteArray data;
};

// The chunks of a PNG up to its IEND, and whether the file keeps the rules
// a strict decoder checks (every checksum right, an IEND, nothing cut).
bool readChunks(const QByteArray& b, std::vector<PngChunk>& chunks)
{
    bool sound = true;
    qsizetype at = kPngSignature;
    for (;;) {
        if (at + 8 > b.size())
            return false; // no IEND
        const quint32 length = readBE(b, at);
        const QByteArray type = b.mid(at + 4, 4);
        const qsizetype end = at + 8 + qsizetype(length);
        if (length > 0x7FFFFFFFu || end > b.size()) {
            // Cut short: what is there of image data is kept.
            if (type == "IDAT")
                chunks.push_back({type, b.mid(at + 8)});
            return false;
        }
        PngChunk c{type, b.mid(at + 8, qsizetype(length))};
        if (end + 4 > b.size() ||
            readBE(b, end) != (crc32(b.constData() + at + 4, qsizetype(length) + 4) ^ 0xFFFFFFFFu))
            sound = false;
        const bool last = c.type == "IEND";
        chunks.push_back(std::move(c));
        if (last)
            return sound;
        at = end + 4;
    }
}

bool decodes(const QByteArray& b)
{
    QImage img;
    return img.loadFromData(b) && !img.isNull();
}

// Whether the image data of a PNG is what a strict decoder reads without
// complaint: a header of a kind it knows, a palette where one is needed,
// image data that inflates to exactly the picture's rows, each opening
// with a filter it knows. Inflating costs a fraction of decoding the
// picture; false also when this cannot tell (an interlaced picture, one
// too large for Qt), and the decoder is asked.
bool imageDataSound(const std::vector<PngChunk>& chunks)
{
    if (chunks.empty() || chunks.front().type != "IHDR" || chunks.front().data.size() != 13)
        return false;
    const QByteArray& h = chunks.front().data;
    const quint32 width = readBE(h, 0), height = readBE(h, 4);
    const int depth = uchar(h[8]), colour = uchar(h[9]);
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || h[10] || h[11] || h[12])
        return false;
    int channels = 0;
    switch (colour) {
    case 0:
        channels = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0;
        break;
    case 3:
        channels = depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0;
        break;
    case 2:
    case 4:
    case 6:
        channels = depth == 8 || depth == 16 ? (colour == 2 ? 3 : colour == 4 ? 2 : 4) : 0;
        break;
    }
    if (channels == 0 || qint64(width) * height > kMaxRawImage / 4)
        return false;
    const auto has = [&chunks](const char* type) {
        return std::any_of(chunks.cbegin(), chunks.cend(),
                           [type](const PngChunk& c) { return c.type == type; });
    };
    if (colour == 3 && !has("PLTE"))
        return false;
    const qint64 rowBytes = (qint64(width) * channels * depth + 7) / 8;
    const qint64 expected = (rowBytes + 1) * qint64(height);
    if (expected > kMaxRawImage)
        return false;
    // The image data in one run of chunks, as the decoder reads it.
    QByteArray stream;
    appendBE(stream, quint32(expected));
    int runs = 0;
    for (std::size_t k = 0; k < chunks.size(); ++k)
        if (chunks[k].type == "IDAT") {
            runs += k == 0 || chunks[k - 1].type != "IDAT" ? 1 : 0;
            stream += chunks[k].data;
        }
    if (runs != 1)
        return false;
    const QByteArray raw = qUncompress(stream);
    if (qint64(raw.size()) != expected)
        return false;
    for (qint64 at = 0; at < expected; at += rowBytes + 1)
        if (uchar(raw[qsizetype(at)]) > 4)
            return false;
    return true;
}

// The image data inflated, of the length the header asks for: padded with
// zeros or cut. Null when the header is not one this can count (interlaced
// pictures) or the data does not inflate.
QByteArray rawOfSize(const PngChunk& header, const QByteArray& compressed)
{
    if (header.data.size() < 13)
        return {};
    const quint32 width = readBE(header.data, 0), height = readBE(header.data, 4);
    const int depth = uchar(header.data[8]), colour = uchar(header.data[9]),
              interlace = uchar(header.data[12]);
    const int channels = colour == 0   ? 1
                         : colour == 2 ? 3
                         : colour == 3 ? 1
                         : colour == 4 ? 2
                         : colour == 6 ? 4
                                       : 0;
    if (interlace != 0 || channels == 0 || depth <= 0 || width == 0 || height == 0)
        return {};
    const qint64 rowBytes = (qint64(width) * channels * depth + 7) / 8;
    const qint64 expected = (rowBytes + 1) * qint64(height);
    if (expected > kMaxRawImage)
        return {};
    QByteArray sized;
    appendBE(sized, quint32(expected));
    QByteArray raw = qUncompress(sized + compressed);
    if (raw.isEmpty())
        return {};
    if (qint64(raw.size()) == rowBytes * qint64(height)) {
        // Rows without their filter byte: each row is taken as it is.
        QByteArray rows;
        rows.reserve(qsizetype(expected));
        for (quint32 r = 0; r < height; ++r)
            rows.append('\0').append(raw.mid(qsizetype(r * rowBytes), qsizetype(rowBytes)));
        raw = rows;
    }
    raw.resize(qsizetype(expected), '\0');
    // A filter byte no decoder knows: the row as it is.
    for (qint64 at = 0; at < expected; at += rowBytes + 1)
        if (uchar(raw[qsizetype(at)]) > 4)
            raw[qsizetype(at)] = '\0';
    return raw;
}

} // namespace

QByteArray mendedPng(const QByteArray& bytes)
{
    if (!isPng(bytes))
        return bytes;
    std::vector<PngChunk> chunks;
    const bool sound = readChunks(bytes, chunks);
    if (sound && (bytes.size() > kDecodeCheckLimit || imageDataSound(chunks) || decodes(bytes)))
        return bytes;
    if (chunks.empty() || chunks.front().type != "IHDR")
        return bytes;
    // Checksums made anew, the file ended where it ends.
    auto build = [&chunks, &bytes](const QByteArray* raw) {
        QByteArray out = bytes.left(kPngSignature);
        bool imageWritten = false;
        for (const PngChunk& c : chunks) {
            if (c.type == "IEND")
                break;
            if (c.type == "IDAT" && raw) {
                if (!imageWritten)
                    appendChunk(out, c.type, qCompress(*raw).mid(4));
                imageWritten = true;
                continue;
            }
            appendChunk(out, c.type, c.data);
        }
        appendChunk(out, "IEND", {});
        return out;
    };
    QByteArray mended = build(nullptr);
    if (decodes(mended))
        return mended;
    // Image data of another length than the picture's rows need.
    QByteArray compressed;
    for (const PngChunk& c : chunks)
        if (c.type == "IDAT")
            compressed += c.data;
    const QByteArray raw = rawOfSize(chunks.front(), compressed);
    if (raw.isEmpty())
        return bytes;
    mended = build(&raw);
    return decodes(mended) ? mended : bytes;
}

QTextImageFormat addImage(QTextDocument& doc, const QByteArray& given, const char* ext)
{
    QTextImageFormat f;
    const bool png = isPng(given);
    const bool jpeg = isJpeg(given);
    if (!png && !jpeg)
        return f;
    Q_UNUSED(ext);
    const auto nameOf = [png](const QByteArray& b) {
        return QStringLiteral("bvimg:%1.%2")
            .arg(QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha1).toHex()),
                 png ? QStringLiteral("png") : QStringLiteral("jpg"));
    };
    QString name = nameOf(given);
    QUrl url(name);
    if (doc.resource(QTextDocument::ImageResource, url).isValid()) {
        // A picture the document holds already, kept as given: it needed
        // no mending then and is not checked again.
        f.setName(name);
        return f;
    }
    // A picture Qt would show as a broken-image icon, mended when it can be.
    const QByteArray bytes = png ? mendedPng(given) : given;
    if (bytes != given) {
        name = nameOf(bytes);
        url = QUrl(name);
    }
    if (!doc.resource(QTextDocument::ImageResource, url).isValid())
        doc.addResource(QTextDocument::ImageResource, url, bytes);
    f.setName(name);
    return f;
}

QTextImageFormat addPicture(QTextDocument& doc, const QByteArray& given)
{
    const QByteArray bytes = mendedPng(given);
    const QImage img = QImage::fromData(bytes);
    if (img.isNull())
        return QTextImageFormat();
    QTextImageFormat fmt = addImage(doc, bytes, "");
    if (fmt.name().isEmpty()) {
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        fmt = addImage(doc, png, "png");
        if (fmt.name().isEmpty())
            return fmt;
    }
    // A resolution no picture has (a pixel a metre wide) is taken as none:
    // a dot of a picture would fill the page.
    auto dpi = [](int dotsPerMeter) {
        const double d = dotsPerMeter * 0.0254;
        return d >= kMinDpi && d <= kMaxDpi ? d : 96.0;
    };
    const double dpiX = dpi(img.dotsPerMeterX());
    const double dpiY = dpi(img.dotsPerMeterY());
    fmt.setWidth(twipsToLayout(std::lround(img.width() * 1440.0 / dpiX)));
    fmt.setHeight(twipsToLayout(std::lround(img.height() * 1440.0 / dpiY)));
    return fmt;
}

void fitToPage(QTextImageFormat& picture, const QTextDocument& doc)
{
    fitToPage(picture, pageSetup(doc));
}

void fitToPage(QTextImageFormat& picture, const PageSetup& p)
{
    const double w = picture.width(), h = picture.height();
    if (!(w > 0) || !(h > 0))
        return;
    const double maxW = twipsToLayout(std::max(1440, p.width - p.marginLeft - p.marginRight));
    const double maxH = twipsToLayout(std::max(1440, p.height - p.marginTop - p.marginBottom));
    const double scale = std::min({1.0, maxW / w, maxH / h});
    if (scale < 1.0) {
        picture.setWidth(w * scale);
        picture.setHeight(h * scale);
    }
}

QSize imagePixelSize(const QByteArray& bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf);
    return r.size();
}

EncodedImage encodedImage(const QTextDocument& doc, const QString& name)
{
    EncodedImage e;
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(name));
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        if (isPng(b) || isJpeg(b)) {
            e.bytes = b;
            e.jpeg = isJpeg(b);
            e.pixels = imagePixelSize(b);
            return e;
        }
    }
    QImage img;
    if (v.typeId() == QMetaType::QImage)
        img = v.value<QImage>();
    else if (v.typeId() == QMetaType::QPixmap)
        img = v.value<QPixmap>().toImage();
    else if (v.typeId() == QMetaType::QByteArray)
        img.loadFromData(v.toByteArray());
    if (img.isNull())
        return e;
    QBuffer buf(&e.bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    e.pixels = img.size();
    return e;
}

} // namespace bv::richtext
