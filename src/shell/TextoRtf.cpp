#include "shell/TextoRtf.h"

#include <QTextCursor>
#include <QTextEdit>

namespace {

QString escreveRtfSimples(const QString& texto)
{
    QString s = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 ");
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            s += QLatin1Char('\\');
            s += c;
        } else if (u == '\n' || u == QChar::ParagraphSeparator) {
            s += QStringLiteral("\\par\n");
        } else if (u == '\t') {
            s += QStringLiteral("\\tab ");
        } else if (u < 0x80) {
            s += c;
        } else {
            s += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
        }
    }
    s += QLatin1Char('}');
    return s;
}

// Reads the text of an RTF string: groups that start with a destination
// (font table, colour table, \*...) are skipped; \par and \line break lines.
QString leRtfSimples(const QString& rtf)
{
    QString saida;
    int nivelIgnorado = -1;
    int nivel = 0;
    int pularAscii = 0;
    const int n = rtf.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            ++nivel;
            if (nivelIgnorado < 0 && i + 1 < n && rtf.at(i + 1) == QLatin1Char('\\')) {
                const QString resto = rtf.mid(i + 2, 12);
                if (resto.startsWith(QLatin1String("fonttbl")) || resto.startsWith(QLatin1String("colortbl"))
                    || resto.startsWith(QLatin1String("stylesheet")) || resto.startsWith(QLatin1Char('*'))
                    || resto.startsWith(QLatin1String("info")) || resto.startsWith(QLatin1String("pict")))
                    nivelIgnorado = nivel;
            }
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (nivel == nivelIgnorado)
                nivelIgnorado = -1;
            --nivel;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < n) {
            const QChar d = rtf.at(i + 1);
            if (!d.isLetter()) {
                ++i;
                if (nivelIgnorado >= 0)
                    continue;
                if (d == QLatin1Char('\'') && i + 2 < n) {
                    bool ok = false;
                    const int code = rtf.mid(i + 1, 2).toInt(&ok, 16);
                    i += 2;
                    if (pularAscii > 0) {
                        --pularAscii;
                        continue;
                    }
                    if (ok)
                        saida += QChar::fromLatin1(static_cast<char>(code));
                } else if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}')) {
                    saida += d;
                }
                continue;
            }
            int j = i + 1;
            while (j < n && rtf.at(j).isLetter())
                ++j;
            const QString palavra = rtf.mid(i + 1, j - i - 1);
            int k = j;
            if (k < n && (rtf.at(k) == QLatin1Char('-') || rtf.at(k).isDigit())) {
                ++k;
                while (k < n && rtf.at(k).isDigit())
                    ++k;
            }
            const QString param = rtf.mid(j, k - j);
            if (k < n && rtf.at(k) == QLatin1Char(' '))
                ++k;
            i = k - 1;
            if (nivelIgnorado >= 0)
                continue;
            if (palavra == QLatin1String("par") || palavra == QLatin1String("line"))
                saida += QLatin1Char('\n');
            else if (palavra == QLatin1String("tab"))
                saida += QLatin1Char('\t');
            else if (palavra == QLatin1String("u")) {
                int v = param.toInt();
                if (v < 0)
                    v += 65536;
                saida += QChar(static_cast<char16_t>(v));
                pularAscii = 1;
            }
            continue;
        }
        if (nivelIgnorado >= 0 || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (pularAscii > 0) {
            --pularAscii;
            continue;
        }
        saida += c;
    }
    while (saida.endsWith(QLatin1Char('\n')))
        saida.chop(1);
    return saida;
}

} // namespace

void CarregaTextoRTF(QTextEdit* controle, const QString& rtf)
{
    if (!controle || rtf.isEmpty())
        return;
    QTextCursor cursor = controle->textCursor();
    if (rtf.startsWith(QLatin1String("{\\rtf")))
        cursor.insertText(leRtfSimples(rtf));
    else
        cursor.insertText(rtf);
}

QString LeSelecaoRTF(const QTextEdit* controle)
{
    return controle ? escreveRtfSimples(controle->toPlainText()) : QString();
}
