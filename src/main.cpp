// Bravento: the executable only links the layers and runs the start routine.
#include "app/TMain.h"
#include "app/VerificaAtualizacao.h"
#include "app/mdlBvento20.h"
#include "dataentry/EntradaDeDados.h"
#include "foundation/InicializaBanco.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlRegional.h"
#include "print/DialogosImpressaoQt.h"
#include "shell/AplicacaoBravento.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"
#include "shell/ServicoMensagensQt.h"
#include "shell/splash.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace {
// Qt's own dialogs (file and folder choosers) in Portuguese when the
// translations are installed.
void carregaTraducoesQt(QApplication& app, QTranslator& tradutor)
{
    if (tradutor.load(LocalUsuario(), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&tradutor);
}

// The start routine: the second-copy question, the program folder, the
// application object and its start-up, then the window's event loop.
int Main(AplicacaoBravento& app)
{
    // The folder the user started from: a plan named on the command line by
    // a relative path is found there, whatever folder the start-up moves to.
    const QString pastaInicial = QDir::currentPath();
    return ExecutaInicializacao([&app, &pastaInicial]() -> int {
        try {
            // The splash shows while the program starts and goes when the main
            // window appears.
            auto abertura = std::make_unique<splash>();
            abertura->show();
            QApplication::processEvents();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            InstanciaPrograma instancia;
            if (instancia.OutraEmExecucao()) {
                QApplication::restoreOverrideCursor();
                if (!instancia.PermiteContinuar())
                    return 0;
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
            DefinePastaPrograma(CaminhoDeRede(ResolvePastaPrograma(QApplication::applicationDirPath())));

            TMain principal;
            DefinePrincipal(&principal);
            InstalaEntradaDeDados();
            Impressao::InstalaImpressao([] { return std::make_unique<Impressao::DialogosImpressaoQt>(); });
            AplicacaoPrincipal aplicacao(principal);
            aplicacao.AoMostrarJanela = [&abertura] { abertura.reset(); };
            std::unique_ptr<MDIBravento> janela;
            principal.DefineJanelas(&aplicacao);

            const QString linha = LinhaComando(QApplication::arguments(), pastaInicial);
            const bool ok = principal.AplicacaoInicializa(linha, [&] {
                const bool banco = InicializaBanco([&] {
                    janela = std::make_unique<MDIBravento>(
                        &principal, std::make_unique<FabricaFormulariosPlano>(aplicacao));
                    aplicacao.DefineJanela(janela.get());
                });
                if (banco)
                    principal.SetBDBravento(BancoModelos());
                return banco;
            });
            QApplication::restoreOverrideCursor();
            aplicacao.AoMostrarJanela = nullptr;
            abertura.reset();
            if (!ok || !janela) {
                principal.DefineJanelas(nullptr);
                DefinePrincipal(nullptr);
                return 1;
            }

            // Last of the start-up: the update check, in the background.
            VerificaAtualizacao(janela.get());

            // End-to-end runs close the window by themselves after a while.
            const int fecharApos = qEnvironmentVariableIntValue("BRAVENTO_FECHAR_APOS_MS");
            if (fecharApos > 0)
                QTimer::singleShot(fecharApos, janela.get(), &QWidget::close);
            const int r = app.exec();
            aplicacao.DefineJanela(nullptr);
            janela.reset();
            principal.DefineJanelas(nullptr);
            DefinePrincipal(nullptr);
            FinalizaBanco();
            return r;
        } catch (...) {
            // The failure box shows the default arrow.
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            throw;
        }
    });
}
} // namespace

int main(int argc, char** argv)
{
    // No failure of an event handler ends the program.
    AplicacaoBravento app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bravento"));
    QApplication::setOrganizationName(QStringLiteral("Quelmar"));
    // The menu entry the desktop shows the window under (bravento.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("bravento"));
    // Numbers and dates the Brazilian way also in Qt's own widgets and
    // dialogs, whatever language the desktop is set to.
    AplicaLocalUsuarioAoQt();
    QTranslator tradutor;
    carregaTraducoesQt(app, tradutor);
    // Every message box goes through the prompt service: install it first.
    DefineServicoMensagens(std::make_unique<ServicoMensagensQt>());
    const int r = Main(app);
    DefineServicoMensagens(nullptr);
    return r;
}
