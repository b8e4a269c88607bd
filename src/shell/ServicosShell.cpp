#include "shell/ServicosShell.h"

#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {
ServicosShell padrao()
{
    ServicosShell s;
    s.AbreArquivo = [](const QString& caminho) {
        const QFileInfo fi(caminho);
        if (!fi.exists()) {
            MsgBox(QStringLiteral("O arquivo %1 não foi encontrado.\n\nEste arquivo foi apagado ou a "
                                  "instalação do software não foi concluída com sucesso.")
                       .arg(QDir::toNativeSeparators(caminho)),
                   Botoes::Ok, Icone::Critico, QStringLiteral("Atenção"));
            return;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
    };
    s.AbreURL = [](const QString& endereco) { QDesktopServices::openUrl(QUrl(endereco)); };
    s.PastaPrograma = [] { return ::PastaPrograma(); };
    return s;
}
} // namespace

ServicosShell& Servicos()
{
    static ServicosShell s = padrao();
    return s;
}

QString SiteProduto()
{
    return QSettings(QStringLiteral("Quelmar"), QStringLiteral("BraventoX"))
        .value(QStringLiteral("Web/SiteProduto"), QStringLiteral("https://www.bravento.com.br"))
        .toString();
}

QString SiteAcademia()
{
    return QSettings(QStringLiteral("Quelmar"), QStringLiteral("BraventoX"))
        .value(QStringLiteral("Web/SiteAcademia"), QStringLiteral("https://academia.quelmar.com.br"))
        .toString();
}
