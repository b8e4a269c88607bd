/*
 * Reads pictures in two stages: PictureReader gathers one \pict group's kind, size words and data
 * bytes, then finish adds the image to the document and sizes it in layout units from twips.
 * ShapeReader gathers the pictures a drawing object holds and, when there is exactly one and the
 * shape is not nested, gives it the size of the shape's frame. Each reader is used as start, then
 * any words and data, then finish; finish empties the reader, so one instance serves every picture
 * and shape in turn.
 */
#include "platform/richtext/RtfPictures.h"

#include "platform/richtext/ImageStore.h"
#include "platform/richtext/Units.h"

#include <QTextDocument>
#include <algorithm>

namespace bv::richtext::rtfread {

// Assigning a default-constructed reader clears the data, sets nibble_ back to -1 and both scales
// back to 100 in one step.
void PictureReader::start()
{
    *this = PictureReader{};
}

// Values out of range are clamped: a negative size becomes 0, which finish reads as "not given",
// and a scale of zero or below falls back to 100 percent.
void PictureReader::word(Kw k, int value, int param)
{
    switch (k) {
    case K_blip:
        type_ = value;
        break;
    case K_picw:
        // At 15 twips per pixel, 1000000 pixels is 15000000 twips, which still fits an int.
        picw_ = std::clamp(param, 0, 1000000);
        break;
    case K_pich:
        pich_ = std::clamp(param, 0, 1000000);
        break;
    case K_picwgoal:
        picwGoal_ = std::clamp(param, 0, 10000000);
        break;
    case K_pichgoal:
        pichGoal_ = std::clamp(param, 0, 10000000);
        break;
    case K_picscalex:
        scaleX_ = param > 0 ? param : 100;
        break;
    case K_picscaley:
        scaleY_ = param > 0 ? param : 100;
        break;
    default:
        break;
    }
}

// The state is moved into a local copy and the reader is reset before any return, so the reader is
// empty on every path.
std::optional<QTextImageFormat> PictureReader::finish(QTextDocument& doc)
{
    const PictureReader p = std::move(*this);
    start();
    // type_ is 0 when no kind word came and -1 for kinds that are not read; either, or no bytes at
    // all, gives nothing.
    if (p.type_ <= 0 || p.data_.isEmpty())
        return std::nullopt;
    // An empty image name means the data was not stored as a picture.
    QTextImageFormat img = addImage(doc, p.data_, p.type_ == 1 ? "png" : "jpg");
    if (img.name().isEmpty())
        return std::nullopt;
    // The size to show (\picwgoal, twips) else the picture's own (\picw,
    // pixels) else the data's, scaled.
    int wtw = p.picwGoal_ > 0 ? p.picwGoal_ : p.picw_ * 15;
    int htw = p.pichGoal_ > 0 ? p.pichGoal_ : p.pich_ * 15;
    if (wtw <= 0 || htw <= 0) {
        // The picture as stored (mended, when it needed it).
        const QSize px = encodedImage(doc, img.name()).pixels;
        wtw = px.width() * 15;
        htw = px.height() * 15;
    }
    // A size nothing tells: Qt's own, the picture's.
    if (wtw <= 0 || htw <= 0)
        return img;
    // The scale is a percentage: 3000 twips at \picscalex50 gives 1500. The product goes through
    // qint64 because 10000000 twips times a scale of 10000 does not fit an int.
    wtw = int(qint64(wtw) * std::clamp(p.scaleX_, 1, 10000) / 100);
    htw = int(qint64(htw) * std::clamp(p.scaleY_, 1, 10000) / 100);
    img.setWidth(twipsToLayout(wtw));
    img.setHeight(twipsToLayout(htw));
    return img;
}

void ShapeReader::start()
{
    pictures_.clear();
    nested_ = false;
    std::fill(std::begin(frame_), std::end(frame_), 0);
}

void ShapeReader::frame(int side, int twips)
{
    // Only sides 0 to 3 exist; any other value is ignored.
    if (side >= 0 && side < 4)
        frame_[side] = twips;
}

void ShapeReader::addPicture(const QTextImageFormat& img)
{
    // No more than 64 pictures are kept per shape; later ones are dropped.
    if (pictures_.size() < 64)
        pictures_.push_back(img);
}

std::vector<QTextImageFormat> ShapeReader::finish()
{
    std::vector<QTextImageFormat> pictures;
    pictures.swap(pictures_);
    // The frame is in twips: \shpleft1000 and \shpright4000 give a width of 3000. A shape with
    // several pictures, a nested shape or an empty or inverted frame leaves each picture at its
    // own size.
    const int w = frame_[2] - frame_[0], h = frame_[3] - frame_[1];
    if (pictures.size() == 1 && !nested_ && w > 0 && h > 0 && w <= 10000000 && h <= 10000000) {
        pictures.front().setWidth(twipsToLayout(w));
        pictures.front().setHeight(twipsToLayout(h));
    }
    // start clears the frame and the nested flag for the next shape; the pictures have already
    // been swapped out, so the returned vector is unaffected.
    start();
    return pictures;
}

} // namespace bv::richtext::rtfread
