// The plan session of the application object: opening a plan (the file
// dialog, the format check, the exclusive open, the password, loading the
// plan, its summary and its workbook, and the navigator), saving it in
// place or into another file, closing it (the question about unsaved
// changes, the backup copy) and starting a new one.
#include "app/Funcoes.h"
#include "app/TMain.h"
#include "app/TMainApoio.h"
#include "app/TSelecaoArquivo.h"
#include "foundation/ArquivosRecentes.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlPlanFunc.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/ErroModelo.h"
#include "model/PeriodosSeguidos.h"
#include "model/PlanilhaPlano.h"
#include "model/Sumario.h"
#include "model/TDAOBravento.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "model/mdlVersaoPlano.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr long NaoEBanco = 3343;

// A copy of a closed plan file beside it with the extension ".Bak". A file
// that fails the quick check never replaces the copy it would spoil; one
// unchanged since its last copy is not copied again. Answers why no copy
// was made, empty when it was or needed none.
QString copiaBackup(const QString& caminho)
{
    // Nothing changed since the last copy: it stays as it is, unread.
    if (caminho.isEmpty() || BackupEmDia(caminho))
        return QString();
    const QString destino = RemoveExtensao(caminho) + QStringLiteral(".Bak");
    const QString anterior = QStringLiteral("%nl%A cópia anterior, se houver, continua como estava.");
    bool integro = false;
    try {
        bv::db::Database bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
        integro = bd.quickCheck().isEmpty();
    } catch (const bv::db::Error&) {
    }
    if (!integro)
        return FormataMensagem(
            QStringLiteral("Não foi possível criar a cópia de segurança do plano em [%1%]: o "
                           "arquivo do plano não passou na verificação do banco de dados.") +
                anterior,
            destino);
    if (!CopiaBackup(caminho))
        return FormataMensagem(
            QStringLiteral("Não foi possível criar a cópia de segurança do plano em [%1%]. "
                           "Verifique se a pasta permite gravação e se há espaço no disco.") +
                anterior,
            destino);
    return QString();
}

// A name for the plan beside a file that another program took: the file's
// own name with " - recuperado" (then " - recuperado 2" and on), one that
// no file or link holds.
QString nomeRecuperado(const QString& caminho)
{
    const QString base = RemoveExtensao(caminho) + QStringLiteral(" - recuperado");
    QString nome = base + QStringLiteral(".plnx");
    for (int n = 2; QFileInfo::exists(nome) || QFileInfo(nome).isSymLink(); ++n)
        nome = base + QStringLiteral(" %1.plnx").arg(n);
    return nome;
}

} // namespace

using tmain::Ampulheta;
using tmain::TituloAtencao;

// --- opening ---------------------------------------------------------------------

