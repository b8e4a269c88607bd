#pragma once
// The application object: one per process. It holds the template database
// and its access object, the open plan with its database, summary, workbook
// and current topic, and carries the plan, navigation and edit commands. It
// reaches the windows only through IJanelasPlano, so it runs in tests
// without a window; the main window reaches it through IAplicacao, and runs
// its commands by id: each is a row of ComandosAplicacao.h naming the member
// here that carries it out. Its members are defined in one file per job:
// TMain.cpp (the object, start and end, topic commands), TMainSessao.cpp
// (open, save, close), TMainNavegacao.cpp, TMainTopicos.cpp (the current
// topic, edit events, consistency checks), TMainTrocaModelo.cpp,
// TMainImpressao.cpp and ComandosAplicacao.cpp (the commands by id).
#include "app/IAplicacao.h"
#include "app/IImpressaoPlano.h"
#include "app/IJanelasPlano.h"
#include "model/TItemSumario.h"
#include "platform/db/Database.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class TDAOBravento;
class TPlano;
namespace bv::sheet {
class Workbook;
}

// How a check of the data-entry screens answers what it finds: Pergunta asks
// whether to go on when it could not run or found anything; Silencioso only
// fills the report pane.
enum class ModoConsistencia { Pergunta, Silencioso };
// Which screens it checks: every one, or the screen on display alone.
enum class AlcanceConsistencia { TodasAsTelas, TelaAtual };

class TMain : public IAplicacao {
public:
    TMain();
    ~TMain() override;
    TMain(const TMain&) = delete;
    TMain& operator=(const TMain&) = delete;

    void DefineJanelas(IJanelasPlano* janelas) { m_janelas = janelas; }
    IJanelasPlano* Janelas() const { return m_janelas; }

    // --- guarded members (misuse before load is reported) -------------------
    bv::db::Database BDBravento();
    void SetBDBravento(const bv::db::Database& bd) { m_bdBravento = bd; }
    bv::db::Database BDPlano();
    bv::db::Database BDModelo();
    TDAOBravento* DaoBravento();
    TSumario* Sumario();
    std::shared_ptr<TItemSumario> ItemAtual();
    std::shared_ptr<TPlano> Plano();
    bv::sheet::Workbook* Planilha();
    int ParametrosPasta();
    bool Edicao();
    void SetEdicao(bool valor);

    bool Carregado() const { return m_carregado; }
    bool PlanoAberto() const override { return m_planoAberto; }
    bool PlanilhaCarregada() const { return m_planilhaCarregada; }

    // --- start and end --------------------------------------------------------
    void load();
    // The rest of the start-up after the log-on: the interface, the recent
    // plans and the command line. False ends the process.
    bool AplicacaoInicializa(const QString& linhaComando, const std::function<bool()>& inicializaBanco = {});
    bool AplicacaoFinaliza() override;

    // --- plan commands ----------------------------------------------------------
    // Runs the command `id` of the application's rows (ComandosAplicacao.h).
    void ExecutaComando(int id, bool marcada) override;
    bool PlanoAbrirRecentFile(const QString& P_path) override;
    bool PlanoAbrir(const QString& P_RecentFile = QString());
    bool PlanoRefresh(const QString& P_PlnPath);
    // A plan this user may not write goes, after a word, to "Salvar Como";
    // so does one whose disk refuses the save (full, or not writable),
    // except in the automatic save (PlanoRecusaDoDisco tells it).
    // An entry still being typed is taken first, as it stands (ItemSincroniza);
    // one that its cell or field refuses stops the save, nothing written.
    bool PlanoSalvar(bool P_Silencioso = false) override;
    // The automatic save: the typing goes on across it, and an entry being
    // typed that its cell or field refuses puts it off without a word
    // (false, EntradaRecusada true).
    bool PlanoSalvarAutomatico() override;
    // The last write-back met an entry being typed that its cell or field refuses.
    bool EntradaRecusada() const { return m_entradaRecusada; }
    bool GravacaoAdiada() const override { return m_entradaRecusada; }
    // True when the plan was written into the chosen file.
    bool PlanoSalvarComo();
    // Closes the open plan. The plan's file is looked at first: when another
    // program replaced, moved, deleted or wrote it since the plan was
    // opened or last saved, the user hears so and may save the plan in
    // another file; otherwise a modified plan asks whether to save it.
    bool PlanoFechar() override;
    bool PlanoExcluir() { return false; }
    // A new plan: hands over to the new-plan road (installed by whoever
    // provides it), which closes the open plan and asks for the template
    // when none is given; without the road, the template is asked and
    // nothing is made.
    bool PlanoNovo(const QString& chaveModelo = QString()) override;
    std::function<bool(const QString& modelo)> CriaPlanoNovo;
    // The properties of the open plan, through the dialog whoever provides
    // it installs.
    void PlanoEditar();
    std::function<void()> EditaPlano;

