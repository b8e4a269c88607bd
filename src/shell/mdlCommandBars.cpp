#include "shell/mdlCommandBars.h"

#include "app/IAplicacao.h"
#include "foundation/CorPaleta.h"
#include "foundation/MTrataErro.h"
#include "foundation/mdlMultiLanguage.h"
#include "shell/ComandosJanela.h"
#include "shell/FrmCorFonte.h"
#include "shell/GradeTamanhoTabela.h"
#include "shell/GuardaTeclado.h"
#include "shell/IconesAcoes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

namespace {

// The version shown in captions, after the product's name (NomeProduto).
constexpr const char* Versao = "10!";

// Letter drawn when the theme has no picture for an id.
QString letraReserva(const DefinicaoAcao& d)
{
    QString t = QString::fromUtf8(d.legenda).remove(QLatin1Char('&')).trimmed();
    if (t.isEmpty())
        t = QString::fromUtf8(d.dica).trimmed();
    return t.left(1).toUpper();
}

bool marcavel(const DefinicaoAcao& d)
{
    return d.controle == Comando::Controle::Marca || d.controle == Comando::Controle::Alterna;
}

// The entries of one place, in their order.
std::vector<std::pair<const DefinicaoAcao*, Comando::Lugar>> entradas(int barra)
{
    std::vector<std::pair<const DefinicaoAcao*, Comando::Lugar>> r;
    for (const DefinicaoAcao& d : TabelaAcoes())
        for (const Comando::Lugar& l : d.lugares)
            if (l.barra == barra && barra != 0)
                r.emplace_back(&d, l);
    std::stable_sort(r.begin(), r.end(),
                     [](const auto& a, const auto& b) { return a.second.ordem < b.second.ordem; });
    return r;
}

TBarraComandos* g_barra = nullptr;

// A menu of the menu bar closed with Escape gives the keys straight back to
// where they were (a field, a cell's editor, the text), as a click outside
// it does: the menu bar keeps none of them, and the next key goes on after
// the last. A sub-menu closed with Escape goes back to its menu.
class MenuDaBarra : public QMenu {
public:
    explicit MenuDaBarra(QMainWindow* janela) : QMenu(janela), m_janela(janela) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        QMenu::keyPressEvent(e);
        if (e->key() != Qt::Key_Escape || QApplication::activePopupWidget())
            return;
        QMenuBar* barra = m_janela->menuBar();
        if (barra->hasFocus()) {
            QKeyEvent sai(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(barra, &sai);
        }
    }

private:
    QMainWindow* m_janela;
};

// A box of the toolbars (the font, the size) holds the keys only for a
// pick: once a choice is made from its list, or Enter or Escape pressed
// in it, they go back to the text at the caret, the choice applied there,
// and the next key goes on after the last. The arrow keys step through
// the closed box, each step applied, the keys kept for the next one.
class CaixaDaBarra : public QComboBox {
public:
    explicit CaixaDaBarra(QWidget* pai) : QComboBox(pai) {}

    // True while an arrow key steps through the closed box.
    bool Passo() const { return m_passo; }
    // The box's turn with the keys ends. The pick is an act of its own,
    // over as it begins: the guard, which takes no toolbar box for a place
    // to type in, gives the keys to the editor place the window remembers.
    void Devolve()
    {
        if (hasFocus()) {
            GuardaTeclado devolve;
        }
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const int k = e->key();
        const bool passo = !(e->modifiers() & Qt::AltModifier) &&
                           (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp ||
                            k == Qt::Key_PageDown || k == Qt::Key_Home || k == Qt::Key_End);
        m_passo = passo;
        QComboBox::keyPressEvent(e);
        m_passo = false;
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
            e->accept();
            Devolve();
        }
    }
    void hidePopup() override
    {
        const bool aberta = view() && view()->isVisible();
        QComboBox::hidePopup();
        // The list closed by a pick, Enter or Escape (a click elsewhere
        // takes the keys where it clicked).
        if (aberta && !QApplication::mouseButtons())
            Devolve();
    }

private:
    bool m_passo = false;
};

} // namespace

