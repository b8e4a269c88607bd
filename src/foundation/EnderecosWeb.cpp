/*
 * Each address is read from the user's settings under its "Web/..." key on every call, with a
 * built-in default when the key is absent. Nothing is cached, so a changed setting takes effect at
 * the next call.
 */
#include "foundation/EnderecosWeb.h"

#include <QSettings>

namespace {
QString configuracao(const char* chave, const char* padrao)
{
    return QSettings(QStringLiteral("Quelmar"), QStringLiteral("BraventoX"))
        .value(QLatin1String(chave), QString::fromUtf8(padrao))
        .toString();
}
} // namespace

QString SiteProduto()
{
    return configuracao("Web/SiteProduto", "https://www.bravento.com.br");
}

QString SiteAcademia()
{
    return configuracao("Web/SiteAcademia", "https://academia.quelmar.com.br");
}

QString EmailContato()
{
    return configuracao("Web/EmailContato", "bravento@quelmar.com.br");
}

QString ServidorAtualizacao()
{
    return configuracao("Web/ServidorAtualizacao", "https://www.bravento.com.br");
}
