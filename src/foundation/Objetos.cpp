/*
 * Holds the open-plan value source and answers the constant-parameter keys from it. Keys are
 * compared in lower case, and a source must be installed with DefineFonteValoresPlano before
 * ColecaoCampo can return anything.
 */
#include "foundation/Objetos.h"
#include "foundation/mdlRegional.h"

#include <QLocale>

namespace {
FonteValoresPlano& fonte()
{
    static FonteValoresPlano f;
    return f;
}
} // namespace

void DefineFonteValoresPlano(FonteValoresPlano f) { fonte() = std::move(f); }

bool CampoData(const QString& chave)
{
    const QString k = chave.toLower();
    return k == QLatin1String("condatinipr.") || k == QLatin1String("condatimppr.");
}

QVariantList ColecaoCampo(const QString& chave)
{
    QVariantList lista;
    const QString k = chave.toLower();
    const bool conhecida = k == QLatin1String("condatinipr.") || k == QLatin1String("connomemppr.") ||
                           k == QLatin1String("condatimppr.");
    if (!conhecida || !fonte())
        return lista;
    const std::optional<ValoresPlano> plano = fonte()();
    if (!plano)
        return lista;
    if (k == QLatin1String("condatinipr.")) {
        const QDate d = plano->DataInicioPlano;
        // The start date becomes the first day of its month, so day 17 gives day 1. An invalid
        // date still yields one entry, an empty string.
        const QDate primeiro = d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
        // The user's short-date pattern with a four-digit year.
        lista.append(primeiro.isValid() ? FormataData(primeiro, true) : QString());
    } else if (k == QLatin1String("connomemppr.")) {
        lista.append(plano->NomeEmpresa);
    } else {
        // Passed through as the source gives it, without formatting.
        lista.append(plano->DataInicioImplantacao);
    }
    return lista;
}
