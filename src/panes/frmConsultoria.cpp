/*
 * Builds the expert-opinion pane: a tree listing the catalogue contents for one topic, with
 * buttons to open the selected content and to ask for suggestions. CarregaAcervo must run first,
 * since it reads the catalogue workbook into m_acervo. Each AtualizaOpiniaoEspecialistas call then
 * filters that workbook through ConteudosDoTopico. It merges the result into the tree, keeping the
 * rows m_lista and the items' UserRole data refer to. Opening a content looks up its address in
 * m_lista by catalogue row, vets it with EnderecoPermitido and hands the resulting URL to Abridor.
 */
#include "panes/frmConsultoria.h"

#include "foundation/AbreExterno.h"
#include "foundation/EnderecosWeb.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlPlanFunc.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {

// Row 1 holds a numeric topic code in each column from 9 up to 200; the search stops at the first
// cell reading 0.
constexpr int PrimeiraColunaTopico = 9;
constexpr int UltimaColunaTopico = 200;
// Content rows run from 3 up to 1000; the first row whose column 3 is blank ends the catalogue.
constexpr int PrimeiraLinha = 3;
constexpr int UltimaLinha = 1000;

// Number cells become text through invariantNumber, text cells keep their text, and any other cell
// gives an empty string.
QString texto(const Workbook& w, int r, int c)
{
    const Value v = w.value(w.Sheet(), r, c);
    if (v.isNumber())
        return bv::sheet::invariantNumber(v.number);
    return v.isText() ? v.text : QString();
}

// The desktop theme's icon is used when the theme has one, otherwise the style's standard icon;
// ids 1, 2, 4 and 5 have their own icon and every other id, such as 3, gets the default one.
QIcon iconeDoTipo(int id)
{
    QStyle* s = QApplication::style();
    switch (id) {
    case 1:
        return QIcon::fromTheme(QStringLiteral("video-x-generic"), s->standardIcon(QStyle::SP_MediaPlay));
    case 2:
        return QIcon::fromTheme(QStringLiteral("text-x-generic"), s->standardIcon(QStyle::SP_FileIcon));
    case 4:
        return QIcon::fromTheme(QStringLiteral("x-office-presentation"),
                                s->standardIcon(QStyle::SP_FileDialogDetailedView));
    case 5:
        return QIcon::fromTheme(QStringLiteral("audio-x-generic"), s->standardIcon(QStyle::SP_MediaVolume));
    default:
        return QIcon::fromTheme(QStringLiteral("text-html"), s->standardIcon(QStyle::SP_FileDialogInfoView));
    }
}

} // namespace

// Example: with row 1 holding 101, 102 and 0 in columns 9 to 11, topic 102 selects column 10,
// while topic 103 reaches the 0 in column 11 and returns an empty list.
std::vector<ConteudoAcervo> ConteudosDoTopico(const Workbook& acervo, qint64 topico)
{
    std::vector<ConteudoAcervo> lista;
    const int planilha = acervo.Sheet();
    int coluna = 0;
    for (int c = PrimeiraColunaTopico; c <= UltimaColunaTopico; ++c) {
        const double codigo = NumeroArmazenado(acervo.value(planilha, 1, c));
        // Checked before the match, so a topic code of 0 never selects a column.
        if (codigo == 0)
            break;
        if (codigo == double(topico)) {
            coluna = c;
            break;
        }
    }
    if (!coluna)
        return lista;
    // Rows are visited in ascending order, so the returned list is sorted by linha, which the
    // merge in AtualizaOpiniaoEspecialistas relies on.
    for (int r = PrimeiraLinha; r <= UltimaLinha; ++r) {
        if (acervo.value(planilha, r, 3).isBlank())
            break;
        if (acervo.value(planilha, r, coluna).isBlank())
            continue;
        ConteudoAcervo c;
        c.linha = r;
        c.rotulo = texto(acervo, r, 2);
        c.tipo = texto(acervo, r, 4);
        c.titulo = texto(acervo, r, 5);
        c.autor = texto(acervo, r, 6);
        c.descricao = texto(acervo, r, 7);
        c.endereco = texto(acervo, r, 8);
        lista.push_back(c);
    }
    return lista;
}

int TipoConteudoIcone(const QString& tipo)
{
    const QString t = tipo.trimmed().toUpper();
    if (t == QStringLiteral("VÍDEO"))
        return 1;
    if (t == QStringLiteral("ÁUDIO"))
        return 5;
    if (t == QStringLiteral("APRESENTAÇÃO"))
        return 4;
    if (t == QStringLiteral("TEXTO"))
        return 2;
    return 3;
}

QString TextoConteudo(const ConteudoAcervo& c)
{
    // Each catalogue field is HTML-escaped so that its text is never read as markup by the
    // rich-text label.
    return QStringLiteral("&nbsp;%1<span style='color:gray'>&nbsp;|&nbsp;</span><b>%2</b>&nbsp;|&nbsp;%3")
        .arg(c.titulo.toHtmlEscaped(), c.autor.toHtmlEscaped(), c.rotulo.toHtmlEscaped());
}

