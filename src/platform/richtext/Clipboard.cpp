#include "platform/richtext/Clipboard.h"

#include "platform/richtext/ImageStore.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/Units.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace bv::richtext {

namespace {

// Pictures larger than this are not read from files named by pasted HTML.
constexpr qint64 kMaxPictureFile = 64 * 1024 * 1024;

bool transparent(const QBrush& b)
{
    return b.style() != Qt::NoBrush && b.color().alpha() == 0;
}

// Each match of `re` in `text` replaced by what `with` makes of it.
QString replaceAll(const QString& text, const QRegularExpression& re,
                   const std::function<QString(const QRegularExpressionMatch&)>& with)
{
    QString out;
    qsizetype from = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += with(m);
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// Qt reads CSS lengths in pixels only: margins, paddings and indents in
// inches, centimetres, millimetres or points (as LibreOffice writes them)
// would be lost. They are given in pixels, in style attributes and style
// elements only; font sizes in points Qt reads as they are.
QString cssLengthsInPixels(const QString& html)
{
    static const QRegularExpression styles(
        QStringLiteral(R"((style\s*=\s*"[^"]*"|style\s*=\s*'[^']*'|<style[^>]*>.*?</style>))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression declaration(
        QStringLiteral(R"(((?:margin|padding|text-indent|border|width|height)[a-z-]*\s*:)([^;"'}]*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression length(QStringLiteral(R"((-?\d*\.?\d+)\s*(in|cm|mm|pt|pc)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return replaceAll(html, styles, [&](const QRegularExpressionMatch& s) {
        return replaceAll(s.captured(), declaration, [&](const QRegularExpressionMatch& d) {
            return d.captured(1) + replaceAll(d.captured(2), length, [](const QRegularExpressionMatch& l) {
                       const QString unit = l.captured(2).toLower();
                       const double perUnit = unit == QLatin1String("in")   ? 96.0
                                              : unit == QLatin1String("cm") ? 96.0 / 2.54
                                              : unit == QLatin1String("mm") ? 96.0 / 25.4
                                              : unit == QLatin1String("pt") ? 96.0 / 72.0
                                                                            : 16.0; // pc
                       return QString::number(std::lround(l.captured(1).toDouble() * perUnit)) +
                              QStringLiteral("px");
                   });
        });
    });
}

// A copy of the selection in a document of its own, with the source's font,
// indent and page; its pictures are still named after the source's
// resources.
void copySelection(const QTextCursor& selection, QTextDocument& into)
{
    const QTextDocument* src = selection.document();
    into.setDefaultFont(src->defaultFont());
    into.setIndentWidth(src->indentWidth());
    setPageSetup(into, pageSetup(*src));
    QTextCursor c(&into);
    c.insertFragment(selection.selection());
}

struct ImageRun {
    int position;
    QTextImageFormat format;
};

std::vector<ImageRun> imageRuns(const QTextDocument& doc)
{
    std::vector<ImageRun> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            // One object replacement character per picture.
            for (int i = 0; i < f.length(); ++i)
                runs.push_back({f.position() + i, f.charFormat().toImageFormat()});
        }
    return runs;
}

void setCharFormatAt(QTextDocument& doc, int position, const QTextCharFormat& f)
{
    QTextCursor c(&doc);
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    c.setCharFormat(f);
}

// HTML of the selection whose pictures carry their bytes as data: URLs,
// for programs that read HTML.
QString htmlWithPictures(const QTextCursor& selection)
{
    QTextDocument copy;
    copySelection(selection, copy);
    for (const ImageRun& r : imageRuns(copy)) {
        const EncodedImage img = encodedImage(*selection.document(), r.format.name());
        if (img.bytes.isEmpty())
            continue;
        QTextImageFormat f = r.format;
        f.setName(QStringLiteral("data:%1;base64,")
                      .arg(img.jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png")) +
                  QString::fromLatin1(img.bytes.toBase64()));
        setCharFormatAt(copy, r.position, f);
    }
    return copy.toHtml();
}

// The bytes a picture of pasted HTML names: a data: URL, a local file, or
// a picture the target document holds (HTML copied by a plain editor of
// this program names pictures after the document's resources). Nothing for
// pictures elsewhere (the web) or named relative to a page the clipboard
// does not tell.
QByteArray pictureBytes(const QString& source, const QTextDocument& target)
{
    const QString s = source.trimmed();
    if (s.startsWith(QLatin1String("bvimg:")))
        return encodedImage(target, s).bytes;
    if (s.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        const qsizetype comma = s.indexOf(QLatin1Char(','));
        if (comma < 0)
            return {};
        const QString header = s.mid(5, comma - 5);
        const QByteArray payload = s.mid(comma + 1).toLatin1();
        if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            return QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload));
        return QByteArray::fromPercentEncoding(payload);
    }
    QString path;
    const QUrl url(s);
    if (url.isLocalFile())
        path = url.toLocalFile();
    else if (QFileInfo(s).isAbsolute())
        path = s;
    if (path.isEmpty())
        return {};
    // Regular files only: a device or a pipe named in the HTML would never end.
    const QFileInfo info(path);
    QFile f(path);
    if (!info.isFile() || info.size() > kMaxPictureFile || !f.open(QIODevice::ReadOnly))
        return {};
    return f.read(kMaxPictureFile);
}

// Gives the pictures of pasted HTML their bytes (kept in `doc`) and a size
// that fits the target's page; a picture that cannot be read becomes its
// alternative text.
void resolvePictures(QTextDocument& doc, const QTextDocument& target)
{
    const std::vector<ImageRun> runs = imageRuns(doc);
    // From the end, so that replacing one picture by its text does not move
    // the ones before it.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const QTextImageFormat& given = it->format;
        QTextImageFormat stored = addPicture(doc, pictureBytes(given.name(), target));
        if (stored.name().isEmpty()) {
            QTextCharFormat text = given;
            text.setObjectType(QTextFormat::NoObject);
            for (auto p : {QTextFormat::ImageName, QTextFormat::ImageWidth, QTextFormat::ImageHeight,
                           QTextFormat::ImageAltText, QTextFormat::ImageTitle, QTextFormat::ImageQuality})
                text.clearProperty(p);
            QTextCursor c(&doc);
            c.setPosition(it->position);
            c.setPosition(it->position + 1, QTextCursor::KeepAnchor);
            c.insertText(given.stringProperty(QTextFormat::ImageAltText).simplified(), text);
            continue;
        }
        // The size the page gave, else the picture's own; one side given
        // keeps the picture's proportions.
        const double naturalW = stored.width(), naturalH = stored.height();
        double w = given.hasProperty(QTextFormat::ImageWidth) && given.width() > 0 ? given.width() : 0;
        double h = given.hasProperty(QTextFormat::ImageHeight) && given.height() > 0 ? given.height() : 0;
        if (w <= 0 && h <= 0) {
            w = naturalW;
            h = naturalH;
        } else if (w <= 0) {
            w = naturalH > 0 ? h * naturalW / naturalH : naturalW;
        } else if (h <= 0) {
            h = naturalW > 0 ? w * naturalH / naturalW : naturalH;
        }
        QTextImageFormat f = given;
        f.setName(stored.name());
        f.setWidth(w);
        f.setHeight(h);
        fitToPage(f, target);
        f.clearProperty(QTextFormat::ImageAltText);
        f.clearProperty(QTextFormat::ImageTitle);
        setCharFormatAt(doc, it->position, f);
    }
}

