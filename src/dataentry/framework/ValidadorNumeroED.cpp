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

QLineEdit* AceitaNumero(QLineEdit* campo, NumeroED tipo)
{
    campo->setValidator(new ValidadorNumeroED(tipo, campo));
    return campo;
}
