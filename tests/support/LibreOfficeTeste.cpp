#include "LibreOfficeTeste.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <csignal>
#include <unistd.h>

QString Soffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool ConverteNoLibreOffice(const QStringList& arquivos, const QString& formato, const QString& saida,
                           const QString& perfil, int prazoMs, QString* mensagens)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // soffice hands the work to a process of its own (oosplash, then
    // soffice.bin): in a group of their own, a run that does not end is
    // stopped whole and leaves nothing running on its profile.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(Soffice(),
            QStringList{QStringLiteral("-env:UserInstallation=") +
                            QUrl::fromLocalFile(perfil).toString(QUrl::FullyEncoded),
                        QStringLiteral("--headless"), QStringLiteral("--norestore"),
                        QStringLiteral("--convert-to"), formato, QStringLiteral("--outdir"), saida} +
                arquivos);
    const bool terminou = p.waitForFinished(prazoMs);
    if (!terminou) {
        if (p.processId() > 0)
            ::kill(-pid_t(p.processId()), SIGKILL);
        p.kill();
        p.waitForFinished();
    }
    if (mensagens)
        *mensagens = terminou ? QString::fromLocal8Bit(p.readAll())
                              : QStringLiteral("LibreOffice não terminou em %1 s").arg(prazoMs / 1000);
    return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
