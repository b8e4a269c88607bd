#pragma once
// A desktop in Portuguese as the C library sees it: for the life of the
// object the C library's numeric locale writes and reads a decimal comma
// (printf("%.1f", 1.5) gives "1,5"), as it does in the program on such a
// desktop once Qt has set the locale from the environment. An installed
// locale is used when there is one; else pt_BR is compiled with localedef
// into a temporary folder (LOCPATH). Disponivel() is false where neither can
// be had.
#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
        m_pasta = std::make_unique<QTemporaryDir>();
        if (!m_pasta->isValid())
            return;
        const QString destino = m_pasta->filePath(QStringLiteral("pt_BR.UTF-8"));
        if (QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), destino}) != 0)
            return;
        m_locpathAntes = qgetenv("LOCPATH");
        m_temLocpathAntes = qEnvironmentVariableIsSet("LOCPATH");
        qputenv("LOCPATH", m_pasta->path().toLocal8Bit());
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
    std::unique_ptr<QTemporaryDir> m_pasta;
    QByteArray m_locpathAntes;
    bool m_temLocpathAntes = false;
    bool m_mudouLocpath = false;
    bool m_disponivel = false;
};
