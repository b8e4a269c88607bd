// The application object: its guarded members, start and end, topic
// loading and write-back, edit events and consistency checks, and the topic
// commands. Opening, saving and closing the plan are in TMainSessao.cpp,
// navigation in TMainNavegacao.cpp, the template change in
// TMainTrocaModelo.cpp, printing in TMainImpressao.cpp.
#include "app/TMain.h"

#include "app/Funcoes.h"
#include "app/IComandosTexto.h"
#include "app/TMainApoio.h"
#include "foundation/ArquivosRecentes.h"
#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlPlanFunc.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/ErroModelo.h"
#include "model/Sumario.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "model/ValoresPlano.h"
#include "platform/sheet/Workbook.h"

namespace {

TMain* g_principal = nullptr;

} // namespace

using tmain::Ampulheta;
using tmain::Modulo;
using tmain::TituloAtencao;

TMain* Principal()
{
    return g_principal;
}

void DefinePrincipal(TMain* principal)
{
    g_principal = principal;
}

TMain::TMain() = default;

TMain::~TMain()
{
    DefineFonteValoresPlano({});
    try {
        LimpaPlano();
    } catch (...) {
    }
    if (m_dao)
        m_dao->SetMain(nullptr);
}

// --- guarded members -----------------------------------------------------------

void TMain::ErroClasse(const QString& processo, int tipo, long numero)
{
    TrataErroClasse(Modulo, processo, tipo, numero);
}

bool TMain::guarda(const char* tag)
{
    if (m_carregado)
        return true;
    ErroClasse(QLatin1String(tag), 1, 2);
    return false;
}

bv::db::Database TMain::BDBravento()
{
    return guarda("GetBDBravento") ? m_bdBravento : bv::db::Database();
}

bv::db::Database TMain::BDPlano()
{
    return guarda("GetBDPlano") ? m_bdPlano : bv::db::Database();
}

bv::db::Database TMain::BDModelo()
{
    return guarda("GetBDModelo") ? m_bdModelo : bv::db::Database();
}

TDAOBravento* TMain::DaoBravento()
{
    return guarda("GeTDAOBravento") ? m_dao.get() : nullptr;
}

std::shared_ptr<TItemSumario> TMain::ItemAtual()
{
    return guarda("GetItemAtu") ? m_itemAtual : nullptr;
}

std::shared_ptr<TPlano> TMain::Plano()
{
    return guarda("GetPlano") ? m_plano : nullptr;
}

bv::sheet::Workbook* TMain::Planilha()
{
    return guarda("GetPla") ? m_planilha.get() : nullptr;
}

int TMain::ParametrosPasta()
{
    return guarda("GetParPasta") ? m_parametrosPasta : 0;
}

bool TMain::Edicao()
{
    return guarda("GetEdicao") ? m_edicao : false;
}

void TMain::SetEdicao(bool valor)
{
    if (guarda("LetEdicao"))
        m_edicao = valor;
}

TSumario* TMain::Sumario()
{
    if (!guarda("GetItSum"))
        return nullptr;
    if (!m_loadSum)
        m_loadSum = CargItSum();
    return m_loadSum ? m_sumario.get() : nullptr;
}

// --- start and end ---------------------------------------------------------------

void TMain::load()
{
    try {
        m_dao = std::make_unique<TDAOBravento>();
        m_dao->SetMain(this);
        m_dao->load(m_bdBravento);
        m_plano.reset();
        m_bdPlano = bv::db::Database();
        m_bdModelo = bv::db::Database();
        m_planilha = std::make_unique<bv::sheet::Workbook>();
        m_sumario = std::make_unique<TSumario>();
        // The constant parameters (company name, start dates) read the
        // open plan.
        DefineFonteValoresPlano([this] { return ValoresDoPlano(m_plano.get()); });
        m_carregado = true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("Load"), 0, NumeroErro(e));
        m_carregado = false;
    }
}

