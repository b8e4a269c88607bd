#pragma once
// Pictures in RTF: a \pict group (its kind, sizes and data, as hex digits or
// \bin bytes) and the drawing objects (\shp) that hold a picture in their
// "pib" property and place it in a frame of their own.
#include "platform/richtext/RtfKeywords.h"

#include <QByteArray>
#include <QString>
#include <QTextImageFormat>
#include <optional>
#include <string_view>
#include <vector>

class QTextDocument;

namespace bv::richtext::rtfread {

class PictureReader {
public:
    void start();
    // \pngblip, \picw, \picscalex...
    void word(Kw k, int value, int param);
    void hexDigit(int value)
    {
        if (nibble_ < 0) {
            nibble_ = value;
        } else {
            data_.append(char(nibble_ * 16 + value));
            nibble_ = -1;
        }
    }
    void append(std::string_view bytes) { data_.append(bytes.data(), qsizetype(bytes.size())); }

    // The picture read, added to the document and sized as the group says;
    // nothing when it is of a kind that is not read, or not a picture. The
    // reader is empty again either way.
    std::optional<QTextImageFormat> finish(QTextDocument& doc);

private:
    QByteArray data_;
    int nibble_ = -1;
    int type_ = 0; // 1 PNG, 2 JPEG, -1 another kind
    int picw_ = 0, pich_ = 0, picwGoal_ = 0, pichGoal_ = 0, scaleX_ = 100, scaleY_ = 100;
};

class ShapeReader {
public:
    void start();
    void nested() { nested_ = true; }
    void frame(int side, int twips);
    QString& propertyName() { return property_; }
    // The property being read holds the shape's picture.
    bool atPicture() const { return property_ == QLatin1String("pib"); }
    void addPicture(const QTextImageFormat& img);

    // The shape's pictures, to go where it is anchored: one picture of a
    // shape takes the size of its frame.
    std::vector<QTextImageFormat> finish();

private:
    std::vector<QTextImageFormat> pictures_;
    QString property_;
    bool nested_ = false;
    int frame_[4] = {0, 0, 0, 0}; // left, top, right, bottom (twips)
};

} // namespace bv::richtext::rtfread