bool TMain::PlanoAbrirRecentFile(const QString& P_path)
{
    // An empty file is there, not missing: the format check says what it is.
    if (ArquivoExiste(P_path) || QFileInfo(P_path).isFile()) {
        PlanoAbrir(P_path);
        return true;
    }
    MsgBox(FormataMensagem(
               QStringLiteral(
                   "O Plano [%1%] %nl% não pôde ser encontrado. Favor verificar se o arquivo ainda existe."),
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
            sel.Path = PastaInicial(PastaPlanos()) + QStringLiteral("/*.plnx");
            sel.Seleciona(AcaoArquivo::Abrir);
            const bool vazio = sel.Resultado == TSelecaoArquivo::Novo && QFileInfo(sel.Path).isFile();
            if (sel.Resultado != TSelecaoArquivo::Existente && !vazio)
                return false;
            caminho = sel.Path;
            LembraPasta(QFileInfo(caminho).absolutePath());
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
        fechaBDPlano();
        if (j)
            j->ProcessaEventos();
        m_bdPlano = bv::db::Database::open(P_PlnPath, bv::db::OpenMode::Exclusive);
        // A "Salvar Como" into this folder that died left its file there.
        TPlano::RemoveSobrasDeSalvarComo(QFileInfo(CaminhoReal(P_PlnPath)).absolutePath());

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
                    j->InterfaceDefineEstado(EstadoInterface::PlanoAberto);
                    j->InterfaceAtualiza(AtualizacaoInterface::Plano);
                }
            }
        }
        if (!falhou) {
            if (j)
                j->AnotacaoCarrega();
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
            ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TodasAsTelas);
        }
    } catch (const std::exception& e) {
        falhou = true;
        avisou = true;
        const long numero = NumeroErro(e);
        if (numero == bv::db::err::TableLockedExclusive || numero == bv::db::err::Locked)
            // Another program took the file after its check: the same word
            // as when the check finds it taken.
            MsgBox(QStringLiteral("O arquivo informado está em uso por outro programa."), Botoes::Ok,
                   Icone::Critico, QStringLiteral("Bravento"));
        else if (numero == NaoEBanco)
            MsgBox(FormataMensagem(
                       QStringLiteral("'%1%' %nl%não é um arquivo de Plano de Negócios válido ou está "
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
    // A plan with no room on its disk for the copy the program works in is
    // opened for reading only, and says why.
    if (!falhou && m_plano && !m_plano->BDPlano().keepsOwnCopy())
        MsgBox(TextoSemCopiaDoArquivo(m_plano->BDPlano().ownCopyFailure()), Botoes::Ok, Icone::Atencao,
               TituloAtencao);
    else if (!falhou && m_plano && m_plano->SomenteLeitura())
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
        // A store written before its periods said whether they follow the
        // one before them is read once by the rule of its time; saved, it
        // says so from then on.
        const long ed = NumeroPlanilhaPorNome(*m_planilha, PlanilhaPlano::PlanilhaEntradaDados);
        if (ed > 0)
            periodos::Atualiza(
                *m_planilha, int(ed),
                m_plano->Modelo()->ClasseActivex().startsWith(QLatin1String("AddSimp"), Qt::CaseInsensitive),
                m_plano->ReceitaPorFaturamento());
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
    IJanelasPlano* j = m_janelas;
    // The bar may still say an earlier save went well: a save refused or
    // failed must not stand beside that.
    if (j)
        j->ShowMsg(QString());
    // What was typed stays in the open plan until another file takes it.
    if (m_plano->SomenteLeitura()) {
        MsgBox(m_plano->BDPlano().keepsOwnCopy() ? TextoGravarEmOutroArquivo()
                                                 : TextoSemEspacoParaGravar(m_plano->BDPlano().ownCopyFailure()),
               Botoes::Ok, Icone::Atencao, TituloAtencao);
        return PlanoSalvarComo();
    }
    // Nor is a file that another program put in its place, or wrote into.
    if (m_plano->ArquivoSubstituido()) {
        MsgBox(TextoArquivoSubstituido(), Botoes::Ok, Icone::Atencao, TituloAtencao);
        return PlanoSalvarComo();
    }
    bool ok = false;
    long recusa = 0;
    {
        Ampulheta ampulheta(j);
        if (j)
            j->ShowMsg(QStringLiteral("Salvando o Plano de Negócios..."));
        if (ItemSincroniza(m_salvandoAutomatico)) {
            ok = m_plano->Update();
            recusa = ok ? 0 : m_plano->RecusaDoDisco();
        }
        if (ok) {
            if (j)
                j->ShowMsg(QStringLiteral("Gravação concluída com sucesso."));
            m_plano->setMinutosEdicao(0);
            if (j)
                j->ProcessaEventos();
        }
    }
    if (!ok && j)
        j->ShowMsg(QString());
    // A data-entry screen writes back every time; the plan counts as
    // modified again only when that changed the store it saved.
    if (m_itemAtual && m_itemAtual->Classe() == ClasseTopico::EntradaDados) {
        m_itemAtual->SetSincronizado(false);
        // The report shows the findings of what was saved: the entry the
        // save took from the screen owes no on-the-fly check, so the check
        // runs now.
        if (ok)
            ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TelaAtual);
    }
    // Another program wrote into the file while the plan was saved into it:
    // the plan in memory goes to the file the user chooses.
    if (!ok && m_plano->ArquivoSubstituido()) {
        MsgBox(TextoArquivoSubstituido(), Botoes::Ok, Icone::Atencao, TituloAtencao);
        return PlanoSalvarComo();
    }
    // The disk refused the save (no room, or it cannot be written), and the
    // file is as it was: the changes go, after a word, to a file the user
    // chooses. The automatic save never opens a dialog under the user's
    // typing; it says so once and tries no more until a save works.
    if (ok || recusa)
        m_recusaDoDisco = recusa;
    if (recusa && !m_salvandoAutomatico) {
        MsgBox(TextoDiscoRecusouGravar(recusa), Botoes::Ok, Icone::Atencao, TituloAtencao);
        return PlanoSalvarComo();
    }
    return ok;
}

bool TMain::PlanoSalvarComo()
{
    if (!guarda("PlnSavAs") || !m_plano || !m_planoAberto || !ItemSincroniza())
        return false;
    bool ok = false;
    try {
        TSelecaoArquivo sel;
        sel.load(m_janelas);
        sel.PodeNovo = true;
        // The file there now is another program's: the dialog offers a new
        // name beside it, so that Enter never writes over it.
        sel.Path = m_plano->ArquivoSubstituido() ? nomeRecuperado(m_plano->Path()) : m_plano->Path();
        sel.ConfirmarSobrescrever = true;
        sel.Titulo = QStringLiteral("Salvar como");
        sel.PodeSobrescrever = true;
        // A disk that refuses the new file (full, or not writable) is said,
        // and the dialog comes again, until a file takes the plan or the
        // user gives up.
        for (bool deNovo = true; deNovo;) {
            deNovo = false;
            sel.Seleciona(AcaoArquivo::SalvarComo);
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
            // A symbolic link is written through: the file it names, in its own
            // folder, is the one that counts.
            const bool mesmoArquivo = CaminhoReal(destino) == CaminhoReal(m_plano->Path());
            const QFileInfo pasta(QFileInfo(CaminhoReal(destino)).absolutePath());
            if (mesmoArquivo ? m_plano->SomenteLeitura() : pasta.isDir() && !pasta.isWritable()) {
                MsgBox(
                    QStringLiteral("O arquivo ou a pasta escolhida não permite gravação, e o plano não foi "
                                   "gravado. Escolha outro arquivo ou outra pasta."),
                    Botoes::Ok, Icone::Atencao, TituloAtencao);
                return false;
            }
            if (mesmoArquivo && !m_plano->ArquivoSubstituido()) {
                ok = PlanoSalvar(false);
            } else {
                ItemSincroniza();
                // Every topic goes into the new file; the statuses come back if
                // the new file cannot be written.
                std::vector<StatusObjeto> status;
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
                    m_recusaDoDisco = 0;
                    // As after any save, the report shows what was saved.
                    if (m_itemAtual && m_itemAtual->Classe() == ClasseTopico::EntradaDados)
                        ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TelaAtual);
                } else if (const long recusa = m_plano->RecusaDoDisco()) {
                    MsgBox(TextoDiscoEscolhidoRecusou(recusa), Botoes::Ok, Icone::Atencao, TituloAtencao);
                    sel.Path = destino;
                    deNovo = true;
                } else {
                    MsgBox(QStringLiteral("Não foi possível gravar o novo plano."), Botoes::Ok,
                           Icone::Informacao, TituloAtencao);
                }
            }
        }
        if (m_janelas)
            m_janelas->InterfaceAtualiza(AtualizacaoInterface::Plano);
        if (ok) {
            AdicionaArquivoRecente(m_plano->Path());
            LembraPasta(QFileInfo(m_plano->Path()).absolutePath());
        }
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
                m_janelas->InterfaceDefineEstado(EstadoInterface::SemPlano);
        } else if (!ItemSincroniza()) {
            // What is being typed is refused where it was typed: the plan stays open with it.
            resposta = false;
        } else {
            // A plan opened for reading is left as it was found, with
            // nothing written beside it.
            const bool substituido = m_plano->ArquivoSubstituido();
            const bool fazBackup = m_plano->Backup() && !m_plano->SomenteLeitura() && !substituido;
            if (substituido) {
                // What was saved is no longer in the file, modified or not:
                // the plan in memory is all there is of it.
                const Resposta r = MsgBox(TextoArquivoSubstituidoAoFechar(), Botoes::SimNaoCancelar,
                                          Icone::Atencao, TituloAtencao);
                if (r == Resposta::Sim)
                    resposta = PlanoSalvarComo();
                else
                    resposta = r == Resposta::Nao;
            } else if (TestaStatus(*m_plano, TPlano::StatusModificado)) {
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
            // Of the file the plan closes in: the one the save at closing
            // may have chosen on another disk.
            if (resposta && fazBackup)
                backup = m_plano->Path();
            if (resposta) {
                // Off the editors before they go.
                if (m_janelas && m_janelas->JanelaHabilitada())
                    m_janelas->FocoNavegador();
                LimpaPlano();
                if (m_janelas)
                    m_janelas->InterfaceDefineEstado(EstadoInterface::SemPlano);
            }
        }
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("PlnFec"), 0, NumeroErro(e));
        resposta = false;
    }
    // The backup copy is made of the closed file only.
    QString backupFalhou;
    if (resposta && !backup.isEmpty())
        backupFalhou = copiaBackup(backup);
    if (m_janelas)
        m_janelas->ShowMsg(!backupFalhou.isEmpty()
                               ? QStringLiteral("Não foi possível criar a cópia de segurança do plano.")
                               : QStringLiteral("Concluído."));
    // The user counts on that copy: its failure is said where it is seen.
    if (!backupFalhou.isEmpty())
        MsgBox(backupFalhou, Botoes::Ok, Icone::Atencao, TituloAtencao);
    if (resposta)
        teardown();
    return resposta;
}

