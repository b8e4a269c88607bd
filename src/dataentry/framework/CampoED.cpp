#include "dataentry/framework/CampoED.h"

#include "foundation/tela.h"
#include "platform/sheetview/FocusLoss.h"
#include "widgets/Foco.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class FiltroCampo : public QObject {
public:
    FiltroCampo(QLineEdit* campo, std::function<void()> aoSair) : QObject(campo), m_aoSair(std::move(aoSair)) {}
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        // The user moving into the field selects its text, after the click
        // that gave the focus, which would place the cursor; the focus
        // coming back from a menu or a dialog leaves text and cursor alone.
        if (e->type() == QEvent::FocusIn && foco::MovidoPeloUsuario(static_cast<QFocusEvent*>(e)->reason()))
            QTimer::singleShot(0, alvo, [alvo] { SelecionaTexto(alvo); });
        else if (e->type() == QEvent::FocusOut && m_aoSair &&
                 !bv::sheet::isPassingFocusLoss(*static_cast<QFocusEvent*>(e), *static_cast<QWidget*>(alvo)))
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
