// Linked into every benchmark: before main() runs, the user's settings,
// data and documents folders point into a temporary folder of this run,
// removed when it ends. No benchmark adds its plans to the user's recent
// plans, writes the user's settings or dictionary, or makes folders among
// the user's documents.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

struct PastasProprias {
    QTemporaryDir raiz{QDir::tempPath() + QStringLiteral("/bravento-bench-XXXXXX")};

    PastasProprias()
    {
        if (!raiz.isValid()) {
            std::fprintf(stderr, "no temporary folder for the benchmark's settings\n");
            std::exit(1);
        }
        const QDir r(raiz.path());
        for (const char* p : {"config", "dados", "documentos"})
            r.mkpath(QLatin1String(p));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(r.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(r.filePath(QStringLiteral("dados"))));
        // The documents folder (the default plans folder lies in it) is
        // named in the settings folder, as the desktop does.
        QFile pastas(r.filePath(QStringLiteral("config/user-dirs.dirs")));
        if (pastas.open(QIODevice::WriteOnly))
            pastas.write("XDG_DOCUMENTS_DIR=\"" +
                         QFile::encodeName(r.filePath(QStringLiteral("documentos"))) + "\"\n");
    }
};

const PastasProprias pastasProprias;

} // namespace
