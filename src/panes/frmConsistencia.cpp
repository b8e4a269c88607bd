/*
 * Puts the report model in a one-column tree and drives the on-the-fly timer. AtualizaAvisos
 * passes each check to the model, redraws the whole tree from the topic list and emits the new
 * title. Every item stores its topic's index, so a double click can ask the model for the topic
 * code. The single-shot timer and m_devida together track an owed check: a restart makes it owed,
 * a timeout or VerificacaoFeita clears it, and a pause stops the timer but leaves it owed.
 */
#include "panes/frmConsistencia.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Holds the topic's index in Topicos(), on topic items and finding items alike.
constexpr int PapelTopico = Qt::UserRole + 1;

QIcon iconeTopico()
{
    // Falls back to the second theme name when the theme lacks the first.
    return QIcon::fromTheme(QStringLiteral("view-form"), QIcon::fromTheme(QStringLiteral("document-edit")));
}
} // namespace

frmConsistencia::frmConsistencia(QWidget* parent)
    : QWidget(parent), m_arvore(new QTreeWidget(this)), m_onTheFly(new QTimer(this))
{
    setObjectName(QStringLiteral("frmConsistencia"));
    setWindowTitle(QStringLiteral("Resultado do Teste de Verificação dos Dados"));
    m_arvore->setObjectName(QStringLiteral("tvwInconsistencias"));
    m_arvore->setHeaderHidden(true);
    m_arvore->setColumnCount(1);
    m_arvore->setRootIsDecorated(true);
    m_arvore->setUniformRowHeights(true);
    m_arvore->setWordWrap(false);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_arvore);
    connect(m_arvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { duploClique(item); });

    // The first check runs five seconds after the pane is created.
    m_onTheFly->setObjectName(QStringLiteral("tmrConsistenciaOnTheFly"));
    // Fires once per start, so each restart schedules exactly one more check.
    m_onTheFly->setSingleShot(true);
    m_onTheFly->setInterval(IntervaloOnTheFlyMs);
    connect(m_onTheFly, &QTimer::timeout, this, &frmConsistencia::VerificaAgora);
    m_onTheFly->start();
}

void frmConsistencia::ReiniciaOnTheFly()
{
    // Marked as owed before the countdown, so a pause during the five seconds still leaves the
    // check owed.
    m_devida = true;
    m_onTheFly->stop();
    m_onTheFly->start();
}

void frmConsistencia::PausaOnTheFly()
{
    m_onTheFly->stop();
}

void frmConsistencia::VerificaAgora()
{
    // Cleared before the callback runs, so a restart the callback triggers is not undone
    // afterwards.
    VerificacaoFeita();
    // Without a callback, the check only counts as done.
    if (VerificaTelaAtual)
        VerificaTelaAtual();
}

void frmConsistencia::VerificacaoFeita()
{
    m_onTheFly->stop();
    m_devida = false;
}

int frmConsistencia::AtualizaAvisos(const TInconsistencia& lista)
{
    // The total before the merge decides whether the redraw scrolls.
    const int antes = m_relatorio.NumInconsistencias();
    const int n = m_relatorio.AtualizaAvisos(lista);
    // Scrolls only when the total grew. Example: 2 to 3 brings the findings into view, while 3 to
    // 2, or a finding replaced by another, keeps the reader's place.
    redesenha(n > antes);
    emit tituloAlterado(m_relatorio.Titulo());
    return n;
}

void frmConsistencia::redesenha(bool mostraAchados)
{
    // The tree is drawn anew on each pass; the reader's place stays put
    // unless new findings arrived, which are then brought into view.
    QScrollBar* barra = m_arvore->verticalScrollBar();
    // Saved before clear(), which resets the scroll position.
    const int posicao = barra->value();
    m_arvore->clear();
    const QIcon aviso = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const auto& topicos = m_relatorio.Topicos();
    QTreeWidgetItem* primeiroComAchado = nullptr;
    for (std::size_t k = 0; k < topicos.size(); ++k) {
        const auto& t = topicos[k];
        auto* no = new QTreeWidgetItem(m_arvore);
        no->setIcon(0, iconeTopico());
        // Stores k, the index CodigoTopico expects.
        no->setData(0, PapelTopico, int(k));
        no->setToolTip(0, t.titulo);
        // "Ok" appears only when the marker came and no finding is left.
        if (t.consistente && t.achados.empty()) {
            // The title followed by a green "Ok".
            no->setText(0, QString());
            auto* rotulo = new QLabel;
            rotulo->setTextFormat(Qt::RichText);
            // The title is escaped because the label renders rich text.
            rotulo->setText(t.titulo.toHtmlEscaped() + QStringLiteral(" <span style=\"color:#008000;font-weight:bold\">Ok</span>"));
            m_arvore->setItemWidget(no, 0, rotulo);
        } else {
            no->setText(0, t.titulo);
        }
        if (!t.achados.empty()) {
            no->setForeground(0, QColor(Qt::red));
            QFont f = no->font(0);
            f.setBold(true);
            no->setFont(0, f);
            // The first topic in list order that has findings.
            if (!primeiroComAchado)
                primeiroComAchado = no;
        }
        for (const auto& a : t.achados) {
            auto* filho = new QTreeWidgetItem(no, {a.texto});
            filho->setIcon(0, aviso);
            filho->setToolTip(0, a.texto);
            filho->setData(0, PapelTopico, int(k));
        }
        no->setExpanded(true);
    }
    if (mostraAchados && primeiroComAchado) {
        // Scrolls to the last finding, then to its topic. The second call brings the heading back
        // when the block is taller than the view.
        m_arvore->scrollToItem(primeiroComAchado->child(primeiroComAchado->childCount() - 1));
        m_arvore->scrollToItem(primeiroComAchado);
    } else {
        // Otherwise the saved position comes back; the scroll bar clamps it to the new range.
        barra->setValue(posicao);
    }
}

void frmConsistencia::duploClique(QTreeWidgetItem* item)
{
    // Does nothing without a callback.
    if (!item || !MoveParaTopico)
        return;
    // A topic item and its findings give the same index. A code of 0, from a bad index or a
    // non-numeric key, moves nowhere.
    const long codigo = m_relatorio.CodigoTopico(item->data(0, PapelTopico).toInt());
    if (codigo != 0)
        MoveParaTopico(codigo);
}
