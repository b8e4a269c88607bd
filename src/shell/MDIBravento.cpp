#include "shell/MDIBravento.h"

#include "app/IAplicacao.h"
#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/ServicoMensagens.h"
#include "model/mdlVersaoPlano.h"
#include "panes/frmEdicaoED.h"
#include "panes/frmInserirTabela.h"
#include "panes/frmNavegador.h"
#include "shell/ComandosJanela.h"
#include "shell/Dialogo.h"
#include "shell/Globais.h"
#include "shell/IconesAcoes.h"
#include "shell/ServicosShell.h"
#include "shell/TControleInterface.h"
#include "shell/frmAnotacao.h"
#include "shell/frmPainelTarefas.h"
#include "shell/mdlCommandBars.h"
#include "shell/sobre.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <exception>

namespace {

MDIBravento* g_janela = nullptr;

// Title bar of a docking pane: the pane's title and a close button. The tab
// of a pane shows its shorter caption (the dock's window title).
class TituloPainel : public QWidget {
public:
    TituloPainel(QDockWidget* painel, const QString& titulo, std::function<void()> ativa)
        : QWidget(painel), m_ativa(std::move(ativa))
    {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(8, 3, 3, 3);
        auto* rotulo = new QLabel(titulo, this);
        rotulo->setObjectName(QStringLiteral("lblTituloPainel"));
        rotulo->setTextFormat(Qt::PlainText);
        QFont f = rotulo->font();
        f.setBold(true);
        rotulo->setFont(f);
        l->addWidget(rotulo, 1);
        auto* fechar = new QToolButton(this);
        fechar->setAutoRaise(true);
        fechar->setIcon(IconeTema("window-close", QStringLiteral("x")));
        fechar->setIconSize(QSize(12, 12));
        fechar->setToolTip(QStringLiteral("Fechar"));
        connect(fechar, &QToolButton::clicked, painel, &QDockWidget::close);
        l->addWidget(fechar);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, p.color(QPalette::Window).darker(106));
        setPalette(p);
    }

protected:
    // A click on the title bar activates the pane (the bar still drags it).
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && m_ativa)
            m_ativa();
        QWidget::mousePressEvent(e);
    }

private:
    std::function<void()> m_ativa;
};

void beep()
{
    ServicoMensagens().beep();
}

} // namespace

MDIBravento* JanelaPrincipal()
{
    return g_janela;
}

QDockWidget* ControlePorId(int id)
{
    return g_janela ? g_janela->Painel(id) : nullptr;
}

// The File menu disabled from the outermost step's start to its end, also
// when it fails; a close asked meanwhile, asked again after it.
class MDIBravento::PassoArquivo {
public:
    explicit PassoArquivo(MDIBravento& j) : m_j(j)
    {
        if (m_j.m_passosArquivo++ > 0)
            return;
        m_menu = m_j.m_barra->Acao(Comando::MenuArquivo);
        if (m_menu)
            m_menu->setEnabled(false);
    }
    ~PassoArquivo()
    {
        if (--m_j.m_passosArquivo > 0)
            return;
        if (m_menu)
            m_menu->setEnabled(true);
        if (std::exchange(m_j.m_fecharDepois, false))
            QTimer::singleShot(0, &m_j, &QWidget::close);
    }
    PassoArquivo(const PassoArquivo&) = delete;
    PassoArquivo& operator=(const PassoArquivo&) = delete;

private:
    MDIBravento& m_j;
    QPointer<QAction> m_menu;
};

MDIBravento::MDIBravento(IAplicacao* aplicacao, std::unique_ptr<IFabricaFormularios> fabrica, QWidget* parent)
    : QMainWindow(parent), m_aplicacao(aplicacao),
      m_fabrica(fabrica ? std::move(fabrica) : std::make_unique<FabricaFormulariosPadrao>()),
      m_barra(new TBarraComandos(this))
{
    g_janela = this;
    setObjectName(QStringLiteral("MDIBravento"));
    setWindowTitle(QStringLiteral("Bravento 10!"));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    PreparaTemaIcones();
    setWindowIcon(IconeDesenhado(QStringLiteral("B")));

    DefineBarraComandos(m_barra);
    m_barra->CriaAcoes(this);
    m_barra->CriaMenus(this);
    m_barra->CriaBarrasFerramentas(this);
    connect(m_barra, &TBarraComandos::executada, this, &MDIBravento::ExecutaAcao);
    connect(m_barra, &TBarraComandos::tabelaEscolhida, this, [this](int linhas, int colunas) {
        editor([linhas, colunas](IEditorTexto& e) { e.CriaTabela(linhas, colunas); });
        // Typing goes on in the text, into the new table's first cell.
        if (QTextEdit* texto = tTexto())
            texto->setFocus(Qt::OtherFocusReason);
    });
    connect(m_barra, &TBarraComandos::corFonteEscolhida, this,
            [this](int indice) { editor([indice](IEditorTexto& e) { e.FormataFonteCor(indice); }); });

    // Status bar: pane 0 messages, pane 1 the open plan's file. The keyboard
    // lock indicators are left out: the platform does not tell their state.
    m_statusMensagens = new QLabel(this);
    m_statusMensagens->setObjectName(QStringLiteral("status0"));
    m_statusMensagens->setTextFormat(Qt::PlainText);
    m_statusArquivo = new QLabel(this);
    m_statusArquivo->setObjectName(QStringLiteral("status1"));
    m_statusArquivo->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(m_statusMensagens, 1);
    statusBar()->addPermanentWidget(m_statusArquivo);
    statusBar()->setSizeGripEnabled(true);

    m_tmrDesliga = new QTimer(this);
    m_tmrDesliga->setInterval(6000);
    connect(m_tmrDesliga, &QTimer::timeout, this, &MDIBravento::TickStatus);
    m_tautosave = new QTimer(this);
    m_tautosave->setInterval(60000);
    connect(m_tautosave, &QTimer::timeout, this, &MDIBravento::TickAutoSave);

    m_centro = new QStackedWidget(this);
    m_painelTarefas = new frmPainelTarefas(m_centro);
    m_vazio = new QWidget(m_centro);
    m_vazio->setAutoFillBackground(true);
    {
        QPalette p = m_vazio->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Mid));
        m_vazio->setPalette(p);
    }
    m_centro->addWidget(m_painelTarefas);
    m_centro->addWidget(m_vazio);
    setCentralWidget(m_centro);
    connect(m_painelTarefas, &frmPainelTarefas::novoPlano, this, [this](const QString& chave) {
        emPassoArquivo([&] { naAplicacao([&](IAplicacao& a) { a.PlanoNovo(chave); }); });
    });
    connect(m_painelTarefas, &frmPainelTarefas::abreRecente, this, [this](const QString& caminho) {
        emPassoArquivo([&] { naAplicacao([&](IAplicacao& a) { a.PlanoAbrirRecentFile(caminho); }); });
    });

    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &MDIBravento::focoMudou);
    DefineMenuRecentes(this);

    m_controle = std::make_unique<TControleInterface>(*this, m_aplicacao);
    DefineControleInterface(m_controle.get());
    ExibePainelTarefas();
    resize(1024, 768);
}

