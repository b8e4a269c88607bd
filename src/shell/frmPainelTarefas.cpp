/*
 * Builds the start page as one horizontal row: two grey fillers around three fixed-width panels.
 * The left panel shows a welcome text under a painted logo. The middle panel opens local PDF files
 * and web pages through the shell services. The right panel emits novoPlano with an outline key,
 * or abreRecente with a plan's path. Its four recent-plan buttons copy the caption, tooltip and
 * visibility of the recent-plan actions, refreshed when those actions change and whenever the page
 * shows or its window is activated.
 */
#include "shell/frmPainelTarefas.h"

#include "shell/IconesAcoes.h"
#include "shell/ServicosShell.h"
#include "shell/mdlCommandBars.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Accent colour shared by the headings, the title bands of the left and right panels and the end
// of the logo's gradient.
const QColor Azul(0x42, 0xBC, 0xDF);
// Width of each content panel; the three side by side take 1020 pixels.
constexpr int LarguraPainel = 340;

// The families are tried in the order listed, the first one installed being used; pontos may be
// fractional, as 8.25 for the buttons.
QFont fonteTexto(double pontos, bool negrito = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("Sans Serif")});
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

QFont fonteTitulo()
{
    QFont f;
    f.setFamilies({QStringLiteral("Franklin Gothic Medium"), QStringLiteral("DejaVu Sans Condensed"),
                   QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Sans Serif")});
    f.setPointSize(16);
    return f;
}

// Returns an unparented widget filled with the given colour, with dark grey text; the layout that
// adds it becomes its owner.
QWidget* painelCor(const QColor& fundo)
{
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::Text, QColor(0x30, 0x30, 0x30));
    w->setPalette(p);
    return w;
}

// A 36-pixel band that paints its own background; the left margin of 14 lines its text up with the
// 14-pixel margins of the panel bodies.
QLabel* faixaTitulo(const QString& texto, const QColor& fundo, const QColor& letra)
{
    auto* l = new QLabel(texto);
    l->setFont(fonteTitulo());
    l->setFixedHeight(36);
    l->setContentsMargins(14, 0, 0, 0);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, letra);
    l->setPalette(p);
    return l;
}

// Bold 12.5-point heading in the accent colour, with 12 pixels above and 4 below to set the button
// groups apart.
QLabel* cabecalho(const QString& texto)
{
    auto* l = new QLabel(texto);
    l->setFont(fonteTexto(12.5, true));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Azul);
    l->setPalette(p);
    l->setContentsMargins(0, 12, 0, 4);
    return l;
}

// The product's picture at the top of the left panel.
class Logotipo : public QWidget {
public:
    Logotipo() { setFixedHeight(120); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(0x1e, 0x7f, 0xa8));
        g.setColorAt(1, Azul);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(rect().adjusted(14, 10, -14, -6), 10, 10);
        QFont f = fonteTitulo();
        f.setPointSize(30);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // With the fixed height of 120, this rectangle runs from y 4 to 104, so the name is
        // centred on y 54, in the upper part of the card.
        p.drawText(rect().adjusted(14, 4, -14, -16), Qt::AlignCenter, QStringLiteral("Bravento"));
        QFont v = fonteTexto(10, true);
        p.setFont(v);
        // The version is right-aligned 28 pixels from the edge, inside the card's 14-pixel inset,
        // and centred on y 83 (from 60 to 106).
        p.drawText(rect().adjusted(14, 60, -28, -14), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("10!"));
    }
};

} // namespace

