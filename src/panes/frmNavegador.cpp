/*
 * Builds the navigator tree and keeps it addressable by position. Carrega makes one item per node
 * in list order, hangs it under the item of its parent key, and records each item so that a
 * 1-based position finds it again. Every item keeps its key, position, image, status and caption
 * markup in item data roles, and desenha redraws its text, font and colour from those. Clicks,
 * Enter and collapses become position signals. m_programatico stays set during changes made by the
 * code itself so that those changes send no signal.
 */
#include "panes/frmNavegador.h"

#include "app/Navegador.h"

#include <QHash>
#include <QIcon>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

frmNavegador::frmNavegador(QWidget* parent) : QWidget(parent), m_arvore(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmNavegador"));
    m_arvore->setObjectName(QStringLiteral("tNavegador"));
    m_arvore->setHeaderHidden(true);
    m_arvore->setColumnCount(1);
    m_arvore->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_arvore);

    // One move at a time: the pane is disabled while it hands a click on.
    // The arrow keys only move the highlight; Enter opens the topic as a
    // click does, so browsing the tree does not load every topic passed.
    const auto escolhe = [this](QTreeWidgetItem* no) {
        // m_programatico is true while Carrega, DefineDestaque, LimpaSelecao, Expande or Recolhe
        // change the tree, so nothing they cause is passed on as a user's choice.
        if (m_programatico || !no)
            return;
        setEnabled(false);
        // The position sent is the 1-based number that Carrega stored, the same one No() takes.
        emit NoEscolhido(no->data(0, PapelPosicao).toInt());
        setEnabled(true);
    };
    connect(m_arvore, &QTreeWidget::itemClicked, this, [escolhe](QTreeWidgetItem* no, int) { escolhe(no); });
    connect(m_arvore, &QTreeWidget::itemActivated, this, [escolhe](QTreeWidgetItem* no, int) { escolhe(no); });
    connect(m_arvore, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* no) {
        if (m_programatico || !no)
            return;
        setEnabled(false);
        emit NoRecolhido(no->data(0, PapelPosicao).toInt());
        setEnabled(true);
    });
}

// The heading flag changes the image only for text and spreadsheet topics. For example, a
// spreadsheet heading gives 20005 and a plain spreadsheet gives 20003. Any class not handled gives
// 0, which iconeImagem turns into an empty icon.
int frmNavegador::ImagemNo(ClasseTopico classe, bool cabecalho)
{
    if (classe == ClasseTopico::Texto)
        return cabecalho ? 20006 : 20002;
    if (classe == ClasseTopico::Planilha)
        return cabecalho ? 20005 : 20003;
    if (classe == ClasseTopico::EntradaDados)
        return 20004;
    return 0;
}

namespace {
// The theme's pictures for the node images; a heading shows a folder of
// its kind.
QIcon iconeImagem(int imagem)
{
    // The reserve name is the fallback icon for the first name, used when the theme lacks it.
    const auto tema = [](const char* nome, const char* reserva) {
        return QIcon::fromTheme(QLatin1String(nome), QIcon::fromTheme(QLatin1String(reserva)));
    };
    switch (imagem) {
    case 20002:
        return tema("x-office-document", "text-x-generic");
    case 20003:
        return tema("x-office-spreadsheet", "text-x-generic");
    case 20004:
        return tema("view-form", "document-edit");
    case 20005:
    case 20006:
        return tema("folder-documents", "folder");
    default:
        return QIcon();
    }
}
} // namespace

bool frmNavegador::Carrega(const std::vector<NoNavegador>& nos)
{
    m_programatico = true;
    m_arvore->clear();
    m_nos.clear();
    QHash<QString, QTreeWidgetItem*> porChave;
    // Positions start at 1, so the node at position k is stored at m_nos[k-1].
    int posicao = 0;
    for (const NoNavegador& n : nos) {
        ++posicao;
        // A parent must come earlier in the list. An empty key, or one not seen yet, puts the node
        // at the top level. With a duplicate key, later children attach to the last node inserted
        // under that key.
        QTreeWidgetItem* pai = n.chavePai.isEmpty() ? nullptr : porChave.value(n.chavePai);
        auto* no = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(m_arvore);
        no->setData(0, PapelChave, n.chave);
        no->setData(0, PapelPosicao, posicao);
        const int imagem = ImagemNo(n.classe, n.cabecalho);
        no->setData(0, PapelImagem, imagem);
        no->setIcon(0, iconeImagem(imagem));
        aplicaStatus(no, n.statusEdicao, n.titulo);
        porChave.insert(n.chave, no);
        m_nos.push_back(no);
    }
    m_programatico = false;
    return true;
}

QTreeWidgetItem* frmNavegador::No(int indice) const
{
    // Any position outside 1..Quantidade(), including 0, gives null, and the callers below then do
    // nothing.
    if (indice < 1 || indice > Quantidade())
        return nullptr;
    return m_nos[static_cast<size_t>(indice - 1)];
}

