#include "shell/mdlCommandBars.h"

#include "foundation/CorPaleta.h"
#include "foundation/MTrataErro.h"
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

// The version shown in captions, after the product's name (NomeProduto).
constexpr const char* Versao = "10!";

// Every action, in creation order. Icons only for the ids that have a picture.
constexpr DefinicaoAcao g_acoes[] = {
    {Comando::MenuArquivo, "&Arquivo", "", nullptr},
    {Comando::Novo, "&Novo...", "Novo documento", "document-new"},
    {Comando::Abrir, "&Abrir...", "Abrir documento", "document-open"},
    {Comando::Fechar, "&Fechar", "", nullptr},
    {Comando::Salvar, "&Salvar", "Gravar documento", "document-save"},
    {Comando::SalvarComo, "Salvar &Como...", "", nullptr},
    {Comando::Propriedades, "Propriedades/Configurações...", "", "document-properties"},
    {Comando::ConfigurarImpressao, "Configurar Im&pressão...", "", nullptr},
    {Comando::VisualizarImpressao, "&Visualizar Impressão...", "Vizualizar impressão",
     "document-print-preview"},
    {Comando::Imprimir, "&Imprimir...", "Imprimir documento", "document-print"},
    {Comando::ImprimirTopico, "Imprimir &Tópico Atual", "", nullptr},
    {Comando::Sair, "Sai&r", "", nullptr},
    {Comando::MenuEditar, "&Editar", "", nullptr},
    {Comando::Desfazer, "&Desfazer", "", nullptr},
    {Comando::Repetir, "&Repetir", "", nullptr},
    {Comando::Recortar, "Recor&tar", "", "edit-cut"},
    {Comando::Copiar, "&Copiar", "", "edit-copy"},
    {Comando::Colar, "C&olar", "", "edit-paste"},
    {Comando::Limpar, "Li&mpar", "", nullptr},
    {Comando::SelecionarTudo, "&Selecionar Tudo", "", nullptr},
    {Comando::Localizar, "&Localizar...", "Localizar texto", "edit-find"},
    {Comando::Substituir, "Su&bstituir...", "Substituir texto", "edit-find-replace"},
    {Comando::TopicoEmEdicao, "&Tópico em Edição", "Tópico em edição", "document-edit"},
    {Comando::TopicoConcluido, "Tópico Co&ncluído", "Tópico concluído", "dialog-ok-apply"},
    {Comando::IgnorarTopico, "&Ignorar Tópico", "Ignorar tópico na impressão", "dialog-cancel"},
    {Comando::MenuExibir, "E&xibir", "", nullptr},
    {Comando::TelaInteira, "Tela &Inteira", "Tela Inteira", "view-fullscreen"},
    {Comando::ModoAprendizado, "Modo Aprendizado", "Orientações detalhadas sobre os tópicos",
     "help-contextual"},
    {Comando::Orientacao, "Orientação", "Esconder Orientação", "help-hint"},
    {Comando::Anotacoes, "Anotações", "", "view-pim-notes"},
    {Comando::OpiniaoEspecialistas, "Opinião dos Especialistas",
     "Dicas e orientações de consultores e especialistas", "user-group-properties"},
    {Comando::ListaTopicos, "Lista de Tópicos", "", "view-list-tree"},
    {Comando::RelatorioInconsistencias, "Relatório de Inconsistências", "", "dialog-warning"},
    {Comando::MenuFerramentas, "&Ferramentas", "", nullptr},
    {Comando::VerificarOrtografia, "&Verificar Ortografia", "Verificar Ortografia", "tools-check-spelling"},
    {Comando::VerificarConsistencia, "Verificar &Consistência dos Dados", "Verificar consistências dos dados",
     nullptr},
    {Comando::MenuTabela, "Ta&bela", "", "insert-table"},
    {Comando::InserirTabela, "I&nserir Tabela", "Inserir tabela", "insert-table"},
    {Comando::FormatarTabela, "Formatar Ta&bela", "", nullptr},
    {Comando::InserirLinhaTabela, "I&nserir Linha", "", nullptr},
    {Comando::InserirColunaTabela, "Inserir &Coluna", "", nullptr},
    {Comando::ExcluirLinhaTabela, "&Excluir Linha", "", nullptr},
    {Comando::ExcluirColunaTabela, "&Excluir Co&luna", "", nullptr},
    {Comando::TrocarRoteiro, "Trocar &Roteiro...", "", nullptr},
    {Comando::EditarAnotacoes, "&Anotações...", "", nullptr},
    {Comando::AlterarTituloTopico, "Alterar &Título do Tópico", "", nullptr},
    {Comando::InserirFigura, "Inserir &Figura...", "", nullptr},
    {Comando::Exportar, "E&xportar...", "", nullptr},
    {Comando::MenuAjuda, "Aj&uda", "", nullptr},
    {Comando::GuiaUsuario, "Guia do Usuário...", "", nullptr},
    {Comando::SuporteTecnico, "Suporte Técnico...", "", nullptr},
    {Comando::Sobre, "&Sobre o %1% %2%...", "", nullptr},
    {Comando::ArquivoRecente1, "Arquivo 1", "", nullptr},
    {Comando::ArquivoRecente2, "Arquivo 1", "", nullptr},
    {Comando::ArquivoRecente3, "Arquivo 1", "", nullptr},
    {Comando::ArquivoRecente4, "Arquivo 1", "", nullptr},
    {Comando::TopicoAnterior, "Anterior", "Tópico anterior", "go-previous"},
    {Comando::ProximoTopico, "Próximo", "Próximo tópico", "go-next"},
    {Comando::RotuloStatus, "Status:", "", nullptr},
    {Comando::AlinharCentro, "", "Centralizar", "format-justify-center"},
    {Comando::AlinharDireita, "", "Alinhar à direita", "format-justify-right"},
    {Comando::AlinharEsquerda, "", "Alinhar à esquerda", "format-justify-left"},
    {Comando::Justificar, "", "Justificar", "format-justify-fill"},
    {Comando::AumentarRecuo, "", "Avanço", "format-indent-more"},
    {Comando::DiminuirRecuo, "", "Recuo", "format-indent-less"},
    {Comando::Fonte, "", "Fonte do texto", nullptr},
    {Comando::CorFonte, "", "Cor da fonte", "format-text-color"},
    {Comando::TamanhoFonte, "", "Tamanho da fonte", nullptr},
    {Comando::Italico, "", "Itálico", "format-text-italic"},
    {Comando::Negrito, "", "Negrito", "format-text-bold"},
    {Comando::Sublinhado, "", "Sublinhado", "format-text-underline"},
    {Comando::ExpandirTopicos, "Expandir todos os tópicos", "", nullptr},
    {Comando::RetrairTopicos, "Retrair todos os tópicos", "", nullptr},
};

