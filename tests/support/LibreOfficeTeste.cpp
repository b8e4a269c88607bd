#include "LibreOfficeTeste.h"

#include <QProcess>
#include <QStandardPaths>

QString Soffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool ConverteNoLibreOffice(const QStringList& arquivos, const QString& formato, const QString& saida,
                           const QString& perfil, int prazoMs, QString* mensagens)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Soffice(), QStringList{QStringLiteral("-env:UserInstallation=file://") + perfil,
                                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), formato,
                                   QStringLiteral("--outdir"), saida} +
                           arquivos);
    const bool terminou = p.waitForFinished(prazoMs);
    if (!terminou) {
        p.kill();
        p.waitForFinished();
    }
    if (mensagens)
        *mensagens = terminou ? QString::fromLocal8Bit(p.readAll())
                              : QStringLiteral("LibreOffice não terminou em %1 s").arg(prazoMs / 1000);
    return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
