// The current topic of the application object: loading it into its pane
// and writing the pane back into the plan, its edit status, the edit events
// that mark the plan modified, and the consistency checks of the data-entry
// screens with their report.
#include "app/Funcoes.h"
#include "app/TMain.h"
#include "app/TMainApoio.h"
#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/ErroModelo.h"
#include "model/Sumario.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "platform/sheet/Workbook.h"

#include <QScopeGuard>

using tmain::Ampulheta;
using tmain::Modulo;
using tmain::TituloAtencao;

// --- topics ------------------------------------------------------------------------------

bool TMain::ItemCarregar()
{
    // Filling the panes raises change events that are not edits.
    const bool edicaoAntes = m_edicao;
    m_edicao = false;
    IJanelasPlano* j = m_janelas;
    bool ok = true;
    try {
        if (!m_itemAtual) {
            m_edicao = edicaoAntes;
            return false;
        }
        const ClasseTopico classe = m_itemAtual->Classe();
        if (classe == ClasseTopico::Texto) {
            if (j) {
                j->TextoRegua();
                j->TextoLimpa();
                j->TextoCarrega(m_itemAtual->Valor().toString().toUtf8());
                // A topic come back to has its caret where it was left.
                const auto posicao = m_posicoesTexto.find(m_itemAtual->Key());
                if (posicao != m_posicoesTexto.end())
                    j->TextoPosiciona(posicao->second);
                else
                    j->TextoRolaInicio();
                if (j->TextoSimples().trimmed().isEmpty())
                    j->TextoAplicaEstiloCorpo();
            }
        } else if (classe == ClasseTopico::Planilha) {
            if (!m_planilhaCarregada) {
                MsgBox(QStringLiteral("Não foi possível carregar as planilhas para este plano de negócios. Não será "
                                      "possível a visualização das mesmas."),
                       Botoes::Ok, Icone::Informacao, TituloAtencao);
                ok = false;
            } else {
                const int pasta = m_itemAtual->Pasta();
                if (pasta >= 1 && pasta <= m_planilha->NumSheets()) {
                    // The title rows say whose figures these are, as the
                    // exported sheet does: the plan's title (where the
                    // template wrote one of its own), the topic's.
                    const QString titulo = m_plano->TituloPlano();
                    if (!m_planilha->hasFormula(pasta, 2, 1) &&
                        m_planilha->value(pasta, 2, 1).type == bv::sheet::ValueType::Text &&
                        m_planilha->TextSRC(pasta, 2, 1) != titulo)
                        m_planilha->SetTextSRC(pasta, 2, 1, titulo);
                    // Written only when it changed: a write is an edit of
                    // the sheet, which the pane measures again.
                    if (m_planilha->hasFormula(pasta, 3, 1) ||
                        m_planilha->TextSRC(pasta, 3, 1) != m_itemAtual->Titulo())
                        m_planilha->SetTextSRC(pasta, 3, 1, m_itemAtual->Titulo());
                    m_planilha->SetSheet(pasta);
                }
                if (j)
                    j->PlanilhaExibe(pasta);
            }
        } else if (classe == ClasseTopico::EntradaDados) {
            IFormularioED* tela = MostraFormED(*this, *m_itemAtual);
            if (j)
                j->MostraFormED(tela ? tela->Janela() : nullptr, m_itemAtual->EntradaDadosKey());
        }
        if (j)
            j->ProcessaEventos();
        if (ok) {
            if (!m_itemAtual->ItemModelo()) {
                if (j) {
                    j->OrientacaoDefine(QByteArray("Problema na carga da Orientação"));
                    j->ExemploDefine(QByteArray("Problema na carga do Exemplo"));
                }
                ok = false;
            } else if (j) {
                j->OrientacaoDefine(m_itemAtual->Orientacao().toUtf8());
                j->ExemploDefine(m_itemAtual->Exemplo().toUtf8());
                // The learning and expert panes follow the topic, shown or not.
                j->MaisInfoCarrega(m_itemAtual->ContextID());
                j->ConsultoriaAtualiza(m_itemAtual->ItemModelo()->codigo());
            }
        }
    } catch (const std::exception& e) {
        TrataErro(NumeroErro(e), Modulo, QStringLiteral("ItemCar"), 0);
        ok = false;
    }
    if (ok) {
        if (j)
            j->ProcessaEventos();
        m_edicao = true;
        if (j)
            j->InterfaceAtualiza(AtualizacaoInterface::Topico);
    } else {
        // The editors are disabled by the failed move; the flag goes back
        // to what it was, so that the next topic shown is edited normally.
        m_edicao = edicaoAntes;
    }
    return ok;
}