std::span<const DefinicaoAcao> TabelaAcoes()
{
    static const std::vector<DefinicaoAcao> todas = [] {
        std::vector<DefinicaoAcao> v;
        for (const ComandoAplicacao& c : ComandosAplicacao())
            v.push_back(c.acao);
        for (const ComandoJanela& c : ComandosDaJanela())
            v.push_back(c.acao);
        return v;
    }();
    return todas;
}

std::span<const DefinicaoAtalho> TabelaAtalhos()
{
    static const std::vector<DefinicaoAtalho> todos = [] {
        std::vector<DefinicaoAtalho> v;
        for (const DefinicaoAcao& d : TabelaAcoes())
            if (d.teclas)
                v.push_back({d.teclas, d.id});
        return v;
    }();
    return todos;
}

TBarraComandos::TBarraComandos(QObject* parent) : QObject(parent) {}

TBarraComandos::~TBarraComandos()
{
    if (g_barra == this)
        g_barra = nullptr;
}

QAction* TBarraComandos::novaAcao(const DefinicaoAcao& d)
{
    auto* a = new QAction(FormataMensagem(QString::fromUtf8(d.legenda), QString::fromLatin1(NomeProduto),
                                          QString::fromLatin1(Versao)),
                          this);
    a->setToolTip(QString::fromUtf8(d.dica));
    a->setProperty("descricao", QString());
    a->setProperty("categoria", QString());
    a->setData(d.id);
    a->setIconVisibleInMenu(true);
    if (d.icone)
        a->setIcon(IconeTema(d.icone, letraReserva(d)));
    // The toggles, the status marks and the character and alignment buttons
    // of the formatting bar show a check; their flag is set by the
    // handlers, the interface controller and the text pane, never by the
    // click itself.
    if (marcavel(d))
        a->setCheckable(true);
    // The recent-plan entries stay hidden until the recent-plans list
    // gives them a plan: a placeholder would open nothing.
    if (Comando::NumeroArquivoRecente(d.id) != 0)
        a->setVisible(false);
    const int id = d.id;
    connect(a, &QAction::triggered, this, [this, a, id](bool marcado) {
        // A click flips a checkable action by itself; give the flag back to
        // its owners before the command runs.
        if (a->isCheckable()) {
            const QSignalBlocker b(a);
            a->setChecked(!marcado);
        }
        emit executada(id);
    });
    m_acoes[id] = a;
    m_ordem.push_back(id);
    return a;
}

void TBarraComandos::CriaAcoes(QWidget* janela)
{
    m_janela = janela;
    for (const DefinicaoAcao& d : TabelaAcoes()) {
        QAction* a = novaAcao(d);
        if (d.teclas) {
            a->setShortcut(QKeySequence(QString::fromLatin1(d.teclas), QKeySequence::PortableText));
            a->setShortcutContext(Qt::WindowShortcut);
        }
    }
    // All actions belong to the window, so the shortcuts act in all of it.
    if (janela)
        for (int id : m_ordem)
            janela->addAction(m_acoes[id]);
}

QAction* TBarraComandos::Acao(int id) const
{
    auto it = m_acoes.find(id);
    return it == m_acoes.end() ? nullptr : it->second;
}

QMenu* TBarraComandos::Menu(int id) const
{
    auto it = m_menus.find(id);
    return it == m_menus.end() ? nullptr : it->second;
}

void TBarraComandos::adiciona(QWidget* lista, int id, bool inicioGrupo)
{
    QAction* a = Acao(id);
    if (auto* menu = qobject_cast<QMenu*>(lista)) {
        if (inicioGrupo)
            menu->addSeparator();
        menu->addAction(a);
    } else if (auto* barra = qobject_cast<QToolBar*>(lista)) {
        if (inicioGrupo)
            barra->addSeparator();
        barra->addAction(a);
    }
}

