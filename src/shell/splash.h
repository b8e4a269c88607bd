#pragma once
// The window shown while the program starts: a white, borderless picture of
// the product in the middle of the screen, closed when the main window
// appears.
#include <QSplashScreen>

class splash : public QSplashScreen {
    Q_OBJECT
public:
    splash();
    // The product's picture (also used by tests to look at it).
    static QPixmap Figura();
};