frmPainelTarefas::frmPainelTarefas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPainelTarefas"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(p);

    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // A window narrower than the panels clips them; the page never makes
    // the main window wider than the screen.
    l->setSizeConstraint(QLayout::SetNoConstraint);
    // The fillers get stretch 1 each and share any width beyond the panels evenly, keeping the
    // panels centred: in a 1400-pixel window each takes (1400 - 1020) / 2 = 190 pixels.
    auto* inicio = painelCor(QColor(0x80, 0x80, 0x80));
    inicio->setObjectName(QStringLiteral("picInicio"));
    auto* fim = painelCor(QColor(0x80, 0x80, 0x80));
    fim->setObjectName(QStringLiteral("picFim"));
    l->addWidget(inicio, 1);
    l->addWidget(painelBv10());
    l->addWidget(painelExplorar());
    l->addWidget(painelElaborar());
    l->addWidget(fim, 1);
    // The recent-plan buttons follow their actions while the page shows.
    for (int n = 1; n <= 4; ++n)
        if (QAction* a = AcaoComando(Comando::ArquivoRecente(n)))
            connect(a, &QAction::changed, this, &frmPainelTarefas::CarregaRecentFiles);
    // When AcaoComando returned null above, no connection was made, and only the refreshes in
    // event keep the buttons current.
    CarregaRecentFiles();
}

// Every page button gets a left-aligned caption, a hand cursor and a minimum height of 28 pixels;
// its object name is what Botao finds it by.
QPushButton* frmPainelTarefas::botao(QWidget* pai, const QString& nome, const QString& legenda)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setFont(fonteTexto(8.25));
    b->setMinimumHeight(28);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 5px; }"));
    return b;
}

QPushButton* frmPainelTarefas::Botao(const QString& nome) const
{
    return findChild<QPushButton*>(nome);
}

QWidget* frmPainelTarefas::painelBv10()
{
    QWidget* w = painelCor(Qt::white);
    w->setObjectName(QStringLiteral("picBv10"));
    w->setFixedWidth(LarguraPainel);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 24, 0, 16);
    l->setSpacing(10);
    // An empty band in the accent colour keeps this panel's top level with the titled bands of the
    // other two.
    l->addWidget(faixaTitulo(QString(), Azul, Qt::white));
    l->addWidget(new Logotipo);
    const char* textos[] = {
        "Desde 1998, o Bravento é o software brasileiro referência em apoio a elaboração de Planos de "
        "Negócios. ",
        "E agora conta com novos recursos de aprendizado e de apoio à elaboração não apenas de planos de "
        "negócios, mas também de estudos de viabilidade (EVTEC) e estratégias competitivas baseadas em "
        "inovação.",
        "Os roteiros disponíveis são abrangentes, flexíveis e podem ser utilizados por projetos de "
        "diferentes "
        "portes, mercados e estágios de amadurecimento. ",
        "Avaliar a idéia de um novo produto ou serviço, planejar uma nova empresa ou novas formas de se "
        "fazer "
        "negócio?",
        "Use o Bravento e FAÇA VOCÊ MESMO!",
    };
    // The fifth paragraph (index 4) is set in bold at 10 points, the others in regular type at 9
    // points; all are plain text, wrapped.
    for (int i = 0; i < 5; ++i) {
        auto* t = new QLabel(QString::fromUtf8(textos[i]));
        t->setWordWrap(true);
        t->setTextFormat(Qt::PlainText);
        t->setFont(fonteTexto(i == 4 ? 10 : 9, i == 4));
        t->setContentsMargins(16, 0, 16, 0);
        l->addWidget(t);
    }
    l->addStretch();
    return w;
}

// Joins the program folder with the Documentacao subfolder; when PastaPrograma is unset, the path
// begins at "/Documentacao/".
QString frmPainelTarefas::CaminhoDocumento(const QString& arquivo)
{
    const QString pasta = Servicos().PastaPrograma ? Servicos().PastaPrograma() : QString();
    return pasta + QStringLiteral("/Documentacao/") + arquivo;
}

