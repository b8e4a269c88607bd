// The application object: its guarded members, start and end, opening,
// closing and saving, topic loading and write-back, edit events and
// consistency checks, and the topic commands. Navigation is in
// TMainNavegacao.cpp, the template change in TMainTrocaModelo.cpp, printing
// in TMainImpressao.cpp.
#include "app/TMain.h"

#include "app/Funcoes.h"
#include "app/IComandosTexto.h"
#include "app/TMainApoio.h"
#include "app/TSelecaoArquivo.h"
#include "foundation/ArquivosRecentes.h"
#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlPlanFunc.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/ErroModelo.h"
#include "model/PlanilhaPlano.h"
#include "model/Sumario.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "model/TTopico.h"
#include "model/ValoresPlano.h"
#include "model/mdlVersaoPlano.h"
#include "platform/db/Error.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QFileInfo>

namespace {

TMain* g_principal = nullptr;

constexpr long NaoEBanco = 3343;

// A copy of a closed plan file beside it with the extension ".Bak": written
// under a temporary name and renamed over the older copy only when complete.
bool copiaBackup(const QString& caminho)
{
    if (caminho.isEmpty() || caminho.right(4).compare(QStringLiteral(".bak"), Qt::CaseInsensitive) == 0)
        return true;
    const QString destino = RemoveExtensao(caminho) + QStringLiteral(".Bak");
    const QString parcial = destino + QStringLiteral(".tmp");
    QFile::remove(parcial);
    if (!QFile::copy(caminho, parcial)) {
        QFile::remove(parcial);
        return false;
    }
    QFile::remove(destino);
    if (!QFile::rename(parcial, destino)) {
        QFile::remove(parcial);
        return false;
    }
    return true;
}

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

// --- opening ---------------------------------------------------------------------

bool TMain::PlanoAbrirRecentFile(const QString& P_path)
{
    // An empty file is there, not missing: the format check says what it is.
    if (ArquivoExiste(P_path) || QFileInfo(P_path).isFile()) {
        PlanoAbrir(P_path);
        return true;
    }
    MsgBox(FormataMensagem(
               QStringLiteral("O Plano [%1%] %nl% não pôde ser encontrado. Favor verificar se o arquivo ainda existe."),
               P_path),
           Botoes::Ok, Icone::Atencao, TituloAtencao);
    return false;
}

bool TMain::PlanoAbrir(const QString& P_RecentFile)
{
    if (!guarda("PlnAbr"))
        return false;
    bool resultado = false;
    try {
        QString caminho;
        if (!P_RecentFile.isEmpty()) {
            if (m_planoAberto && m_plano && m_plano->Path() == P_RecentFile)
                return false;
            caminho = P_RecentFile;
        } else {
            TSelecaoArquivo sel;
            sel.load(m_janelas);
            sel.Titulo = QStringLiteral("Abrir");
            sel.Path = PastaPlanos() + QStringLiteral("/*.plnx");
            sel.Seleciona(1);
            const bool vazio = sel.Resultado == TSelecaoArquivo::Novo && QFileInfo(sel.Path).isFile();
            if (sel.Resultado != TSelecaoArquivo::Existente && !vazio)
                return false;
            caminho = sel.Path;
        }
        if (m_planoAberto && m_plano && m_plano->Path() == caminho)
            return false;
        if (!VerificaVersaoPlano(caminho, true))
            return false;
        if (!PlanoFechar())
            return false;
        resultado = PlanoRefresh(caminho);
        if (resultado && m_plano)
            LigaStatus(*m_plano, TPlano::StatusLimpo);
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("PlnAbr"), 0, NumeroErro(e));
        resultado = false;
    }
    m_planoAberto = resultado;
    if (!resultado && !m_plano)
        LimpaPlano();
    return resultado;
}

