/*
 * Checks numeric field input against the user's locale by kind: a sign only for kinds that allow
 * negatives, a decimal separator only for fractional kinds, and group separators for every kind
 * but months. estado does the work and is shared by validate, TemCaractereRecusado, Aceita and
 * Dica. A value out of range is Intermediate, not Invalid, so typing is never blocked midway. Dica
 * builds the message for a refused entry: it tries a likely comma correction, then an out-of-range
 * note, then the range or an example.
 */
#include "foundation/ValidadorNumeroED.h"

#include "foundation/mdlRegional.h"

#include <cmath>

namespace {

bool fracoes(NumeroED tipo)
{
    // Inteiro and Meses take no decimal separator; every other kind does.
    return tipo != NumeroED::Inteiro && tipo != NumeroED::Meses;
}

bool negativos(NumeroED tipo)
{
    // Only ComSinal and Variacao take a leading minus; Minimo uses the same split to give -100 or
    // 0.
    return tipo == NumeroED::ComSinal || tipo == NumeroED::Variacao;
}

// The range as the user is asked for it.
QString faixa(NumeroED tipo, double minimo, double maximo)
{
    const QString de = FormataNumero(minimo, 0, true);
    // The minimum is always shown without decimals; the maximum shows two only for a fractional
    // kind whose maximum is not whole, such as 999999999.99.
    const QString ate = FormataNumero(maximo, fracoes(tipo) && maximo != std::floor(maximo) ? 2 : 0, true);
    switch (tipo) {
    case NumeroED::Positivo:
        return QStringLiteral("Informe um valor de %1 a %2.").arg(de, ate);
    case NumeroED::Inteiro:
        return QStringLiteral("Informe um número inteiro de %1 a %2.").arg(de, ate);
    case NumeroED::Meses:
        return QStringLiteral("Informe um número inteiro de meses, de %1 a %2.").arg(de, ate);
    case NumeroED::ComSinal:
    case NumeroED::Percentual:
    case NumeroED::Acrescimo:
    case NumeroED::Variacao:
        break;
    }
    // Every kind not named above, ComSinal included, gets the percentage wording.
    return QStringLiteral("Informe um percentual de %1 a %2.").arg(de, ate);
}

} // namespace

ValidadorNumeroED::ValidadorNumeroED(NumeroED tipo, QObject* parent)
    : QValidator(parent), m_tipo(tipo), m_minimo(Minimo(tipo)), m_maximo(Maximo(tipo))
{}

void ValidadorNumeroED::DefineFaixa(double minimo, double maximo)
{
    m_minimo = minimo;
    m_maximo = maximo;
}

double ValidadorNumeroED::Minimo(NumeroED tipo)
{
    return negativos(tipo) ? -100 : 0;
}

double ValidadorNumeroED::Maximo(NumeroED tipo)
{
    switch (tipo) {
    case NumeroED::Positivo:
        return 999999999.99;
    case NumeroED::Inteiro:
        return 9999999;
    case NumeroED::Percentual:
        return 100;
    case NumeroED::Meses:
        return 480;
    case NumeroED::ComSinal:
    case NumeroED::Acrescimo:
    case NumeroED::Variacao:
        break;
    }
    // ComSinal, Acrescimo and Variacao fall through to 1000, so with Minimo, ComSinal and Variacao
    // take -100 to 1000.
    return 1000;
}

QValidator::State ValidadorNumeroED::validate(QString& texto, int& pos) const
{
    const State e = estado(texto, pos);
    // With m_tolerante set, Invalid is reported as Intermediate, so the widget keeps the text.
    return e == Invalid && m_tolerante ? Intermediate : e;
}

bool ValidadorNumeroED::TemCaractereRecusado(const QString& texto) const
{
    QString s = texto;
    // pos at the end only gives estado a cursor to move; the trimmed copy is thrown away.
    int pos = int(s.size());
    return estado(s, pos) == Invalid;
}

QString ValidadorNumeroED::TextoAposColar(QString texto, int inicio, int tamanho, QString colado)
{
    // Pasted line breaks become blanks, with CR dropped so that CR LF gives one blank; the
    // selection of tamanho characters from inicio is then replaced.
    colado.remove(QLatin1Char('\r'));
    colado.replace(QLatin1Char('\n'), QLatin1Char(' '));
    colado.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return texto.replace(inicio, tamanho, colado);
}