// What our RTF cannot keep as the format says: a transparent background is
// stored as a colour and would come back as that colour without its
// transparency (black), so it is no background; a size in pixels (web
// pages) becomes the size in points it shows at.
QTextCharFormat normalized(QTextCharFormat f)
{
    if (transparent(f.background()))
        f.clearBackground();
    if (f.hasProperty(QTextFormat::FontPixelSize)) {
        const int px = f.intProperty(QTextFormat::FontPixelSize);
        f.clearProperty(QTextFormat::FontPixelSize);
        if (px > 0)
            f.setFontPointSize(px * 72.0 / 96.0);
    }
    return f;
}

void normalizeFormats(QTextDocument& doc)
{
    struct Run {
        int position, length;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        if (QTextBlockFormat bf = b.blockFormat(); transparent(bf.background())) {
            bf.clearBackground();
            c.setBlockFormat(bf);
        }
        if (const QTextCharFormat cf = normalized(b.charFormat()); cf != b.charFormat())
            c.setBlockCharFormat(cf);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = normalized(it.fragment().charFormat());
            if (cf != it.fragment().charFormat())
                runs.push_back({it.fragment().position(), it.fragment().length(), cf});
        }
    }
    for (const Run& r : runs) {
        QTextCursor c(&doc);
        c.setPosition(r.position);
        c.setPosition(r.position + r.length, QTextCursor::KeepAnchor);
        c.setCharFormat(r.format);
    }
    std::vector<QTextFrame*> frames{doc.rootFrame()};
    while (!frames.empty()) {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        for (QTextFrame* child : frame->childFrames())
            frames.push_back(child);
        if (QTextFrameFormat ff = frame->frameFormat(); transparent(ff.background())) {
            ff.clearBackground();
            frame->setFrameFormat(ff);
        }
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        for (int r = 0; r < table->rows(); ++r)
            for (int col = 0; col < table->columns(); ++col) {
                QTextTableCell cell = table->cellAt(r, col);
                if (cell.row() != r || cell.column() != col)
                    continue;
                QTextCharFormat cf = cell.format();
                if (transparent(cf.background())) {
                    cf.clearBackground();
                    cell.setFormat(cf);
                }
            }
    }
}