void TBarraComandos::CriaMenus(QMainWindow* janela)
{
    // Each pop-up menu follows its action: caption, enabled and visible
    // flags.
    for (const DefinicaoAcao& d : TabelaAcoes()) {
        if (d.controle != Comando::Controle::Menu)
            continue;
        QMenu* m = new MenuDaBarra(janela);
        QAction* a = Acao(d.id);
        m->menuAction()->setData(d.id);
        if (!a->icon().isNull())
            m->setIcon(a->icon());
        auto sincroniza = [m, a] {
            m->setTitle(a->text());
            m->menuAction()->setVisible(a->isVisible());
            m->menuAction()->setEnabled(a->isEnabled());
        };
        connect(a, &QAction::changed, m, sincroniza);
        sincroniza();
        m_menus[d.id] = m;
    }
    m_menuContexto = new QMenu(QStringLiteral("Popup"), janela);
    m_menuContexto->menuAction()->setData(IdMenuContexto);

    auto preenche = [this](QMenu* m, int barra) {
        for (const auto& [d, l] : entradas(barra)) {
            if (QMenu* sub = Menu(d->id)) {
                if (l.grupo)
                    m->addSeparator();
                m->addMenu(sub);
            } else {
                adiciona(m, d->id, l.grupo);
            }
        }
    };
    for (const auto& [id, m] : m_menus)
        preenche(m, id);
    preenche(m_menuContexto, IdMenuContexto);

    QMenuBar* barra = janela->menuBar();
    barra->setNativeMenuBar(false);
    for (const auto& [d, l] : entradas(Comando::BarraDeMenus))
        barra->addMenu(m_menus[d->id]);
}

QToolBar* TBarraComandos::novaBarra(QMainWindow* janela, int id, const QString& titulo)
{
    auto* b = new QToolBar(titulo, janela);
    b->setObjectName(QString::number(id));
    b->setMovable(false);
    b->setFloatable(false);
    // 24-pixel icons where the screen has room for the three toolbars in
    // one row, 16 pixels on smaller screens.
    const QScreen* tela = janela->screen();
    const int lado = (tela && tela->availableGeometry().width() >= 1400) ? 24 : 16;
    b->setIconSize(QSize(lado, lado));
    b->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 1px; padding: 1px; } QToolBar::separator { width: 7px; }"));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->toggleViewAction()->setVisible(false);
    janela->addToolBar(Qt::TopToolBarArea, b);
    m_barras[id] = b;
    return b;
}

void TBarraComandos::CriaBarrasFerramentas(QMainWindow* janela)
{
    // The toolbars stand in one row, left to right 5000, 5001, 5002.
    const std::pair<int, const char*> barras[] = {
        {IdBarraArquivo, "Arquivo"}, {IdBarraNavegacao, "Navegação"}, {IdBarraFormatacao, "Formatação"}};
    for (const auto& [id, titulo] : barras) {
        QToolBar* barra = novaBarra(janela, id, QString::fromUtf8(titulo));
        for (const auto& [d, l] : entradas(id)) {
            if (l.grupo)
                barra->addSeparator();
            using Comando::Controle;
            switch (d->controle) {
            case Controle::Rotulo: {
                auto* rotulo = new QLabel(Acao(d->id)->text(), barra);
                rotulo->setContentsMargins(4, 0, 4, 0);
                auto* wa = new QWidgetAction(barra);
                wa->setDefaultWidget(rotulo);
                wa->setData(d->id);
                barra->addAction(wa);
                break;
            }
            case Controle::Fontes:
                comboFontes(barra, d->id);
                break;
            case Controle::Tamanhos:
                comboTamanhos(barra, d->id);
                break;
            case Controle::CorFonte:
                botaoCor(barra, d->id);
                break;
            case Controle::Tabela:
                botaoTabela(barra, d->id);
                break;
            default:
                adiciona(barra, d->id, false);
                if (d->legendaNaBarra)
                    if (auto* bt = qobject_cast<QToolButton*>(barra->widgetForAction(Acao(d->id))))
                        bt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                break;
            }
        }
    }
}

void TBarraComandos::comboFontes(QToolBar* barra, int id)
{
    m_comboFontes = new CaixaDaBarra(barra);
    m_comboFontes->setEditable(false);
    PreencheComboFontes(m_comboFontes);
    poeCombo(barra, m_comboFontes, id);
}

void TBarraComandos::comboTamanhos(QToolBar* barra, int id)
{
    m_comboTamanhos = new CaixaDaBarra(barra);
    // The size combo takes typed sizes as well as a pick from the list.
    m_comboTamanhos->setEditable(true);
    m_comboTamanhos->setInsertPolicy(QComboBox::NoInsert);
    connect(m_comboTamanhos->lineEdit(), &QLineEdit::returnPressed, this, [this, id] { emit executada(id); });
    PreencheComboTamanhos(m_comboTamanhos);
    poeCombo(barra, m_comboTamanhos, id);
}

