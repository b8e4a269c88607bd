// Bravento: the executable only links the layers and calls the start routine.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bravento"));
    QApplication::setOrganizationName(QStringLiteral("Quelmar"));
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Bravento"));
    janela.setCentralWidget(new QLabel(QStringLiteral("Bravento"), &janela));
    janela.resize(1024, 700);
    janela.show();
    return app.exec();
}
