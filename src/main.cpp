// Bravento: the executable only links the layers and calls the start routine.
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "shell/ServicoMensagensQt.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QTimer>
#include <QTranslator>

namespace {
// Qt's own dialogs (file and folder choosers) in Portuguese when the
// translations are installed.
void carregaTraducoesQt(QApplication& app, QTranslator& tradutor)
{
    if (tradutor.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&tradutor);
}

// Until the application object takes over the start-up: the program folder
// and a placeholder main window.
int executa(QApplication& app)
{
    DefinePastaPrograma(ResolvePastaPrograma(QApplication::applicationDirPath()));

    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Bravento"));
    auto* rotulo =
        new QLabel(QStringLiteral("Bravento\n\nPasta do programa: %1").arg(PastaPrograma()), &janela);
    rotulo->setAlignment(Qt::AlignCenter);
    janela.setCentralWidget(rotulo);
    janela.resize(1024, 700);
    janela.show();

    // End-to-end runs close the window by themselves after a while.
    const int fecharApos = qEnvironmentVariableIntValue("BRAVENTO_FECHAR_APOS_MS");
    if (fecharApos > 0)
        QTimer::singleShot(fecharApos, &janela, &QMainWindow::close);
    return app.exec();
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bravento"));
    QApplication::setOrganizationName(QStringLiteral("Quelmar"));
    QTranslator tradutor;
    carregaTraducoesQt(app, tradutor);
    // Every message box goes through the prompt service: install it first.
    DefineServicoMensagens(std::make_unique<ServicoMensagensQt>());
    const int r = executa(app);
    DefineServicoMensagens(nullptr);
    return r;
}
