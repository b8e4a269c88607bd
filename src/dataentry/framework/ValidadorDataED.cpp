/*
 * Reads and checks dates typed in the order of the user's locale pattern. LeData tries a full
 * date, then a month with its year, then eight bare digits, and keeps a result only when its year
 * lies between 1900 and 9999. validate first screens the characters and the length of each part,
 * then accepts only text that equals FormataData's full form. fixup rewrites any readable date
 * into that form. Dica and DicaFaixa build the messages shown for refused text.
 */
#include "dataentry/framework/ValidadorDataED.h"

#include "foundation/mdlRegional.h"

#include <QStringList>
#include <algorithm>

namespace {

// The separators of the user's short-date pattern ("/" in "DD/MM/YYYY").
QString separadores()
{
    // Each distinct non-letter of the pattern is collected once, and "/" is used when the pattern
    // has none.
    QString s;
    for (const QChar c : PadraoDataLocal())
        if (!c.isLetter() && !s.contains(c))
            s += c;
    return s.isEmpty() ? QStringLiteral("/") : s;
}

bool anoAceito(const QDate& d)
{
    // Both year bounds are inclusive.
    return d.isValid() && d.year() >= 1900 && d.year() <= 9999;
}

// A month and its four-digit year in the user's order: "M/yyyy" for
// "DD/MM/YYYY", "yyyy-M" for "YYYY-MM-DD".
QDate mesAno(const QString& texto)
{
    const QString padrao = PadraoDataLocal().toUpper();
    const QString sep = separadores().left(1);
    // Whichever of year and month comes first in the pattern comes first here. For "DD/MM/YYYY",
    // 'Y' is at index 6 and 'M' at index 3, which gives "M/yyyy".
    const QString f = padrao.indexOf(QLatin1Char('Y')) < padrao.indexOf(QLatin1Char('M'))
                          ? QStringLiteral("yyyy") + sep + QStringLiteral("M")
                          : QStringLiteral("M") + sep + QStringLiteral("yyyy");
    // Only the first separator splits the text, so a month and year joined by any other separator
    // come out as one part and are refused.
    const QStringList partes = texto.split(sep);
    if (partes.size() != 2)
        return {};
    const qsizetype ano = f.startsWith(QLatin1Char('y')) ? 0 : 1;
    // A two-digit year is refused, so "3/27" is never read as a month and year.
    if (partes[ano].size() != 4)
        return {};
    // The format has no day field, so the date falls on day 1 of the month.
    return LocalUsuario().toDate(texto, f);
}

// A whole date typed without its separators, in the user's order:
// "20022027" for "20/02/2027", as a date picker takes those keys.
QDate semSeparadores(const QString& texto)
{
    // Exactly eight ASCII digits are accepted.
    if (texto.size() != 8)
        return {};
    for (const QChar c : texto)
        if (!c.isDigit() || c.unicode() >= 128)
            return {};
    QString f;
    for (const QChar c : PadraoDataLocal().toUpper())
        if (c == QLatin1Char('D'))
            f += QLatin1Char('d');
        else if (c == QLatin1Char('M'))
            f += QLatin1Char('M');
        else if (c == QLatin1Char('Y'))
            f += QLatin1Char('y');
    // The pattern must give exactly dd, MM and yyyy: "DD/MM/YYYY" gives "ddMMyyyy", which reads
    // "20022027" as 20 February 2027, while "D/M/YYYY" is refused.
    if (f.count(QLatin1Char('d')) != 2 || f.count(QLatin1Char('M')) != 2 || f.count(QLatin1Char('y')) != 4)
        return {};
    return QDate::fromString(texto, f);
}

} // namespace

ValidadorDataED::ValidadorDataED(QObject* parent) : QValidator(parent) {}

