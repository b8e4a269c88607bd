/*
 * Writes a QTextDocument as line-oriented text. It starts with a PAGE line, then walks the frames
 * in document order. A table gives TABLE, CELL and LINES lines, and a block gives a P line
 * followed by one line per text fragment or per picture. Lengths pass through layoutToTwips,
 * characters outside printable ASCII are escaped, and a picture is shown by its decoded size and a
 * hash of its pixels. Two documents can thus be compared as strings. A nested frame indents by one
 * more space, and the blocks of a table cell by two.
 */
#include "platform/richtext/DocumentDump.h"

#include "platform/richtext/Formats.h"
#include "platform/richtext/ImageStore.h"
#include "platform/richtext/PageSetup.h"
#include "platform/richtext/Units.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace bv::richtext {

namespace {

QString colorName(const QBrush& b)
{
    // NoBrush prints "auto"; any other brush prints its colour as #rrggbb, without alpha.
    return b.style() == Qt::NoBrush ? QStringLiteral("auto") : b.color().name();
}

QString escaped(const QString& s)
{
    QString r;
    for (const QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == QLatin1Char('\\'))
            r += QStringLiteral("\\u%1;").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r;
}

QString charFmt(const QTextCharFormat& f, const QTextDocument& doc)
{
    // Flags appear only when set, as " b", " i", " u", " s". va prints the enum value for
    // superscript or subscript and 0 for every other alignment.
    return QStringLiteral("[%1 %2pt%3%4%5%6 fg=%7 bg=%8 va=%9]")
        .arg(fontFamilyOf(f, doc))
        .arg(pointSizeOf(f, doc))
        .arg(isBold(f) ? QStringLiteral(" b") : QString())
        .arg(f.fontItalic() ? QStringLiteral(" i") : QString())
        .arg(f.fontUnderline() ? QStringLiteral(" u") : QString())
        .arg(f.fontStrikeOut() ? QStringLiteral(" s") : QString())
        .arg(colorName(f.foreground()), colorName(f.background()))
        .arg(f.verticalAlignment() == QTextCharFormat::AlignSuperScript ||
                     f.verticalAlignment() == QTextCharFormat::AlignSubScript
                 ? int(f.verticalAlignment())
                 : 0); // other values only place inline objects
}

QString imageDump(const QTextImageFormat& f, const QTextDocument& doc)
{
    // The picture's stored bytes are looked up by its name and decoded. The hash is taken over
    // ARGB32 pixels, so it follows what the picture shows rather than the bytes of its encoding.
    const EncodedImage e = encodedImage(doc, f.name());
    QImage img = QImage::fromData(e.bytes);
    img = img.convertToFormat(QImage::Format_ARGB32);
    // ARGB32 rows are four bytes per pixel and need no padding, so these bytes are the pixels
    // alone.
    QByteArray bits(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes()));
    // Displayed width and height are in twips, or -1 when the format gives no positive size. Only
    // the first 12 hex digits of the SHA-1 are kept.
    return QStringLiteral("<img %1 %2x%3 %4x%5tw %6>")
        .arg(e.jpeg ? QStringLiteral("jpeg") : QStringLiteral("png"))
        .arg(img.width())
        .arg(img.height())
        .arg(f.width() > 0 ? layoutToTwips(f.width()) : -1)
        .arg(f.height() > 0 ? layoutToTwips(f.height()) : -1)
        .arg(QString::fromLatin1(QCryptographicHash::hash(bits, QCryptographicHash::Sha1).toHex().left(12)));
}

void dumpBlock(QString& out, const QTextBlock& b, const QTextDocument& doc, const QString& ind)
{
    const QTextBlockFormat f = b.blockFormat();
    // Alignment code, then left and right margins, first-line indent, and space before and after,
    // all in twips.
    out += ind + QStringLiteral("P al=%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6")
                     .arg(alignmentCode(f.alignment()))
                     .arg(layoutToTwips(f.leftMargin()))
                     .arg(layoutToTwips(f.rightMargin()))
                     .arg(layoutToTwips(f.textIndent()))
                     .arg(layoutToTwips(f.topMargin()))
                     .arg(layoutToTwips(f.bottomMargin()));
    // lh is printed only when a line height is set and is not single. Its form is type:value, with
    // the value a rounded percentage for proportional height and twips for the other types.
    if (f.hasProperty(QTextFormat::LineHeightType) && f.lineHeightType() != QTextBlockFormat::SingleHeight) {
        const bool prop = f.lineHeightType() == QTextBlockFormat::ProportionalHeight;
        out += QStringLiteral(" lh=%1:%2")
                   .arg(f.lineHeightType())
                   .arg(prop ? qRound(f.lineHeight()) : layoutToTwips(f.lineHeight()));
    }
    // One "tab=position:type" per tab stop, with the position in twips.
    for (const auto& t : f.tabPositions())
        out += QStringLiteral(" tab=%1:%2").arg(layoutToTwips(t.position)).arg(int(t.type));
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out += QStringLiteral(" pagebreak");
    // Rule properties are printed only when positive.
    if (f.intProperty(kRuleAboveProperty) > 0)
        out += QStringLiteral(" ruleabove=%1").arg(f.intProperty(kRuleAboveProperty));
    if (f.intProperty(kRuleBelowProperty) > 0)
        out += QStringLiteral(" rulebelow=%1").arg(f.intProperty(kRuleBelowProperty));
    // list=style:indent, taken from the list's format.
    if (QTextList* l = b.textList())
        out += QStringLiteral(" list=%1:%2").arg(int(l->format().style())).arg(l->format().indent());
    if (f.headingLevel() > 0)
        out += QStringLiteral(" heading=%1").arg(f.headingLevel());
    // A length of 1 means the block holds only its terminator. The block's char format is printed
    // as mark so an empty paragraph's format still shows.
    if (b.length() <= 1)
        out += QStringLiteral(" mark=") + charFmt(b.charFormat(), doc);
    out += QLatin1Char('\n');
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const QTextCharFormat cf = fr.charFormat();
        if (cf.isImageFormat()) {
            // Adjacent pictures with one format can share a fragment, one object replacement
            // character each, so each character gets its own line.
            for (int i = 0; i < fr.length(); ++i)
                out += ind + QStringLiteral("  ") + imageDump(cf.toImageFormat(), doc) + QLatin1Char('\n');
            continue;
        }
        out += ind + QStringLiteral("  ") + charFmt(cf, doc) + QLatin1Char(' ') + escaped(fr.text()) +
               QLatin1Char('\n');
    }
}

