// Linked into every test program and benchmark (not into bv_testsupport: a
// static library would drop an object nothing refers to). Before main()
// runs, the user's settings, data, cache and documents folders point into a
// temporary folder of this run, removed when it ends, and windows are drawn
// off the screen unless the caller names a platform (QT_QPA_PLATFORM). No
// test or benchmark adds its plans to the user's recent plans, writes the
// user's settings or dictionary, makes folders among the user's documents or
// needs a display.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

struct AmbienteProprio {
    QTemporaryDir raiz{QDir::tempPath() + QStringLiteral("/bravento-ambiente-XXXXXX")};

    AmbienteProprio()
    {
        if (!raiz.isValid()) {
            std::fprintf(stderr, "no temporary folder for the run's settings\n");
            std::exit(1);
        }
        const QDir r(raiz.path());
        for (const char* p : {"config", "dados", "documentos", "cache"})
            r.mkpath(QLatin1String(p));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(r.filePath(QStringLiteral("config"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(r.filePath(QStringLiteral("cache"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(r.filePath(QStringLiteral("dados"))));
        // The documents folder (the default plans folder lies in it) is
        // named in the settings folder, as the desktop does.
        QFile pastas(r.filePath(QStringLiteral("config/user-dirs.dirs")));
        if (pastas.open(QIODevice::WriteOnly))
            pastas.write("XDG_DOCUMENTS_DIR=\"" +
                         QFile::encodeName(r.filePath(QStringLiteral("documentos"))) + "\"\n");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

const AmbienteProprio ambienteProprio;

} // namespace
