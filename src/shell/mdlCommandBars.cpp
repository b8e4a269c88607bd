#include "shell/mdlCommandBars.h"

#include "foundation/CorPaleta.h"
#include "foundation/mdlMultiLanguage.h"
#include "shell/FrmCorFonte.h"
#include "shell/GradeTamanhoTabela.h"
#include "shell/IconesAcoes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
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

// The product name and version shown in captions.
constexpr const char* Produto = "Bravento";
constexpr const char* Versao = "10!";

// Every action, in creation order. Icons only for the ids that have a picture.
constexpr DefinicaoAcao g_acoes[] = {
    {100, "&Arquivo", "", nullptr},
    {101, "&Novo...", "Novo documento", "document-new"},
    {102, "&Abrir...", "Abrir documento", "document-open"},
    {103, "&Fechar", "", nullptr},
    {104, "&Salvar", "Gravar documento", "document-save"},
    {105, "Salvar &Como...", "", nullptr},
    {106, "Propriedades/Configurações...", "", "document-properties"},
    {108, "Configurar Im&pressão...", "", nullptr},
    {110, "&Visualizar Impressão...", "Vizualizar impressão", "document-print-preview"},
    {111, "&Imprimir...", "Imprimir documento", "document-print"},
    {112, "Imprimir &Tópico Atual", "", nullptr},
    {114, "Sai&r", "", nullptr},
    {200, "&Editar", "", nullptr},
    {201, "&Desfazer", "", nullptr},
    {202, "&Repetir", "", nullptr},
    {203, "Recor&tar", "", "edit-cut"},
    {204, "&Copiar", "", "edit-copy"},
    {205, "C&olar", "", "edit-paste"},
    {206, "Li&mpar", "", nullptr},
    {207, "&Selecionar Tudo", "", nullptr},
    {208, "&Localizar...", "Localizar texto", "edit-find"},
    {209, "Su&bstituir...", "Substituir texto", "edit-find-replace"},
    {210, "&Tópico em Edição", "Tópico em edição", "document-edit"},
    {211, "Tópico Co&ncluído", "Tópico concluído", "dialog-ok-apply"},
    {212, "&Ignorar Tópico", "Ignorar tópico na impressão", "dialog-cancel"},
    {300, "E&xibir", "", nullptr},
    {301, "Tela &Inteira", "Tela Inteira", "view-fullscreen"},
    {7, "Modo Aprendizado", "Orientações detalhadas sobre os tópicos", "help-contextual"},
    {4, "Orientação", "Esconder Orientação", "help-hint"},
    {6, "Anotações", "", "view-pim-notes"},
    {2, "Opinião dos Especialistas", "Dicas e orientações de consultores e especialistas",
     "user-group-properties"},
    {1, "Lista de Tópicos", "", "view-list-tree"},
    {5, "Relatório de Inconsistências", "", "dialog-warning"},
    {400, "&Ferramentas", "", nullptr},
    {401, "&Verificar Ortografia", "Verificar Ortografia", "tools-check-spelling"},
    {402, "Verificar &Consistência dos Dados", "Verificar consistências dos dados", nullptr},
    {407, "Ta&bela", "", "insert-table"},
    {4071, "I&nserir Tabela", "Inserir tabela", "insert-table"},
    {4072, "Formatar Ta&bela", "", nullptr},
    {4073, "I&nserir Linha", "", nullptr},
    {4074, "Inserir &Coluna", "", nullptr},
    {4075, "&Excluir Linha", "", nullptr},
    {4076, "&Excluir Co&luna", "", nullptr},
    {403, "Trocar &Roteiro...", "", nullptr},
    {404, "&Anotações...", "", nullptr},
    {405, "Alterar &Título do Tópico", "", nullptr},
    {406, "Inserir &Figura...", "", nullptr},
    {408, "E&xportar...", "", nullptr},
    {500, "Aj&uda", "", nullptr},
    {501, "Guia do Usuário...", "", nullptr},
    {504, "Suporte Técnico...", "", nullptr},
    {505, "&Sobre o %1% %2%...", "", nullptr},
    {1131, "Arquivo 1", "", nullptr},
    {1132, "Arquivo 1", "", nullptr},
    {1133, "Arquivo 1", "", nullptr},
    {1134, "Arquivo 1", "", nullptr},
    {10102, "Anterior", "Tópico anterior", "go-previous"},
    {10101, "Próximo", "Próximo tópico", "go-next"},
    {213, "Status:", "", nullptr},
    {10004, "", "Centralizar", "format-justify-center"},
    {10005, "", "Alinhar à direita", "format-justify-right"},
    {10003, "", "Alinhar à esquerda", "format-justify-left"},
    {10006, "", "Justificar", "format-justify-fill"},
    {10008, "", "Avanço", "format-indent-more"},
    {10007, "", "Recuo", "format-indent-less"},
    {10014, "", "Fonte do texto", nullptr},
    {10009, "", "Cor da fonte", "format-text-color"},
    {10015, "", "Tamanho da fonte", nullptr},
    {10001, "", "Itálico", "format-text-italic"},
    {10000, "", "Negrito", "format-text-bold"},
    {10002, "", "Sublinhado", "format-text-underline"},
    {601, "Expandir todos os tópicos", "", nullptr},
    {602, "Retrair todos os tópicos", "", nullptr},
};