    // --- the open plan, as the main window shows it -------------------------------
    QString PlanoNome() const override;
    QString PlanoNomeArquivo() const override;
    int PlanoMinutos() const override;
    long PlanoMinutosEdicao() const override;
    void DefinePlanoMinutosEdicao(long minutos) override;
    bool PlanoModificado() const override;
    bool PlanoArquivoSubstituido() const override;
    long PlanoRecusaDoDisco() const override { return m_planoAberto ? m_recusaDoDisco : 0; }
    void MarcaPlanoModificado() override;
    QString AnotacaoTexto() const override;
    void DefineAnotacaoTexto(const QString& rtf) override;
    std::optional<ItemSumarioVista> ItemAtualVista() const override;
    int SumarioQuantidade() const override;

    // --- navigation ---------------------------------------------------------------
    bool NavegadorCarrega();
    bool NavegadorMoverPara(int P_Indice, bool P_ForcarPosicionamento = false);
    bool NavegadorMoverParaTopico(qint64 P_CodigoTopico);
    void NavegadorMoverPrimeiro();
    void NavegadorMoverUltimo();
    bool NavegadorMoverAvancar();
    bool NavegadorMoverAnterior();
    void NavegadorMoverAcerta(int P_Indice);
    bool NavegadorAbrirAll();
    bool NavegadorFecharAll();
    // After the user collapsed node `indice`.
    void NavegadorCollapse(int indice);
    // The tree's nodes of the open summary: a line whose template parent is
    // not in the summary hangs from its nearest included ascendant.
    std::vector<NoNavegador> NosDoSumario();

    // --- topics -------------------------------------------------------------------
    bool ItemCarregar();
    bool ItemAtualiza();
    // Writes the current topic's pane back into the plan, an entry still
    // being typed there (a cell's editor, a field of the screen) taken first
    // as it stands. False when its cell or field refuses that entry: the
    // rest is written, the entry stays where it is typed with the tip
    // (none when `P_Calado`), and a save must not go on.
    bool ItemSincroniza(bool P_Calado = false);
    void ItemStatusEdicao(TItemSumario& P_itemAtual, StatusTopico P_Status, bool P_Silencioso = false);
    // The status command on the current topic; a beep without one.
    void ItemStatusEdicao(StatusTopico P_Status);

    // --- edit events ----------------------------------------------------------------
    void EventoEdicao_Change();
    void EventoEdicao_LostFocus() { ItemSincroniza(); }
    bool ConsisteEntradaDeDados(ModoConsistencia P_Modo, AlcanceConsistencia P_Alcance);
    // The on-the-fly check: every edit restarts the report pane's timer, and
    // the start of a cell edit stops it, so that one silent check of the
    // current screen follows each pause in editing.
    void AtualizaConsistenciaED();
    void PausaConsistenciaED();
    bool ConsisteTodasEntradaDeDados(AcaoConsistencia P_Acao);

    // --- edit commands ------------------------------------------------------------------
    // The pane the edit commands (and bold, italic and underline) act on,
    // from the keys, the menu and the toolbar alike: the notes while they
    // have the keyboard focus, so that what is typed there never edits the
    // topic; else the current topic's pane by its kind. None without a plan
    // and a topic.
    PainelEdicao PainelDaEdicao() const;
    // Carries the edit command out on that pane; a beep without one.
    void Edita(ComandoEdicao comando);

    // --- topic commands ------------------------------------------------------------
    // Spell-checks the text of the current topic; only a text topic whose
    // editor accepts input is checked.
    void VerificarOrtografia();

    // --- table commands of the text pane --------------------------------------------
    // They act on the table at the input position of a text topic, through
    // the text pane's commands (IComandosTexto). The format dialog answers
    // true; the four structure commands answer false, without a message,
    // when there is no such table.
    bool FormatarTabela();
    bool TabelaInserirLinha();
    bool TabelaInserirColuna();
    bool TabelaExcluirLinha();
    bool TabelaExcluirColuna();

