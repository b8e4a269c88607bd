#pragma once
// The message table (Msgerro) of the template database as the error
// routine's source of texts.
#include "foundation/FonteMensagens.h"
#include "platform/db/Database.h"

#include <optional>

class FonteMensagensBanco final : public IFonteMensagens {
public:
    explicit FonteMensagensBanco(bv::db::Database bd) : m_bd(std::move(bd)) {}
    std::optional<MensagemErro> busca(long tipo, long numero) override;

private:
    bv::db::Database m_bd;
    std::optional<bv::db::Table> m_tabela; // opened on first use, kept
};
