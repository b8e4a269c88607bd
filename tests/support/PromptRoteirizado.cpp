/*
 * Records each box and folder request, then answers it from the front of its queue.
 * PromptInstalado swaps the scripted service in for an object's life.
 */
#include "PromptRoteirizado.h"

Resposta PromptRoteirizado::caixa(const QString& titulo, const QString& texto, Botoes botoes, Icone icone,
                                  Resposta padrao)
{
    caixas.append({titulo, texto, botoes, icone});
    // Recording comes before the empty check, so boxes answered with their default are still
    // logged.
    if (respostas.empty())
        return padrao;
    const Resposta r = respostas.front();
    respostas.pop_front();
    return r;
}

std::optional<QString> PromptRoteirizado::escolhePasta(const QString& instrucao, const QString& inicial)
{
    pastasPedidas.append({instrucao, inicial});
    if (pastas.empty())
        return std::nullopt;
    const std::optional<QString> r = pastas.front();
    pastas.pop_front();
    return r;
}

PromptInstalado::PromptInstalado()
{
    // The raw pointer is taken before the unique_ptr is moved away.
    auto p = std::make_unique<PromptRoteirizado>();
    m_prompt = p.get();
    m_anterior = DefineServicoMensagens(std::move(p));
}

PromptInstalado::~PromptInstalado()
{
    DefineServicoMensagens(std::move(m_anterior));
}
