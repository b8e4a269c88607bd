#pragma once
// A prompt service for runs nobody watches (benchmarks): every box is
// answered with its default, and error reports go to the standard error.
#include "foundation/ServicoMensagens.h"

#include <cstdio>

class PromptPadrao final : public IServicoMensagens {
public:
    Resposta caixa(const QString&, const QString&, Botoes, Icone, Resposta padrao) override { return padrao; }
    void erro(const RelatorioErro& r) override { std::fprintf(stderr, "erro: %s\n", qPrintable(r.mensagem)); }
};