bool TMain::PlanoRefresh(const QString& P_PlnPath)
{
    if (!guarda("PlnRef"))
        return false;
    bool falhou = false;
    bool avisou = false;
    IJanelasPlano* j = m_janelas;
    if (j) {
        j->Aguarde(QStringLiteral("Aguarde"), QStringLiteral("Carregando o documento..."));
        j->CriaInterfacePlanoAberto();
        j->Ampulheta(true);
        j->HabilitaJanela(false);
    }
    try {
        try {
            m_bdPlano.close();
        } catch (...) {
        }
        m_bdPlano = bv::db::Database();
        if (j)
            j->ProcessaEventos();
        m_bdPlano = bv::db::Database::open(P_PlnPath, bv::db::OpenMode::Exclusive);

        // The password is asked before anything of the plan is read, so
        // that nothing of a protected plan reaches the disk before it.
        const QString senha = bv::db::asText(m_bdPlano.scalar(
            QStringLiteral("select PlnSen from Plano where PlnSig = ?"), {TPlano::SiglaPadrao}));
        if (!senha.isEmpty()) {
            if (j)
                j->Ampulheta(false);
            const bool aceita = j && j->PedeSenha(senha);
            if (j)
                j->Ampulheta(true);
            if (!aceita)
                falhou = true;
        }

        if (!falhou) {
            m_plano = std::make_shared<TPlano>();
            m_dao->SetPlanoAtual(m_plano);
            m_plano->setBDPlano(m_bdPlano);
            ApagaTemporarios(ExtraiNomeArquivo(P_PlnPath));
            if (!m_plano->load(m_dao.get())) {
                falhou = true;
                avisou = m_plano->RecusaExplicada();
            }
        }
        if (!falhou) {
            bv::sheet::Workbook* pasta = m_planilha.get();
            m_plano->DefineLeitorEntradaDados([this, pasta]() -> std::optional<QString> {
                if (!m_planilhaCarregada || !pasta)
                    return std::nullopt;
                PlanilhaPlano p(*pasta, QString());
                return p.EntradaDados();
            });
            m_planoAberto = true; // the summary and the navigator need it
            if (!NavegadorCarrega()) {
                falhou = true;
            } else {
                NavegadorAbrirAll();
                if (j) {
                    j->InterfaceAtualiza(QStringLiteral("M"), 2);
                    j->InterfaceAtualiza(QStringLiteral("P"));
                }
            }
        }
        if (!falhou) {
            AdicionaArquivoRecente(P_PlnPath);
            // The workbook as the plan uses it: titles, always hidden rows
            // and, once the screens exist, the planning period.
            AddIn_IEntDadProxy* ed = m_dao->EntradasDeDados();
            if (ed && m_planilhaCarregada) {
                const int periodo = m_plano->PeriodoPlanejamento();
                ed->EscondeTituloVisualizacao(*m_planilha, true);
                ed->EscondeColunas(*m_planilha, periodo);
                ed->EscondeLinhasOcultas(*m_planilha);
            }
            // Every screen exists before the user reaches it; the period
            // then shapes the workbook and clears what lies beyond it.
            if (InicializaFormED(*this))
                AtualPerPlan(*this);
            ConsisteEntradaDeDados(true, false);
        }
    } catch (const std::exception& e) {
        falhou = true;
        avisou = true;
        const long numero = NumeroErro(e);
        if (numero == NaoEBanco)
            MsgBox(FormataMensagem(QStringLiteral("'%1%' %nl%não é um arquivo de Plano de Negócios válido ou está "
                                                  "corrompido."),
                                   P_PlnPath),
                   Botoes::Ok, Icone::Atencao, TituloAtencao);
        else if (const auto motivo = MotivoRecusaPlano(numero, P_PlnPath))
            // The file's own failure (a table missing, a header that allows
            // reading only), in the user's words.
            MsgBox(*motivo, Botoes::Ok, Icone::Critico, QStringLiteral("Bravento"));
        else
            ErroClasse(QStringLiteral("PlnRef"), 0, numero);
    }
    if (falhou) {
        // Every failed opening ends alike: the message, no plan, no panes,
        // the interface ready without a plan.
        if (!avisou)
            MsgBox(QStringLiteral("Não foi possível abrir este plano."), Botoes::Ok, Icone::Atencao,
                   TituloAtencao);
        LimpaPlano();
        teardown();
    }
    if (j) {
        j->FechaAguarde();
        j->Ampulheta(false);
        j->HabilitaJanela(true);
    }
    if (!falhou && m_plano && m_plano->SomenteLeitura())
        MsgBox(TextoPlanoSomenteLeitura(), Botoes::Ok, Icone::Atencao, TituloAtencao);
    return !falhou;
}

bool TMain::CarWorkBook(const QString& valor)
{
    try {
        if (!m_plano || !m_plano->Modelo())
            return false;
        PlanilhaPlano p(*m_planilha, PastaBin() + QLatin1Char('/') + m_plano->Modelo()->Planilha());
        if (!p.CarWorkBook(valor))
            return false;
        // Products and loans the plan does not use; the stored values of
        // dropped products are cleared.
        if (AddIn_IEntDadProxy* ed = m_dao ? m_dao->EntradasDeDados() : nullptr)
            ed->EscondeLinhasColunasNaoUsadas(true, true);
        if (m_planilha->NumSheets() > 0)
            m_planilha->SetSheet(1);
        m_parametrosPasta = m_planilha->findSheet(QStringLiteral("Parâmetros"));
        if (m_parametrosPasta < 1)
            m_parametrosPasta = -1;
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CarWorkBook"), 0, NumeroErro(e));
        return false;
    }
}

