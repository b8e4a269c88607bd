// The application object: its creation and guarded members, the rest of
// the start-up and the end, and the commands on the current topic that the
// panes carry out (edit commands, spell check, tables, pictures, title,
// learning mode). The other jobs have files of their own: TMainSessao.cpp
// opens, saves and closes the plan, TMainNavegacao.cpp moves between
// topics, TMainTopicos.cpp loads and writes back the current topic and
// checks the data-entry screens, TMainTrocaModelo.cpp changes the template
// and TMainImpressao.cpp prints, previews and exports.
#include "app/TMain.h"

#include "app/IComandosTexto.h"
#include "app/TMainApoio.h"
#include "foundation/ArquivosRecentes.h"
#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlPlanFunc.h"
#include "model/ErroModelo.h"
#include "model/Sumario.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "model/TPlanoAnotacao.h"
#include "model/ValoresPlano.h"
#include "platform/sheet/Workbook.h"

namespace {

TMain* g_principal = nullptr;

} // namespace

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
            m_janelas->InterfaceDefineEstado(EstadoInterface::SemPlano);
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
    fechaBDPlano();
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

// --- topic commands ----------------------------------------------------------------------

void TMain::VerificarOrtografia()
{
    try {
        if (!m_planoAberto || !m_itemAtual || !m_janelas) {
            ServicoMensagens().beep();
            return;
        }
        // The text pane holds the current topic only for a text topic; a
        // disabled editor holds a text that would not be stored.
        if (m_itemAtual->Classe() != ClasseTopico::Texto || !m_janelas->TextoHabilitado())
            return;
        m_janelas->TextoVerificaOrtografia();
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("VerOrtog"), 0, NumeroErro(e));
    }
}

PainelEdicao TMain::PainelDaEdicao() const
{
    if (!m_janelas)
        return PainelEdicao::Nenhum;
    if (m_janelas->NotasComFoco())
        return PainelEdicao::Notas;
    if (!m_planoAberto || !m_itemAtual)
        return PainelEdicao::Nenhum;
    const ClasseTopico classe = m_itemAtual->Classe();
    if (classe == ClasseTopico::Texto)
        return PainelEdicao::Texto;
    if (classe == ClasseTopico::Planilha)
        return PainelEdicao::Planilha;
    if (classe == ClasseTopico::EntradaDados)
        return PainelEdicao::EntradaDados;
    return PainelEdicao::Nenhum;
}

void TMain::Edita(ComandoEdicao comando)
{
    const PainelEdicao painel = PainelDaEdicao();
    if (painel == PainelEdicao::Nenhum) {
        ServicoMensagens().beep();
        return;
    }
    m_janelas->Edita(painel, comando);
}

// ------------------------------------------------------------ table commands

IComandosTexto* TMain::comandosTabela()
{
    // Only the text of a text topic holds the tables the commands act on.
    if (!m_janelas || !m_planoAberto || !m_itemAtual || m_itemAtual->Classe() != ClasseTopico::Texto)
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
        if (m_itemAtual->Classe() == ClasseTopico::Planilha && m_planilhaCarregada) {
            const int pasta = m_itemAtual->Pasta();
            if (pasta >= 1 && pasta <= m_planilha->NumSheets()) {
                const QString proprio = m_itemAtual->ItemPlano()->Titulo();
                AtuNomTop(*m_planilha, pasta, proprio.trimmed().isEmpty() ? m_itemAtual->Titulo() : proprio);
            }
        }
        // The node keeps its status styling with its new caption, and the
        // window's caption names the topic as it is now called.
        m_janelas->InterfaceAtualizaNavegador();
        m_janelas->InterfaceAtualiza(AtualizacaoInterface::Topico);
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
        if (m_itemAtual->Classe() != ClasseTopico::Texto || !m_janelas->TextoHabilitado()) {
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
            m_janelas->InterfaceExibeEditor(EditorCentral::Aprendizado);
            return;
        }
        if (!m_itemAtual)
            return;
        if (const auto editor = tmain::EditorDaClasse(m_itemAtual->Classe()))
            m_janelas->InterfaceExibeEditor(*editor);
    } catch (...) {
    }
}

void TMain::EditarTelaCheia(bool P_Ativar)
{
    if (m_janelas && m_planoAberto)
        m_janelas->TelaCheia(P_Ativar);
}

// ------------------------------------------------------------ the open plan, as the window shows it

QString TMain::PlanoNome() const
{
    return m_planoAberto && m_plano ? m_plano->Nome() : QString();
}

QString TMain::PlanoNomeArquivo() const
{
    // The file's name alone: no folder, no extension.
    return m_planoAberto && m_plano ? m_plano->NomeArquivo() : QString();
}

int TMain::PlanoMinutos() const
{
    // A plan opened for reading only is never saved unasked: its save asks
    // the user for another file. (One whose file another program replaced
    // is kept from the auto-save, which says so, by PlanoArquivoSubstituido.)
    if (!m_planoAberto || !m_plano || m_plano->SomenteLeitura())
        return 0;
    return m_plano->Minutos();
}

bool TMain::PlanoArquivoSubstituido() const
{
    return m_planoAberto && m_plano && m_plano->ArquivoSubstituido();
}

long TMain::PlanoMinutosEdicao() const
{
    return m_planoAberto && m_plano ? m_plano->MinutosEdicao() : 0;
}

void TMain::DefinePlanoMinutosEdicao(long minutos)
{
    if (m_planoAberto && m_plano)
        m_plano->setMinutosEdicao(minutos);
}

bool TMain::PlanoModificado() const
{
    return m_planoAberto && m_plano && TestaStatus(*m_plano, TPlano::StatusModificado);
}

void TMain::MarcaPlanoModificado()
{
    if (m_planoAberto && m_plano)
        m_plano->Marca(TPlano::StatusModificado);
}

QString TMain::AnotacaoTexto() const
{
    return m_planoAberto && m_plano && m_plano->Anotacao() ? m_plano->Anotacao()->Texto() : QString();
}

void TMain::DefineAnotacaoTexto(const QString& rtf)
{
    if (m_planoAberto && m_plano && m_plano->Anotacao())
        m_plano->Anotacao()->setTexto(rtf);
}

std::optional<ItemSumarioVista> TMain::ItemAtualVista() const
{
    if (!m_planoAberto || !m_itemAtual)
        return std::nullopt;
    TItemSumario& l = *m_itemAtual;
    ItemSumarioVista v;
    v.Key = l.Key();
    v.Classe = l.Classe();
    v.Titulo = l.Titulo();
    v.TituloCompleto = l.TituloCompleto();
    v.StatusEdicao = l.StatusEdicao();
    v.OrdemSumario = l.OrdemSumario();
    return v;
}

int TMain::SumarioQuantidade() const
{
    return m_planoAberto && m_sumario ? static_cast<int>(m_sumario->Count()) : 0;
}
