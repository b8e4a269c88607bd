/*
 * Maps trapped exceptions to runtime numbers and places tables on a row by primary key, reporting
 * through TrataErroClasse.
 */
#include "model/ErroModelo.h"

#include "foundation/MTrataErro.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

long NumeroErro(const std::exception& e)
{
    // Database errors are checked first; any exception type not matched below answers 0.
    if (const auto* d = dynamic_cast<const bv::db::Error*>(&e))
        return d->number();
    if (const auto* n = dynamic_cast<const ErroNumerado*>(&e))
        return n->numero();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return 7;
    return 0;
}

long RecusaDoDisco(const std::exception& e)
{
    const long numero = NumeroErro(e);
    return numero == bv::db::err::DiskFull || numero == bv::db::err::ReadOnly ? numero : 0;
}

bool PosicionaChave(bv::db::Table& tabela, const QVariantList& chave, const QString& modulo)
{
    const QString processo = QStringLiteral("Posiciona");
    try {
        // The index is set on every call, so a table left on another index still seeks by primary
        // key.
        tabela.setIndex(QStringLiteral("PrimaryKey"));
        if (tabela.seek(chave))
            return true;
        TrataErroClasse(modulo, processo, 1, 1);
    } catch (const std::exception& e) {
        TrataErroClasse(modulo, processo, 0, NumeroErro(e), QString::fromUtf8(e.what()));
    }
    return false;
}