bool TMain::CargItSum()
{
    if (!m_plano || !m_sumario)
        return false;

    // The workbook as the summary building sees it: loading it also takes
    // the sheet index of the parameters.
    class Adaptador : public PlanilhaPlano {
    public:
        explicit Adaptador(TMain& m) : PlanilhaPlano(*m.m_planilha, QString()), m_m(m) {}
        bool CarWorkBook(const QString& valor) override { return m_m.CarWorkBook(valor); }

    private:
        TMain& m_m;
    } adaptador(*this);

    const bool ok = ::CargItSum(*m_plano, m_dao.get(), *m_sumario, &adaptador, m_planilhaCarregada);
    if (!ok)
        return false;
    if (m_planilhaCarregada) {
        if (m_parametrosPasta > 0)
            CarPar(*m_plano, m_dao.get(), *m_sumario, adaptador, m_parametrosPasta);
        if (m_janelas)
            m_janelas->PlanilhaRecarregada();
    }
    return true;
}

// --- closing and saving ------------------------------------------------------------

bool TMain::PlanoSalvar(bool)
{
    if (!m_plano)
        return false;
    // What was typed stays in the open plan until another file takes it.
    if (m_plano->SomenteLeitura()) {
        MsgBox(TextoGravarEmOutroArquivo(), Botoes::Ok, Icone::Atencao, TituloAtencao);
        return PlanoSalvarComo();
    }
    IJanelasPlano* j = m_janelas;
    Ampulheta ampulheta(j);
    if (j)
        j->ShowMsg(QStringLiteral("Salvando o Plano de Negócios..."));
    ItemSincroniza();
    const bool ok = m_plano->Update();
    if (ok) {
        if (j)
            j->ShowMsg(QStringLiteral("Gravação concluída com sucesso."));
        m_plano->setMinutosEdicao(0);
        if (j)
            j->ProcessaEventos();
    }
    // A data-entry screen writes back every time; the plan counts as
    // modified again only when that changed the store it saved.
    if (m_itemAtual && m_itemAtual->Classe() == QStringLiteral("E")) {
        m_itemAtual->SetSincronizado(false);
    }
    return ok;
}

bool TMain::PlanoSalvarComo()
{
    if (!guarda("PlnSavAs") || !m_plano || !m_planoAberto)
        return false;
    bool ok = false;
    try {
        TSelecaoArquivo sel;
        sel.load(m_janelas);
        sel.PodeNovo = true;
        sel.Path = m_plano->Path();
        sel.ConfirmarSobrescrever = true;
        sel.Titulo = QStringLiteral("Salvar como");
        sel.PodeSobrescrever = true;
        sel.Seleciona(2);
        if (sel.Resultado == TSelecaoArquivo::Cancelado) {
            AdicionaArquivoRecente(m_plano->Path());
            return false;
        }
        QString destino = sel.Path;
        if (QFileInfo(destino).suffix().isEmpty()) {
            destino += QStringLiteral(".plnx");
            // The dialog asked about the name as typed; the name with the
            // plan's extension may be another, existing file.
            if (destino != m_plano->Path() && ArquivoExiste(destino) &&
                !ValidaArquivoPlano(destino, false, true, true))
                return false;
        }
        const QFileInfo pasta(QFileInfo(destino).absolutePath());
        if (destino == m_plano->Path() ? m_plano->SomenteLeitura() : pasta.isDir() && !pasta.isWritable()) {
            MsgBox(QStringLiteral("O arquivo ou a pasta escolhida não permite gravação, e o plano não foi "
                                  "gravado. Escolha outro arquivo ou outra pasta."),
                   Botoes::Ok, Icone::Atencao, TituloAtencao);
            return false;
        }
        if (destino == m_plano->Path()) {
            ok = PlanoSalvar(false);
        } else {
            ItemSincroniza();
            // Every topic goes into the new file; the statuses come back if
            // the new file cannot be written.
            std::vector<qint32> status;
            for (const auto& linha : *m_sumario) {
                status.push_back(linha->Status());
                LigaStatus(*linha, TPlano::StatusNovo | TPlano::StatusModificado);
            }
            ok = m_plano->SalvarComo(destino);
            if (!ok) {
                size_t k = 0;
                for (const auto& linha : *m_sumario)
                    linha->SetStatus(status.at(k++));
            }
            if (ok) {
                m_bdPlano = m_plano->BDPlano();
                m_plano->setMinutosEdicao(0);
            } else {
                MsgBox(QStringLiteral("Não foi possível gravar o novo plano."), Botoes::Ok, Icone::Informacao,
                       TituloAtencao);
            }
        }
        if (m_janelas)
            m_janelas->InterfaceAtualiza(QStringLiteral("P"));
        if (ok)
            AdicionaArquivoRecente(m_plano->Path());
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("PlnSavAs"), 0, NumeroErro(e));
        ok = false;
    }
    return ok;
}

