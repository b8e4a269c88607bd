/*
 * Builds the default shell services once and hands out that same instance for the rest of the run,
 * so a hook replaced through Servicos() stays replaced for every later caller.
 */
#include "shell/ServicosShell.h"

#include "foundation/AbreExterno.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
ServicosShell padrao()
{
    ServicosShell s;
    s.AbreArquivo = [](const QString& caminho) {
        const QFileInfo fi(caminho);
        // A missing file gets a critical message with the path in the platform's separators, and
        // nothing is opened.
        if (!fi.exists()) {
            MsgBox(QStringLiteral("O arquivo %1 não foi encontrado.\n\nEste arquivo foi apagado ou a "
                                  "instalação do software não foi concluída com sucesso.")
                       .arg(QDir::toNativeSeparators(caminho)),
                   Botoes::Ok, Icone::Critico, QStringLiteral("Atenção"));
            return;
        }
        AbreComOSistema(QUrl::fromLocalFile(fi.absoluteFilePath()));
    };
    s.AbreURL = [](const QString& endereco) { AbreComOSistema(QUrl(endereco)); };
    s.PastaPrograma = [] { return ::PastaPrograma(); };
    return s;
}
} // namespace

ServicosShell& Servicos()
{
    static ServicosShell s = padrao();
    return s;
}
