#pragma once
// The main window disabled while a long task runs (a check of every screen,
// a wait box) and enabled again: the widget that had the keys (a field, a
// cell's editor) gets them back, its entry, text and cursor as they were,
// so that the next key goes on after the last. Disabling takes the focus
// away; the fields and the grids take that for no departure.
#include <QPointer>
#include <QWidget>

class TecladoGuardado {
public:
    void Desabilita(QWidget& janela)
    {
        if (janela.isEnabled()) {
            QWidget* foco = janela.focusWidget();
            m_foco = foco && janela.isAncestorOf(foco) ? foco : nullptr;
        }
        janela.setEnabled(false);
    }
    void Habilita(QWidget& janela)
    {
        janela.setEnabled(true);
        QWidget* foco = m_foco.data();
        m_foco.clear();
        if (foco && foco->isVisible() && foco->isEnabled() && janela.focusWidget() != foco)
            foco->setFocus(Qt::OtherFocusReason);
    }

private:
    QPointer<QWidget> m_foco;
};