bool TMain::PlanoFechar()
{
    bool resposta = false;
    QString backup;
    try {
        if (!m_carregado) {
            resposta = true;
        } else if (!m_planoAberto || !m_plano) {
            resposta = true;
            LimpaPlano();
            if (m_janelas)
                m_janelas->InterfaceAtualiza(QStringLiteral("M"), 1);
        } else {
            if (m_janelas) {
                if (m_janelas->JanelaHabilitada())
                    m_janelas->FocoNavegador();
                m_janelas->ProcessaEventos();
            }
            // A text topic's pending edit counts as a change of the plan.
            ItemSincroniza();
            if (m_plano->Backup())
                backup = m_plano->Path();
            if (TestaStatus(*m_plano, TPlano::StatusModificado)) {
                const Resposta r = MsgBox(
                    QStringLiteral("Foram efetuadas modificações nos dados deste plano. Deseja gravá-lo ?"),
                    Botoes::SimNaoCancelar, Icone::Pergunta, TituloAtencao);
                if (r == Resposta::Sim) {
                    resposta = PlanoSalvar(true);
                    if (!resposta)
                        MsgBox(QStringLiteral("Não foi possível gravar o plano aberto."), Botoes::Ok,
                               Icone::Atencao, TituloAtencao);
                } else {
                    resposta = r == Resposta::Nao;
                }
            } else {
                resposta = true;
            }
            if (resposta) {
                LimpaPlano();
                if (m_janelas)
                    m_janelas->InterfaceAtualiza(QStringLiteral("M"), 1);
            }
        }
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("PlnFec"), 0, NumeroErro(e));
        resposta = false;
    }
    // The backup copy is made of the closed file only.
    bool backupFalhou = false;
    if (resposta && !backup.isEmpty())
        backupFalhou = !copiaBackup(backup);
    if (m_janelas)
        m_janelas->ShowMsg(backupFalhou ? QStringLiteral("Não foi possível criar a cópia de segurança do plano.")
                                        : QStringLiteral("Concluído."));
    if (resposta)
        teardown();
    return resposta;
}

void TMain::teardown()
{
    try {
        m_bdPlano.close();
    } catch (...) {
    }
    m_bdPlano = bv::db::Database();
    try {
        if (m_dao && m_dao->EntradasDeDados())
            m_dao->EntradasDeDados()->Free();
    } catch (...) {
    }
    if (m_janelas) {
        m_janelas->DestroiInterfacePlano();
        m_janelas->InterfaceAtualiza(QStringLiteral("M"), 1);
    }
}

void TMain::LimpaPlano()
{
    // The print layout belongs to the plan.
    m_impressao.reset();
    // The export dialog keeps its folder and choices for the run; the file
    // name is the next plan's own.
    m_exportacao.nome.clear();
    m_planoAberto = false;
    m_modoAprendizado = false;
    m_loadSum = false;
    m_planilhaCarregada = false;
    m_edicao = false;
    try {
        m_bdPlano.close();
    } catch (...) {
    }
    m_bdPlano = bv::db::Database();
    if (m_sumario)
        m_sumario->Clear();
    m_itemAtual.reset();
    if (m_plano)
        m_plano->DefineSumario(nullptr);
    m_plano.reset();
    try {
        if (m_dao)
            m_dao->SetPlanoAtual(nullptr);
    } catch (...) {
    }
    m_parametrosPasta = -1;
}

bool TMain::PlanoNovo(const QString& chaveModelo)
{
    QString modelo = chaveModelo;
    if (modelo.isEmpty()) {
        if (!m_janelas)
            return false;
        const std::optional<QString> escolhido = m_janelas->EscolheModelo();
        if (!escolhido)
            return false;
        modelo = *escolhido;
    }
    if (!CriaPlanoNovo) {
        ServicoMensagens().beep();
        return false;
    }
    return CriaPlanoNovo(modelo);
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