MDIBravento::~MDIBravento()
{
    qApp->removeEventFilter(this);
    disconnect(qApp, &QApplication::focusChanged, this, &MDIBravento::focoMudou);
    DefineMenuRecentes(nullptr);
    Dialogo::Descarrega();
    // The panes and forms go before the maps that their signals reach.
    DestroiPaineisEdicao();
    DestroiFormulariosEdicao();
    m_tautosave->stop();
    m_tmrDesliga->stop();
    if (::ControleInterface() == m_controle.get())
        DefineControleInterface(nullptr);
    if (BarraComandos() == m_barra)
        DefineBarraComandos(nullptr);
    if (g_janela == this)
        g_janela = nullptr;
}

void MDIBravento::DefineAplicacao(IAplicacao* aplicacao)
{
    m_aplicacao = aplicacao;
    m_controle->DefineAplicacao(aplicacao);
}

// ---------------------------------------------------------------- forms

QWidget* MDIBravento::forma(Formulario f) const
{
    auto it = m_formas.find(f);
    return it == m_formas.end() ? nullptr : it->second;
}

QWidget* MDIBravento::garanteForma(Formulario f)
{
    if (QWidget* w = forma(f))
        return w;
    QWidget* w = m_fabrica->Cria(f, m_aplicacao, this);
    if (!w)
        return nullptr;
    w->hide();
    m_formas[f] = w;
    connect(w, &QObject::destroyed, this, [this, f] { m_formas.erase(f); });
    if (auto* notas = qobject_cast<frmAnotacao*>(w))
        connect(notas, &frmAnotacao::formatoMudou, this, [this, notas] {
            if (notas->TemFoco())
                marcaEstilosNotas();
        });
    if (f == Formulario::Navegador) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        if (QTreeWidget* arvore = w->findChild<QTreeWidget*>(QStringLiteral("tNavegador")))
            arvore->setContextMenuPolicy(Qt::NoContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [] {
            if (QMenu* m = MenusContexto())
                m->popup(QCursor::pos() + QPoint(8, 8));
        });
    }
    return w;
}

frmAnotacao* MDIBravento::FormEdicaoAnotacoes() const
{
    return qobject_cast<frmAnotacao*>(forma(Formulario::Anotacao));
}

IEditorTexto* MDIBravento::EditorTexto() const
{
    return dynamic_cast<IEditorTexto*>(FormEdicaoTextos());
}

QTreeWidget* MDIBravento::tNavegador() const
{
    QWidget* f = FormNavegador();
    if (!f)
        return nullptr;
    if (auto* t = qobject_cast<QTreeWidget*>(f))
        return t;
    return f->findChild<QTreeWidget*>(QStringLiteral("tNavegador"));
}

QTextEdit* MDIBravento::tTexto() const
{
    QWidget* f = FormEdicaoTextos();
    return f ? f->findChild<QTextEdit*>(QStringLiteral("tTexto")) : nullptr;
}

QWidget* MDIBravento::rReguaTexto() const
{
    QWidget* f = FormEdicaoTextos();
    return f ? f->findChild<QWidget*>(QStringLiteral("rReguaTexto")) : nullptr;
}

void MDIBravento::criaFormulariosEdicao()
{
    for (Formulario f :
         {Formulario::Navegador, Formulario::Orientacao, Formulario::Consultoria, Formulario::Exemplo,
          Formulario::Anotacao, Formulario::Consistencia, Formulario::EdicaoED, Formulario::EdicaoTexto,
          Formulario::EdicaoPlanilha, Formulario::MaisInfo})
        garanteForma(f);
    // The editors and the learning-mode form live in the central area,
    // hidden until one is brought to the front.
    for (EditorCentral e : {EditorCentral::EntradaDados, EditorCentral::Texto, EditorCentral::Planilha,
                            EditorCentral::Aprendizado}) {
        QWidget* w = forma(FormularioDoEditor(e));
        if (w && m_centro->indexOf(w) < 0)
            m_centro->addWidget(w);
    }
    if (m_centro->currentWidget() != m_painelTarefas)
        m_centro->setCurrentWidget(m_vazio);
    // The editors are loaded: the status commands may act.
    F_FlagManual = true;
}

void MDIBravento::DestroiFormulariosEdicao()
{
    for (Formulario f :
         {Formulario::Navegador, Formulario::Consultoria, Formulario::Orientacao, Formulario::Exemplo,
          Formulario::MaisInfo, Formulario::EdicaoTexto, Formulario::EdicaoPlanilha, Formulario::EdicaoED,
          Formulario::Anotacao, Formulario::Consistencia}) {
        if (QWidget* w = forma(f)) {
            m_formas.erase(f);
            if (m_centro->indexOf(w) >= 0)
                m_centro->removeWidget(w);
            delete w;
        }
    }
}