bool TMain::AplicacaoInicializa(const QString& linhaComando, const std::function<bool()>& inicializaBanco)
{
    bool resultado = true;
    try {
        if (!ResolucaoAdequada())
            MsgBox(FormataMensagem(QStringLiteral(
                                       "O %1% foi preparado para trabalhar em resoluções maiores ou iguais a 1024 X "
                                       "768. Por isto, algumas janelas do programa podem não funcionar "
                                       "corretamente. Para um maior ganho na utilização da ferramenta, "
                                       "aconselhamos a mudança da resoluçao da tela."),
                                   QStringLiteral("Bravento")),
                   Botoes::Ok, Icone::Informacao, QStringLiteral("Bravento"));
        if (inicializaBanco && !inicializaBanco())
            return false;
        load();
        m_bdModelo = m_bdBravento;
        m_bdPlano = bv::db::Database();
        if (m_janelas) {
            m_janelas->InterfaceAtualiza(QStringLiteral("M"), 1);
            m_janelas->MostraJanelaPrincipal();
        }
        AtualizaMenuRecentes();

        const QString comando = linhaComando.trimmed();
        if (comando.compare(QStringLiteral("CRIAR"), Qt::CaseInsensitive) == 0)
            PlanoNovo();
        else if (comando.compare(QStringLiteral("ABRIR"), Qt::CaseInsensitive) == 0)
            PlanoAbrir();
        else if (!comando.isEmpty())
            PlanoAbrirRecentFile(RemoveAspas(comando).trimmed());
    } catch (const std::exception& e) {
        TrataErro(NumeroErro(e), Modulo, QStringLiteral("AplIni"), 0);
        resultado = false;
    }
    return resultado;
}

bool TMain::AplicacaoFinaliza()
{
    try {
        m_bdPlano.close();
    } catch (...) {
    }
    m_bdPlano = bv::db::Database();
    m_bdModelo = bv::db::Database();
    m_bdBravento = bv::db::Database();
    m_itemAtual.reset();
    m_plano.reset();
    if (m_sumario)
        m_sumario->Clear();
    if (m_janelas)
        m_janelas->ProcessaEventos();
    return true;
}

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
        const QString classe = m_itemAtual->Classe();
        if (classe == QStringLiteral("T")) {
            if (j) {
                j->TextoRegua();
                j->TextoLimpa();
                j->TextoCarrega(m_itemAtual->Valor().toString().toUtf8());
                j->TextoRolaInicio();
                if (j->TextoSimples().trimmed().isEmpty())
                    j->TextoAplicaEstiloCorpo();
            }
        } else if (classe == QStringLiteral("P")) {
            if (!m_planilhaCarregada) {
                MsgBox(QStringLiteral("Não foi possível carregar as planilhas para este plano de negócios. Não será "
                                      "possível a visualização das mesmas."),
                       Botoes::Ok, Icone::Informacao, TituloAtencao);
                ok = false;
            } else {
                const int pasta = m_itemAtual->Pasta();
                if (pasta >= 1 && pasta <= m_planilha->NumSheets()) {
                    m_planilha->SetTextSRC(pasta, 3, 1, m_itemAtual->Titulo());
                    m_planilha->SetSheet(pasta);
                }
                if (j)
                    j->PlanilhaExibe(pasta);
            }
        } else if (classe == QStringLiteral("E")) {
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
            j->InterfaceAtualiza(QStringLiteral("N"));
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
    const QString classe = m_itemAtual->Classe();
    if (classe == QStringLiteral("T") && m_janelas) {
        if (m_janelas->TextoSimples().isEmpty())
            m_itemAtual->SetValor(QString());
        else
            m_itemAtual->SetValor(QString::fromUtf8(m_janelas->TextoLe()));
    } else if (classe == QStringLiteral("E")) {
        // The screen writes its values into the store; the line stays
        // unsynchronised, so that every departure and save writes again.
        GravaFormED(*this, *m_itemAtual);
    }
    if (classe != QStringLiteral("E"))
        m_itemAtual->SetSincronizado(true);
    return true;
}

void TMain::ItemSincroniza()
{
    if (!m_edicao || !m_itemAtual)
        return;
    const QString classe = m_itemAtual->Classe();
    if (classe == QStringLiteral("T") || classe == QStringLiteral("P") || classe == QStringLiteral("E"))
        ItemAtualiza();
}

