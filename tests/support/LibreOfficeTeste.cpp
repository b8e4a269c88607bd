#include "LibreOfficeTeste.h"

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

QString Soffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool ConverteNoLibreOffice(const QStringList& arquivos, const QString& formato, const QString& saida,
                           int prazoMs, QString* mensagens)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Debian's interpreter carries python3-uno.
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(BV_LIBREOFFICE_PY), QStringLiteral("converte"),
                        QStringLiteral(BV_LIBREOFFICE_PASTA), QString::number(std::max(1, prazoMs / 1000)),
                        formato, saida} +
                arquivos);
    // The script keeps the deadline from the moment it has LibreOffice to
    // itself; before that, a conversion of another test program may be
    // under way, and LibreOffice may have to start.
    const bool terminou = p.waitForFinished(2 * prazoMs + 240000);
    if (!terminou) {
        p.kill();
        p.waitForFinished();
    }
    if (mensagens) {
        *mensagens = terminou ? QString::fromUtf8(p.readAll())
                              : QStringLiteral("LibreOffice não terminou em %1 s").arg(prazoMs / 1000);
        // How the converter ended, when it is not a plain success: a crash
        // says nothing of its own.
        if (terminou && p.exitStatus() != QProcess::NormalExit)
            *mensagens += QStringLiteral("\n(o conversor caiu)");
        else if (terminou && p.exitCode() != 0)
            *mensagens += QStringLiteral("\n(o conversor terminou com o código %1)").arg(p.exitCode());
    }
    return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
