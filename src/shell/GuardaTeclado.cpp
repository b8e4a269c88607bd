#include "shell/GuardaTeclado.h"

#include "shell/MDIBravento.h"

#include <QAbstractItemView>
#include <QMenuBar>
#include <QToolBar>

namespace {

struct Lugar {
    int guardas = 0;
    QPointer<QWidget> foco;    // the widget that had the keys
    QPointer<QWidget> dono;    // the grid of a cell's editor, which stays when the editor closes
    QPointer<QWidget> destino; // named by an act that succeeded
    bool temDestino = false;
};

Lugar& lugar()
{
    static Lugar l;
    return l;
}

// A place where the user types: not a toolbar's box nor the menu bar,
// which hold the keys only for a pick.
bool ondeSeDigita(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w))
            return false;
    return true;
}

bool aceita(const QWidget* janela, const QWidget* w)
{
    return w && janela->isAncestorOf(w) && w->isVisible() && w->isEnabled();
}

} // namespace

GuardaTeclado::GuardaTeclado()
{
    Lugar& l = lugar();
    if (l.guardas++ > 0)
        return;
    l.foco.clear();
    l.dono.clear();
    l.destino.clear();
    l.temDestino = false;
    MDIBravento* janela = JanelaPrincipal();
    QWidget* foco = janela ? janela->focusWidget() : nullptr;
    if (!foco || !ondeSeDigita(foco))
        return;
    l.foco = foco;
    l.dono = DonoDoLugar(foco);
}

GuardaTeclado::~GuardaTeclado()
{
    Lugar& l = lugar();
    if (--l.guardas > 0)
        return;
    MDIBravento* janela = JanelaPrincipal();
    if (!janela || !janela->isEnabled())
        return;
    QWidget* alvo = nullptr;
    if (l.temDestino)
        alvo = aceita(janela, l.destino) ? l.destino.data() : nullptr;
    else if (aceita(janela, l.foco))
        alvo = l.foco;
    else if (aceita(janela, l.dono))
        alvo = l.dono;
    l.foco.clear();
    l.dono.clear();
    l.destino.clear();
    if (!alvo) {
        if (!l.temDestino)
            janela->DevolveTecladoAoEditor();
        return;
    }
    if (janela->focusWidget() != alvo)
        alvo->setFocus(Qt::OtherFocusReason);
}

QWidget* DonoDoLugar(QWidget* foco)
{
    QWidget* pai = foco ? foco->parentWidget() : nullptr;
    auto* grade = pai ? qobject_cast<QAbstractItemView*>(pai->parentWidget()) : nullptr;
    return grade ? static_cast<QWidget*>(grade) : foco;
}

void GuardaTeclado::Destino(QWidget* alvo)
{
    Lugar& l = lugar();
    if (l.guardas == 0)
        return;
    l.destino = alvo;
    l.temDestino = true;
}
