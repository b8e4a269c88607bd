#include "dataentry/framework/ValidadorNumeroED.h"

#include "widgets/CampoNumero.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <functional>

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
                MostraDicaEm(QRect(campo->mapToGlobal(QPoint(0, 0)), campo->size()), dica(campo->text()),
                             campo);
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