constexpr DefinicaoAtalho g_atalhos[] = {
    {"Ctrl+B", 104}, {"Ctrl+I", 10001}, {"Ctrl+N", 10000}, {"Ctrl+S", 10002}, {"Ctrl+U", 201},
    {"Ctrl+R", 202}, {"Ctrl+T", 207},   {"Ctrl+P", 111},   {"F5", 4},         {"F6", 2},
    {"F7", 6},       {"F8", 5},         {"F9", 301},       {"F10", 7},        {"F1", 501},
    // Find and replace, on the keys Brazilian users know from their office
    // programs (Ctrl+U, the usual replace key, is taken by undo).
    {"Ctrl+L", 208}, {"Ctrl+H", 209},
};

// The toggles, the status marks and the character and alignment buttons of
// the formatting bar show a check; their flag is set by the handlers, the
// interface controller and the text pane, never by the click itself.
bool marcavel(int id)
{
    return id == 7 || id == 301 || id == 210 || id == 211 || id == 212 || (id >= 10000 && id <= 10006);
}

// Letter drawn when the theme has no picture for an id.
QString letraReserva(const DefinicaoAcao& d)
{
    switch (d.id) {
    case 10000:
        return QStringLiteral("N");
    case 10001:
        return QStringLiteral("I");
    case 10002:
        return QStringLiteral("S");
    default:
        break;
    }
    QString t = QString::fromUtf8(d.legenda).remove(QLatin1Char('&')).trimmed();
    if (t.isEmpty())
        t = QString::fromUtf8(d.dica).trimmed();
    return t.left(1).toUpper();
}

TBarraComandos* g_barra = nullptr;

// Placement of one control: an id, and whether it starts a group.
struct Lugar {
    int id;
    bool grupo = false;
};

} // namespace

std::span<const DefinicaoAcao> TabelaAcoes()
{
    return g_acoes;
}
std::span<const DefinicaoAtalho> TabelaAtalhos()
{
    return g_atalhos;
}

TBarraComandos::TBarraComandos(QObject* parent) : QObject(parent) {}

TBarraComandos::~TBarraComandos()
{
    if (g_barra == this)
        g_barra = nullptr;
}

