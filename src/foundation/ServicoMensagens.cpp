/*
 * Holds the one installed prompt service, a silent one until another is installed, together with a
 * count of open boxes. MsgBox counts itself as open through CaixaEmAberto for the length of the
 * service call, and an empty title becomes NomeProduto. DefineServicoMensagens swaps in the new
 * service and hands back the old one.
 */
#include "foundation/ServicoMensagens.h"

#include "foundation/MTrataErro.h"

#include <QDebug>

namespace {
class ServicoSilencioso final : public IServicoMensagens {
public:
    // Logs the title and text and answers padrao, so a caller without a GUI goes down the default
    // path.
    Resposta caixa(const QString& titulo, const QString& texto, Botoes, Icone, Resposta padrao) override
    {
        qWarning().noquote() << titulo << ':' << texto;
        return padrao;
    }
    void erro(const RelatorioErro& r) override { qWarning().noquote() << r.numeroAviso << ':' << r.mensagem; }
};

int g_caixasAbertas = 0;

std::unique_ptr<IServicoMensagens>& instalado()
{
    static std::unique_ptr<IServicoMensagens> s = std::make_unique<ServicoSilencioso>();
    return s;
}
} // namespace

IServicoMensagens& ServicoMensagens()
{
    return *instalado();
}

std::unique_ptr<IServicoMensagens> DefineServicoMensagens(std::unique_ptr<IServicoMensagens> servico)
{
    // A null service installs a fresh silent one, so a service is always installed.
    if (!servico)
        servico = std::make_unique<ServicoSilencioso>();
    instalado().swap(servico);
    return servico;
}

bool CaixaAberta()
{
    return g_caixasAbertas > 0;
}

CaixaEmAberto::CaixaEmAberto()
{
    ++g_caixasAbertas;
}

CaixaEmAberto::~CaixaEmAberto()
{
    --g_caixasAbertas;
}

Resposta MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo, Resposta padrao)
{
    const CaixaEmAberto aberta;
    return ServicoMensagens().caixa(titulo.isEmpty() ? QString::fromLatin1(NomeProduto) : titulo, texto,
                                    botoes, icone, padrao);
}
