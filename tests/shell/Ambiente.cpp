// Every test program of the window keeps its settings (recent plans, site
// addresses) in a private folder, never in the user's own.
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {
struct ConfiguracaoIsolada {
    QTemporaryDir pasta;
    ConfiguracaoIsolada()
    {
        qputenv("XDG_CONFIG_HOME", pasta.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", pasta.path().toLocal8Bit());
    }
};
ConfiguracaoIsolada g_configuracao;
} // namespace