void MDIBravento::ExibeEditor(EditorCentral qual)
{
    QWidget* w = forma(FormularioDoEditor(qual));
    if (!w)
        return;
    if (m_centro->indexOf(w) < 0)
        m_centro->addWidget(w);
    QWidget* antes = m_centro->currentWidget();
    QWidget* foco = QApplication::focusWidget();
    const bool focoNaFrente = foco && antes && antes != w && antes->isAncestorOf(foco);
    QWidget* aprendizado = forma(Formulario::MaisInfo);
    // The stack sizes a page at its next layout pass; shown before it at the
    // size it was made with, a text scrolls to its caret in a view a few
    // pixels high and stays there.
    w->setGeometry(m_centro->contentsRect());
    w->show();
    if (focoNaFrente && w == aprendizado) {
        // The learning pane stands over the editor for a while, as a popup
        // would: the entry being typed is not left (a field keeps its text
        // unjudged, a cell its editor open), and the keys come back to it.
        if (QWidget* alvo = alvoNoEditor(w))
            alvo->setFocus(Qt::PopupFocusReason);
    } else if (focoNaFrente && antes == aprendizado) {
        if (QWidget* volta = alvoNoEditor(w))
            volta->setFocus(Qt::OtherFocusReason);
    }
    m_centro->setCurrentWidget(w);
    // The host fits the screen it shows each time it comes forward.
    if (auto* host = qobject_cast<frmEdicaoED*>(w))
        host->Redimensiona();
    focaEditorSemFoco();
}

void MDIBravento::EscondeAprendizado()
{
    // In front, it holds the keys of the editor it stands over: the editor
    // shown next takes its place, and the keys back where they were.
    QWidget* f = forma(Formulario::MaisInfo);
    if (f && m_centro->currentWidget() != f)
        f->hide();
}

QWidget* MDIBravento::alvoNoEditor(QWidget* w) const
{
    // Where the keys were the last time it was in front (the control, or
    // the one that holds it: the grid of a cell's editor closed since),
    // else its first control that Tab reaches.
    const auto aceita = [w](const QWidget* c) {
        return c && w->isAncestorOf(c) && c->isVisible() && c->isEnabled();
    };
    for (QWidget* c : {m_focoNoEditor.data(), m_donoDoFocoNoEditor.data(), w->focusWidget()})
        if (aceita(c))
            return c;
    // The first that takes what is typed (a field, a grid, the text), not
    // a screen's tabs or options.
    const auto digitavel = [](const QWidget* c) {
        const auto* combo = qobject_cast<const QComboBox*>(c);
        return qobject_cast<const QLineEdit*>(c) || qobject_cast<const QAbstractItemView*>(c) ||
               qobject_cast<const QTextEdit*>(c) || qobject_cast<const QAbstractSpinBox*>(c) ||
               (combo && combo->isEditable());
    };
    QWidget* primeiro = nullptr;
    for (QWidget* c = w->nextInFocusChain(); c != w; c = c->nextInFocusChain()) {
        if (!aceita(c) || !(c->focusPolicy() & Qt::TabFocus))
            continue;
        if (digitavel(c))
            return c;
        if (!primeiro)
            primeiro = c;
    }
    return primeiro;
}

void MDIBravento::focaEditorSemFoco()
{
    // A plan just opened, made or made over leaves nothing of the window
    // holding the keys (the start page, or the old plan's navigator and
    // editors, went away with them, and a disabled window holds none): the
    // editor in front takes them, so that what the user types lands in the
    // topic shown.
    QWidget* foco = focusWidget();
    if (!isEnabled() || (foco && foco->isVisible()))
        return;
    DevolveTecladoAoEditor();
}

void MDIBravento::DevolveTecladoAoEditor()
{
    QWidget* w = m_centro->currentWidget();
    if (!isEnabled() || !w || w == m_vazio || w == m_painelTarefas)
        return;
    if (QWidget* alvo = alvoNoEditor(w))
        alvo->setFocus(Qt::OtherFocusReason);
}

void MDIBravento::HabilitaJanela(bool habilitar)
{
    if (habilitar) {
        setEnabled(true);
        m_teclado.reset();
    } else {
        if (isEnabled() && !m_teclado)
            m_teclado.emplace();
        setEnabled(false);
    }
}

void MDIBravento::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The end of a long run that held the window (a plan loading); once the
    // run has given the keys back where it took them from, if it does.
    if (e->type() == QEvent::EnabledChange && isEnabled())
        QMetaObject::invokeMethod(this, &MDIBravento::focaEditorSemFoco, Qt::QueuedConnection);
}

void MDIBravento::ExibePainelTarefas()
{
    m_centro->setCurrentWidget(m_painelTarefas);
    m_painelTarefas->show();
    m_painelTarefas->CarregaRecentFiles();
}

void MDIBravento::EscondePainelTarefas()
{
    m_centro->setCurrentWidget(m_vazio);
}

// ---------------------------------------------------------------- panes

