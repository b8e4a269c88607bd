#pragma once
// A message table in memory for tests of the error routine, installed for
// the life of the object.
#include "foundation/FonteMensagens.h"

#include <QMap>
#include <QPair>

class FonteMensagensMemoria final : public IFonteMensagens {
public:
    FonteMensagensMemoria() { DefineFonteMensagens(this); }
    ~FonteMensagensMemoria() override { DefineFonteMensagens(nullptr); }
    FonteMensagensMemoria(const FonteMensagensMemoria&) = delete;
    FonteMensagensMemoria& operator=(const FonteMensagensMemoria&) = delete;

    void adiciona(long tipo, long numero, const QString& texto, const QString& ajuda = QString())
    {
        m_linhas.insert({tipo, numero}, MensagemErro{texto, ajuda});
    }
    std::optional<MensagemErro> busca(long tipo, long numero) override
    {
        ++buscas;
        if (falha)
            throw std::runtime_error("falha de leitura");
        const auto it = m_linhas.constFind({tipo, numero});
        if (it == m_linhas.cend())
            return std::nullopt;
        return *it;
    }

    bool falha = false; // every lookup throws
    int buscas = 0;

private:
    QMap<QPair<long, long>, MensagemErro> m_linhas;
};
