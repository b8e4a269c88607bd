/*
 * Runs the new-plan and edit-properties commands against callbacks in AmbientePlanoNovo and
 * dialogs in IDialogosPlano. A missing notification callback is skipped. A missing PlanoSalvar,
 * PlanoRefresh or Plano makes the command fail, and a missing PlanoFechar counts as a close that
 * succeeded. AmbientePlanoNovoDe fills the callbacks from TMain, passing interface calls on only
 * while it has windows. AplicaPlanilhaPlano updates the open plan's workbook after its properties
 * are edited, and puts the workbook back when the period steps fail.
 */
#include "app/mdlPlanoNovo.h"

#include "app/Funcoes.h"
#include "app/TMain.h"
#include "foundation/MTrataErro.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/NovoPlano.h"
#include "model/PlanilhaPlano.h"
#include "model/Sumario.h"
#include "model/TDAOBravento.h"
#include "model/TItemSumario.h"
#include "model/TPlano.h"
#include "platform/sheet/Workbook.h"

namespace {
// Tells the interface, when the commands were given one.
template <class Valor> void avisa(const std::function<void(Valor)>& interface, Valor valor)
{
    // An empty std::function is skipped, because calling it would throw bad_function_call.
    if (interface)
        interface(valor);
}
} // namespace

