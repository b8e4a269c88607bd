#include "dataentry/framework/ValidadorNumeroED.h"

#include "dataentry/framework/ValidadorDataED.h"
#include "foundation/mdlRegional.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolTip>
#include <functional>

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

QString ValidadorNumeroED::Dica(const QString& recusado) const
{
    const QLocale l = LocalUsuario();
    const QString t = recusado.trimmed();
    const QString grupo = l.groupSeparator();
    if (m_tipo != NumeroED::Inteiro && !grupo.isEmpty() && t.count(grupo) == 1 &&
        !t.contains(l.decimalPoint())) {
        QString comVirgula = t;
        comVirgula.replace(grupo, l.decimalPoint());
        int pos = 0;
        if (validate(comVirgula, pos) == Acceptable)
            return QStringLiteral("Use a vírgula para os decimais: %1.").arg(comVirgula);
    }
    const QString exemplo = l.toString(1234.56, 'f', 2);
    QString dica;
    switch (m_tipo) {
    case NumeroED::Positivo:
        dica = QStringLiteral("Informe um número maior ou igual a zero, como %1.").arg(exemplo);
        break;
    case NumeroED::ComSinal:
        dica = QStringLiteral("Informe um número, como %1 ou %2.").arg(exemplo, l.toString(-10));
        break;
    case NumeroED::Inteiro:
        dica = QStringLiteral("Informe um número inteiro, como 12.");
        break;
    }
    if (t.size() > 1)
        dica = QStringLiteral("\u201C%1\u201D não é um número aceito aqui. ").arg(t.left(40)) + dica;
    return dica;
}

namespace {

// Tells how the entry is typed when the field is left with a text that is
// none yet (after the validator's fixup, which may have mended it).
class DicaAoSair : public QObject {
public:
    DicaAoSair(QLineEdit* campo, std::function<QString(const QString&)> dica)
        : QObject(campo), m_dica(std::move(dica))
    {}
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        auto* campo = qobject_cast<QLineEdit*>(alvo);
        if (e->type() != QEvent::FocusOut || !campo || campo->hasAcceptableInput())
            return false;
        // Once the focus has gone where it goes: a focus change hides a tip.
        QTimer::singleShot(0, campo, [campo, dica = m_dica] {
            if (!campo->hasAcceptableInput())
                QToolTip::showText(campo->mapToGlobal(campo->rect().bottomLeft()), dica(campo->text()), campo,
                                   QRect(), 6000);
        });
        return false;
    }

private:
    std::function<QString(const QString&)> m_dica;
};

} // namespace

QLineEdit* AceitaNumero(QLineEdit* campo, NumeroED tipo)
{
    auto* validador = new ValidadorNumeroED(tipo, campo);
    campo->setValidator(validador);
    campo->installEventFilter(
        new DicaAoSair(campo, [validador](const QString& texto) { return validador->Dica(texto); }));
    return campo;
}

QLineEdit* AceitaData(QLineEdit* campo)
{
    campo->setValidator(new ValidadorDataED(campo));
    campo->installEventFilter(new DicaAoSair(campo, &ValidadorDataED::Dica));
    return campo;
}
