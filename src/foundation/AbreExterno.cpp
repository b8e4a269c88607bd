#include "foundation/AbreExterno.h"

#include "foundation/ServicoMensagens.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString MensagemSemProgramaPara(const QUrl& url)
{
    if (!url.isLocalFile())
        return QStringLiteral("Não foi encontrado neste computador um navegador para abrir o endereço:\n\n%1")
            .arg(url.toString());
    const QString caminho = QDir::toNativeSeparators(url.toLocalFile());
    if (QFileInfo(caminho).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Não foi encontrado neste computador um programa para abrir arquivos PDF.\n\n"
                              "O arquivo está em:\n%1\n\nInstale um leitor de PDF para abri-lo.")
            .arg(caminho);
    return QStringLiteral("Não foi encontrado neste computador um programa para abrir este arquivo.\n\n"
                          "O arquivo está em:\n%1")
        .arg(caminho);
}

namespace {

void avisa(const QUrl& url)
{
    MsgBox(MensagemSemProgramaPara(url), Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção"));
}

} // namespace

void AbreComOSistema(const QUrl& url)
{
    // xdg-open ends with an error when no program takes the file (it only
    // prints a line in the terminal); the desktop services report success
    // as soon as they have started it, so it is run here and watched. It may
    // run as long as the reader it opened: nothing waits for it.
    const QString abridor = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (abridor.isEmpty() || !QCoreApplication::instance()) {
        if (!QDesktopServices::openUrl(url))
            avisa(url);
        return;
    }
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(abridor);
    p->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(p, &QProcess::finished, p, [p, url](int codigo, QProcess::ExitStatus estado) {
        p->deleteLater();
        if (estado != QProcess::NormalExit || codigo != 0)
            avisa(url);
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, url](QProcess::ProcessError erro) {
        if (erro != QProcess::FailedToStart)
            return;
        p->deleteLater();
        if (!QDesktopServices::openUrl(url))
            avisa(url);
    });
    p->start();
}
