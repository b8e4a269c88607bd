#include "dataentry/framework/CampoED.h"

#include "foundation/tela.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class FiltroCampo : public QObject {
public:
    FiltroCampo(QLineEdit* campo, std::function<void()> aoSair) : QObject(campo), m_aoSair(std::move(aoSair)) {}
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            // After the click that gave the focus, which would place the cursor.
            QTimer::singleShot(0, alvo, [alvo] { SelecionaTexto(alvo); });
        else if (e->type() == QEvent::FocusOut && m_aoSair)
            m_aoSair();
        return false;
    }

private:
    std::function<void()> m_aoSair;
};

} // namespace

void ComportamentoCampoED(QLineEdit* campo, std::function<void()> aoSair)
{
    campo->installEventFilter(new FiltroCampo(campo, std::move(aoSair)));
}