namespace {

// What caption markup says of a node.
struct Aparencia {
    QString texto;
    bool negrito = false;
    bool riscado = false;
    QColor cor; // invalid: the tree's own
};

// The shade the tree paints for a colour name of the markup: its red is a
// darker one than the pure red, which reads badly on white; any other name
// is the named colour.
QColor corDaMarcacao(const QString& nome)
{
    if (nome.compare(QLatin1String("Red"), Qt::CaseInsensitive) == 0)
        return QColor(192, 0, 0);
    return QColor::fromString(nome);
}

Aparencia leMarcacao(const QString& marcacao)
{
    static const QRegularExpression etiqueta(QStringLiteral("<[^>]*>"));
    static const QRegularExpression negrito(QStringLiteral("<Bold>"));
    static const QRegularExpression cor(QStringLiteral("Foreground=['\"]([^'\"]+)['\"]"));
    static const QRegularExpression risco(QStringLiteral("TextDecorations=['\"]Strikethrough['\"]"));
    Aparencia a;
    a.negrito = negrito.match(marcacao).hasMatch();
    a.riscado = risco.match(marcacao).hasMatch();
    // Only the first Foreground attribute in the markup is used.
    if (const QRegularExpressionMatch m = cor.match(marcacao); m.hasMatch())
        a.cor = corDaMarcacao(m.captured(1));
    a.texto = marcacao;
    // Tags are removed before entities are decoded, so "&lt;b&gt;" stays visible as "<b>" instead
    // of being stripped. &amp; is decoded last, so "&amp;lt;" becomes "&lt;" and not "<".
    a.texto.remove(etiqueta);
    a.texto.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return a;
}

} // namespace

void frmNavegador::aplicaStatus(QTreeWidgetItem* no, StatusTopico status, const QString& titulo)
{
    no->setData(0, PapelStatus, QVariant::fromValue(status));
    DefineMarcacao(no, FormataNoNavegador(status, titulo));
}

void frmNavegador::DefineMarcacao(QTreeWidgetItem* no, const QString& marcacao)
{
    if (!no)
        return;
    no->setData(0, PapelMarcacao, marcacao);
    desenha(no);
}

bool frmNavegador::DefineMarcacao(const QString& chave, const QString& marcacao)
{
    // This walks every item in tree order and changes only the first one whose key matches.
    for (QTreeWidgetItemIterator it(m_arvore); *it; ++it) {
        if ((*it)->data(0, PapelChave).toString() == chave) {
            DefineMarcacao(*it, marcacao);
            return true;
        }
    }
    return false;
}

void frmNavegador::desenha(QTreeWidgetItem* no)
{
    const Aparencia a = leMarcacao(no->data(0, PapelMarcacao).toString());
    no->setText(0, a.texto);
    no->setToolTip(0, a.texto);
    QFont f = no->font(0);
    f.setStrikeOut(a.riscado);
    // Bold marks the current topic as well.
    f.setBold(a.negrito || no->data(0, PapelNegrito).toBool());
    no->setFont(0, f);
    // A missing or unparsable colour clears the foreground role. The tree's default colour then
    // returns, instead of the node keeping a colour from earlier markup.
    if (a.cor.isValid())
        no->setForeground(0, a.cor);
    else
        no->setData(0, Qt::ForegroundRole, QVariant());
}

void frmNavegador::DefineNegrito(int indice, bool negrito)
{
    if (QTreeWidgetItem* no = No(indice)) {
        no->setData(0, PapelNegrito, negrito);
        desenha(no);
    }
}

void frmNavegador::DefineDestaque(int indice)
{
    m_programatico = true;
    if (QTreeWidgetItem* no = No(indice)) {
        // Moving the current item makes the tree emit its own signals, so m_programatico is set
        // around this change.
        m_arvore->setCurrentItem(no);
        m_arvore->scrollToItem(no);
    }
    m_programatico = false;
}

void frmNavegador::LimpaSelecao()
{
    m_programatico = true;
    m_arvore->clearSelection();
    m_programatico = false;
}

void frmNavegador::Ativa()
{
    m_arvore->setFocus(Qt::OtherFocusReason);
}

void frmNavegador::mostraSelecionado()
{
    if (QTreeWidgetItem* no = m_arvore->currentItem())
        m_arvore->scrollToItem(no);
}

void frmNavegador::Expande()
{
    m_programatico = true;
    m_arvore->expandAll();
    mostraSelecionado();
    m_programatico = false;
}

void frmNavegador::Recolhe(int manterAberto)
{
    m_programatico = true;
    m_arvore->collapseAll();
    // Only the ancestors of position manterAberto are reopened, from its parent up to the root;
    // the node itself stays collapsed. With an invalid position the whole tree stays collapsed.
    for (QTreeWidgetItem* p = No(manterAberto) ? No(manterAberto)->parent() : nullptr; p; p = p->parent())
        p->setExpanded(true);
    mostraSelecionado();
    m_programatico = false;
}

void frmNavegador::AtualizaNo(int indice, StatusTopico statusEdicao, const QString& titulo)
{
    // Both the stored status and the caption are rebuilt, and desenha keeps the bold of the
    // current topic.
    if (QTreeWidgetItem* no = No(indice))
        aplicaStatus(no, statusEdicao, titulo);
}