    // --- topic title, pictures, learning mode, template change -------------------
    // Gives the current topic a title of its own in this plan (the template's
    // title again when the dialog's title equals it).
    void TopicoAlterarTitulo();
    // Inserts a picture file at the input position of the current text topic;
    // a file that cannot be read is explained and changes nothing. Always true.
    bool TextoInserirFigura();
    // Learning mode: the learning pane takes the place of the editors while
    // it is on, and follows the topic; off, the editor of the current topic
    // comes back.
    void ModoAprendizado(bool P_Ativar = true);
    // Full screen: the docking panes go away so that the editor fills the
    // window; off, they come back with their forms as they were.
    void EditarTelaCheia(bool P_Ativar = true);
    bool EmModoAprendizado() const { return m_modoAprendizado; }
    // Moves the open plan to another template (see the definition). False
    // when the change was tried and failed; true otherwise, cancelled or
    // unchanged included.
    bool PlanoTrocarModelo();

    // The key of the workbook topic's line (the template's spreadsheet topic).
    QString ChaveTopicoPlanilha();

    // --- print, preview and export ------------------------------------------------
    // The current topic alone; a data-entry topic has no printed form of
    // its own and is refused.
    bool PlanoImprimirTopico();
    // The whole plan or a range of it. P_Dialogo asks for the options;
    // P_JaMontou comes from the preview, whose layout is printed as it is
    // (no consistency check, no period and size options).
    bool PlanoImprimir(bool P_Dialogo, bool P_JaMontou = false);
    bool PlanoVisualizarImpressao();
    // The texts as RTF and the projections as a spreadsheet. Cancelling the
    // dialog is not a failure.
    bool PlanoExportar();
    // The printer's page set-up: paper for every page, orientation for the
    // text pages; the next print is laid out again.
    void ConfImp();
    // The open plan's print subsystem, made on first use; none without a
    // plan or without an installed factory.
    IImpressaoPlano* Impressao();
    // The page set-up in force for the rest of the run, whatever plan is
    // open: paper, orientation and margins of every print.
    QPageLayout PaginaImpressao() const { return m_paginaImpressao; }
    void DefinePaginaImpressao(const QPageLayout& pagina) { m_paginaImpressao = pagina; }

private:
    bool guarda(const char* tag);
    void ErroClasse(const QString& processo, int tipo, long numero);
    void LimpaPlano();
    // Closes the plan's database, a failure ignored, and lets the handle go.
    void fechaBDPlano();
    void teardown();
    bool CargItSum();
    bool CarWorkBook(const QString& valor);
    void marcaPlanilha();
    IComandosTexto* comandosTabela();
    bool comandoTabela(bool (IComandosTexto::*comando)());

    IJanelasPlano* m_janelas = nullptr;
    bv::db::Database m_bdBravento;
    bv::db::Database m_bdModelo;
    bv::db::Database m_bdPlano;
    std::unique_ptr<TDAOBravento> m_dao;
    std::shared_ptr<TPlano> m_plano;
    std::unique_ptr<TSumario> m_sumario;
    std::shared_ptr<TItemSumario> m_itemAtual;
    std::unique_ptr<bv::sheet::Workbook> m_planilha;
    std::unique_ptr<IImpressaoPlano> m_impressao;
    OpcoesExportacao m_exportacao; // the export dialog's last answer
    QString m_exportacaoArquivo;   // the plan file's name that answer was for
    // Where the caret stood in each text topic left (by topic key), for the
    // topic's return; the plan's own.
    std::map<QString, IJanelasPlano::PosicaoTexto> m_posicoesTexto;
    QPageLayout m_paginaImpressao{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(25, 25, 25, 25),
                                  QPageLayout::Millimeter};
    int m_parametrosPasta = -1;
    bool m_edicao = false;
    bool m_carregado = false;
    bool m_planoAberto = false;
    bool m_loadSum = false;
    bool m_planilhaCarregada = false;
    bool m_modoAprendizado = false;
    bool m_salvandoAutomatico = false;
    bool m_entradaRecusada = false;
    long m_recusaDoDisco = 0; // why the plan's disk refused its last save, until one works
};

// The process's application object (empty until the start routine makes it).
TMain* Principal();
void DefinePrincipal(TMain* principal);