void TBarraComandos::poeCombo(QToolBar* barra, QComboBox* combo, int id)
{
    QAction* a = Acao(id);
    combo->setToolTip(a->toolTip());
    combo->setMinimumHeight(barra->iconSize().height() + 6);
    auto* wa = new QWidgetAction(barra);
    wa->setDefaultWidget(combo);
    barra->addAction(wa);
    // The combo follows the flags of its action, and a pick executes the
    // action. Reached by the mouse, not by Tab: the window's first focus
    // goes to the document, not to a toolbar box.
    combo->setFocusPolicy(Qt::ClickFocus);
    connect(a, &QAction::changed, combo, [combo, a, wa] {
        wa->setEnabled(a->isEnabled());
        combo->setEnabled(a->isEnabled());
        combo->setVisible(a->isVisible());
    });
    connect(combo, &QComboBox::activated, this, [this, id, combo] {
        emit executada(id);
        if (auto* caixa = static_cast<CaixaDaBarra*>(combo); !caixa->Passo())
            caixa->Devolve();
    });
}

// Font colour: a split button whose drop-down holds the palette.
void TBarraComandos::botaoCor(QToolBar* barra, int id)
{
    QAction* a = Acao(id);
    auto* menuCor = new QMenu(barra);
    menuCor->menuAction()->setData(id);
    auto* paleta = new FrmCorFonte(menuCor);
    auto* wa = new QWidgetAction(menuCor);
    wa->setDefaultWidget(paleta);
    menuCor->addAction(wa);
    connect(menuCor, &QMenu::aboutToShow, paleta, &FrmCorFonte::Ativa);
    m_paleta = paleta;
    connect(paleta, &FrmCorFonte::corEscolhida, this, [this, menuCor](int indice) {
        menuCor->close();
        DefineCorFonteAtual(indice);
        emit corFonteEscolhida(indice);
    });
    a->setMenu(menuCor);
    barra->addAction(a);
    if (auto* bt = qobject_cast<QToolButton*>(barra->widgetForAction(a))) {
        bt->setPopupMode(QToolButton::MenuButtonPopup);
        m_botaoCor = bt;
    }
    DefineCorFonteAtual(m_corAtual);
}

