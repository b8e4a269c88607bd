/*
 * Holds the user's locale, Brazilian Portuguese until DefineLocalUsuario replaces it, and formats
 * and reads dates and numbers through it. PadraoDataLocal writes a known date in the locale's
 * short format and turns its parts into DD, MM and YYYY. formatoQt then turns that pattern into a
 * Qt format for both FormataData and LeDataUsuario. Database dates use fixed ISO-like formats that
 * do not depend on the locale.
 */
#include "foundation/mdlRegional.h"

#include "foundation/ServicoMensagens.h"
#include "foundation/mdlStrInt.h"

#include <QRegularExpression>
#include <cmath>

namespace {
QLocale& localInstalado()
{
    // Built on first use and shared by every function here; DefineLocalUsuario assigns over it.
    static QLocale local(QLocale::Portuguese, QLocale::Brazil);
    return local;
}

// A format pattern (DD, MM, YYYY, YY, MMM) as a Qt date format.
QString formatoQt(const QString& padrao)
{
    QString f;
    for (qsizetype i = 0; i < padrao.size();) {
        auto conta = [&](QChar c) {
            qsizetype n = 0;
            while (i + n < padrao.size() && padrao[i + n].toUpper() == c)
                ++n;
            return n;
        };
        const QChar c = padrao[i].toUpper();
        if (c == QLatin1Char('D') || c == QLatin1Char('M') || c == QLatin1Char('Y')) {
            const qsizetype n = conta(c);
            const QChar q = c == QLatin1Char('Y')
                                ? QLatin1Char('y')
                                : (c == QLatin1Char('D') ? QLatin1Char('d') : QLatin1Char('M'));
            // A run of one letter keeps its length: "DD/MM/YYYY" becomes "dd/MM/yyyy".
            f += QString(n, q);
            i += n;
        } else {
            // Separators and other text: quoted so that letters stay literal.
            if (padrao[i].isLetter())
                f += QLatin1Char('\'') + padrao[i] + QLatin1Char('\'');
            else
                f += padrao[i];
            ++i;
        }
    }
    return f;
}
} // namespace

QLocale LocalUsuario()
{
    return localInstalado();
}

QString SimboloMoeda()
{
    const QString s = LocalUsuario().currencySymbol(QLocale::CurrencySymbol);
    return s.isEmpty() ? QStringLiteral("$") : s;
}

QLocale DefineLocalUsuario(const QLocale& local)
{
    QLocale anterior = localInstalado();
    // The previous locale is returned so the caller can put it back.
    localInstalado() = local;
    return anterior;
}

void AplicaLocalUsuarioAoQt()
{
    // After this, a default-constructed QLocale anywhere in the program follows the user's locale.
    QLocale::setDefault(LocalUsuario());
}

QString PadraoDataLocal()
{
    // 31 December 2000 makes each part distinct: "31/12/2000" becomes "DD/MM/YYYY".
    QString t = LocalUsuario().toString(QDate(2000, 12, 31), QLocale::ShortFormat);
    SubstituiTexto(t, QStringLiteral("12"), QStringLiteral("MM"));
    SubstituiTexto(t, QStringLiteral("31"), QStringLiteral("DD"));
    // The four-digit year is replaced before "00", which would otherwise turn "2000" into "20YY".
    SubstituiTexto(t, QStringLiteral("2000"), QStringLiteral("YYYY"));
    SubstituiTexto(t, QStringLiteral("00"), QStringLiteral("YY"));
    return t;
}