QWidget* frmPainelTarefas::painelExplorar()
{
    QWidget* w = painelCor(QColor(0xE0, 0xE0, 0xE0));
    w->setObjectName(QStringLiteral("picExplorar"));
    w->setFixedWidth(LarguraPainel);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 24, 0, 16);
    l->setSpacing(6);
    l->addWidget(faixaTitulo(QStringLiteral("Explorar"), QColor(0x80, 0x80, 0x80), Qt::white));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(14, 0, 14, 0);
    corpo->setSpacing(6);
    l->addLayout(corpo);

    struct Doc {
        const char* nome;
        const char* legenda;
        const char* arquivo;
    };
    // Each entry gives a button's object name, its caption and the file name that CaminhoDocumento
    // resolves.
    const Doc docs[] = {
        {"bManual", " Guia do Usuário (PDF)", "Guia do Usuário.pdf"},
        {"bRoteiros", " Informações sobre os Roteiros (PDF)", "Informacao sobre Roteiros.pdf"},
        {"bNovidades", " Principais Novidades desta Versão (PDF)", "Novidades da versão 10!.pdf"},
        {"bFAQ", " FAQ - Dúvidas e Perguntas mais Frequentes (PDF)",
         "FAQ - Perguntas e Dúvidas mais Frequentes.pdf"},
    };
    corpo->addWidget(cabecalho(QStringLiteral("Documentação local:")));
    const QIcon pdf = IconeTema("application-pdf", QStringLiteral("P"));
    for (const Doc& d : docs) {
        QPushButton* b = botao(w, QLatin1String(d.nome), QString::fromUtf8(d.legenda));
        b->setIcon(pdf);
        const QString arquivo = QString::fromUtf8(d.arquivo);
        // The lambda copies the file name, since docs is a local array gone once the panel is
        // built; with AbreArquivo unset a click does nothing.
        connect(b, &QPushButton::clicked, this, [arquivo] {
            if (Servicos().AbreArquivo)
                Servicos().AbreArquivo(CaminhoDocumento(arquivo));
        });
        corpo->addWidget(b);
    }

    // Adds a web button whose address endereco builds at click time, so SiteAcademia and
    // SiteProduto are read then, not when the page is built.
    auto web = [this, w, corpo](const char* nome, const char* legenda, std::function<QString()> endereco) {
        QPushButton* b = botao(w, QLatin1String(nome), QString::fromUtf8(legenda));
        b->setIcon(IconeTema("internet-services", QStringLiteral("W")));
        connect(b, &QPushButton::clicked, this, [endereco] {
            if (Servicos().AbreURL)
                Servicos().AbreURL(endereco());
        });
        corpo->addWidget(b);
    };
    corpo->addWidget(cabecalho(QStringLiteral("Documentação online:")));
    web("bVideoRecursos", " Apresentação dos Principais Recursos (vídeo)",
        [] { return SiteAcademia() + QStringLiteral("/#!/items/20111228195121375"); });
    web("btnWebsite", " Website do Bravento 10!", [] { return SiteProduto(); });
    web("btnExemplos", " Exemplos Completos de Projetos",
        [] { return SiteProduto() + QStringLiteral("/index.php/exemplos-completos/"); });
    web("btnBibliotecaBravento", " Conteúdo Multimídia Relacionado ao Bravento 10!", [] {
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("type"), QStringLiteral("domains"));
        q.addQueryItem(QStringLiteral("domain"), QStringLiteral("Bravento10"));
        return SiteAcademia() + QStringLiteral("/#!/gallery?") + q.toString(QUrl::FullyEncoded);
    });
    corpo->addWidget(cabecalho(QStringLiteral("Informações adicionais:")));
    web("btnBibliotecaQuelmar", " Biblioteca Digital da Academia Quelmar",
        [] { return SiteAcademia() + QStringLiteral("/#!/gallery"); });
    web("btnSuporteTecnico", " Suporte Técnico ao Produto",
        [] { return SiteProduto() + QStringLiteral("/index.php/contato/"); });
    corpo->addStretch();
    auto* convite = new QLabel(QStringLiteral(
        "Visite o site da Quelmar para obter versões atualizadas do Bravento e outros conteúdos para "
        "empreendedores e inovadores."));
    convite->setObjectName(QStringLiteral("lblAcesseSite"));
    convite->setWordWrap(true);
    convite->setFont(fonteTexto(9));
    corpo->addWidget(convite);
    return w;
}

