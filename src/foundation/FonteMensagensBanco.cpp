/*
 * Looks up error texts by the pair (type, number) on the Msgerro primary key. The table is opened
 * on the first lookup and kept open for later ones.
 */
#include "foundation/FonteMensagensBanco.h"

std::optional<MensagemErro> FonteMensagensBanco::busca(long tipo, long numero)
{
    if (!m_tabela) {
        m_tabela = m_bd.openTable(QStringLiteral("Msgerro"));
        m_tabela->setIndex(QStringLiteral("PrimaryKey"));
    }
    if (!m_tabela->seek({qlonglong(tipo), qlonglong(numero)}))
        return std::nullopt;
    return MensagemErro{bv::db::asText(m_tabela->value(QStringLiteral("MsgDes"))),
                        bv::db::asText(m_tabela->value(QStringLiteral("MsgAjuda")))};
}