void TMain::ItemStatusEdicao(TItemSumario& P_itemAtual, int P_Status, bool P_Silencioso)
{
    try {
        if (P_itemAtual.Tipo() == QStringLiteral("P")) {
            if (P_Status == 4 && !P_Silencioso)
                MsgBox(FormataMensagem(QStringLiteral("Ao ignorar este tópico, todos os subtópicos serão %nl% também "
                                                      "ignorados na impressão do plano.")),
                       Botoes::Ok, Icone::Atencao, QStringLiteral("Bravento"));
            P_itemAtual.SetStatusEdicao(QString::number(P_Status));
        } else if (P_itemAtual.Classe() == QStringLiteral("E") && P_Status == 1) {
            if (ConsisteEntradaDeDados(true, true))
                P_itemAtual.SetStatusEdicao(QString::number(P_Status));
        } else {
            P_itemAtual.SetStatusEdicao(QString::number(P_Status));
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
    if (m_itemAtual->Classe() != QStringLiteral("E")) {
        if (!TestaStatus(*m_itemAtual, TPlano::StatusModificado)) {
            LigaStatus(*m_itemAtual, TPlano::StatusModificado);
            if (m_itemAtual->Classe() == QStringLiteral("P"))
                marcaPlanilha();
        }
        m_itemAtual->SetSincronizado(false);
    } else {
        marcaPlanilha();
    }
    m_plano->Marca(TPlano::StatusModificado);
}

void TMain::VerificarOrtografia()
{
    try {
        if (!m_planoAberto || !m_itemAtual || !m_janelas) {
            ServicoMensagens().beep();
            return;
        }
        // The text pane holds the current topic only for a text topic; a
        // disabled editor holds a text that would not be stored.
        if (m_itemAtual->Classe() != QStringLiteral("T") || !m_janelas->TextoHabilitado())
            return;
        m_janelas->TextoVerificaOrtografia();
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("VerOrtog"), 0, NumeroErro(e));
    }
}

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

bool TMain::ConsisteEntradaDeDados(bool P_Silencioso, bool P_ApenasEDAtual)
{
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
                lista = P_ApenasEDAtual ? contrato->ConsisteED(true) : contrato->ConsisteTodasED();
            // A check that could not run, or a check of all screens that
            // found none to check, proves nothing: it is never "consistent".
            const bool verificou = lista && (P_ApenasEDAtual || lista->Count() > 0);
            if (!verificou) {
                if (!P_Silencioso)
                    resposta = MsgBox(QStringLiteral("Não foi possível verificar a consistência dos dados de "
                                                     "entrada.\n\nDeseja continuar assim mesmo?"),
                                      Botoes::SimNao, Icone::Pergunta, TituloAtencao) == Resposta::Sim;
                return resposta;
            }
            // The report counts every topic it shows; the check of the
            // current screen answers for that screen alone, so that a
            // clean screen passes while another one still has findings.
            // The current screen checked: the on-the-fly check owes nothing.
            if (j && P_ApenasEDAtual)
                j->VerificacaoFeita();
            const int noRelatorio = j ? j->AtualizaAvisos(*lista) : ContaInconsistencias(*lista);
            const int n = P_ApenasEDAtual ? ContaInconsistencias(*lista) : noRelatorio;
            if (n < 1) {
                resposta = true;
            } else if (P_Silencioso) {
                if (P_ApenasEDAtual && j)
                    j->MostraAvisos();
            } else {
                resposta = MsgBox(QStringLiteral("O documento possui pelo menos %1 inconsistências. As Projeções "
                                                 "Financeiras podem apresentar erros ou informações distorcidadas."
                                                 "\n\nDeseja continuar assim mesmo?")
                                      .arg(n),
                                  Botoes::SimNao, Icone::Pergunta, TituloAtencao) == Resposta::Sim;
            }
        } catch (const std::exception& e) {
            ErroClasse(QStringLiteral("ConsED"), 0, NumeroErro(e));
        }
    }
    return resposta;
}

bool TMain::ConsisteTodasEntradaDeDados(const QString& P_Acao)
{
    const QString acao = P_Acao.toUpper();
    if (acao == QStringLiteral("IMPRIMIR") || acao == QStringLiteral("EXPORTAR"))
        return ConsisteEntradaDeDados(false, false);
    return ConsisteEntradaDeDados(true, false);
}

void TMain::edita(ComandoEdicao comando)
{
    if (!m_planoAberto || !m_itemAtual || !m_janelas) {
        ServicoMensagens().beep();
        return;
    }
    const QString classe = m_itemAtual->Classe();
    if (classe.isEmpty())
        return;
    m_janelas->Edita(classe.at(0).toLatin1(), comando);
}

// ------------------------------------------------------------ table commands

IComandosTexto* TMain::comandosTabela()
{
    // Only the text of a text topic holds the tables the commands act on.
    if (!m_janelas || !m_planoAberto || !m_itemAtual || m_itemAtual->Classe() != QStringLiteral("T"))
        return nullptr;
    IComandosTexto* c = m_janelas->ComandosTexto();
    return c && c->NaTabela() ? c : nullptr;
}

bool TMain::comandoTabela(bool (IComandosTexto::*comando)())
{
    IComandosTexto* c = comandosTabela();
    if (!c || !(c->*comando)())
        return false;
    EventoEdicao_Change();
    return true;
}

bool TMain::FormatarTabela()
{
    if (!m_janelas)
        return false;
    try {
        IComandosTexto* c = m_janelas->ComandosTexto();
        if (c && c->FormatarTabela())
            EventoEdicao_Change();
        return true;
    } catch (...) {
        return false;
    }
}

