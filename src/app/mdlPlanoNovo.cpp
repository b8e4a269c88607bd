#include "app/mdlPlanoNovo.h"

#include "foundation/MTrataErro.h"
#include "foundation/ServicoMensagens.h"
#include "model/TPlano.h"

namespace {
void atualiza(AmbientePlanoNovo& amb, const char* codigo, int estado = 0)
{
    if (amb.InterfaceAtualiza)
        amb.InterfaceAtualiza(QLatin1String(codigo), estado);
}
} // namespace

bool PlanoNovo(AmbientePlanoNovo& amb, IDialogosPlano& dialogos, const QString& P_Roteiro)
{
    if (amb.PlanoFechar && !amb.PlanoFechar())
        return false;
    const std::optional<TModeloEscolha> modelo = dialogos.EscolheModelo(P_Roteiro);
    if (!modelo)
        return false;
    if (amb.QtdProdutosNovoPlano)
        amb.QtdProdutosNovoPlano(modelo->QtDProdutoDefault);
    const IDialogosPlano::Resultado r = dialogos.Propriedades(QStringLiteral("I"), &*modelo, nullptr);
    bool falha = true;
    if (r.F_Resultado == QLatin1String("K")) {
        if (amb.PlanoRefresh && amb.PlanoRefresh(r.F_PlnPath)) {
            atualiza(amb, "M", 2);
            atualiza(amb, "P");
            falha = false;
        } else {
            MsgBox(QStringLiteral("Não foi possível criar um novo plano."), Botoes::Ok, Icone::Atencao,
                   QStringLiteral("Atenção"));
            if (amb.LimpaPlano)
                amb.LimpaPlano();
            atualiza(amb, "M", 1);
        }
    }
    if (amb.ShowMsg)
        amb.ShowMsg(QStringLiteral("Concluído."));
    if (amb.DefinePlanoAberto)
        amb.DefinePlanoAberto(!falha);
    return !falha;
}

bool PlanoEditar(AmbientePlanoNovo& amb, IDialogosPlano& dialogos)
{
    try {
        TPlano* plano = amb.Plano ? amb.Plano() : nullptr;
        if (!plano)
            return false;
        const IDialogosPlano::Resultado r = dialogos.Propriedades(QStringLiteral("A"), nullptr, plano);
        bool resposta = true;
        if (r.F_Resultado == QLatin1String("K") || r.F_Resultado == QLatin1String("REC")) {
            plano->Marca(TPlano::StatusModificado);
            plano->setUltimaAlteracao(TPlano::Agora());
        }
        if (r.F_Resultado == QLatin1String("REC")) {
            const QString caminho = plano->Path();
            if (amb.PlanoSalvar && amb.PlanoSalvar(true)) {
                if (!amb.PlanoFechar || amb.PlanoFechar()) {
                    resposta = amb.PlanoRefresh && amb.PlanoRefresh(caminho);
                    if (amb.DefinePlanoAberto)
                        amb.DefinePlanoAberto(resposta);
                } else if (amb.DefinePlanoAberto) {
                    amb.DefinePlanoAberto(true);
                }
            } else {
                MsgBox(QStringLiteral(
                           "Não foi possível atualizar os dados do plano, por favor tente novamente."),
                       Botoes::Ok, Icone::Informacao, QStringLiteral("Atenção"));
                resposta = false;
            }
        }
        atualiza(amb, "P");
        if (resposta && amb.TopicoAtualPlanilha && amb.TopicoAtualPlanilha())
            atualiza(amb, "H");
        return resposta;
    } catch (const std::exception&) {
        TrataErro(0, QStringLiteral("TMain"), QStringLiteral("PlnEdi"));
        return false;
    }
}
