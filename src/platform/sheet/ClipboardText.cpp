/*
 * Converts a block of cell texts to and from tab-separated text, and writes it as an HTML table.
 * The writer quotes the fields whose tabs, line breaks or quotes the reader would otherwise take
 * as structure. The reader treats a quote as opening a field only at the start of a field, and
 * falls back to literal text when the quoting is not well formed.
 */
#include "platform/sheet/ClipboardText.h"

namespace bv::sheet {

QString blockToTsv(const TextBlock& block)
{
    QString out;
    for (const QStringList& row : block) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += u'\t';
            const QString& field = row[c];
            // A quote anywhere forces quoting, which also covers a field that begins with a quote:
            // unquoted, the reader would take that field as quoted and strip its quotes.
            if (field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r') ||
                field.contains(u'"')) {
                QString quoted = field;
                quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
                out += u'"' + quoted + u'"';
            } else {
                out += field;
            }
        }
        // Every row, the last one included, ends in CR LF; the reader drops that final break
        // instead of making an empty row from it.
        out += QStringLiteral("\r\n");
    }
    return out;
}

TextBlock blockFromTsv(const QString& text)
{
    TextBlock block;
    QStringList row;
    QString field;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // rowOpen records that the current row has begun, so text ending just after a tab still yields
    // its trailing empty field, while text ending in a line break adds no extra row.
    bool rowOpen = false;
    while (i < n) {
        const QChar c = text[i];
        // Because field must be empty, a quote opens a quoted field only at the start of a field;
        // a quote later in an unquoted field stays literal.
        if (c == u'"' && field.isEmpty()) {
            // Quoted field: runs to the closing quote not followed by another.
            qsizetype j = i + 1;
            QString value;
            bool closed = false;
            while (j < n) {
                if (text[j] == u'"') {
                    // A doubled quote inside gives one literal quote, so "a""b" reads as a"b.
                    if (j + 1 < n && text[j + 1] == u'"') {
                        value += u'"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += text[j++];
            }
            // The closing quote must end the field. Otherwise, as with "ab"c or a quote that never
            // closes, the opening quote is kept as text and scanning resumes just after it, with
            // the rest read unquoted.
            if (closed && (j >= n || text[j] == u'\t' || text[j] == u'\r' || text[j] == u'\n')) {
                field = value;
                i = j;
                rowOpen = true;
                continue;
            }
            // Not a well-formed quoted field: the quote is an ordinary character.
            field += c;
            ++i;
            rowOpen = true;
            continue;
        }
        if (c == u'\t') {
            row.append(field);
            field.clear();
            rowOpen = true;
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            row.append(field);
            field.clear();
            block.append(row);
            row.clear();
            rowOpen = false;
            // CR LF counts as one break, and a lone CR or a lone LF also ends a row.
            i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        } else {
            field += c;
            rowOpen = true;
            ++i;
        }
    }
    if (rowOpen || !field.isEmpty()) {
        row.append(field);
        block.append(row);
    }
    return block;
}

QString blockToHtml(const TextBlock& block)
{
    QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>");
    for (const QStringList& row : block) {
        out += QStringLiteral("<tr>");
        for (const QString& field : row)
            out += QStringLiteral("<td>") + field.toHtmlEscaped() + QStringLiteral("</td>");
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table></body></html>");
    return out;
}

} // namespace bv::sheet