bool TMain::TabelaInserirLinha()
{
    return comandoTabela(&IComandosTexto::InserirLinhaTabela);
}

bool TMain::TabelaInserirColuna()
{
    return comandoTabela(&IComandosTexto::InserirColunaTabela);
}

bool TMain::TabelaExcluirLinha()
{
    return comandoTabela(&IComandosTexto::ExcluirLinhaTabela);
}

bool TMain::TabelaExcluirColuna()
{
    return comandoTabela(&IComandosTexto::ExcluirColunaTabela);
}

// ------------------------------------------------- topic title and pictures

void TMain::TopicoAlterarTitulo()
{
    try {
        if (!m_planoAberto || !m_itemAtual || !m_janelas || !m_itemAtual->ItemModelo() ||
            !m_itemAtual->ItemPlano()) {
            ServicoMensagens().beep();
            return;
        }
        const QString original = m_itemAtual->ItemModelo()->Titulo();
        const std::optional<QString> titulo = m_janelas->EditaTituloTopico(original, m_itemAtual->Titulo());
        if (!titulo)
            return;
        // A title equal to the template's, letter for letter, gives the
        // template's title back to the plan.
        const QString novo = *titulo == original ? QString() : *titulo;
        // OK on the title shown: nothing changes, nothing is marked.
        if (novo == m_itemAtual->ItemPlano()->Titulo() || *titulo == m_itemAtual->Titulo())
            return;
        m_itemAtual->ItemPlano()->SetTitulo(novo);
        if (m_plano)
            m_plano->Marca(TPlano::StatusModificado);
        if (m_itemAtual->Classe() == QStringLiteral("P") && m_planilhaCarregada) {
            const int pasta = m_itemAtual->Pasta();
            if (pasta >= 1 && pasta <= m_planilha->NumSheets()) {
                const QString proprio = m_itemAtual->ItemPlano()->Titulo();
                AtuNomTop(*m_planilha, pasta, proprio.trimmed().isEmpty() ? m_itemAtual->Titulo() : proprio);
            }
        }
        // The node keeps its status styling with its new caption, and the
        // window's caption names the topic as it is now called.
        m_janelas->InterfaceAtualizaNavegador();
        m_janelas->InterfaceAtualiza(QStringLiteral("N"));
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("TopAltTit"), 0, NumeroErro(e));
    }
}

bool TMain::TextoInserirFigura()
{
    try {
        if (!m_planoAberto || !m_itemAtual || !m_janelas) {
            ServicoMensagens().beep();
            return true;
        }
        // Pictures go into the text of a text topic whose editor accepts input.
        if (m_itemAtual->Classe() != QStringLiteral("T") || !m_janelas->TextoHabilitado()) {
            ServicoMensagens().beep();
            return true;
        }
        const std::optional<QString> arquivo = m_janelas->EscolheFigura();
        if (!arquivo || arquivo->isEmpty())
            return true;
        IComandosTexto* c = m_janelas->ComandosTexto();
        if (!c)
            return true;
        if (!c->InserirFigura(*arquivo)) {
            MsgBox(FormataMensagem(QStringLiteral("Não foi possível inserir a figura %nl%%1%.%nl%%nl%O arquivo não "
                                                  "pôde ser lido ou não é uma figura PNG, JPEG, BMP ou GIF."),
                                   *arquivo),
                   Botoes::Ok, Icone::Atencao, TituloAtencao);
            return true;
        }
        EventoEdicao_Change();
    } catch (const std::exception& e) {
        TrataErro(NumeroErro(e), Modulo, QStringLiteral("TxtInsFig"), 0);
    }
    return true;
}

// ------------------------------------------------------------ learning mode

void TMain::ModoAprendizado(bool P_Ativar)
{
    // Each step goes on whatever the one before it did.
    m_modoAprendizado = P_Ativar && m_planoAberto;
    if (!m_janelas)
        return;
    try {
        m_janelas->ModoAprendizadoExibe(m_modoAprendizado);
    } catch (...) {
    }
    try {
        if (m_modoAprendizado) {
            m_janelas->InterfaceAtualiza(QStringLiteral("A"));
            return;
        }
        if (!m_itemAtual)
            return;
        const QString classe = m_itemAtual->Classe();
        if (classe == QStringLiteral("T"))
            m_janelas->InterfaceAtualiza(QStringLiteral("T"));
        else if (classe == QStringLiteral("P"))
            m_janelas->InterfaceAtualiza(QStringLiteral("H"));
        else if (classe == QStringLiteral("E"))
            m_janelas->InterfaceAtualiza(QStringLiteral("D"));
    } catch (...) {
    }
}