bool insertRtfData(QTextCursor& cursor, const QByteArray& rtf)
{
    if (!looksLikeRtf(rtf))
        return false;
    // Text that our reader finds empty (a kind of RTF it cannot read) leaves
    // the paste to the other forms on the clipboard.
    QTextDocument probe;
    readRtf(rtf, probe);
    if (probe.isEmpty())
        return false;
    insertRtf(cursor, rtf);
    return true;
}

bool insertPicture(QTextCursor& cursor, const QImage& image)
{
    if (image.isNull())
        return false;
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!image.save(&buf, "PNG"))
        return false;
    QTextDocument* doc = cursor.document();
    QTextImageFormat f = addPicture(*doc, png);
    if (f.name().isEmpty())
        return false;
    fitToPage(f, *doc);
    cursor.insertImage(f);
    return true;
}

QString plainText(QString t)
{
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A word processor's manual line break (U+000B) breaks the line; the
    // other control characters show nothing and go.
    t.replace(QChar(0x000B), QChar(QChar::LineSeparator));
    t.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
    return t;
}

} // namespace

const QStringList& rtfMimeTypes()
{
    static const QStringList types{QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                   QStringLiteral("text/richtext")};
    return types;
}

QMimeData* mimeDataFromSelection(const QTextCursor& selection)
{
    auto* data = new QMimeData;
    if (!selection.hasSelection() || !selection.document())
        return data;
    const QByteArray rtf = writeRtf(selection);
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setData(QStringLiteral("application/rtf"), rtf);
    data->setHtml(htmlWithPictures(selection));
    QString text = selection.selection().toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    data->setText(text);
    return data;
}

bool canInsertMimeData(const QMimeData& data)
{
    for (const QString& t : rtfMimeTypes())
        if (data.hasFormat(t))
            return true;
    return data.hasHtml() || data.hasImage() || data.hasText();
}

bool insertHtml(QTextCursor& cursor, const QString& html)
{
    QTextDocument* target = cursor.document();
    if (!target)
        return false;
    QTextDocument scratch;
    scratch.setDefaultFont(target->defaultFont());
    scratch.setIndentWidth(target->indentWidth());
    setPageSetup(scratch, pageSetup(*target));
    scratch.setHtml(cssLengthsInPixels(html));
    resolvePictures(scratch, *target);
    normalizeFormats(scratch);
    if (scratch.isEmpty())
        return false;
    QTextCursor all(&scratch);
    all.select(QTextCursor::Document);
    insertRtf(cursor, writeRtf(all));
    return true;
}

bool insertMimeData(QTextCursor& cursor, const QMimeData& data)
{
    for (const QString& t : rtfMimeTypes())
        if (data.hasFormat(t) && insertRtfData(cursor, data.data(t)))
            return true;
    if (data.hasHtml() && insertHtml(cursor, data.html()))
        return true;
    if (data.hasImage() && insertPicture(cursor, qvariant_cast<QImage>(data.imageData())))
        return true;
    if (data.hasText()) {
        const QString text = plainText(data.text());
        if (text.isEmpty())
            return false;
        cursor.insertText(text);
        return true;
    }
    return false;
}

} // namespace bv::richtext