QString FormataDataBanco(const QDateTime& valor, bool comHora)
{
    if (!valor.isValid())
        return QString();
    return valor.toString(comHora ? QStringLiteral("yyyy-MM-ddTHH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
}

QString FormataDataBanco(const QDate& valor, bool comHora)
{
    // A date is taken at midnight, so with comHora its time reads 00:00:00.
    return FormataDataBanco(QDateTime(valor, QTime(0, 0)), comHora);
}

QDateTime LeDataBanco(const QString& texto)
{
    const QString t = texto.trimmed();
    // Date-time formats are tried before date-only ones; a plain date comes back at midnight.
    for (const char* f : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    for (const char* f : {"yyyy-MM-dd", "yyyy/MM/dd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return QDateTime();
}

QString FormataData(const QDate& valor, bool anoQuatroDigitos)
{
    QString p = PadraoDataLocal();
    const QString marca(QChar(0x1));
    SubstituiTexto(p, QStringLiteral("YYYY"), marca);
    // Any year width is first reduced to "YY", then widened to "YYYY" only when asked, so the
    // pattern ends with exactly the width wanted.
    SubstituiTexto(p, marca, QStringLiteral("YY"));
    if (anoQuatroDigitos) {
        SubstituiTexto(p, QStringLiteral("YY"), marca);
        SubstituiTexto(p, marca, QStringLiteral("YYYY"));
    }
    SubstituiTexto(p, QStringLiteral("MMM"), marca);
    // A month written as a name becomes two digits.
    SubstituiTexto(p, marca, QStringLiteral("MM"));
    // A day or month written with one letter by the locale still shows two
    // digits.
    QString f = formatoQt(p);
    // The lookarounds touch only a lone letter: "d/M/yy" becomes "dd/MM/yy" while "dd" stays as it
    // is.
    f.replace(QRegularExpression(QStringLiteral("(?<!d)d(?!d)")), QStringLiteral("dd"));
    f.replace(QRegularExpression(QStringLiteral("(?<!M)M(?!M)")), QStringLiteral("MM"));
    return LocalUsuario().toString(valor, f);
}

QString FormataData(const QDateTime& valor, bool anoQuatroDigitos)
{
    return FormataData(valor.date(), anoQuatroDigitos);
}

QString FormataData(const QVariant& valor, bool anoQuatroDigitos)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return FormataData(valor.toDate(), anoQuatroDigitos);
    case QMetaType::QDateTime:
        return FormataData(valor.toDateTime().date(), anoQuatroDigitos);
    default:
        break;
    }
    const QString texto = valor.toString();
    if (texto.trimmed().isEmpty())
        return QString();
    // A text is read as a database date first, then the way the user types dates; the user sees
    // the error only when both fail.
    QDate d = LeDataBanco(texto).date();
    if (!d.isValid())
        d = LeDataUsuario(texto);
    if (d.isValid())
        return FormataData(d, anoQuatroDigitos);
    QString padrao = PadraoDataLocal();
    MsgBox(QStringLiteral("Error on data conversion, from value '") + texto +
               QStringLiteral("' to format '") + padrao + QStringLiteral("'"),
           Botoes::Ok, Icone::Critico);
    return QString();
}

QString FormataNumero(double valor, int decimais, bool agrupa)
{
    QLocale l = LocalUsuario();
    l.setNumberOptions(agrupa ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    // A negative count of decimals is taken as 0; 'f' always writes that fixed count.
    return l.toString(valor, 'f', decimais < 0 ? 0 : decimais);
}

double LeNumeroUsuario(const QString& texto, bool* ok)
{
    QLocale l = LocalUsuario();
    // Default options accept grouping, so with the Brazilian locale "1.234,5" reads as 1234.5.
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    bool aceito = false;
    double v = l.toDouble(texto.trimmed(), &aceito);
    // An infinite or NaN result counts as no number.
    if (aceito && !std::isfinite(v))
        aceito = false;
    if (ok)
        *ok = aceito;
    return aceito ? v : 0.0;
}

QDate LeDataUsuario(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QDate();
    const QLocale l = LocalUsuario();
    const QString p = formatoQt(PadraoDataLocal());
    QString curto = p;
    curto.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    QString dm = p;
    dm.replace(QRegularExpression(QStringLiteral("d+")), QStringLiteral("d"));
    dm.replace(QRegularExpression(QStringLiteral("M+")), QStringLiteral("M"));
    QString dmCurto = dm;
    dmCurto.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    // Patterns are tried in turn: the locale's own, then with a two-digit year, then with
    // one-letter day and month, then with both; the first valid date wins.
    for (const QString& f : {p, curto, dm, dmCurto}) {
        QDate d = l.toDate(t, f);
        if (d.isValid()) {
            // Two-digit years: 00-29 are 2000-2029, the rest 1930-1999.
            if (f.count(QLatin1Char('y')) == 2) {
                const int aa = d.year() % 100;
                // With this remap "31" gives 2031 and "45" gives 1945, whatever century Qt chose
                // for the two digits.
                d = QDate(aa < 30 ? 2000 + aa : 1900 + aa, d.month(), d.day());
            }
            return d;
        }
    }
    return QDate();
}