QDockWidget* MDIBravento::criaPainel(int id, Qt::DockWidgetArea area, const QString& titulo,
                                     const QString& aba)
{
    auto* d = new QDockWidget(aba, this);
    d->setObjectName(QStringLiteral("Painel%1").arg(id));
    d->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                   QDockWidget::DockWidgetFloatable);
    d->setTitleBarWidget(new TituloPainel(d, titulo, [this, id] { AtivaPainel(id); }));
    if (QAction* a = m_barra->Acao(id))
        d->setWindowIcon(a->icon());
    // Attach: the pane hosts the form of its id, created when needed.
    const std::pair<int, Formulario> formas[] = {
        {Comando::ListaTopicos, Formulario::Navegador},
        {Comando::OpiniaoEspecialistas, Formulario::Consultoria},
        {Comando::Orientacao, Formulario::Orientacao},
        {Comando::RelatorioInconsistencias, Formulario::Consistencia},
        {Comando::Anotacoes, Formulario::Anotacao}};
    for (const auto& [painel, f] : formas)
        if (painel == id)
            if (QWidget* w = garanteForma(f)) {
                d->setWidget(w);
                w->show();
            }
    // A pane that comes forward in its group of tabs is activated. The
    // navigator stands alone: shown with the plan, it takes nothing then.
    connect(d, &QDockWidget::visibilityChanged, this, [this, id, d](bool visivel) {
        if (visivel && (id == Comando::Anotacoes || !tabifiedDockWidgets(d).isEmpty()))
            AtivaPainel(id);
    });
    addDockWidget(area, d);
    m_paineis[id] = d;
    return d;
}

void MDIBravento::criaPaineisEdicao()
{
    if (!m_paineis.empty())
        return;
    const QString suporte = QStringLiteral("Suporte à edição - ");
    auto legenda = [this](int id) { return m_barra->Acao(id)->text(); };
    auto painelSuporte = [&](Comando::Id id) {
        return criaPainel(id, Qt::BottomDockWidgetArea, suporte + legenda(id), legenda(id));
    };
    QDockWidget* p4 = painelSuporte(Comando::Orientacao);
    QDockWidget* p1 = criaPainel(Comando::ListaTopicos, Qt::LeftDockWidgetArea, QStringLiteral("Roteiro"),
                                 legenda(Comando::ListaTopicos));
    QDockWidget* p2 = painelSuporte(Comando::OpiniaoEspecialistas);
    tabifyDockWidget(p4, p2);
    QDockWidget* p6 = painelSuporte(Comando::Anotacoes);
    tabifyDockWidget(p4, p6);
    QDockWidget* p5 = painelSuporte(Comando::RelatorioInconsistencias);
    tabifyDockWidget(p6, p5);
    p1->show();
    p4->show();
    p4->raise();
    // Sizes apply once the window has laid the panes out.
    auto dimensiona = [this, p1, p4] {
        if (Painel(Comando::ListaTopicos) == p1 && Painel(Comando::Orientacao) == p4) {
            resizeDocks({p1}, {260}, Qt::Horizontal);
            resizeDocks({p4}, {200}, Qt::Vertical);
        }
    };
    dimensiona();
    QTimer::singleShot(0, this, dimensiona);
}

void MDIBravento::DestroiPaineisEdicao()
{
    for (auto& [id, d] : m_paineis) {
        if (QWidget* w = d->widget()) {
            w->hide();
            w->setParent(this);
        }
        removeDockWidget(d);
        delete d;
    }
    m_paineis.clear();
}

QDockWidget* MDIBravento::Painel(int id) const
{
    auto it = m_paineis.find(id);
    return it == m_paineis.end() ? nullptr : it->second;
}

void MDIBravento::DefineTituloPainel(int id, const QString& titulo)
{
    QDockWidget* d = Painel(id);
    if (!d || !d->titleBarWidget())
        return;
    if (auto* rotulo = d->titleBarWidget()->findChild<QLabel*>(QStringLiteral("lblTituloPainel")))
        rotulo->setText(titulo);
}

void MDIBravento::MostraPainel(int id)
{
    if (QDockWidget* d = Painel(id)) {
        d->show();
        d->raise();
    }
}

void MDIBravento::AtivaPainel(int id)
{
    if (id == Comando::ListaTopicos) {
        if (auto* n = qobject_cast<frmNavegador*>(FormNavegador()))
            n->Ativa();
    } else if (id == Comando::Anotacoes) {
        if (frmAnotacao* n = FormEdicaoAnotacoes())
            n->Ativa();
    }
}

void MDIBravento::AlternaModoAprendizado()
{
    ExecutaAcao(Comando::ModoAprendizado);
}

// ---------------------------------------------------------------- status, timers

QLabel* MDIBravento::PainelStatus(PainelBarraStatus painel) const
{
    switch (painel) {
    case PainelBarraStatus::Mensagens:
        return m_statusMensagens;
    case PainelBarraStatus::Arquivo:
        return m_statusArquivo;
    }
    return nullptr;
}

void MDIBravento::DefineTitulo(const QString& titulo)
{
    setWindowTitle(titulo);
}

void MDIBravento::DefineTextoStatus(PainelBarraStatus painel, const QString& texto)
{
    if (QLabel* l = PainelStatus(painel))
        l->setText(texto);
}

QString MDIBravento::TextoStatus(PainelBarraStatus painel) const
{
    QLabel* l = PainelStatus(painel);
    return l ? l->text() : QString();
}

void MDIBravento::ReiniciaTimerStatus()
{
    m_tmrDesliga->stop();
    m_tmrDesliga->start();
}

void MDIBravento::ParaTimerStatus()
{
    m_tmrDesliga->stop();
}

void MDIBravento::DefineTimerAutoSave(bool ligado)
{
    if (ligado) {
        if (!m_tautosave->isActive())
            m_tautosave->start();
    } else {
        m_tautosave->stop();
    }
}

bool MDIBravento::TimerAutoSaveLigado() const
{
    return m_tautosave->isActive();
}

void MDIBravento::AtualizaTimer(bool habilitar)
{
    AutoGravacaoAtiva = habilitar;
    DefineTimerAutoSave(m_controle->AutoSaveDevido());
}

void MDIBravento::RestauraTimerAutoSave()
{
    DefineTimerAutoSave(m_controle->AutoSaveDevido());
}

void MDIBravento::TickStatus()
{
    if (isMinimized())
        return;
    if (TControleInterface* c = ::ControleInterface())
        c->TimerEvent();
}

