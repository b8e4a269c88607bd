#pragma once
// The one top-level window: menus, toolbars, status bar, the central area
// that shows the start page or one of the editors, the docking panes of an
// open plan, the status-clearing and auto-save timers, the dispatch of every
// command id and the shut-down road.
#include "foundation/ArquivosRecentes.h"
#include "foundation/Objetos.h"
#include "shell/FormulariosEdicao.h"
#include "shell/GuardaTeclado.h"
#include "shell/IJanelaPrincipal.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>

class IAplicacao;
class IEditorTexto;
struct ComandoJanela;
enum class ComandoEdicao;
class QDockWidget;
class QLabel;
class QStackedWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;
class TBarraComandos;
class TControleInterface;
class frmAnotacao;
class frmPainelTarefas;

class MDIBravento : public QMainWindow, public IJanelaPrincipal, public IMenuRecentes {
    Q_OBJECT
    friend std::span<const ComandoJanela> ComandosDaJanela();

public:
    explicit MDIBravento(IAplicacao* aplicacao = nullptr,
                         std::unique_ptr<IFabricaFormularios> fabrica = nullptr, QWidget* parent = nullptr);
    ~MDIBravento() override;

    void DefineAplicacao(IAplicacao* aplicacao);
    IAplicacao* Aplicacao() const { return m_aplicacao; }
    TControleInterface& ControleInterface() const { return *m_controle; }

    // --- accessors of the editing forms (empty when the form does not exist)
    QWidget* FormNavegador() const { return forma(Formulario::Navegador); }
    QWidget* FormOrientacao() const { return forma(Formulario::Orientacao); }
    QWidget* FormConsultoria() const { return forma(Formulario::Consultoria); }
    QWidget* FormExemplo() const { return forma(Formulario::Exemplo); }
    frmAnotacao* FormEdicaoAnotacoes() const;
    QWidget* FormAvisos() const { return forma(Formulario::Consistencia); }
    QWidget* FormEdicaoPlanilhas() const { return forma(Formulario::EdicaoPlanilha); }
    QWidget* FormEdicaoEDs() const { return forma(Formulario::EdicaoED); }
    QWidget* FormMaisInfo() const { return forma(Formulario::MaisInfo); }
    QWidget* FormEdicaoTextos() const { return forma(Formulario::EdicaoTexto); }
    IEditorTexto* EditorTexto() const;
    bool ManterCarregado() const { return true; }
    QTreeWidget* tNavegador() const;
    QTextEdit* tTexto() const;
    QWidget* rReguaTexto() const; // the ruler above tTexto

    frmPainelTarefas* PainelTarefas() const { return m_painelTarefas; }
    QDockWidget* Painel(int id) const;
    QLabel* PainelStatus(PainelBarraStatus painel) const;
    QTimer* tmrdesliga() const { return m_tmrDesliga; }
    QTimer* Tautosave() const { return m_tautosave; }

    // --- operations
    void criaPaineisEdicao() override;
    void criaFormulariosEdicao() override;
    void DestroiPaineisEdicao();
    void DestroiFormulariosEdicao();
    void ExibePainelTarefas();
    void EscondePainelTarefas() override;
    // From the plan properties dialog: the run-wide switch and the timer.
    void AtualizaTimer(bool habilitar);
    // After a long run that switched the auto-save timer off (the print
    // layout): the timer runs again when the open plan asks for it and the
    // run-wide switch is on.
    void RestauraTimerAutoSave();
    void MostraPainel(int id);
    // The activation of a docking pane (by the id of the command that shows
    // it): the navigator's tree and the notes' text take the keyboard focus;
    // the other panes nothing.
    void AtivaPainel(int id);
    // The learning pane's return button: runs "Modo Aprendizado", which
    // flips its mark and switches the mode to match it.
    void AlternaModoAprendizado();
    // The learning mode ends: the pane hides, unless it is in front, where
    // the editor shown next takes its place.
    void EscondeAprendizado();
    // The title shown in a docking pane's title bar.
    void DefineTituloPainel(int id, const QString& titulo);
    // The keys to the editor in front, where they were last in it.
    void DevolveTecladoAoEditor();

    // Hooks for the dialogs that belong to other parts of the program; tests
    // install them so that no modal dialog blocks.
    std::function<void(QWidget* pai)> MostraSobre;
    std::function<std::optional<std::pair<int, int>>()> PerguntaTamanhoTabela;