bool TMain::ItemAtualiza()
{
    if (!m_itemAtual || m_itemAtual->Sincronizado())
        return false;
    Ampulheta ampulheta(m_janelas);
    const ClasseTopico classe = m_itemAtual->Classe();
    if (classe == ClasseTopico::Texto && m_janelas) {
        if (m_janelas->TextoSimples().isEmpty())
            m_itemAtual->SetValor(QString());
        else
            m_itemAtual->SetValor(QString::fromUtf8(m_janelas->TextoLe()));
    } else if (classe == ClasseTopico::EntradaDados) {
        // The screen writes its values into the store; the line stays
        // unsynchronised, so that every departure and save writes again.
        GravaFormED(*this, *m_itemAtual);
    }
    if (classe != ClasseTopico::EntradaDados)
        m_itemAtual->SetSincronizado(true);
    return true;
}

bool TMain::ItemSincroniza(bool P_Calado)
{
    if (!m_edicao || !m_itemAtual)
        return true;
    // What is being typed goes in as a spreadsheet takes a cell's entry when
    // saving; the typing itself is left as it is.
    m_entradaRecusada = m_janelas && !m_janelas->TomaEntradaPendente(!P_Calado);
    const ClasseTopico classe = m_itemAtual->Classe();
    if (classe == ClasseTopico::Texto || classe == ClasseTopico::Planilha ||
        classe == ClasseTopico::EntradaDados)
        ItemAtualiza();
    return !m_entradaRecusada;
}

bool TMain::PlanoSalvarAutomatico()
{
    m_salvandoAutomatico = true;
    const auto fim = qScopeGuard([this] { m_salvandoAutomatico = false; });
    m_entradaRecusada = false;
    return PlanoSalvar(true);
}

void TMain::ItemStatusEdicao(StatusTopico P_Status)
{
    if (!m_planoAberto || !m_itemAtual) {
        ServicoMensagens().beep();
        return;
    }
    ItemStatusEdicao(*m_itemAtual, P_Status, false);
}

void TMain::ItemStatusEdicao(TItemSumario& P_itemAtual, StatusTopico P_Status, bool P_Silencioso)
{
    try {
        if (P_itemAtual.Tipo() == QStringLiteral("P")) {
            if (P_Status == StatusTopico::Ignorado && !P_Silencioso)
                MsgBox(FormataMensagem(QStringLiteral("Ao ignorar este tópico, todos os subtópicos serão %nl% também "
                                                      "ignorados na impressão do plano.")),
                       Botoes::Ok, Icone::Atencao, QStringLiteral("Bravento"));
            P_itemAtual.SetStatusEdicao(P_Status);
        } else if (P_itemAtual.Classe() == ClasseTopico::EntradaDados &&
                   P_Status == StatusTopico::Concluido) {
            if (ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TelaAtual))
                P_itemAtual.SetStatusEdicao(P_Status);
        } else {
            P_itemAtual.SetStatusEdicao(P_Status);
        }
        if (m_janelas)
            m_janelas->InterfaceAtualizaNavegador();
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("ItemStaEdi"), 0, NumeroErro(e));
    }
}

// --- edit events --------------------------------------------------------------------------

QString TMain::ChaveTopicoPlanilha()
{
    if (!m_plano || !m_plano->Modelo())
        return QString();
    std::shared_ptr<TItem> t = m_plano->Modelo()->TopicoPlanilha();
    return t ? t->Key() : QString();
}

void TMain::marcaPlanilha()
{
    const QString chave = ChaveTopicoPlanilha();
    if (chave.isEmpty() || !m_sumario || !m_sumario->Existe(chave))
        return;
    const auto& linha = m_sumario->Item(chave);
    if (!TestaStatus(*linha, TPlano::StatusModificado))
        LigaStatus(*linha, TPlano::StatusModificado);
}

void TMain::EventoEdicao_Change()
{
    if (!m_planoAberto || !m_edicao || !m_itemAtual || !m_plano)
        return;
    if (m_itemAtual->Classe() != ClasseTopico::EntradaDados) {
        if (!TestaStatus(*m_itemAtual, TPlano::StatusModificado)) {
            LigaStatus(*m_itemAtual, TPlano::StatusModificado);
            if (m_itemAtual->Classe() == ClasseTopico::Planilha)
                marcaPlanilha();
        }
        m_itemAtual->SetSincronizado(false);
    } else {
        marcaPlanilha();
    }
    m_plano->Marca(TPlano::StatusModificado);
}

