#include "dataentry/framework/ValidadorNumeroED.h"

#include "foundation/mdlRegional.h"

#include <QLineEdit>

ValidadorNumeroED::ValidadorNumeroED(NumeroED tipo, QObject* parent) : QValidator(parent), m_tipo(tipo) {}

QValidator::State ValidadorNumeroED::validate(QString& texto, int& pos) const
{
    qsizetype inicio = 0;
    while (inicio < texto.size() && texto.at(inicio).isSpace())
        ++inicio;
    const QString limpo = texto.trimmed();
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
    const bool fracao = m_tipo != NumeroED::Inteiro;

    qsizetype i = 0;
    if (texto.startsWith(menos) || texto.startsWith(QLatin1Char('-'))) {
        if (m_tipo != NumeroED::ComSinal)
            return Invalid;
        i = texto.startsWith(menos) ? menos.size() : 1;
    }
    bool temDecimal = false;
    bool temDigito = false;
    while (i < texto.size()) {
        const QChar c = texto.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            temDigito = true;
            ++i;
        } else if (fracao && !temDecimal && QStringView(texto).mid(i).startsWith(decimal)) {
            temDecimal = true;
            i += decimal.size();
        } else if (fracao && !temDecimal && !grupo.isEmpty() && QStringView(texto).mid(i).startsWith(grupo)) {
            i += grupo.size();
        } else {
            return Invalid;
        }
    }
    if (!temDigito)
        return Intermediate;
    bool numero = false;
    LeNumeroUsuario(texto, &numero);
    return numero ? Acceptable : Intermediate;
}

void ValidadorNumeroED::fixup(QString& texto) const
{
    if (m_tipo == NumeroED::Inteiro)
        return;
    const QLocale local = LocalUsuario();
    const QString decimal = local.decimalPoint();
    const QString grupo = local.groupSeparator();
    if (grupo.isEmpty() || grupo == decimal)
        return;
    QString t = texto.trimmed();
    const qsizetype i = t.indexOf(grupo);
    // One separator, no decimals after it and not three digits: no grouping.
    if (i < 0 || t.indexOf(grupo, i + 1) >= 0 || t.contains(decimal))
        return;
    const qsizetype depois = t.size() - i - grupo.size();
    if (depois == 3 || depois == 0)
        return;
    t.replace(i, grupo.size(), decimal);
    int pos = int(t.size());
    if (validate(t, pos) == Acceptable)
        texto = t;
}

QLineEdit* AceitaNumero(QLineEdit* campo, NumeroED tipo)
{
    campo->setValidator(new ValidadorNumeroED(tipo, campo));
    return campo;
}
