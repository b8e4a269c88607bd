/*
 * Fills the template summary from a single join of the Modelo row with its MaxAnos property. When
 * no row matches, nothing is assigned. Any error, including a Null icon, short description or
 * workbook name, goes to TrataErro and is swallowed, so the fields assigned before the failure
 * keep their new values.
 */
#include "model/TModeloEscolha.h"

#include "foundation/MTrataErro.h"
#include "model/ErroModelo.h"

using namespace bv::db;

namespace {
// Turns Null into an error, for the columns that this summary needs filled.
QString exigeTexto(const QVariant& v)
{
    if (isNull(v))
        throw Error(err::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return asText(v);
}
} // namespace

void TModeloEscolha::load(Database& P_BD, const QString& P_ModNom)
{
    try {
        Query q = P_BD.query(
            QStringLiteral("SELECT Modelo.*, ModeloPropriedade.PrpVal FROM Modelo, ModeloPropriedade "
                           "WHERE Modelo.ModNom = ? AND ModeloPropriedade.PrpNom = 'MaxAnos' "
                           "AND ModeloPropriedade.ModNom = Modelo.ModNom"),
            {P_ModNom});
        if (q.next()) {
            Nome = P_ModNom;
            QtDProdutoDefault = asInteger(q.value(QStringLiteral("ModMaxpro")));
            Icone = exigeTexto(q.value(QStringLiteral("ModIco")));
            DescricaoResumida = exigeTexto(q.value(QStringLiteral("ModDscRes")));
            TopicoPlanilha = asLong(q.value(QStringLiteral("ModTopPla")));
            Descricao = asText(q.value(QStringLiteral("ModDsc")));
            Periodo = asInteger(q.value(QStringLiteral("PrpVal")));
            Planilha = exigeTexto(q.value(QStringLiteral("ModWBNom")));
        }
    } catch (const std::exception& e) {
        // The inner try stops any exception thrown by the handler itself from leaving load.
        try {
            TrataErro(NumeroErro(e), QStringLiteral("TModEsc"), QStringLiteral("Load"), 0,
                      QString::fromUtf8(e.what()));
        } catch (...) {
        }
    }
}