// --- consistency checks -----------------------------------------------------------------

void TMain::AtualizaConsistenciaED()
{
    if (m_janelas)
        m_janelas->RelogioConsistencia(true);
}

void TMain::PausaConsistenciaED()
{
    if (m_janelas)
        m_janelas->RelogioConsistencia(false);
}

bool TMain::ConsisteEntradaDeDados(ModoConsistencia P_Modo, AlcanceConsistencia P_Alcance)
{
    const bool silencioso = P_Modo == ModoConsistencia::Silencioso;
    const bool apenasAtual = P_Alcance == AlcanceConsistencia::TelaAtual;
    IJanelasPlano* j = m_janelas;
    bool resposta = false;
    // The keyboard focus goes back where the user was, whatever the check
    // did to the window meanwhile (a check of every screen disables it).
    struct DevolveFoco {
        IJanelasPlano* j;
        explicit DevolveFoco(IJanelasPlano* janelas) : j(janelas)
        {
            if (j)
                j->GuardaFoco();
        }
        ~DevolveFoco()
        {
            if (j)
                j->DevolveFoco();
        }
        DevolveFoco(const DevolveFoco&) = delete;
        DevolveFoco& operator=(const DevolveFoco&) = delete;
    } foco(j);
    {
        Ampulheta ampulheta(j);
        try {
            // The screens run their checks silently and every finding goes
            // into the list; the report pane shows it and counts them.
            AddIn_IEntDadProxy* contrato = m_dao ? m_dao->EntradasDeDados() : nullptr;
            std::unique_ptr<TInconsistencia> lista;
            if (contrato)
                lista = apenasAtual ? contrato->ConsisteED(true) : contrato->ConsisteTodasED();
            // A check that could not run, or a check of all screens that
            // found none to check, proves nothing: it is never "consistent".
            const bool verificou = lista && (apenasAtual || lista->Count() > 0);
            if (!verificou) {
                if (!silencioso)
                    resposta = MsgBox(QStringLiteral("Não foi possível verificar a consistência dos dados de "
                                                     "entrada.\n\nDeseja continuar assim mesmo?"),
                                      Botoes::SimNao, Icone::Pergunta, TituloAtencao) == Resposta::Sim;
                return resposta;
            }
            // The report counts every topic it shows; the check of the
            // current screen answers for that screen alone, so that a
            // clean screen passes while another one still has findings.
            // The current screen checked: the on-the-fly check owes nothing.
            if (j && apenasAtual)
                j->VerificacaoFeita();
            const int noRelatorio = j ? j->AtualizaAvisos(*lista) : ContaInconsistencias(*lista);
            const int n = apenasAtual ? ContaInconsistencias(*lista) : noRelatorio;
            if (n < 1) {
                resposta = true;
            } else if (silencioso) {
                if (apenasAtual && j)
                    j->MostraAvisos();
            } else {
                resposta =
                    MsgBox(QStringLiteral("O documento possui pelo menos %1 %2. As Projeções "
                                          "Financeiras podem apresentar erros ou informações distorcidas."
                                          "\n\nDeseja continuar assim mesmo?")
                               .arg(n)
                               .arg(n == 1 ? QStringLiteral("inconsistência")
                                           : QStringLiteral("inconsistências")),
                           Botoes::SimNao, Icone::Pergunta, TituloAtencao) == Resposta::Sim;
            }
        } catch (const std::exception& e) {
            ErroClasse(QStringLiteral("ConsED"), 0, NumeroErro(e));
        }
    }
    return resposta;
}

// Every screen is checked: silently for the check command, whose findings
// the report pane shows; aloud before printing or export.
bool TMain::ConsisteTodasEntradaDeDados(AcaoConsistencia P_Acao)
{
    switch (P_Acao) {
    case AcaoConsistencia::Verificar:
        return ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TodasAsTelas);
    case AcaoConsistencia::Imprimir:
    case AcaoConsistencia::Exportar:
        return ConsisteEntradaDeDados(ModoConsistencia::Pergunta, AlcanceConsistencia::TodasAsTelas);
    }
    return false;
}