bool PlanoNovo(AmbientePlanoNovo& amb, IDialogosPlano& dialogos, const QString& P_Roteiro)
{
    // The open plan must close first. A refusal ends the command before any dialog appears.
    if (amb.PlanoFechar && !amb.PlanoFechar())
        return false;
    const std::optional<TModeloEscolha> modelo = dialogos.EscolheModelo(P_Roteiro);
    if (!modelo)
        return false;
    if (amb.QtdProdutosNovoPlano)
        amb.QtdProdutosNovoPlano(modelo->QtDProdutoDefault);
    using Desfecho = IDialogosPlano::Desfecho;
    const IDialogosPlano::Resultado r =
        dialogos.Propriedades(IDialogosPlano::Operacao::Inclusao, &*modelo, nullptr);
    // Starts as a failure. A cancelled properties dialog therefore returns false, but still shows
    // "Concluído." and calls DefinePlanoAberto(false).
    bool falha = true;
    if (r.desfecho == Desfecho::Gravado) {
        // Without a PlanoRefresh the opening counts as failed, which brings the warning and the
        // reset below.
        if (amb.PlanoRefresh && amb.PlanoRefresh(r.F_PlnPath)) {
            avisa(amb.InterfaceDefineEstado, EstadoInterface::PlanoAberto);
            avisa(amb.InterfaceAtualiza, AtualizacaoInterface::Plano);
            falha = false;
        } else {
            MsgBox(QStringLiteral("Não foi possível criar um novo plano."), Botoes::Ok, Icone::Atencao,
                   QStringLiteral("Atenção"));
            if (amb.LimpaPlano)
                amb.LimpaPlano();
            avisa(amb.InterfaceDefineEstado, EstadoInterface::SemPlano);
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
        using Desfecho = IDialogosPlano::Desfecho;
        const IDialogosPlano::Resultado r =
            dialogos.Propriedades(IDialogosPlano::Operacao::Alteracao, nullptr, plano);
        bool resposta = true;
        // Marks the plan on an OK that changed something and on every reload, so the save below
        // has changes to write. An OK with no change leaves the plan unmarked.
        if ((r.desfecho == Desfecho::Gravado && r.alterado) || r.desfecho == Desfecho::Recarregar) {
            plano->Marca(TPlano::StatusModificado);
            plano->setUltimaAlteracao(TPlano::Agora());
        }
        if (r.desfecho == Desfecho::Recarregar) {
            if (amb.PlanoSalvar && amb.PlanoSalvar(true)) {
                // Read after the save, which may have written a plan this
                // user could not write into another file.
                const QString caminho = plano->Path();
                // Without a PlanoFechar the close counts as done. If closing is refused, the plan
                // stays open, is reported as open, and resposta stays true.
                if (!amb.PlanoFechar || amb.PlanoFechar()) {
                    // Without a PlanoRefresh the plan is taken as not reopened, and the command
                    // answers false.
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
        avisa(amb.InterfaceAtualiza, AtualizacaoInterface::Plano);
        // The spreadsheet editor is shown again only after success, and only when the current
        // topic is a spreadsheet topic.
        if (resposta && amb.TopicoAtualPlanilha && amb.TopicoAtualPlanilha())
            avisa(amb.InterfaceExibeEditor, EditorCentral::Planilha);
        return resposta;
    } catch (const std::exception&) {
        // Only std::exception is caught here. The error goes to TrataErro with number 0, and the
        // command answers false.
        TrataErro(0, QStringLiteral("TMain"), QStringLiteral("PlnEdi"));
        return false;
    }
}

AmbientePlanoNovo AmbientePlanoNovoDe(TMain& principal)
{
    // The lambdas keep this raw pointer, so the environment must not outlive principal.
    TMain* m = &principal;
    AmbientePlanoNovo a;
    a.PlanoFechar = [m] { return m->PlanoFechar(); };
    a.PlanoRefresh = [m](const QString& caminho) { return m->PlanoRefresh(caminho); };
    a.PlanoSalvar = [m](bool silencioso) { return m->PlanoSalvar(silencioso); };
    // Gives nullptr whenever no plan is open, whatever Plano() still holds.
    a.Plano = [m]() -> TPlano* { return m->PlanoAberto() ? m->Plano().get() : nullptr; };
    a.InterfaceDefineEstado = [m](EstadoInterface estado) {
        if (m->Janelas())
            m->Janelas()->InterfaceDefineEstado(estado);
    };
    a.InterfaceAtualiza = [m](AtualizacaoInterface atualizacao) {
        if (m->Janelas())
            m->Janelas()->InterfaceAtualiza(atualizacao);
    };
    a.InterfaceExibeEditor = [m](EditorCentral editor) {
        if (m->Janelas())
            m->Janelas()->InterfaceExibeEditor(editor);
    };
    a.ShowMsg = [m](const QString& texto) {
        if (m->Janelas())
            m->Janelas()->ShowMsg(texto);
    };
    // False when no plan is open, when there is no current item, or when its class is not
    // Planilha.
    a.TopicoAtualPlanilha = [m] {
        if (!m->PlanoAberto())
            return false;
        const auto item = m->ItemAtual();
        return item && item->Classe() == ClasseTopico::Planilha;
    };
    return a;
}

bool AplicaPlanilhaPlano(TMain& principal, const ResultadoPropriedades& resultado)
{
    // With no open plan, no loaded workbook or no template there is nothing to update, and the
    // answer is true.
    if (!principal.PlanoAberto() || !principal.PlanilhaCarregada())
        return true;
    TPlano* plano = principal.Plano().get();
    bv::sheet::Workbook* pasta = principal.Planilha();
    if (!plano || !pasta || !plano->Modelo())
        return true;
    TDAOBravento* dao = principal.DaoBravento();
    AddIn_IEntDadProxy* ed = dao ? dao->EntradasDeDados() : nullptr;

    // The workbook as it was, put back when a step fails: the caller then
    // restores the plan's properties, so nothing of the edit remains.
    bv::sheet::Workbook antes;
    // The full copy is taken before any change, so the restore below undoes both AtualPerPlan and
    // the hiding of rows.
    antes.copyAll(*pasta);
    bool ok = true;
    // Hidden rows are hidden again only after the period update succeeded.
    if (resultado.periodoMudou) {
        ok = AtualPerPlan(principal);
        if (ok && ed)
            ok = ed->EscondeLinhasOcultas(*pasta);
    }
    // Its result is not used: the dropped products' values go when the
    // plan is reopened.
    if (ok && ed && resultado.recarregar && resultado.reducaoConfirmada)
        ed->LimpaPlanilhasProdutos();
    if (!ok) {
        pasta->copyAll(antes);
        return false;
    }
    // The template's spreadsheet is looked for under PastaBin().
    PlanilhaPlano planilha(*pasta, PastaBin() + QLatin1Char('/') + plano->Modelo()->Planilha());
    // Its result is not used: a parameter that cannot be written leaves its
    // cell as it was.
    CarPar(*plano, principal.DaoBravento(), *principal.Sumario(), planilha, principal.ParametrosPasta());
    // Reached once the period steps succeeded, whatever CarPar answered.
    return true;
}
