#pragma once

#include <QString>
#include <QTextCharFormat>

class QTextDocument;

namespace bv::richtext {

// Effective values of a character format: what it sets, else the document's
// default font.
QString fontFamilyOf(const QTextCharFormat& fmt, const QTextDocument& doc);
double pointSizeOf(const QTextCharFormat& fmt, const QTextDocument& doc);
bool isBold(const QTextCharFormat& fmt);

// Paragraph alignment as a code: 0 left, 1 right, 2 centre, 3 justify.
int alignmentCode(Qt::Alignment a);
Qt::Alignment alignmentFromCode(int code);

} // namespace bv::richtext