constexpr DefinicaoAtalho g_atalhos[] = {
    {"Ctrl+B", Comando::Salvar},
    {"Ctrl+I", Comando::Italico},
    {"Ctrl+N", Comando::Negrito},
    {"Ctrl+S", Comando::Sublinhado},
    {"Ctrl+U", Comando::Desfazer},
    {"Ctrl+R", Comando::Repetir},
    {"Ctrl+T", Comando::SelecionarTudo},
    {"Ctrl+P", Comando::Imprimir},
    {"F5", Comando::Orientacao},
    {"F6", Comando::OpiniaoEspecialistas},
    {"F7", Comando::Anotacoes},
    {"F8", Comando::RelatorioInconsistencias},
    {"F9", Comando::TelaInteira},
    {"F10", Comando::ModoAprendizado},
    {"F1", Comando::GuiaUsuario},
    // Find and replace, on the keys Brazilian users know from their office
    // programs (Ctrl+U, the usual replace key, is taken by undo).
    {"Ctrl+L", Comando::Localizar},
    {"Ctrl+H", Comando::Substituir},
};

// The toggles, the status marks and the character and alignment buttons of
// the formatting bar show a check; their flag is set by the handlers, the
// interface controller and the text pane, never by the click itself.
bool marcavel(int id)
{
    switch (id) {
    case Comando::ModoAprendizado:
    case Comando::TelaInteira:
    case Comando::TopicoEmEdicao:
    case Comando::TopicoConcluido:
    case Comando::IgnorarTopico:
    case Comando::Negrito:
    case Comando::Italico:
    case Comando::Sublinhado:
    case Comando::AlinharEsquerda:
    case Comando::AlinharCentro:
    case Comando::AlinharDireita:
    case Comando::Justificar:
        return true;
    default:
        return false;
    }
}