QDate ValidadorDataED::LeData(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    // The full date is tried first, so a text that reads as a whole date never falls through to
    // the month-and-year form.
    const QDate d = LeDataUsuario(t);
    if (anoAceito(d))
        return d;
    const QDate m = mesAno(t);
    if (anoAceito(m))
        return m;
    const QDate s = semSeparadores(t);
    return anoAceito(s) ? s : QDate();
}

QString ValidadorDataED::FormaEsperada()
{
    QString f = PadraoDataLocal().toLower();
    // "DD/MM/YYYY" becomes "dd/mm/aaaa".
    f.replace(QLatin1Char('y'), QLatin1Char('a'));
    return f;
}

QString ValidadorDataED::Dica(const QString& recusado)
{
    const QString forma = FormaEsperada();
    // The month and year alone: the form without its day.
    QString mes = forma;
    // Without "dd" and the separators left at its ends, "dd/mm/aaaa" gives "mm/aaaa" and
    // "aaaa-mm-dd" gives "aaaa-mm".
    mes.remove(QStringLiteral("dd"));
    while (!mes.isEmpty() && !mes.front().isLetter())
        mes.remove(0, 1);
    while (!mes.isEmpty() && !mes.back().isLetter())
        mes.chop(1);
    QString dica =
        QStringLiteral("Informe a data como %1 (ou %2 para o primeiro dia do mês).").arg(forma, mes);
    const QString t = recusado.trimmed();
    // A lone character gets only the instructions; longer text is quoted first, cut to 40
    // characters.
    if (t.size() > 1)
        dica = QStringLiteral("\u201C%1\u201D não é uma data. ").arg(t.left(40)) + dica;
    return dica;
}

QString ValidadorDataED::DicaFaixa(const QString& recusado, const QDate& minimo, const QDate& maximo)
{
    return QStringLiteral("\u201C%1\u201D está fora do período aceito aqui. Informe uma data de %2 a %3.")
        .arg(recusado.trimmed().left(40), FormataData(minimo, true), FormataData(maximo, true));
}

QValidator::State ValidadorDataED::validate(QString& texto, int& pos) const
{
    const QString limpo = texto.trimmed();
    // Surrounding blanks are dropped and the cursor moves back by the number of leading ones, then
    // is clamped. For "  12/" with the cursor at 5, the text becomes "12/" and the cursor 3.
    if (limpo.size() != texto.size()) {
        const qsizetype inicio = texto.indexOf(limpo.isEmpty() ? QString() : limpo.left(1));
        texto = limpo;
        pos = int(qBound<qsizetype>(0, pos - qMax<qsizetype>(0, inicio), texto.size()));
    }
    if (texto.isEmpty())
        return Acceptable; // the screen decides what a blank date means

    const QString sep = separadores();
    // partes counts the separators plus one, digitos counts the current run of digits, and
    // maisLonga keeps the longest run seen.
    int partes = 1, digitos = 0, maisLonga = 0;
    for (const QChar c : texto) {
        if (c.isDigit() && c.unicode() < 128) {
            maisLonga = std::max(maisLonga, ++digitos);
        } else if (sep.contains(c)) {
            // A fourth part is refused outright, or left pending in tolerant mode.
            if (++partes > 3)
                return m_tolerante ? Intermediate : Invalid;
            digitos = 0;
        } else {
            return m_tolerante ? Intermediate : Invalid;
        }
    }
    // Up to four digits a part; eight without separators.
    if (maisLonga > (partes == 1 ? 8 : 4))
        return m_tolerante ? Intermediate : Invalid;
    const QDate d = LeData(texto);
    // Only the exact full form is Acceptable; "15/3/27" stays Intermediate until fixup rewrites
    // it.
    return d.isValid() && FormataData(d, true) == texto ? Acceptable : Intermediate;
}

void ValidadorDataED::fixup(QString& texto) const
{
    const QDate d = LeData(texto);
    // A text that does not read as a date is left as typed.
    if (d.isValid())
        texto = FormataData(d, true);
}