std::optional<QUrl> EnderecoPermitido(const QString& endereco, const QString& pastaPrograma,
                                      const QString& pastaDocumentacao)
{
    const QString e = endereco.trimmed();
    if (e.isEmpty())
        return std::nullopt;
    const QUrl url(e, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // A web address is accepted only when it parses in strict mode, is valid and has a non-empty
    // host.
    if ((esquema == QLatin1String("http") || esquema == QLatin1String("https")) && url.isValid() &&
        !url.host().isEmpty())
        return url;
    // A one-letter scheme, as a drive letter such as "C:" parses, is not rejected here and falls
    // through to the path check below.
    if (!esquema.isEmpty() && esquema.size() > 1) // another scheme (file:, mailto:, javascript:...)
        return std::nullopt;
    // A document: inside the documentation folder once every link and ".."
    // is resolved, and a file that exists.
    const QString caminho = QDir::isAbsolutePath(e) ? e : QDir(pastaPrograma).filePath(e);
    const QFileInfo arquivo(caminho);
    const QString real = arquivo.canonicalFilePath();
    const QString documentos = QFileInfo(pastaDocumentacao).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, and it resolves links and "..".
    // The trailing '/' stops a sibling folder from matching: with documentos "/p/Docs",
    // "/p/Docs2/a.pdf" is refused.
    if (real.isEmpty() || documentos.isEmpty() || !arquivo.isFile() ||
        !real.startsWith(documentos + QLatin1Char('/')))
        return std::nullopt;
    return QUrl::fromLocalFile(real);
}

frmConsultoria::frmConsultoria(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmConsultoria"));
    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(3, 3, 15, 3);
    tvwAcervo = new QTreeWidget(this);
    tvwAcervo->setObjectName(QStringLiteral("tvwAcervo"));
    tvwAcervo->setHeaderHidden(true);
    tvwAcervo->setRootIsDecorated(false);
    tvwAcervo->setColumnCount(1);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setStyleHint(QFont::SansSerif);
    tvwAcervo->setFont(tahoma);
    raiz->addWidget(tvwAcervo, 1);
    auto* botoes = new QVBoxLayout;
    bOk = new QPushButton(QStringLiteral("&Visualizar o conteúdo selecionado..."), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setEnabled(false);
    bSugerir = new QPushButton(QStringLiteral("Sugerir ou &compartilhar conteúdos..."), this);
    bSugerir->setObjectName(QStringLiteral("bSugerir"));
    botoes->addWidget(bOk);
    botoes->addWidget(bSugerir);
    botoes->addStretch(1);
    raiz->addLayout(botoes);

    // The default opener hands the URL to the system; replacing Abridor changes how every accepted
    // address is opened.
    Abridor = [](const QUrl& url) { AbreComOSistema(url); };
    connect(bOk, &QPushButton::clicked, this, &frmConsultoria::AbreSelecionado);
    connect(bSugerir, &QPushButton::clicked, this, &frmConsultoria::Sugerir);
    // Clicks and keyboard moves both go through clique, so OK is enabled and the tooltip updated
    // whichever way an item becomes current.
    connect(tvwAcervo, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { clique(i); });
    connect(tvwAcervo, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) { clique(i); });
    connect(tvwAcervo, &QTreeWidget::itemDoubleClicked, this, [this] { AbreSelecionado(); });
}

// A missing file and a load that throws end the same way: the tree is left empty and disabled, OK
// is disabled and false is returned.
bool frmConsultoria::CarregaAcervo(const QString& arquivo)
{
    // The lines shown are rows of the catalogue read before.
    tvwAcervo->clear();
    m_lista.clear();
    bool ok = false;
    try {
        if (QFileInfo(arquivo).isFile()) {
            m_acervo.load(arquivo);
            ok = true;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        m_acervo.reset();
        MsgBox(QStringLiteral("Não foi possível localizar acervo de opinião dos especialistas. A instalação pode "
                              "estar corrompida."),
               Botoes::Ok, Icone::Critico, QStringLiteral("Atenção"));
        tvwAcervo->setEnabled(false);
        bOk->setEnabled(false);
        return false;
    }
    tvwAcervo->setEnabled(true);
    return true;
}

void frmConsultoria::AtualizaOpiniaoEspecialistas(qint64 P_Topico)
{
    // Example: items for rows 3, 5 and 8, and a new list for rows 5 and 6. Row 3 is deleted, row 5
    // is kept and row 6 is inserted before 8. The tail loop then removes 8, leaving 5 and 6.
    std::vector<ConteudoAcervo> lista = ConteudosDoTopico(m_acervo, P_Topico);
    // The lines the topic before listed too stay as they are (a line's rich
    // text is laid out when it is made); the others go or come in their
    // place. Both lists follow the catalogue's rows.
    int i = 0;
    for (const ConteudoAcervo& c : lista) {
        // Items whose row is lower than the next wanted row are absent from the new list, since
        // both sequences ascend.
        while (i < tvwAcervo->topLevelItemCount() && linhaDoItem(i) < c.linha)
            delete tvwAcervo->takeTopLevelItem(i);
        if (i >= tvwAcervo->topLevelItemCount() || linhaDoItem(i) != c.linha)
            criaItem(i, c);
        ++i;
    }
    while (tvwAcervo->topLevelItemCount() > i)
        delete tvwAcervo->takeTopLevelItem(tvwAcervo->topLevelItemCount() - 1);
    m_lista = std::move(lista);
    // As a list made anew: nothing chosen, from its top.
    tvwAcervo->setCurrentItem(nullptr);
    tvwAcervo->clearSelection();
    tvwAcervo->scrollToTop();
    tvwAcervo->setToolTip(QString());
    bOk->setEnabled(tvwAcervo->currentItem() != nullptr && tvwAcervo->currentItem()->isSelected());
}

int frmConsultoria::linhaDoItem(int posicao) const
{
    // Reads the row stored by criaItem under Qt::UserRole; posicao must be below
    // topLevelItemCount, because a missing item would be dereferenced.
    return tvwAcervo->topLevelItem(posicao)->data(0, Qt::UserRole).toInt();
}

void frmConsultoria::criaItem(int posicao, const ConteudoAcervo& c)
{
    auto* item = new QTreeWidgetItem;
    item->setData(0, Qt::UserRole, c.linha);
    item->setIcon(0, icone(TipoConteudoIcone(c.tipo)));
    item->setToolTip(0, c.tipo + QStringLiteral(": ") + c.descricao);
    // The line is rich text shown by a label; the item keeps the plain
    // text for accessibility and keyboard search.
    item->setText(0, QString());
    item->setData(0, Qt::AccessibleTextRole, c.titulo + QStringLiteral(" | ") + c.autor);
    tvwAcervo->insertTopLevelItem(posicao, item);
    auto* rotulo = new QLabel(TextoConteudo(c));
    rotulo->setTextFormat(Qt::RichText);
    // The label lets mouse events through so that clicks and double clicks still reach the tree
    // item beneath it.
    rotulo->setAttribute(Qt::WA_TransparentForMouseEvents);
    tvwAcervo->setItemWidget(item, 0, rotulo);
}

const QIcon& frmConsultoria::icone(int id)
{
    // The style draws its icons anew at each request.
    QIcon& i = m_icones[std::size_t(std::clamp(id, 0, int(m_icones.size()) - 1))];
    if (i.isNull())
        i = iconeDoTipo(id);
    return i;
}

void frmConsultoria::clique(QTreeWidgetItem* item)
{
    if (!item)
        return;
    bOk->setEnabled(true);
    const int linha = item->data(0, Qt::UserRole).toInt();
    // Only the tree's tooltip changes, to the entry with the same row; when no entry matches, the
    // tooltip stays as it was.
    for (const ConteudoAcervo& c : m_lista)
        if (c.linha == linha)
            tvwAcervo->setToolTip(c.tipo + QStringLiteral(": ") + c.descricao);
}

void frmConsultoria::AbreSelecionado()
{
    QTreeWidgetItem* item = tvwAcervo->currentItem();
    if (!item)
        return;
    const int linha = item->data(0, Qt::UserRole).toInt();
    for (const ConteudoAcervo& c : m_lista) {
        if (c.linha != linha)
            continue;
        const std::optional<QUrl> url = EnderecoPermitido(c.endereco, PastaPrograma(), PastaDocumentacao());
        if (!url) {
            MsgBox(QStringLiteral("Não foi possível abrir este conteúdo: o endereço \"%1\" não é uma página da "
                                  "internet nem um documento da pasta de documentação do programa.")
                       .arg(c.endereco),
                   Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção"));
            return;
        }
        // An empty Abridor makes an accepted address do nothing.
        if (Abridor)
            Abridor(*url);
        return;
    }
}

void frmConsultoria::Sugerir()
{
    // The contact address comes from EmailContato and is appended after the message text.
    MsgBox(QStringLiteral("Se você é um professor, especialista, consultor ou empreendedor experiente, você tem "
                          "muito a ajudar outros empreendedores e usuários do Bravento. \n\nEnvie suas críticas, "
                          "sugestões ou troque idéias sobre conteúdos que poderiam ser listados neste espaço para a "
                          "Equipe de Desenvolvimento do Bravento, através do e-mail ") +
               EmailContato(),
           Botoes::Ok, Icone::Informacao, QStringLiteral("Opinião dos Especialistas - Como Contribuir?"));
}