void MDIBravento::TickAutoSave()
{
    // A tick that comes while a save runs (delivered by the event loop the
    // save lets run) waits for the next minute.
    if (m_passosArquivo > 0 || isMinimized() || !m_aplicacao || !m_aplicacao->PlanoAberto())
        return;
    PassoArquivo passo(*this);
    // The file is looked at also when there is nothing to save: what was
    // saved may be gone from it.
    if (!m_aplicacao->PlanoModificado()) {
        if (!UsuarioRespondendo())
            avisaArquivoSubstituido();
        return;
    }
    m_aplicacao->DefinePlanoMinutosEdicao(m_aplicacao->PlanoMinutosEdicao() + 1);
    const int intervalo = m_aplicacao->PlanoMinutos();
    if (intervalo < 1 || m_aplicacao->PlanoMinutosEdicao() < intervalo)
        return;
    // Not under a question the user is answering: the count is kept, and
    // the next tick after the answer saves.
    if (UsuarioRespondendo())
        return;
    // Never into a file another program replaced or wrote into, nor again
    // onto a disk that refused the last save: the user hears of it once,
    // and the count is kept for the save after that.
    if (avisaArquivoSubstituido() || avisaDiscoRecusou()) {
        m_controle->ShowMsg(QStringLiteral("Não foi possível realizar a gravação automática do plano."));
        return;
    }

    // The window stays enabled, with its focus: a user typing goes on typing
    // across the save, the keys pressed meanwhile delivered after it.
    ProcessaEventos();
    const bool gravado = Dialogo::AutoSalvamento(this, *m_aplicacao, *this, m_controle->AutoSaveDevido());
    ProcessaEventos();
    if (gravado) {
        m_aplicacao->DefinePlanoMinutosEdicao(0);
        m_avisouFalhaAutoSave = false;
        return;
    }
    // An entry being typed that its cell refuses: the count is kept, and the
    // next minute tries again, without a word to the user typing.
    if (m_aplicacao->GravacaoAdiada())
        return;
    // The disk refused it (full, or not writable): no dialog under the
    // user's typing, and no new try every minute; the user hears of it once.
    if (avisaDiscoRecusou()) {
        m_controle->ShowMsg(QStringLiteral("Não foi possível realizar a gravação automática do plano."));
        return;
    }
    // The count is kept, so the next tick tries again; the user hears of
    // the failure once until a save succeeds.
    const QString aviso = QStringLiteral("Não foi possível realizar a gravação automática do plano.");
    m_controle->ShowMsg(aviso);
    if (!m_avisouFalhaAutoSave) {
        m_avisouFalhaAutoSave = true;
        MsgBox(aviso + QStringLiteral(" Uma nova tentativa será feita no próximo minuto; "
                                      "você também pode gravá-lo pelo menu Arquivo."),
               Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção"));
    }
}

bool MDIBravento::avisaArquivoSubstituido()
{
    if (!m_aplicacao->PlanoArquivoSubstituido()) {
        m_avisouArquivoSubstituido = false;
        return false;
    }
    if (!m_avisouArquivoSubstituido) {
        m_avisouArquivoSubstituido = true;
        MsgBox(QStringLiteral(
                   "Outro programa substituiu, moveu, apagou ou alterou o arquivo deste plano depois "
                   "que ele foi aberto ou gravado pela última vez, e a gravação automática não gravou "
                   "o plano nele. Para não perder o que foi feito, use \"Salvar Como...\" no menu "
                   "Arquivo e escolha o arquivo em que gravar o plano."),
               Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção"));
    }
    return true;
}

bool MDIBravento::avisaDiscoRecusou()
{
    const long recusa = m_aplicacao->PlanoRecusaDoDisco();
    if (recusa == 0) {
        m_avisouDiscoRecusou = false;
        return false;
    }
    if (!m_avisouDiscoRecusou) {
        m_avisouDiscoRecusou = true;
        MsgBox(TextoDiscoRecusouGravacaoAutomatica(recusa), Botoes::Ok, Icone::Atencao,
               QStringLiteral("Atenção"));
    }
    return true;
}

void MDIBravento::ProcessaEventos()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MDIBravento::defineAcaoRecente(const AcaoRecente& acao)
{
    QAction* a = m_barra->Acao(acao.id);
    if (!a || Comando::NumeroArquivoRecente(acao.id) == 0)
        return;
    if (!acao.visivel) {
        a->setVisible(false);
        return;
    }
    a->setToolTip(acao.caminho);
    a->setProperty("descricao", acao.caminho);
    // A "&" of the path is shown, not taken as an access key: only the one
    // before the digit marks the key.
    QString legenda = acao.legenda;
    if (legenda.size() > 3 && legenda.startsWith(QLatin1Char('&')))
        legenda = legenda.left(3) + legenda.mid(3).replace(QLatin1Char('&'), QLatin1String("&&"));
    a->setText(legenda);
    a->setVisible(true);
}

// ---------------------------------------------------------------- navigator

bool MDIBravento::NavegadorTemSelecao() const
{
    QTreeWidget* t = tNavegador();
    return t && t->currentItem();
}

void MDIBravento::DefineTextoNoNavegador(const QString& chave, const QString& texto)
{
    if (auto* n = qobject_cast<frmNavegador*>(FormNavegador()))
        n->DefineMarcacao(chave, texto);
}

// ---------------------------------------------------------------- dispatch

void MDIBravento::naAplicacao(const std::function<void(IAplicacao&)>& f)
{
    if (m_aplicacao)
        f(*m_aplicacao);
    else
        beep();
}

void MDIBravento::editor(const std::function<void(IEditorTexto&)>& f)
{
    if (IEditorTexto* e = EditorTexto())
        f(*e);
    else
        beep();
}

void MDIBravento::focoMudou(QWidget* antes, QWidget* agora)
{
    // A pane closed, or hidden with the others, while it had the keys: Qt
    // hands them to the next control of the window, which the user never
    // chose. Once the command that hid it has run, the editor in front
    // takes them back where they were in it, unless something else took
    // them meanwhile.
    const bool deUmPainelEscondido =
        antes && !antes->isVisible() && std::ranges::any_of(m_paineis, [antes](const auto& p) {
            return p.second == antes || p.second->isAncestorOf(antes);
        });
    if (deUmPainelEscondido) {
        QMetaObject::invokeMethod(
            this,
            [this, agora = QPointer<QWidget>(agora)] {
                if (QApplication::focusWidget() == agora.data())
                    DevolveTecladoAoEditor();
            },
            Qt::QueuedConnection);
    } else if (QWidget* aprendizado = forma(Formulario::MaisInfo);
               agora && m_centro->isAncestorOf(agora) && !(aprendizado && aprendizado->isAncestorOf(agora))) {
        // Where the keys are in the editors, and the control that holds
        // that place: a cell's editor closes with its entry, its grid stays.
        m_focoNoEditor = agora;
        m_donoDoFocoNoEditor = DonoDoLugar(agora);
    }
    frmAnotacao* notas = FormEdicaoAnotacoes();
    const bool nasNotas = notas && notas->TemFoco();
    m_controle->DefineEdicaoNasNotas(nasNotas);
    if (nasNotas)
        marcaEstilosNotas();
}

void MDIBravento::marcaEstilosNotas()
{
    frmAnotacao* notas = FormEdicaoAnotacoes();
    if (!notas)
        return;
    // The marks of the application's edit commands: bold, italic, underline.
    for (const ComandoAplicacao& c : ComandosAplicacao())
        if (c.edicao && c.acao.controle == Comando::Controle::Marca)
            if (QAction* a = m_barra->Acao(c.acao.id))
                a->setChecked(notas->Marcado(*c.edicao));
}

bool MDIBravento::editaCampoDaBarra(ComandoEdicao comando)
{
    QWidget* foco = QApplication::focusWidget();
    QLineEdit* campo = qobject_cast<QLineEdit*>(foco);
    if (auto* combo = qobject_cast<QComboBox*>(foco))
        campo = combo->lineEdit();
    bool naBarra = false;
    for (QWidget* w = foco; w && !naBarra; w = w->parentWidget())
        naBarra = qobject_cast<QToolBar*>(w) != nullptr;
    if (!campo || !naBarra)
        return false;
    switch (comando) {
    case ComandoEdicao::Desfazer:
        campo->undo();
        return true;
    case ComandoEdicao::Repetir:
        campo->redo();
        return true;
    case ComandoEdicao::Recortar:
        campo->cut();
        return true;
    case ComandoEdicao::Copiar:
        campo->copy();
        return true;
    case ComandoEdicao::Colar:
        campo->paste();
        return true;
    case ComandoEdicao::Limpar:
        if (campo->hasSelectedText())
            campo->del();
        return true;
    case ComandoEdicao::SelTudo:
        campo->selectAll();
        return true;
    default:
        return false;
    }
}

void MDIBravento::InsereTabela()
{
    if (!EditorTexto()) {
        beep();
        return;
    }
    // The "Inserir tabela" dialog unless another answer was installed.
    const auto tamanho = PerguntaTamanhoTabela ? PerguntaTamanhoTabela() : frmInserirTabela::Pergunta(this);
    if (tamanho)
        EditorTexto()->CriaTabela(tamanho->first, tamanho->second);
}

void MDIBravento::ExecutaAcao(int id)
{
    // Nothing escapes into the event loop: a failure that an operation did
    // not report itself is reported here.
    try {
        despacha(id);
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
        TrataErro(0, QStringLiteral("MDIBravento"), QStringLiteral("mnuPrincipal_Execute"));
    } catch (...) {
        TrataErro(0, QStringLiteral("MDIBravento"), QStringLiteral("mnuPrincipal_Execute"));
    }
}

// The row of the id, from the application's part of the table or the
// window's: an id without a row or without anything to do beeps.
void MDIBravento::despacha(int id)
{
    const ComandoAplicacao* daAplicacao = nullptr;
    for (const ComandoAplicacao& c : ComandosAplicacao())
        if (c.acao.id == id)
            daAplicacao = &c;
    const ComandoJanela* daJanela = nullptr;
    for (const ComandoJanela& c : ComandosDaJanela())
        if (c.acao.id == id)
            daJanela = &c;
    const DefinicaoAcao* d = daAplicacao ? &daAplicacao->acao : daJanela ? &daJanela->acao : nullptr;
    const bool chama = daAplicacao || (daJanela && daJanela->executa);
    if (!d || (!chama && !d->painel)) {
        beep();
        return;
    }
    // The editing commands go to the application, which chooses the pane
    // (TMain::PainelDaEdicao); a field of a toolbar keeps its own.
    if (daAplicacao && daAplicacao->edicao) {
        if (!editaCampoDaBarra(*daAplicacao->edicao))
            naAplicacao([id](IAplicacao& a) { a.ExecutaComando(id, false); });
        return;
    }
    // The topic status is set by hand only: not while the controller sets
    // the marks from the topic.
    if (d->execucao == Comando::Execucao::FlagManual && !F_FlagManual)
        return;
    bool marcada = false;
    if (d->controle == Comando::Controle::Alterna) {
        QAction* a = m_barra->Acao(id);
        if (!a || !a->isEnabled()) {
            beep();
            return;
        }
        const QSignalBlocker b(a);
        a->setChecked(!a->isChecked());
        marcada = a->isChecked();
    }
    const auto executa = [&] {
        if (daAplicacao)
            naAplicacao([&](IAplicacao& a) { a.ExecutaComando(id, marcada); });
        if (daJanela && daJanela->executa)
            daJanela->executa(*this, marcada);
    };
    if (d->execucao != Comando::Execucao::GuardaArquivo)
        executa();
    else if (!emPassoArquivo(executa))
        return;
    if (d->painel) {
        MostraPainel(d->painel);
        AtivaPainel(d->painel);
    }
}

// The window's part of the command table: a friend, so that the calls reach
// the window's own handlers.
std::span<const ComandoJanela> ComandosDaJanela()
{
    using namespace Comando;
    using E = NoEstado;
    using Ed = NoEditor;
    static const ComandoJanela comandos[] = {
        // The menus of the menu bar, and the table sub-menu of the Tools menu.
        {{.id = MenuArquivo,
          .legenda = "&Arquivo",
          .lugares = {{{BarraDeMenus, 10}}},
          .controle = Controle::Menu,
          .visivel = E::Sempre}},
        {{.id = MenuEditar,
          .legenda = "&Editar",
          .lugares = {{{BarraDeMenus, 20}}},
          .controle = Controle::Menu,
          .visivel = E::ComPlano}},
        {{.id = MenuExibir,
          .legenda = "E&xibir",
          .lugares = {{{BarraDeMenus, 30}}},
          .controle = Controle::Menu,
          .visivel = E::ComPlano}},
        {{.id = MenuFerramentas,
          .legenda = "&Ferramentas",
          .lugares = {{{BarraDeMenus, 40}}},
          .controle = Controle::Menu,
          .visivel = E::ComPlano}},
        {{.id = MenuTabela,
          .legenda = "Ta&bela",
          .icone = "insert-table",
          .lugares = {{{MenuFerramentas, 70}}},
          .controle = Controle::Menu,
          .visivel = E::ComPlano,
          .editor = Ed::Texto}},
        {{.id = MenuAjuda,
          .legenda = "Aj&uda",
          .lugares = {{{BarraDeMenus, 50}}},
          .controle = Controle::Menu}},

        {{.id = Sair, .legenda = "Sai&r", .lugares = {{{MenuArquivo, 150, true}}}, .habilitada = E::Sempre},
         [](MDIBravento& j, bool) { j.close(); }},

        // The docking panes, each shown and activated by the command with its id.
        {{.id = Orientacao,
          .legenda = "Orientação",
          .dica = "Esconder Orientação",
          .icone = "help-hint",
          .teclas = "F5",
          .lugares = {{{MenuExibir, 30, true}}},
          .visivel = E::ComPlano,
          .painel = Orientacao}},
        {{.id = Anotacoes,
          .legenda = "Anotações",
          .icone = "view-pim-notes",
          .teclas = "F7",
          .lugares = {{{MenuExibir, 50}}},
          .painel = Anotacoes}},
        {{.id = OpiniaoEspecialistas,
          .legenda = "Opinião dos Especialistas",
          .dica = "Dicas e orientações de consultores e especialistas",
          .icone = "user-group-properties",
          .teclas = "F6",
          .lugares = {{{MenuExibir, 40}}},
          .painel = OpiniaoEspecialistas}},
        // Placed nowhere: its caption is the pane's tab text.
        {{.id = ListaTopicos,
          .legenda = "Lista de Tópicos",
          .icone = "view-list-tree",
          .painel = ListaTopicos}},
        {{.id = RelatorioInconsistencias,
          .legenda = "Relatório de Inconsistências",
          .icone = "dialog-warning",
          .teclas = "F8",
          .lugares = {{{MenuExibir, 60}}},
          .painel = RelatorioInconsistencias}},
        // The notes pane, ready for typing.
        {{.id = EditarAnotacoes,
          .legenda = "&Anotações...",
          .lugares = {{{MenuFerramentas, 20}}},
          .visivel = E::ComPlano,
          .painel = Anotacoes}},

        // Insert table: the button asks the size; its drop-down picks it.
        {{.id = InserirTabela,
          .legenda = "I&nserir Tabela",
          .dica = "Inserir tabela",
          .icone = "insert-table",
          .lugares = {{{MenuTabela, 10}, {BarraFormatacao, 140}}},
          .controle = Controle::Tabela,
          .editor = Ed::Texto},
         [](MDIBravento& j, bool) { j.InsereTabela(); }},

        // Help menu.
        {{.id = GuiaUsuario, .legenda = "Guia do Usuário...", .teclas = "F1", .lugares = {{{MenuAjuda, 10}}}},
         [](MDIBravento&, bool) {
             if (Servicos().AbreArquivo)
                 Servicos().AbreArquivo(
                     frmPainelTarefas::CaminhoDocumento(QStringLiteral("Guia do Usuário.pdf")));
         }},
        {{.id = SuporteTecnico, .legenda = "Suporte Técnico...", .lugares = {{{MenuAjuda, 20}}}},
         [](MDIBravento&, bool) {
             if (Servicos().AbreURL)
                 Servicos().AbreURL(SiteProduto() + QStringLiteral("/?page_id=287"));
         }},
        {{.id = Sobre, .legenda = "&Sobre o %1% %2%...", .lugares = {{{MenuAjuda, 30, true}}}},
         [](MDIBravento& j, bool) {
             if (j.MostraSobre) {
                 j.MostraSobre(&j);
             } else {
                 sobre caixa(&j);
                 caixa.exec();
             }
         }},

        // The "Status:" label before the topic status buttons.
        {{.id = RotuloStatus,
          .legenda = "Status:",
          .lugares = {{{BarraNavegacao, 50, true}}},
          .controle = Controle::Rotulo}},

        // The formatting toolbar: font, size, alignment, indent and colour of
        // the text (bold, italic and underline are the application's).
        {{.id = Fonte,
          .dica = "Fonte do texto",
          .lugares = {{{BarraFormatacao, 10}}},
          .controle = Controle::Fontes,
          .editor = Ed::Texto},
         [](MDIBravento& j, bool) {
             const QString nome = j.Comandos().ComboFontes()->currentText();
             j.editor([&](IEditorTexto& e) { e.FormataFonte(nome); });
         }},
        {{.id = TamanhoFonte,
          .dica = "Tamanho da fonte",
          .lugares = {{{BarraFormatacao, 20}}},
          .controle = Controle::Tamanhos,
          .editor = Ed::Texto},
         [](MDIBravento& j, bool) {
             const QString tamanho = j.Comandos().ComboTamanhos()->currentText();
             j.editor([&](IEditorTexto& e) { e.FormataFonteTamanho(tamanho); });
         }},
        {{.id = AlinharEsquerda,
          .dica = "Alinhar à esquerda",
          .icone = "format-justify-left",
          .lugares = {{{BarraFormatacao, 60, true}}},
          .controle = Controle::Marca,
          .editor = Ed::Texto},
         [](MDIBravento& j, bool) { j.editor([](IEditorTexto& e) { e.AlinharEsquerda(); }); }},
        {{.id = AlinharCentro,
          .dica = "Centralizar",
          .icone = "format-justify-center",
          .lugares = {{{BarraFormatacao, 70}}},
          .controle = Controle::Marca,
          .editor = Ed::Texto},
         [](MDIBravento& j, bool) { j.editor([](IEditorTexto& e) { e.AlinharCentro(); }); }},
        {{.id = AlinharDireita,
          .dica = "Alinhar à direita",
          .icone = "format-justify-right",
          .lugares = {{{BarraFormatacao, 80}}},
          .controle = Controle::Marca,
          .editor = Ed::Texto},
         [](MDIBravento& j, bool) { j.editor([](IEditorTexto& e) { e.AlinharDireita(); }); }},
        {{.id = Justificar,
          .dica = "Justificar",
          .icone = "format-justify-fill",
          .lugares = {{{BarraFormatacao, 90}}},
          .controle = Controle::Marca,
          .editor = Ed::Texto},
         [](MDIBravento& j, bool) { j.editor([](IEditorTexto& e) { e.AlinharJustificar(); }); }},
        {{.id = DiminuirRecuo,
          .dica = "Recuo",
          .icone = "format-indent-less",
          .lugares = {{{BarraFormatacao, 100, true}}},
          .editor = Ed::Texto},
         [](MDIBravento& j, bool) { j.editor([](IEditorTexto& e) { e.DiminuirRecuo(); }); }},
        {{.id = AumentarRecuo,
          .dica = "Avanço",
          .icone = "format-indent-more",
          .lugares = {{{BarraFormatacao, 110}}},
          .editor = Ed::Texto},
         [](MDIBravento& j, bool) { j.editor([](IEditorTexto& e) { e.AumentarRecuo(); }); }},
        // The button part of the split button: the colour it shows.
        {{.id = CorFonte,
          .dica = "Cor da fonte",
          .icone = "format-text-color",
          .lugares = {{{BarraFormatacao, 120, true}}},
          .controle = Controle::CorFonte,
          .editor = Ed::Texto},
         [](MDIBravento& j, bool) {
             const int indice = j.Comandos().CorFonteAtual();
             j.editor([indice](IEditorTexto& e) { e.FormataFonteCor(indice); });
         }},
    };
    return comandos;
}

// ---------------------------------------------------------------- events

void MDIBravento::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    AjustaLinhasBarras();
}

void MDIBravento::AjustaLinhasBarras()
{
    // The toolbars stand in one row; when the window is too narrow for
    // them, the text formatting toolbar moves to a second row rather than
    // hiding its buttons.
    QToolBar* formatacao = m_barra->BarraFerramentas(IdBarraFormatacao);
    if (!formatacao)
        return;
    int largura = 0;
    for (int id : {IdBarraArquivo, IdBarraNavegacao, IdBarraFormatacao})
        if (QToolBar* b = m_barra->BarraFerramentas(id))
            largura += b->sizeHint().width() + 4;
    const bool quebra = largura > width();
    if (quebra != toolBarBreak(formatacao)) {
        if (quebra)
            insertToolBarBreak(formatacao);
        else
            removeToolBarBreak(formatacao);
    }
}

bool MDIBravento::emPassoArquivo(const std::function<void()>& f)
{
    if (m_passosArquivo > 0) {
        beep();
        return false;
    }
    PassoArquivo passo(*this);
    f();
    return true;
}

void MDIBravento::closeEvent(QCloseEvent* e)
{
    if (m_aplicacao) {
        // Not in the middle of a save: after it.
        if (m_passosArquivo > 0) {
            m_fecharDepois = true;
            e->ignore();
            return;
        }
        bool fechado = false;
        {
            PassoArquivo passo(*this);
            fechado = m_aplicacao->PlanoFechar();
            // A close asked meanwhile is this one.
            m_fecharDepois = false;
        }
        if (!fechado) {
            e->ignore();
            return;
        }
        m_aplicacao->AplicacaoFinaliza();
    }
    m_tautosave->stop();
    m_tmrDesliga->stop();
    e->accept();
}

bool MDIBravento::eventFilter(QObject* alvo, QEvent* e)
{
    // The window's key bindings take precedence over the keys of its
    // editors (Ctrl+N is bold, Ctrl+U undo, F10 learning mode...), also in
    // a pane floating on its own.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(alvo);
        QWidget* janela = w ? w->window() : nullptr;
        if (auto* painel = qobject_cast<QDockWidget*>(janela); painel && painel->parentWidget() == this)
            janela = this;
        if (janela == this) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QKeySequence tecla(k->keyCombination());
            for (const DefinicaoAtalho& d : TabelaAtalhos()) {
                QAction* a = m_barra->Acao(d.id);
                if (a && a->shortcut() == tecla && a->isEnabled() && a->isVisible()) {
                    e->ignore();
                    return true;
                }
            }
        }
    }
    return QMainWindow::eventFilter(alvo, e);
}