// Insert table: a split button whose drop-down holds the size picker; the
// button itself opens the "Inserir tabela" dialog.
void TBarraComandos::botaoTabela(QToolBar* barra, int id)
{
    QAction* a = Acao(id);
    auto* menuTabela = new QMenu(barra);
    menuTabela->menuAction()->setData(id);
    auto* grade = new GradeTamanhoTabela(menuTabela);
    auto* wa = new QWidgetAction(menuTabela);
    wa->setDefaultWidget(grade);
    menuTabela->addAction(wa);
    connect(menuTabela, &QMenu::aboutToShow, grade, &GradeTamanhoTabela::Inicializa);
    connect(grade, &GradeTamanhoTabela::tamanhoEscolhido, this, [this, menuTabela](int linhas, int colunas) {
        menuTabela->close();
        emit tabelaEscolhida(linhas, colunas);
    });
    m_grade = grade;
    barra->addAction(a);
    if (auto* bt = qobject_cast<QToolButton*>(barra->widgetForAction(a))) {
        bt->setMenu(menuTabela);
        bt->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TBarraComandos::DefineCorFonteAtual(int indice)
{
    m_corAtual = indice;
    QAction* a = Acao(Comando::CorFonte);
    if (!a)
        return;
    // The letter picture with a bar of the colour under it.
    QIcon base = a->property("iconeBase").value<QIcon>();
    if (base.isNull()) {
        base = a->icon();
        a->setProperty("iconeBase", base);
    }
    const int lado = 24;
    QPixmap figura(lado, lado);
    figura.fill(Qt::transparent);
    {
        QPainter p(&figura);
        base.paint(&p, QRect(2, 0, lado - 4, lado - 6));
        p.fillRect(QRect(2, lado - 5, lado - 4, 5), CorPaleta(indice));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(QRect(2, lado - 5, lado - 5, 4));
    }
    a->setIcon(QIcon(figura));
}

QToolBar* TBarraComandos::BarraFerramentas(int id) const
{
    auto it = m_barras.find(id);
    return it == m_barras.end() ? nullptr : it->second;
}

void TBarraComandos::HabilitaBarraFerramentas(int id, bool habilitar)
{
    QToolBar* b = BarraFerramentas(id);
    if (!b)
        return;
    for (QAction* a : b->actions()) {
        const int idAcao = a->data().toInt();
        if (QAction* propria = Acao(idAcao); propria && idAcao != 0)
            propria->setEnabled(habilitar);
        else if (!a->isSeparator())
            a->setEnabled(habilitar);
    }
    if (m_comboFontes && b == BarraFerramentas(IdBarraFormatacao)) {
        Acao(Comando::Fonte)->setEnabled(habilitar);
        Acao(Comando::TamanhoFonte)->setEnabled(habilitar);
    }
}

void TBarraComandos::MostraBarraFerramentas(int id, bool mostrar)
{
    if (QToolBar* b = BarraFerramentas(id))
        b->setVisible(mostrar);
}

void TBarraComandos::RecolheBarrasFerramentas()
{
    // The extension button is checked while its panel is open; its click
    // closes it.
    for (const auto& [id, barra] : m_barras)
        for (auto* botao : barra->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"),
                                                            Qt::FindDirectChildrenOnly))
            if (botao->isCheckable() && botao->isChecked())
                botao->click();
}

QStringList ListaFontes()
{
    QStringList nomes;
    QSet<QString> vistos;
    for (const QString& f : QFontDatabase::families()) {
        if (f.startsWith(QLatin1Char('@')))
            continue;
        const QString chave = f.toCaseFolded();
        if (vistos.contains(chave))
            continue;
        vistos.insert(chave);
        nomes.append(f);
    }
    // Plans name the usual office fonts (the body text is Arial). Where a
    // metric-compatible family stands in for one of them, the name is offered
    // as it stands in the text, so that the combo shows the text's font.
    const std::pair<const char*, const char*> substitutos[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [nome, substituto] : substitutos) {
        const QString n = QString::fromLatin1(nome);
        if (!vistos.contains(n.toCaseFolded()) && vistos.contains(QString::fromLatin1(substituto).toCaseFolded())) {
            vistos.insert(n.toCaseFolded());
            nomes.append(n);
        }
    }
    return nomes;
}

void PreencheComboFontes(QComboBox* combo)
{
    combo->setFixedWidth(150);
    combo->view()->setMinimumWidth(200);
    combo->clear();
    QStringList nomes = ListaFontes();
    // Binary order, code unit by code unit: upper case before lower case.
    std::sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    combo->addItems(nomes);
    combo->setCurrentIndex(nomes.isEmpty() ? -1 : 0);
}

void PreencheComboTamanhos(QComboBox* combo)
{
    combo->clear();
    combo->setFixedWidth(52);
    for (const char* t : {"6",  "7",  "8",  "9",  "10", "11", "12", "14", "16", "18", "20",
                          "24", "28", "32", "36", "40", "44", "48", "60", "72", "84", "96"})
        combo->addItem(QLatin1String(t));
    combo->setCurrentIndex(0);
}

void DefineBarraComandos(TBarraComandos* barra)
{
    g_barra = barra;
}
TBarraComandos* BarraComandos()
{
    return g_barra;
}
QAction* AcaoComando(int id)
{
    return g_barra ? g_barra->Acao(id) : nullptr;
}
QMenu* MenusContexto()
{
    return g_barra ? g_barra->MenuContexto() : nullptr;
}
QToolBar* BarraFerramentas(int id)
{
    return g_barra ? g_barra->BarraFerramentas(id) : nullptr;
}
void HabilitaBarraFerramentas(int id, bool habilitar)
{
    if (g_barra)
        g_barra->HabilitaBarraFerramentas(id, habilitar);
}
void MostraBarraFerramentas(int id, bool mostrar)
{
    if (g_barra)
        g_barra->MostraBarraFerramentas(id, mostrar);
}
