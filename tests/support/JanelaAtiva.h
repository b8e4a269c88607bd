#pragma once
// Activates a window and waits until it is the one the focus and the keys go
// to, the window QApplication names active. QTest::qWaitForWindowActive is
// not enough for a dialog: it takes a dialog as active while the window it
// belongs to is, so on a busy machine it returns before the dialog's own
// activation has arrived, and the focus changes made next are lost.
#include <QApplication>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>

// The bound is generous: it only matters when activation never comes.
inline bool AtivaJanela(QWidget* janela, int limiteMs = 60000)
{
    QWidget* w = janela->window();
    if (QApplication::activeWindow() != w)
        w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, limiteMs);
}