QValidator::State ValidadorNumeroED::estado(QString& texto, int& pos) const
{
    qsizetype inicio = 0;
    while (inicio < texto.size() && texto.at(inicio).isSpace())
        ++inicio;
    const QString limpo = texto.trimmed();
    // Leading and trailing blanks are cut, and the cursor moves left by the leading blanks cut and
    // is kept within the new length: "  12" with pos 4 gives "12" with pos 2.
    if (limpo.size() != texto.size()) {
        texto = limpo;
        pos = int(qBound<qsizetype>(0, pos - inicio, texto.size()));
    }
    if (texto.isEmpty())
        return Acceptable; // the screens decide what a blank field means

    const QLocale local = LocalUsuario();
    const QString decimal = local.decimalPoint();
    const QString grupo = local.groupSeparator();
    const QString menos = local.negativeSign();
    const bool fracao = fracoes(m_tipo);
    const bool agrupa = m_tipo != NumeroED::Meses; // "1.500" units, never months

    qsizetype i = 0;
    // Both the locale's minus sign and an ASCII '-' count as the sign; a kind without negatives
    // refuses either outright.
    if (texto.startsWith(menos) || texto.startsWith(QLatin1Char('-'))) {
        if (!negativos(m_tipo))
            return Invalid;
        i = texto.startsWith(menos) ? menos.size() : 1;
    }
    bool temDecimal = false;
    bool temDigito = false;
    // At most one decimal separator, and group separators only before it. With ',' decimal and '.'
    // group, "1.500,25" passes the scan and "1,5,0" is Invalid at the second ','.
    while (i < texto.size()) {
        const QChar c = texto.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            temDigito = true;
            ++i;
        } else if (fracao && !temDecimal && QStringView(texto).mid(i).startsWith(decimal)) {
            temDecimal = true;
            i += decimal.size();
        } else if (agrupa && !temDecimal && !grupo.isEmpty() && QStringView(texto).mid(i).startsWith(grupo)) {
            i += grupo.size();
        } else {
            return Invalid;
        }
    }
    // A sign or separators with no digit yet are still a number being typed.
    if (!temDigito)
        return Intermediate;
    bool numero = false;
    // LeNumeroUsuario does the conversion; text that passes the character scan but does not parse
    // stays Intermediate.
    const double v = LeNumeroUsuario(texto, &numero);
    if (!numero)
        return Intermediate;
    // Beyond the range: refused when the entry ends, never cut short while
    // it is typed (a dropped digit would make another number).
    return v >= m_minimo && v <= m_maximo ? Acceptable : Intermediate;
}

bool ValidadorNumeroED::Aceita(QString& texto) const
{
    QString t = texto;
    int pos = int(t.size());
    // estado accepts an empty field, but Aceita does not; on success texto gets the trimmed form.
    if (estado(t, pos) != Acceptable || t.isEmpty())
        return false;
    texto = t;
    return true;
}

QString ValidadorNumeroED::Dica(const QString& recusado) const
{
    const QLocale l = LocalUsuario();
    const QString t = recusado.trimmed();
    const QString grupo = l.groupSeparator();
    // (A scenario's change is asked for whole: no decimals are offered.)
    if (fracoes(m_tipo) && m_tipo != NumeroED::Variacao && !grupo.isEmpty() && t.count(grupo) == 1 &&
        !t.contains(l.decimalPoint())) {
        QString comVirgula = t;
        comVirgula.replace(grupo, l.decimalPoint());
        if (Aceita(comVirgula))
            return QStringLiteral("Use a vírgula para os decimais: %1.").arg(comVirgula);
    }
    // A number of the kind's form beyond its range.
    {
        QString numero = t;
        int pos = int(numero.size());
        // Intermediate with a number that parses means only the range failed; the quoted entry is
        // cut to 40 characters.
        if (!numero.isEmpty() && estado(numero, pos) == Intermediate) {
            bool ok = false;
            LeNumeroUsuario(numero, &ok);
            if (ok)
                return QStringLiteral("\u201C%1\u201D está fora da faixa aceita aqui. ").arg(t.left(40)) +
                       faixa(m_tipo, m_minimo, m_maximo);
        }
    }
    const QString exemplo = l.toString(1234.56, 'f', 2);
    QString dica;
    // When DefineFaixa has changed either bound, the range is shown instead of the kind's example.
    if (m_minimo != Minimo(m_tipo) || m_maximo != Maximo(m_tipo)) {
        // A field of its own range: the range says more than an example.
        dica = faixa(m_tipo, m_minimo, m_maximo);
    } else {
        switch (m_tipo) {
        case NumeroED::Positivo:
            dica = QStringLiteral("Informe um número maior ou igual a zero, como %1.").arg(exemplo);
            break;
        case NumeroED::ComSinal:
            dica = QStringLiteral("Informe um número, como %1 ou %2.")
                       .arg(l.toString(12.5, 'f', 1), l.toString(-10));
            break;
        case NumeroED::Inteiro:
            dica = QStringLiteral("Informe um número inteiro, como 12.");
            break;
        case NumeroED::Meses:
            dica = QStringLiteral("Informe um número inteiro de meses, como 12.");
            break;
        case NumeroED::Percentual:
        case NumeroED::Acrescimo:
            dica = QStringLiteral("Informe um percentual maior ou igual a zero, como %1.")
                       .arg(l.toString(12.5, 'f', 1));
            break;
        case NumeroED::Variacao:
            dica = QStringLiteral("Informe a variação em porcentagem, um número inteiro, como %1 ou %2.")
                       .arg(l.toString(15), l.toString(-10));
            break;
        }
    }
    // A one-character entry gets only the hint, without being quoted back.
    if (t.size() > 1)
        dica = QStringLiteral("\u201C%1\u201D não é um número aceito aqui. ").arg(t.left(40)) + dica;
    return dica;
}
