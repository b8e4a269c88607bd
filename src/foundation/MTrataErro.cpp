// Minimal placeholder of the error routine; the full mapping and lookup are
// built in the foundation work.
#include "foundation/MTrataErro.h"
#include "foundation/FonteMensagens.h"
#include "foundation/ServicoMensagens.h"

namespace {
IFonteMensagens* g_fonte = nullptr;

QString avisoDe(const QString& modulo, const QString& processo, int tipo, long numero)
{
    return QStringLiteral("%1.%2.%3.%4.%5")
        .arg(QLatin1String(NomeProduto), modulo, processo)
        .arg(tipo)
        .arg(numero);
}
} // namespace

void DefineFonteMensagens(IFonteMensagens* fonte) { g_fonte = fonte; }
IFonteMensagens* FonteMensagens() { return g_fonte; }

void TrataErro(long numero, const QString& modulo, const QString& processo, int tipo)
{
    RelatorioErro r;
    r.numeroAviso = avisoDe(modulo, processo, tipo, numero);
    r.numeroAvisoOriginal = r.numeroAviso;
    ServicoMensagens().erro(r);
}

void MostraErroPrograma(int tipo, int numero, const QString& modulo, const QString& processo)
{
    TrataErro(numero, modulo, processo, tipo);
}