// Letter drawn when the theme has no picture for an id.
QString letraReserva(const DefinicaoAcao& d)
{
    switch (d.id) {
    case Comando::Negrito:
        return QStringLiteral("N");
    case Comando::Italico:
        return QStringLiteral("I");
    case Comando::Sublinhado:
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
    if (d.id == Comando::GuiaUsuario)
        legenda = FormataMensagem(legenda, QString::fromLatin1(NomeProduto));
    if (d.id == Comando::Sobre)
        legenda = FormataMensagem(legenda, QString::fromLatin1(NomeProduto), QString::fromLatin1(Versao));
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

    QMenu* arquivo = menu(Comando::MenuArquivo);
    preenche(arquivo, {{Comando::Novo},
                       {Comando::Abrir},
                       {Comando::Fechar},
                       {Comando::Salvar, true},
                       {Comando::SalvarComo},
                       {Comando::Propriedades, true},
                       {Comando::ConfigurarImpressao, true},
                       {Comando::VisualizarImpressao},
                       {Comando::Imprimir},
                       {Comando::ImprimirTopico}});
    for (int n = 1; n <= 4; ++n)
        adiciona(arquivo, Comando::ArquivoRecente(n), n == 1);
    adiciona(arquivo, Comando::Sair, true);

    QMenu* editar = menu(Comando::MenuEditar);
    preenche(editar, {{Comando::Desfazer},
                      {Comando::Repetir},
                      {Comando::Recortar, true},
                      {Comando::Copiar},
                      {Comando::Colar},
                      {Comando::Limpar},
                      {Comando::SelecionarTudo},
                      {Comando::Localizar, true},
                      {Comando::Substituir},
                      {Comando::TopicoEmEdicao, true},
                      {Comando::TopicoConcluido},
                      {Comando::IgnorarTopico}});

    QMenu* exibir = menu(Comando::MenuExibir);
    preenche(exibir, {{Comando::TelaInteira},
                      {Comando::ModoAprendizado, true},
                      {Comando::Orientacao, true},
                      {Comando::OpiniaoEspecialistas},
                      {Comando::Anotacoes},
                      {Comando::RelatorioInconsistencias}});

    QMenu* ferramentas = menu(Comando::MenuFerramentas);
    preenche(ferramentas, {{Comando::VerificarOrtografia},
                           {Comando::EditarAnotacoes},
                           {Comando::VerificarConsistencia},
                           {Comando::TrocarRoteiro, true},
                           {Comando::AlterarTituloTopico, true},
                           {Comando::InserirFigura}});
    QMenu* tabela = menu(Comando::MenuTabela);
    tabela->setIcon(Acao(Comando::MenuTabela)->icon());
    preenche(tabela, {{Comando::InserirTabela},
                      {Comando::FormatarTabela, true},
                      {Comando::InserirLinhaTabela, true},
                      {Comando::InserirColunaTabela},
                      {Comando::ExcluirLinhaTabela, true},
                      {Comando::ExcluirColunaTabela}});
    ferramentas->addMenu(tabela);
    adiciona(ferramentas, Comando::Exportar, true);

    QMenu* ajuda = menu(Comando::MenuAjuda);
    preenche(ajuda, {{Comando::GuiaUsuario}, {Comando::SuporteTecnico}, {Comando::Sobre, true}});

    for (int id : {Comando::MenuArquivo, Comando::MenuEditar, Comando::MenuExibir, Comando::MenuFerramentas,
                   Comando::MenuAjuda})
        barra->addMenu(m_menus[id]);

    m_menuContexto = new QMenu(QStringLiteral("Popup"), janela);
    m_menuContexto->menuAction()->setData(IdMenuContexto);
    preenche(m_menuContexto, {{Comando::ExpandirTopicos},
                              {Comando::RetrairTopicos},
                              {Comando::ImprimirTopico, true},
                              {Comando::AlterarTituloTopico},
                              {Comando::ModoAprendizado, true},
                              {Comando::TelaInteira},
                              {Comando::VerificarOrtografia, true},
                              {Comando::VerificarConsistencia},
                              {Comando::TopicoEmEdicao, true},
                              {Comando::TopicoConcluido},
                              {Comando::IgnorarTopico}});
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
    adiciona(arquivo, Comando::Novo, false);
    adiciona(arquivo, Comando::Abrir, false);
    adiciona(arquivo, Comando::Salvar, false);
    adiciona(arquivo, Comando::Imprimir, true);
    adiciona(arquivo, Comando::VisualizarImpressao, true);

    // The toolbars stand in one row, left to right 5000, 5001, 5002.
    QToolBar* navegacao = novaBarra(janela, IdBarraNavegacao, QStringLiteral("Navegação"));
    adiciona(navegacao, Comando::TelaInteira, true);
    adiciona(navegacao, Comando::ModoAprendizado, true);
    adiciona(navegacao, Comando::TopicoAnterior, true);
    adiciona(navegacao, Comando::ProximoTopico, false);
    for (int id : {Comando::TopicoAnterior, Comando::ProximoTopico})
        if (auto* bt = qobject_cast<QToolButton*>(navegacao->widgetForAction(Acao(id))))
            bt->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    navegacao->addSeparator();
    {
        auto* rotulo = new QLabel(Acao(Comando::RotuloStatus)->text(), navegacao);
        rotulo->setContentsMargins(4, 0, 4, 0);
        auto* wa = new QWidgetAction(navegacao);
        wa->setDefaultWidget(rotulo);
        wa->setData(int(Comando::RotuloStatus));
        navegacao->addAction(wa);
    }
    for (int id : {Comando::TopicoEmEdicao, Comando::TopicoConcluido, Comando::IgnorarTopico})
        adiciona(navegacao, id, false);

    QToolBar* formatacao = novaBarra(janela, IdBarraFormatacao, QStringLiteral("Formatação"));
    const int altura = formatacao->iconSize().height() + 6;

    m_comboFontes = new QComboBox(formatacao);
    m_comboFontes->setEditable(false);
    m_comboFontes->setToolTip(Acao(Comando::Fonte)->toolTip());
    PreencheComboFontes(m_comboFontes);
    m_comboFontes->setMinimumHeight(altura);
    auto* waFonte = new QWidgetAction(formatacao);
    waFonte->setDefaultWidget(m_comboFontes);
    formatacao->addAction(waFonte);

    m_comboTamanhos = new QComboBox(formatacao);
    // The size combo takes typed sizes as well as a pick from the list.
    m_comboTamanhos->setEditable(true);
    m_comboTamanhos->setInsertPolicy(QComboBox::NoInsert);
    connect(m_comboTamanhos->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { emit executada(Comando::TamanhoFonte); });
    m_comboTamanhos->setToolTip(Acao(Comando::TamanhoFonte)->toolTip());
    PreencheComboTamanhos(m_comboTamanhos);
    m_comboTamanhos->setMinimumHeight(altura);
    auto* waTamanho = new QWidgetAction(formatacao);
    waTamanho->setDefaultWidget(m_comboTamanhos);
    formatacao->addAction(waTamanho);

    // The combos follow the enabled flag of their actions, and a pick
    // executes the action.
    for (auto [combo, id] :
         {std::pair{m_comboFontes, Comando::Fonte}, std::pair{m_comboTamanhos, Comando::TamanhoFonte}}) {
        QAction* a = Acao(id);
        QComboBox* c = combo;
        // Reached by the mouse, not by Tab: the window's first focus goes to
        // the document, not to a toolbar box.
        c->setFocusPolicy(Qt::ClickFocus);
        connect(a, &QAction::changed, c, [c, a] {
            c->setEnabled(a->isEnabled());
            c->setVisible(a->isVisible());
        });
        connect(c, &QComboBox::activated, this, [this, comando = id] { emit executada(comando); });
    }

    adiciona(formatacao, Comando::Negrito, true);
    adiciona(formatacao, Comando::Italico, false);
    adiciona(formatacao, Comando::Sublinhado, false);
    adiciona(formatacao, Comando::AlinharEsquerda, true);
    adiciona(formatacao, Comando::AlinharCentro, false);
    adiciona(formatacao, Comando::AlinharDireita, false);
    adiciona(formatacao, Comando::Justificar, false);
    adiciona(formatacao, Comando::DiminuirRecuo, true);
    adiciona(formatacao, Comando::AumentarRecuo, false);

    // Font colour: a split button whose drop-down holds the palette.
    formatacao->addSeparator();
    {
        QAction* a = Acao(Comando::CorFonte);
        auto* menuCor = new QMenu(formatacao);
        menuCor->menuAction()->setData(int(Comando::CorFonte));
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
    adiciona(formatacao, Comando::VerificarOrtografia, true);

    // Insert table: a split button whose drop-down holds the size picker;
    // the button itself opens the "Inserir tabela" dialog.
    {
        QAction* a = Acao(Comando::InserirTabela);
        auto* menuTabela = new QMenu(formatacao);
        menuTabela->menuAction()->setData(int(Comando::InserirTabela));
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