void dumpFrame(QString& out, QTextFrame* frame, const QTextDocument& doc, const QString& ind);

void dumpTable(QString& out, QTextTable* t, const QTextDocument& doc, const QString& ind)
{
    const QTextTableFormat tf = t->format();
    // Widths list one entry per column constraint, each followed by a comma: twips for a fixed
    // width, -1 for any other kind.
    out += ind + QStringLiteral("TABLE %1x%2 left=%3 widths=")
                     .arg(t->rows())
                     .arg(t->columns())
                     .arg(layoutToTwips(tf.leftMargin()));
    for (const QTextLength& l : tf.columnWidthConstraints())
        out += QString::number(l.type() == QTextLength::FixedLength ? layoutToTwips(l.rawValue()) : -1) +
               QLatin1Char(',');
    out += QLatin1Char('\n');
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // cellAt on a covered position returns the spanning cell, whose row or column differs,
            // so each merged cell is printed once, at its top-left.
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            // A side without its own border width falls back to the table's border, and pd falls
            // back in the same way to the table's cell padding.
            auto bw = [&](QTextFormat::Property p) {
                return layoutToTwips(f.hasProperty(p) ? f.doubleProperty(p) : tf.border());
            };
            auto pd = [&](QTextFormat::Property p) {
                return layoutToTwips(f.hasProperty(p) ? f.doubleProperty(p) : tf.cellPadding());
            };
            // AlignNormal prints as AlignTop, so an unset alignment and top alignment look alike.
            out += ind + QStringLiteral(
                             " CELL %1,%2 span=%3x%4 bg=%5 border=%6,%7,%8,%9 pad=%10,%11,%12,%13 va=%14\n")
                             .arg(r)
                             .arg(c)
                             .arg(cell.rowSpan())
                             .arg(cell.columnSpan())
                             .arg(colorName(f.background()))
                             .arg(bw(QTextFormat::TableCellLeftBorder))
                             .arg(bw(QTextFormat::TableCellTopBorder))
                             .arg(bw(QTextFormat::TableCellRightBorder))
                             .arg(bw(QTextFormat::TableCellBottomBorder))
                             .arg(pd(QTextFormat::TableCellLeftPadding))
                             .arg(pd(QTextFormat::TableCellTopPadding))
                             .arg(pd(QTextFormat::TableCellRightPadding))
                             .arg(pd(QTextFormat::TableCellBottomPadding))
                             .arg(f.verticalAlignment() == QTextCharFormat::AlignNormal
                                      ? int(QTextCharFormat::AlignTop)
                                      : int(f.verticalAlignment()));
            // The lines drawn: style and colour of each side that has one.
            static const QTextFormat::Property widths[4] = {
                QTextFormat::TableCellLeftBorder, QTextFormat::TableCellTopBorder,
                QTextFormat::TableCellRightBorder, QTextFormat::TableCellBottomBorder};
            out += ind + QStringLiteral("  LINES");
            // Sides in the order left, top, right, bottom. A side prints style:colour only when
            // its width is above zero and its style is not None, and "-" otherwise.
            for (int s = 0; s < 4; ++s) {
                const QTextFrameFormat::BorderStyle st = cellBorderStyle(f, tf, s);
                if (bw(widths[s]) > 0 && st != QTextFrameFormat::BorderStyle_None)
                    out += QStringLiteral(" %1:%2").arg(int(st)).arg(cellBorderColor(f, tf, s).name());
                else
                    out += QStringLiteral(" -");
            }
            out += QLatin1Char('\n');
            // The cell's blocks are those that start between its first and last positions,
            // indented two spaces deeper.
            for (QTextBlock b = doc.findBlock(cell.firstPosition());
                 b.isValid() && b.position() <= cell.lastPosition(); b = b.next())
                dumpBlock(out, b, doc, ind + QStringLiteral("  "));
        }
}

void dumpFrame(QString& out, QTextFrame* frame, const QTextDocument& doc, const QString& ind)
{
    // The iterator yields blocks and child frames in document order. A table stays at the current
    // indent, while any other frame goes one space deeper.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(child))
                dumpTable(out, t, doc, ind);
            else
                dumpFrame(out, child, doc, ind + QStringLiteral(" "));
        } else if (it.currentBlock().isValid()) {
            dumpBlock(out, it.currentBlock(), doc, ind);
        }
    }
}

} // namespace

QString dumpDocument(const QTextDocument& doc)
{
    const PageSetup p = pageSetup(doc);
    // Width x height, then the left, right, top and bottom margins, as PageSetup holds them.
    QString out = QStringLiteral("PAGE %1x%2 %3,%4,%5,%6\n")
                      .arg(p.width)
                      .arg(p.height)
                      .arg(p.marginLeft)
                      .arg(p.marginRight)
                      .arg(p.marginTop)
                      .arg(p.marginBottom);
    dumpFrame(out, doc.rootFrame(), doc, QString());
    return out;
}

} // namespace bv::richtext
