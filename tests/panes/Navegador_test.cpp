// The navigator tree: nodes in summary order under their parents, status
// shown through item roles, titles as plain text.
#include "app/Navegador.h"
#include "panes/frmNavegador.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Each call builds a fresh list of four nodes (key, parent key, title, status): 1T. and 4T. have
// no parent, 2T. sits under 1T. and 3T. under 2T. The first two titles hold markup characters so
// the tests can check that titles stay literal.
std::vector<NoNavegador> nos()
{
    return {
        {QStringLiteral("1T."), QString(), QStringLiteral("Sumário <b>Executivo</b>"),
         StatusTopico::Concluido},
        {QStringLiteral("2T."), QStringLiteral("1T."), QStringLiteral("Empresa & sócios"),
         StatusTopico::EmEdicao},
        {QStringLiteral("3T."), QStringLiteral("2T."), QStringLiteral("Histórico"), StatusTopico::Ignorado},
        {QStringLiteral("4T."), QString(), QStringLiteral("Mercado"), StatusTopico::EmEdicao},
    };
}
} // namespace

TEST(Navegador, NosNaOrdemComPaisETitulosLiterais)
{
    frmNavegador n;
    ASSERT_TRUE(n.Carrega(nos()));
    EXPECT_EQ(n.Quantidade(), 4);
    // Only 1T. and 4T. have an empty parent key, so two of the four nodes are top-level and the
    // other two nest below them.
    EXPECT_EQ(n.tNavegador()->topLevelItemCount(), 2);
    // No takes a 1-based position in load order, so No(1) is 1T. and No(2) is 2T.
    EXPECT_EQ(n.No(2)->parent(), n.No(1));
    EXPECT_EQ(n.No(3)->parent(), n.No(2));
    // The title's tags come back unchanged as the item text, so they are not rendered as rich
    // text.
    EXPECT_EQ(n.No(1)->text(0), QStringLiteral("Sumário <b>Executivo</b>"));
    EXPECT_EQ(n.No(3)->data(0, frmNavegador::PapelChave).toString(), QStringLiteral("3T."));
}

TEST(Navegador, StatusEmPapeis)
{
    frmNavegador n;
    n.Carrega(nos());
    // The expected marks for each status: Concluido (node 1) gives bold green, EmEdicao (node 2)
    // gives no marks, and Ignorado (node 3) gives struck-out dark red.
    struct Caso {
        int indice;
        bool negrito, riscado;
        QColor cor;
    } casos[] = {
        {1, true, false, QColor(0, 128, 0)},
        {2, false, false, QColor()},
        {3, false, true, QColor(192, 0, 0)},
    };
    for (const Caso& c : casos) {
        QTreeWidgetItem* no = n.No(c.indice);
        EXPECT_EQ(no->font(0).bold(), c.negrito) << c.indice;
        EXPECT_EQ(no->font(0).strikeOut(), c.riscado) << c.indice;
        const QVariant cor = no->data(0, Qt::ForegroundRole);
        // An invalid expected colour means the item must have no foreground role at all, not
        // merely a default brush.
        if (c.cor.isValid())
            EXPECT_EQ(cor.value<QBrush>().color(), c.cor) << c.indice;
        else
            EXPECT_FALSE(cor.isValid()) << c.indice;
    }
    // Changing a status replaces the marks; the current-topic bold stays.
    n.DefineNegrito(3, true);
    // The node goes from Ignorado to Concluido here, so the strike must be cleared and the title
    // replaced along with the status.
    n.AtualizaNo(3, StatusTopico::Concluido, QStringLiteral("Histórico revisto"));
    EXPECT_FALSE(n.No(3)->font(0).strikeOut());
    EXPECT_TRUE(n.No(3)->font(0).bold());
    EXPECT_EQ(n.No(3)->text(0), QStringLiteral("Histórico revisto"));
    n.AtualizaNo(3, StatusTopico::EmEdicao, QStringLiteral("Histórico"));
    // EmEdicao has no bold of its own, so the bold here can come only from the earlier
    // DefineNegrito call.
    EXPECT_TRUE(n.No(3)->font(0).bold());
    n.DefineNegrito(3, false);
    EXPECT_FALSE(n.No(3)->font(0).bold());
}