QWidget* frmPainelTarefas::painelElaborar()
{
    QWidget* w = painelCor(Qt::white);
    w->setObjectName(QStringLiteral("picElaborar"));
    w->setFixedWidth(LarguraPainel);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 24, 0, 16);
    l->setSpacing(6);
    l->addWidget(faixaTitulo(QStringLiteral("Mãos à obra"), Azul, QColor(0x20, 0x20, 0x20)));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(14, 0, 14, 0);
    corpo->setSpacing(6);
    l->addLayout(corpo);
    corpo->addWidget(cabecalho(QStringLiteral("Novo Projeto:")));
    struct Novo {
        const char* nome;
        const char* legenda;
        const char* chave;
    };
    const Novo novos[] = {
        {"bNovoPlano_Simplificado", " Apresentação Preliminar de Empreendimento", "SIMPLIFICADO"},
        {"bNovoPlano_PN", " Plano de Negócio", "UNIVERSAL"},
        {"bNovoPlano_EVTEC", " Estudo de Viabilidade Técnica, Econômica e Comercial", "EVTEC"},
        {"bNovoPlano_Inovacao", " Plano de Inovação e Competitividade", "PIC"},
    };
    const QIcon novo = IconeTema("document-new", QStringLiteral("N"));
    for (const Novo& n : novos) {
        QPushButton* b = botao(w, QLatin1String(n.nome), QString::fromUtf8(n.legenda));
        b->setIcon(novo);
        const QString chave = QLatin1String(n.chave);
        // The outline key is copied into the lambda, and a click only emits novoPlano with it; the
        // page itself creates no plan.
        connect(b, &QPushButton::clicked, this, [this, chave] { emit novoPlano(chave); });
        corpo->addWidget(b);
    }
    m_lblRecentes = cabecalho(QStringLiteral("Projetos recentes:"));
    m_lblRecentes->setObjectName(QStringLiteral("lblRecentes"));
    corpo->addWidget(m_lblRecentes);
    const QIcon abrir = IconeTema("document-open", QStringLiteral("A"));
    // The four buttons are named btnArquivoRecente0 to 3 but captioned Arquivo 1 to 4, and start
    // hidden until CarregaRecentFiles gives them their real captions.
    for (int i = 0; i < 4; ++i) {
        QPushButton* b =
            botao(w, QStringLiteral("btnArquivoRecente%1").arg(i), QStringLiteral("Arquivo %1").arg(i + 1));
        b->setIcon(abrir);
        b->hide();
        // The path to open is read from the tooltip at click time, as CarregaRecentFiles last set
        // it from the action's descricao property.
        connect(b, &QPushButton::clicked, this, [this, b] { emit abreRecente(b->toolTip()); });
        corpo->addWidget(b);
        m_recentes.append(b);
    }
    corpo->addStretch();
    return w;
}

void frmPainelTarefas::CarregaRecentFiles()
{
    // Button i - 1 mirrors recent action i, for i from 1 to 4; a missing action hides and disables
    // its button.
    for (int i = 1; i <= m_recentes.size() && i <= 4; ++i) {
        QPushButton* b = m_recentes.at(i - 1);
        QAction* a = AcaoComando(Comando::ArquivoRecente(i));
        if (!a) {
            b->setVisible(false);
            b->setEnabled(false);
            continue;
        }
        // The caption without its access mark and digit: " " + the shortened
        // path (a doubled "&" stays doubled, the button shows it as one).
        b->setText(a->text().mid(2));
        b->setToolTip(a->property("descricao").toString());
        // A button is enabled exactly when shown, so a hidden entry can't emit abreRecente.
        b->setVisible(a->isVisible());
        b->setEnabled(a->isVisible());
    }
    // The heading shows only when the first button does; isHidden reads the button's own flag,
    // which holds even while the page itself is not shown.
    if (m_lblRecentes && !m_recentes.isEmpty())
        m_lblRecentes->setVisible(!m_recentes.first()->isHidden());
}

// Refreshes on each show and window activation, then hands the event to QWidget and returns its
// result, so that normal handling is unchanged.
bool frmPainelTarefas::event(QEvent* e)
{
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate)
        CarregaRecentFiles();
    return QWidget::event(e);
}
