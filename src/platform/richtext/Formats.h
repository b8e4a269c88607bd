#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextFrameFormat>

class QTextDocument;

namespace bv::richtext {

// Effective values of a character format: what it sets, else the document's
// default font. A generic family ("Sans Serif", "Monospace") answers the font
// the system uses for it, a name other programs know.
QString fontFamilyOf(const QTextCharFormat& fmt, const QTextDocument& doc);
double pointSizeOf(const QTextCharFormat& fmt, const QTextDocument& doc);
bool isBold(const QTextCharFormat& fmt);

// Paragraph alignment as a code: 0 left, 1 right, 2 centre, 3 justify.
int alignmentCode(Qt::Alignment a);
Qt::Alignment alignmentFromCode(int code);

// A table cell's border on one side (0 left, 1 top, 2 right, 3 bottom) as it
// is drawn: the cell's own style and colour, else the table's, else solid
// black.
QTextFrameFormat::BorderStyle cellBorderStyle(const QTextTableCellFormat& cell,
                                              const QTextTableFormat& table, int side);
QColor cellBorderColor(const QTextTableCellFormat& cell, const QTextTableFormat& table, int side);

} // namespace bv::richtext