// Each node is drawn from the caption markup of its status
// (FormataNoNavegador, the one place that decides how a status looks): the
// text, weight, strike and colour a markup names are what the node shows.
TEST(Navegador, NoDesenhadoDaMarcacao)
{
    frmNavegador n;
    ASSERT_TRUE(n.Carrega(nos()));
    // k runs over the same 1-based positions as No, and k - 1 indexes the matching entry of nos().
    for (int k = 1; k <= 4; ++k) {
        const NoNavegador d = nos()[static_cast<size_t>(k - 1)];
        EXPECT_EQ(n.No(k)->data(0, frmNavegador::PapelMarcacao).toString(),
                  FormataNoNavegador(d.statusEdicao, d.titulo))
            << k;
    }
    // Each case pairs a markup with what the node must show: &amp; and escaped tags decode to
    // literal text, Bold and Strikethrough set the font, and Green must come out as (0,128,0).
    const struct {
        const char* marcacao;
        QString texto;
        bool negrito, riscado;
        QColor cor;
    } casos[] = {
        {"<TextBlock><Run Foreground='Blue'>Mercado &amp; cia</Run></TextBlock>",
         QStringLiteral("Mercado & cia"), false, false, QColor(Qt::blue)},
        {"<TextBlock><Bold><Run Foreground=\"Green\" TextDecorations=\"Strikethrough\">Vendas</Run></Bold>"
         "</TextBlock>",
         QStringLiteral("Vendas"), true, true, QColor(0, 128, 0)},
        {"<TextBlock>&lt;b&gt;Mercado&lt;/b&gt;</TextBlock>", QStringLiteral("<b>Mercado</b>"), false, false,
         QColor()},
    };
    for (const auto& c : casos) {
        // The node is addressed by key, and every case rewrites the same node, so the last case
        // also proves that the bold, strike and colour from the case before it are cleared.
        ASSERT_TRUE(n.DefineMarcacao(QStringLiteral("4T."), QString::fromUtf8(c.marcacao)));
        QTreeWidgetItem* no = n.No(4);
        EXPECT_EQ(no->text(0), c.texto) << c.marcacao;
        EXPECT_EQ(no->font(0).bold(), c.negrito) << c.marcacao;
        EXPECT_EQ(no->font(0).strikeOut(), c.riscado) << c.marcacao;
        const QVariant cor = no->data(0, Qt::ForegroundRole);
        if (c.cor.isValid())
            EXPECT_EQ(cor.value<QBrush>().color(), c.cor) << c.marcacao;
        else
            EXPECT_FALSE(cor.isValid()) << c.marcacao;
    }
    // A key that matches no loaded node is refused with false.
    EXPECT_FALSE(n.DefineMarcacao(QStringLiteral("9T."), QStringLiteral("<TextBlock>x</TextBlock>")));
}

TEST(Navegador, CliqueERecolhimentoAvisamAPosicao)
{
    frmNavegador n;
    n.Carrega(nos());
    // The tree is expanded first so that setExpanded(false) on node 2 below is a real change that
    // can be reported.
    n.Expande();
    QSignalSpy escolhido(&n, &frmNavegador::NoEscolhido);
    QSignalSpy recolhido(&n, &frmNavegador::NoRecolhido);
    // Emitting itemClicked directly stands in for a mouse click; the signal carries the node's
    // 1-based position, here 3.
    emit n.tNavegador()->itemClicked(n.No(3), 0);
    ASSERT_EQ(escolhido.size(), 1);
    EXPECT_EQ(escolhido[0][0].toInt(), 3);
    n.No(2)->setExpanded(false);
    ASSERT_EQ(recolhido.size(), 1);
    EXPECT_EQ(recolhido[0][0].toInt(), 2);
    // Collapsing all keeps the ascendants of the current topic open and is
    // no user action.
    n.Recolhe(3);
    EXPECT_TRUE(n.No(1)->isExpanded());
    EXPECT_TRUE(n.No(2)->isExpanded());
    EXPECT_EQ(recolhido.size(), 1);
}

// Each node shows the image of its topic's class, a heading its own.
TEST(NavegadorImagens, ImagemPorClasseECabecalho)
{
    struct Caso {
        const char* classe;
        bool cabecalho;
        int imagem;
    };
    // T and P pick a different image for a heading, E gives the same image either way, and an
    // unknown class gives 0.
    const Caso casos[] = {{"T", true, 20006}, {"T", false, 20002}, {"P", true, 20005},
                          {"P", false, 20003}, {"E", true, 20004}, {"E", false, 20004},
                          {"X", false, 0}};
    std::vector<NoNavegador> nos;
    int k = 0;
    for (const Caso& c : casos) {
        EXPECT_EQ(frmNavegador::ImagemNo(ClasseTopicoDoBanco(QLatin1String(c.classe)), c.cabecalho), c.imagem)
            << c.classe;
        NoNavegador n;
        // The pre-increment gives keys 1T. to 7T. and leaves k at 7, the number of cases, which
        // the check loop below relies on.
        n.chave = QStringLiteral("%1T.").arg(++k);
        n.titulo = QStringLiteral("Tópico %1").arg(k);
        n.classe = ClasseTopicoDoBanco(QLatin1String(c.classe));
        n.cabecalho = c.cabecalho;
        nos.push_back(n);
    }
    frmNavegador navegador;
    ASSERT_TRUE(navegador.Carrega(nos));
    // The image role holds the same value that ImagemNo returns for the node's class and heading
    // flag.
    for (int i = 1; i <= k; ++i)
        EXPECT_EQ(navegador.No(i)->data(0, frmNavegador::PapelImagem).toInt(), casos[i - 1].imagem) << i;
}

// The arrow keys move the highlight only; Enter opens the highlighted topic.
TEST(Navegador, SetasSoDestacamEnterAbre)
{
    frmNavegador n;
    n.Carrega(nos());
    n.Expande();
    // The form is shown so that the tree can take focus and receive the key clicks.
    n.show();
    QSignalSpy escolhido(&n, &frmNavegador::NoEscolhido);
    QTreeWidget* arvore = n.tNavegador();
    arvore->setFocus();
    arvore->setCurrentItem(n.No(1));
    // With every node expanded, two presses of Down move from node 1 through node 2 to node 3 in
    // display order.
    QTest::keyClick(arvore, Qt::Key_Down);
    QTest::keyClick(arvore, Qt::Key_Down);
    EXPECT_EQ(escolhido.size(), 0);
    EXPECT_EQ(arvore->currentItem(), n.No(3));
    // Return emits NoEscolhido for the highlighted item, so the position is 3.
    QTest::keyClick(arvore, Qt::Key_Return);
    ASSERT_EQ(escolhido.size(), 1);
    EXPECT_EQ(escolhido[0][0].toInt(), 3);
}
