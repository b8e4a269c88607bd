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
#include <cmath>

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

} // namespace

QTextImageFormat addImage(QTextDocument& doc, const QByteArray& bytes, const char* ext)
{
    QTextImageFormat f;
    const bool png = isPng(bytes);
    const bool jpeg = isJpeg(bytes);
    if (!png && !jpeg)
        return f;
    Q_UNUSED(ext);
    const QString name =
        QStringLiteral("bvimg:%1.%2")
            .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()),
                 png ? QStringLiteral("png") : QStringLiteral("jpg"));
    const QUrl url(name);
    if (!doc.resource(QTextDocument::ImageResource, url).isValid())
        doc.addResource(QTextDocument::ImageResource, url, bytes);
    f.setName(name);
    return f;
}

QTextImageFormat addPicture(QTextDocument& doc, const QByteArray& bytes)
{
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
    const double dpiX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() * 0.0254 : 96.0;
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