QAction* TBarraComandos::novaAcao(const DefinicaoAcao& d)
{
    QString legenda = QString::fromUtf8(d.legenda);
    if (d.id == 501)
        legenda = FormataMensagem(legenda, QString::fromLatin1(Produto));
    if (d.id == 505)
        legenda = FormataMensagem(legenda, QString::fromLatin1(Produto), QString::fromLatin1(Versao));
    auto* a = new QAction(legenda, this);
    a->setToolTip(QString::fromUtf8(d.dica));
    a->setProperty("descricao", QString());
    a->setProperty("categoria", QString());
    a->setData(d.id);
    a->setIconVisibleInMenu(true);
    if (d.icone)
        a->setIcon(IconeTema(d.icone, letraReserva(d)));
    if (marcavel(d.id))
        a->setCheckable(true);
    // The recent-plan entries stay hidden until the recent-plans list
    // gives them a plan: a placeholder would open nothing.
    if (d.id > 1130 && d.id < 1135)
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
    for (const DefinicaoAcao& d : g_acoes)
        novaAcao(d);
    for (const DefinicaoAtalho& k : g_atalhos) {
        QAction* a = Acao(k.id);
        a->setShortcut(QKeySequence(QString::fromLatin1(k.teclas), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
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
    QMenuBar* barra = janela->menuBar();
    barra->setNativeMenuBar(false);

    auto menu = [&](int id) {
        auto* m = new QMenu(janela);
        QAction* a = Acao(id);
        m->setTitle(a->text());
        m->menuAction()->setData(id);
        // The menu follows its action: caption, enabled and visible flags.
        auto sincroniza = [m, a] {
            m->setTitle(a->text());
            m->menuAction()->setVisible(a->isVisible());
            m->menuAction()->setEnabled(a->isEnabled());
        };
        connect(a, &QAction::changed, m, sincroniza);
        sincroniza();
        m_menus[id] = m;
        return m;
    };
    auto preenche = [&](QMenu* m, std::initializer_list<Lugar> lugares) {
        for (const Lugar& l : lugares)
            adiciona(m, l.id, l.grupo);
    };

    QMenu* arquivo = menu(100);
    preenche(arquivo,
             {{101}, {102}, {103}, {104, true}, {105}, {106, true}, {108, true}, {110}, {111}, {112}});
    for (int n = 1; n <= 4; ++n)
        adiciona(arquivo, 1130 + n, n == 1);
    adiciona(arquivo, 114, true);

    QMenu* editar = menu(200);
    preenche(editar, {{201}, {202}, {203, true}, {204}, {205}, {206}, {207}, {208, true}, {209}, {210, true}, {211}, {212}});

    QMenu* exibir = menu(300);
    preenche(exibir, {{301}, {7, true}, {4, true}, {2}, {6}, {5}});

    QMenu* ferramentas = menu(400);
    preenche(ferramentas, {{401}, {404}, {402}, {403, true}, {405, true}, {406}});
    QMenu* tabela = menu(407);
    tabela->setIcon(Acao(407)->icon());
    preenche(tabela, {{4071}, {4072, true}, {4073, true}, {4074}, {4075, true}, {4076}});
    ferramentas->addMenu(tabela);
    adiciona(ferramentas, 408, true);

    QMenu* ajuda = menu(500);
    preenche(ajuda, {{501}, {504}, {505, true}});

    for (int id : {100, 200, 300, 400, 500})
        barra->addMenu(m_menus[id]);

    m_menuContexto = new QMenu(QStringLiteral("Popup"), janela);
    m_menuContexto->menuAction()->setData(IdMenuContexto);
    preenche(
        m_menuContexto,
        {{601}, {602}, {112, true}, {405}, {7, true}, {301}, {401, true}, {402}, {210, true}, {211}, {212}});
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
    QToolBar* arquivo = novaBarra(janela, IdBarraArquivo, QStringLiteral("Arquivo"));
    adiciona(arquivo, 101, false);
    adiciona(arquivo, 102, false);
    adiciona(arquivo, 104, false);
    adiciona(arquivo, 111, true);
    adiciona(arquivo, 110, true);

    // The toolbars stand in one row, left to right 5000, 5001, 5002.
    QToolBar* navegacao = novaBarra(janela, IdBarraNavegacao, QStringLiteral("Navegação"));
    adiciona(navegacao, 301, true);
    adiciona(navegacao, 7, true);
    adiciona(navegacao, 10102, true);
    adiciona(navegacao, 10101, false);
    for (int id : {10102, 10101})
        if (auto* bt = qobject_cast<QToolButton*>(navegacao->widgetForAction(Acao(id))))
            bt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    navegacao->addSeparator();
    {
        auto* rotulo = new QLabel(Acao(213)->text(), navegacao);
        rotulo->setContentsMargins(4, 0, 4, 0);
        auto* wa = new QWidgetAction(navegacao);
        wa->setDefaultWidget(rotulo);
        wa->setData(213);
        navegacao->addAction(wa);
    }
    for (int id : {210, 211, 212})
        adiciona(navegacao, id, false);

    QToolBar* formatacao = novaBarra(janela, IdBarraFormatacao, QStringLiteral("Formatação"));
    const int altura = formatacao->iconSize().height() + 6;

    m_comboFontes = new QComboBox(formatacao);
    m_comboFontes->setEditable(false);
    m_comboFontes->setToolTip(Acao(10014)->toolTip());
    PreencheComboFontes(m_comboFontes);
    m_comboFontes->setMinimumHeight(altura);
    auto* waFonte = new QWidgetAction(formatacao);
    waFonte->setDefaultWidget(m_comboFontes);
    formatacao->addAction(waFonte);

    m_comboTamanhos = new QComboBox(formatacao);
    // The size combo takes typed sizes as well as a pick from the list.
    m_comboTamanhos->setEditable(true);
    m_comboTamanhos->setInsertPolicy(QComboBox::NoInsert);
    connect(m_comboTamanhos->lineEdit(), &QLineEdit::returnPressed, this, [this] { emit executada(10015); });
    m_comboTamanhos->setToolTip(Acao(10015)->toolTip());
    PreencheComboTamanhos(m_comboTamanhos);
    m_comboTamanhos->setMinimumHeight(altura);
    auto* waTamanho = new QWidgetAction(formatacao);
    waTamanho->setDefaultWidget(m_comboTamanhos);
    formatacao->addAction(waTamanho);

    // The combos follow the enabled flag of their actions, and a pick
    // executes the action.
    for (auto [combo, id] : {std::pair{m_comboFontes, 10014}, std::pair{m_comboTamanhos, 10015}}) {
        QAction* a = Acao(id);
        QComboBox* c = combo;
        // Reached by the mouse, not by Tab: the window's first focus goes to
        // the document, not to a toolbar box.
        c->setFocusPolicy(Qt::ClickFocus);
        connect(a, &QAction::changed, c, [c, a] {
            c->setEnabled(a->isEnabled());
            c->setVisible(a->isVisible());
        });
        connect(c, &QComboBox::activated, this, [this, id] { emit executada(id); });
    }

    adiciona(formatacao, 10000, true);
    adiciona(formatacao, 10001, false);
    adiciona(formatacao, 10002, false);
    adiciona(formatacao, 10003, true);
    adiciona(formatacao, 10004, false);
    adiciona(formatacao, 10005, false);
    adiciona(formatacao, 10006, false);
    adiciona(formatacao, 10007, true);
    adiciona(formatacao, 10008, false);

    // Font colour: a split button whose drop-down holds the palette.
    formatacao->addSeparator();
    {
        QAction* a = Acao(10009);
        auto* menuCor = new QMenu(formatacao);
        menuCor->menuAction()->setData(10009);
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
        formatacao->addAction(a);
        if (auto* bt = qobject_cast<QToolButton*>(formatacao->widgetForAction(a))) {
            bt->setPopupMode(QToolButton::MenuButtonPopup);
            m_botaoCor = bt;
        }
        DefineCorFonteAtual(m_corAtual);
    }
    adiciona(formatacao, 401, true);

    // Insert table: a split button whose drop-down holds the size picker;
    // the button itself opens the "Inserir tabela" dialog.
    {
        QAction* a = Acao(4071);
        auto* menuTabela = new QMenu(formatacao);
        menuTabela->menuAction()->setData(4071);
        auto* grade = new GradeTamanhoTabela(menuTabela);
        auto* wa = new QWidgetAction(menuTabela);
        wa->setDefaultWidget(grade);
        menuTabela->addAction(wa);
        connect(menuTabela, &QMenu::aboutToShow, grade, &GradeTamanhoTabela::Inicializa);
        connect(grade, &GradeTamanhoTabela::tamanhoEscolhido, this,
                [this, menuTabela](int linhas, int colunas) {
                    menuTabela->close();
                    emit tabelaEscolhida(linhas, colunas);
                });
        m_grade = grade;
        formatacao->addAction(a);
        if (auto* bt = qobject_cast<QToolButton*>(formatacao->widgetForAction(a))) {
            bt->setMenu(menuTabela);
            bt->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

void TBarraComandos::DefineCorFonteAtual(int indice)
{
    m_corAtual = indice;
    QAction* a = Acao(10009);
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
        Acao(10014)->setEnabled(habilitar);
        Acao(10015)->setEnabled(habilitar);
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
