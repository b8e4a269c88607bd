#pragma once
// The application object: one per process. It holds the template database
// and its access object, the open plan with its database, summary, workbook
// and current topic, and carries the plan, navigation and edit commands. It
// reaches the windows only through IJanelasPlano, so it runs in tests
// without a window. Its members are defined in one file per job: TMain.cpp
// (the object, start and end, topic commands), TMainSessao.cpp (open, save,
// close), TMainNavegacao.cpp, TMainTopicos.cpp (the current topic, edit
// events, consistency checks), TMainTrocaModelo.cpp and TMainImpressao.cpp.
#include "app/IImpressaoPlano.h"
#include "app/IJanelasPlano.h"
#include "model/TItemSumario.h"
#include "platform/db/Database.h"

#include <QString>
#include <functional>
#include <memory>

class TDAOBravento;
class TPlano;
namespace bv::sheet {
class Workbook;
}

class TMain {
public:
    TMain();
    ~TMain();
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
    bool PlanoAberto() const { return m_planoAberto; }
    bool PlanilhaCarregada() const { return m_planilhaCarregada; }

    // --- start and end --------------------------------------------------------
    void load();
    // The rest of the start-up after the log-on: the interface, the recent
    // plans and the command line. False ends the process.
    bool AplicacaoInicializa(const QString& linhaComando, const std::function<bool()>& inicializaBanco = {});
    bool AplicacaoFinaliza();

    // --- plan commands ----------------------------------------------------------
    bool PlanoAbrirRecentFile(const QString& P_path);
    bool PlanoAbrir(const QString& P_RecentFile = QString());
    bool PlanoRefresh(const QString& P_PlnPath);
    // A plan this user may not write goes, after a word, to "Salvar Como".
    bool PlanoSalvar(bool P_Silencioso = false);
    // True when the plan was written into the chosen file.
    bool PlanoSalvarComo();
    bool PlanoFechar();
    bool PlanoExcluir() { return false; }
    // A new plan: asks for the template when none is given, then hands over
    // to the new-plan road (installed by whoever provides it).
    bool PlanoNovo(const QString& chaveModelo = QString());
    std::function<bool(const QString& modelo)> CriaPlanoNovo;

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
    void ItemSincroniza();
    void ItemStatusEdicao(TItemSumario& P_itemAtual, StatusTopico P_Status, bool P_Silencioso = false);

    // --- edit events ----------------------------------------------------------------
    void EventoEdicao_Change();
    void EventoEdicao_LostFocus() { ItemSincroniza(); }
    bool ConsisteEntradaDeDados(bool P_Silencioso = false, bool P_ApenasEDAtual = false);
    // The on-the-fly check: every edit restarts the report pane's timer, and
    // the start of a cell edit stops it, so that one silent check of the
    // current screen follows each pause in editing.
    void AtualizaConsistenciaED();
    void PausaConsistenciaED();
    bool ConsisteTodasEntradaDeDados(const QString& P_Acao = QString());

    // --- edit commands ------------------------------------------------------------------
    // The pane the edit commands (and bold, italic and underline) act on,
    // from the keys, the menu and the toolbar alike: the notes while they
    // have the keyboard focus, so that what is typed there never edits the
    // topic; else the current topic's pane by its kind. None without a plan
    // and a topic.
    PainelEdicao PainelDaEdicao() const;
    void Editar_Copiar() { edita(ComandoEdicao::Copiar); }
    void Editar_Colar() { edita(ComandoEdicao::Colar); }
    void Editar_Recortar() { edita(ComandoEdicao::Recortar); }
    void Editar_Limpar() { edita(ComandoEdicao::Limpar); }
    void Editar_SelTudo() { edita(ComandoEdicao::SelTudo); }
    void Editar_Desfazer() { edita(ComandoEdicao::Desfazer); }
    void Editar_Repetir() { edita(ComandoEdicao::Repetir); }
    void Editar_Localizar() { edita(ComandoEdicao::Localizar); }
    void Editar_Substituir() { edita(ComandoEdicao::Substituir); }
    void Editar_Negrito() { edita(ComandoEdicao::Negrito); }
    void Editar_Italico() { edita(ComandoEdicao::Italico); }
    void Editar_Sublinhado() { edita(ComandoEdicao::Sublinhado); }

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
    // Says, once for each plan opened, that no place has room for the copy
    // of its file the program keeps while it is open.
    void avisaSemCopia();
    bool CargItSum();
    bool CarWorkBook(const QString& valor);
    void edita(ComandoEdicao comando);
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
    QPageLayout m_paginaImpressao{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(25, 25, 25, 25),
                                  QPageLayout::Millimeter};
    int m_parametrosPasta = -1;
    bool m_edicao = false;
    bool m_carregado = false;
    bool m_planoAberto = false;
    bool m_loadSum = false;
    bool m_planilhaCarregada = false;
    bool m_modoAprendizado = false;
    bool m_semCopiaAvisado = false;
};

// The process's application object (empty until the start routine makes it).
TMain* Principal();
void DefinePrincipal(TMain* principal);
