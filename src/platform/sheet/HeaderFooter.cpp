#include "platform/sheet/HeaderFooter.h"

#include <QLocale>

namespace bv::sheet {

namespace {

// Reads an optional signed offset after &P: "+6", "-1". Returns the offset
// and advances the position past it.
int readOffset(const QString& text, qsizetype& i)
{
    if (i >= text.size() || (text[i] != u'+' && text[i] != u'-'))
        return 0;
    qsizetype j = i + 1;
    while (j < text.size() && text[j].isDigit() && j - i <= 6)
        ++j;
    if (j == i + 1)
        return 0; // a lone sign is plain text
    const int value = text.mid(i + 1, j - i - 1).toInt();
    const int offset = text[i] == u'+' ? value : -value;
    i = j;
    return offset;
}

} // namespace

HeaderFooterSections expandHeaderFooter(const QString& code, const HeaderFooterContext& context)
{
    HeaderFooterSections out;
    QString* section = &out.center;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    qsizetype i = 0;
    while (i < code.size()) {
        const QChar c = code[i];
        if (c != u'&' || i + 1 >= code.size()) {
            section->append(c);
            ++i;
            continue;
        }
        const QChar k = code[i + 1].toUpper();
        i += 2;
        switch (k.unicode()) {
        case u'L':
            section = &out.left;
            break;
        case u'C':
            section = &out.center;
            break;
        case u'R':
            section = &out.right;
            break;
        case u'P':
            section->append(QString::number(context.page + readOffset(code, i)));
            break;
        case u'N':
            section->append(QString::number(context.pageCount));
            break;
        case u'D':
            section->append(br.toString(context.printedAt.date(), QStringLiteral("dd/MM/yyyy")));
            break;
        case u'T':
            section->append(br.toString(context.printedAt.time(), QStringLiteral("HH:mm")));
            break;
        case u'A':
            section->append(context.sheetName);
            break;
        case u'F':
            section->append(context.fileName);
            break;
        case u'&':
            section->append(u'&');
            break;
        case u'B':
        case u'I':
        case u'U':
        case u'S':
        case u'E':
        case u'X':
        case u'Y':
            break;
        case u'"': {
            // &"font,style": skip up to the closing quote.
            const qsizetype close = code.indexOf(u'"', i);
            i = close < 0 ? code.size() : close + 1;
            break;
        }
        default:
            if (k.isDigit()) {
                while (i < code.size() && code[i].isDigit())
                    ++i;
            } else {
                section->append(u'&');
                section->append(code[i - 1]);
            }
        }
    }
    return out;
}

} // namespace bv::sheet