    // --- IJanelaPrincipal
    TBarraComandos& Comandos() override { return *m_barra; }
    void DefineTitulo(const QString& titulo) override;
    void DefineTextoStatus(PainelBarraStatus painel, const QString& texto) override;
    QString TextoStatus(PainelBarraStatus painel) const override;
    void ReiniciaTimerStatus() override;
    void ParaTimerStatus() override;
    void DefineTimerAutoSave(bool ligado) override;
    bool TimerAutoSaveLigado() const override;
    void HabilitaJanela(bool habilitar) override;
    bool NavegadorTemSelecao() const override;
    void DefineTextoNoNavegador(const QString& chave, const QString& texto) override;
    void ExibeEditor(EditorCentral qual) override;
    bool FlagManual() const override { return F_FlagManual; }
    void DefineFlagManual(bool valor) override { F_FlagManual = valor; }
    void ProcessaEventos() override;

    // --- IMenuRecentes: the recent-plan actions Comando::ArquivoRecente(1..4)
    void defineAcaoRecente(const AcaoRecente& acao) override;

    // True while the status commands may act (the controller holds it False
    // while it sets their check marks).
    bool F_FlagManual = false;

public slots:
    // The execute event: routes a command id to its handler.
    void ExecutaAcao(int id);
    // One tick of the auto-save timer (once a minute).
    void TickAutoSave();
    // The status-clearing timer.
    void TickStatus();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    std::optional<GuardaTeclado> m_teclado; // while the window is disabled
    QWidget* forma(Formulario f) const;
    QWidget* garanteForma(Formulario f);
    QDockWidget* criaPainel(int id, Qt::DockWidgetArea area, const QString& titulo, const QString& aba);
    void despacha(int id);
    void AjustaLinhasBarras();
    void InsereTabela();
    void editor(const std::function<void(IEditorTexto&)>& f);
    // The keys to the editor in front when nothing of the window holds them.
    void focaEditorSemFoco();
    // The control of the central form `w` that takes the keys: where they
    // were last in it, else the first one Tab reaches that takes typing (a
    // field, a grid, the text), else its first one Tab reaches.
    QWidget* alvoNoEditor(QWidget* w) const;
    // The keyboard focus moved: the editing commands follow the notes, and
    // a pane hidden with the keys gives them back to the editor.
    void focoMudou(QWidget* antes, QWidget* agora);
    // The toolbar's bold, italic and underline marks from the notes.
    void marcaEstilosNotas();
    // An editing command in a field of the toolbars that has the focus (the
    // font size box): true when the field carried it out.
    bool editaCampoDaBarra(ComandoEdicao comando);
    void naAplicacao(const std::function<void(IAplicacao&)>& f);
    // Whether another program replaced or wrote the plan's file since the
    // plan was opened or last saved: the user hears of it once.
    bool avisaArquivoSubstituido();
    // Whether the plan's disk refused its last save (full, or not writable):
    // the automatic save does not try again until a save works, and the
    // user hears of it once.
    bool avisaDiscoRecusou();
    // A file step (a command of the File menu, the automatic save, the
    // window's closing) runs whole: while it runs the File menu is
    // disabled, and nothing the event loop delivers meanwhile (a close from
    // the window manager, a call queued for later, the next tick) starts
    // another; a close asked meanwhile is carried out after it. `f` runs as
    // one, unless one runs already (false then).
    class PassoArquivo;
    bool emPassoArquivo(const std::function<void()>& f);

    IAplicacao* m_aplicacao;
    std::unique_ptr<IFabricaFormularios> m_fabrica;
    TBarraComandos* m_barra;
    std::unique_ptr<TControleInterface> m_controle;
    QStackedWidget* m_centro;
    QWidget* m_vazio;
    frmPainelTarefas* m_painelTarefas;
    std::map<Formulario, QWidget*> m_formas;
    std::map<int, QDockWidget*> m_paineis;
    // Where the keys were last in the editors, and the control that holds
    // that place (a grid, for a cell's editor that closes with the entry).
    QPointer<QWidget> m_focoNoEditor;
    QPointer<QWidget> m_donoDoFocoNoEditor;
    QLabel* m_statusMensagens;
    QLabel* m_statusArquivo;
    QTimer* m_tmrDesliga;
    QTimer* m_tautosave;
    bool m_avisouFalhaAutoSave = false;
    bool m_avisouArquivoSubstituido = false;
    bool m_avisouDiscoRecusou = false;
    int m_passosArquivo = 0;     // file steps running, one inside another
    bool m_fecharDepois = false; // a close asked while one ran
};

// The main window in use (set while it exists).
MDIBravento* JanelaPrincipal();
// The docking pane with that id in the main window in use, or nullptr.
QDockWidget* ControlePorId(int id);
