#pragma once
// A desktop in Portuguese as the C library sees it: for the life of the
// object the C library's numeric locale writes and reads a decimal comma
// (printf("%.1f", 1.5) gives "1,5"), as it does in the program on such a
// desktop once Qt has set the locale from the environment. An installed
// locale is used when there is one; else pt_BR, compiled with localedef once
// for the test programs of the build (it takes seconds) into a folder of the
// build's tests (LOCPATH). Disponivel() is false where neither can be had.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gnu/libc-version.h>
#include <string>

class LocalComVirgula {
public:
    LocalComVirgula()
    {
        const char* atual = std::setlocale(LC_NUMERIC, nullptr);
        m_antes = atual ? atual : "C";
        for (const char* nome : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (defineLocal(nome))
                return;
        // One folder per C library, whose version the compiled files follow.
        const QString pasta = QStringLiteral(BV_PROGRAM_DIR "/../tests/localidade-") +
                              QString::fromLatin1(gnu_get_libc_version());
        const QString destino = pasta + QStringLiteral("/pt_BR.UTF-8");
        if (!QFileInfo::exists(destino + QStringLiteral("/LC_NUMERIC"))) {
            QDir().mkpath(pasta);
            QLockFile trava(pasta + QStringLiteral("/.trava"));
            trava.setStaleLockTime(0); // held for as long as localedef takes
            if (!trava.lock())
                return;
            if (!QFileInfo::exists(destino + QStringLiteral("/LC_NUMERIC"))) {
                // Compiled aside and put in place whole.
                QTemporaryDir novo(pasta + QStringLiteral("/novo-XXXXXX"));
                const QString compilado = novo.filePath(QStringLiteral("pt_BR.UTF-8"));
                if (!novo.isValid() ||
                    QProcess::execute(QStringLiteral("localedef"),
                                      {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                                       QStringLiteral("UTF-8"), compilado}) != 0 ||
                    !QDir().rename(compilado, destino))
                    return;
            }
        }
        m_locpathAntes = qgetenv("LOCPATH");
        m_temLocpathAntes = qEnvironmentVariableIsSet("LOCPATH");
        qputenv("LOCPATH", QFile::encodeName(pasta));
        m_mudouLocpath = true;
        defineLocal("pt_BR.UTF-8");
    }
    ~LocalComVirgula()
    {
        std::setlocale(LC_NUMERIC, m_antes.c_str());
        if (m_mudouLocpath) {
            if (m_temLocpathAntes)
                qputenv("LOCPATH", m_locpathAntes);
            else
                qunsetenv("LOCPATH");
        }
    }
    LocalComVirgula(const LocalComVirgula&) = delete;
    LocalComVirgula& operator=(const LocalComVirgula&) = delete;

    bool Disponivel() const { return m_disponivel; }

private:
    bool defineLocal(const char* nome)
    {
        if (!std::setlocale(LC_NUMERIC, nome))
            return false;
        char texto[16];
        std::snprintf(texto, sizeof texto, "%.1f", 1.5);
        m_disponivel = std::strcmp(texto, "1,5") == 0;
        if (!m_disponivel)
            std::setlocale(LC_NUMERIC, m_antes.c_str());
        return m_disponivel;
    }

    std::string m_antes;
    QByteArray m_locpathAntes;
    bool m_temLocpathAntes = false;
    bool m_mudouLocpath = false;
    bool m_disponivel = false;
};