void TMain::fechaBDPlano()
{
    try {
        m_bdPlano.close();
    } catch (...) {
    }
    m_bdPlano = bv::db::Database();
}

void TMain::teardown()
{
    fechaBDPlano();
    try {
        if (m_dao && m_dao->EntradasDeDados())
            m_dao->EntradasDeDados()->Free();
    } catch (...) {
    }
    if (m_janelas) {
        m_janelas->DestroiInterfacePlano();
        m_janelas->InterfaceDefineEstado(EstadoInterface::SemPlano);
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
    fechaBDPlano();
    if (m_sumario)
        m_sumario->Clear();
    m_itemAtual.reset();
    m_posicoesTexto.clear();
    if (m_plano)
        m_plano->DefineSumario(nullptr);
    m_plano.reset();
    try {
        if (m_dao)
            m_dao->SetPlanoAtual(nullptr);
    } catch (...) {
    }
    m_parametrosPasta = -1;
    m_recusaDoDisco = 0;
}

bool TMain::PlanoNovo(const QString& chaveModelo)
{
    if (CriaPlanoNovo)
        return CriaPlanoNovo(chaveModelo);
    // No road to make it: the template is still asked, and nothing is made.
    if (chaveModelo.isEmpty() && (!m_janelas || !m_janelas->EscolheModelo()))
        return false;
    ServicoMensagens().beep();
    return false;
}

void TMain::PlanoEditar()
{
    if (!EditaPlano) {
        ServicoMensagens().beep();
        return;
    }
    EditaPlano();
}
