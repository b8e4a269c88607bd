// The yearly screens of the simplified family place their two grids side by
// side where the screen is wide enough, one above the other where it is not,
// so that a long item name is read whole in both grids at 1024 x 768 (the
// data-entry pane then is about 754 x 490) and at 1920 x 1080.
#include "ApoioSimp.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/simplified/AddSimp_frmEntCusVar.h"
#include "model/IFormularioED.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

namespace {

const QString NomeLongo = QStringLiteral("Pão francês artesanal de fermentação natural");

struct Tela {
    const char* chave;
};

class Disposicao : public SimpTeste, public ::testing::WithParamInterface<Tela> {
protected:
    // Whether the name in row 1 shows whole in the grid's name column.
    static bool nomeInteiro(GradeED& g)
    {
        QFont fonte(QStringLiteral("Liberation Sans"));
        fonte.setPointSizeF(10);
        return QFontMetrics(fonte).horizontalAdvance(NomeLongo) + 6 <= g.Grade().table()->columnWidth(0);
    }
};

} // namespace

TEST_P(Disposicao, NomeLongoLidoInteiroEmTelaEstreitaELarga)
{
    abre(QStringLiteral("SIMPLIFICADO"), 2, 4);
    ASSERT_FALSE(HasFatalFailure());
    IFormularioED* ed = mostra(QString::fromUtf8(GetParam().chave));
    ASSERT_NE(ed, nullptr);
    // In a pane of the main window, as the host shows it.
    QWidget janela;
    janela.resize(1700, 800);
    janela.show();
    QWidget* tela = ed->Janela();
    tela->setParent(&janela);
    tela->show();
    auto* itens = tela->findChild<GradeED*>(QStringLiteral("F1Cargos"));
    auto* valores = tela->findChild<GradeED*>(QStringLiteral("F1Valores"));
    ASSERT_TRUE(itens && valores);
    itens->DefineTexto(1, 1, NomeLongo);
    valores->DefineTexto(1, 1, NomeLongo);

    struct Caso {
        QSize painel;
        bool ladoALado;
    };
    for (const Caso& c : {Caso{{754, 490}, false}, Caso{{1650, 780}, true}, Caso{{754, 490}, false}}) {
        SCOPED_TRACE(c.painel.width());
        hospeda(tela, c.painel);
        const QRect ri(itens->mapTo(tela, QPoint()), itens->size());
        const QRect rv(valores->mapTo(tela, QPoint()), valores->size());
        if (c.ladoALado) {
            EXPECT_EQ(ri.top(), rv.top());
            EXPECT_LT(ri.right(), rv.left());
        } else {
            EXPECT_GT(rv.top(), ri.bottom());
        }
        EXPECT_TRUE(nomeInteiro(*itens));
        EXPECT_TRUE(nomeInteiro(*valores));
        // Nothing wider than the pane: no sideways scrolling.
        EXPECT_EQ(tela->width(), c.painel.width());
        EXPECT_LE(rv.right(), tela->width());
    }
    tela->hide();
    tela->setParent(nullptr); // the screen belongs to its family
}

INSTANTIATE_TEST_SUITE_P(Simplificado, Disposicao,
                         ::testing::Values(Tela{"ENTMOI"}, Tela{"AUTONOMOS"}, Tela{"ENTCUSFIX"}, Tela{"ENTREC"}),
                         [](const auto& i) { return std::string(i.param.chave); });

// Every screen of the family fits the pane of a 1024 x 768 screen (about
// 754 pixels wide) and of a 1366 x 768 one (about 1100) with a real plan:
// no sideways scroll bar there.
TEST_F(SimpTeste, TelasCabemNaLarguraDoPainelDe1024x768)
{
    abre(QStringLiteral("SIMPLIFICADO"), 3, 4);
    ASSERT_FALSE(HasFatalFailure());
    for (const QSize painel : {QSize(754, 490), QSize(1100, 490)})
        for (const char* chave :
             {"ENTINVINI", "ENTMOI", "AUTONOMOS", "ENTCUSFIX", "ENTCUSVAR", "ENTREC", "ESTCAP", "CENARIOS"}) {
            IFormularioED* ed = mostra(QString::fromLatin1(chave));
            ASSERT_NE(ed, nullptr) << chave;
            EXPECT_LE(larguraNoPainel(ed->Janela(), painel), painel.width())
                << chave << " " << painel.width();
        }
}

// The investments' total stands under the grid in view, with no scrolling,
// in the pane of a 1024 x 768 and of a 1366 x 768 screen.
TEST_F(SimpTeste, TotalDosInvestimentosEmVista)
{
    abre(QStringLiteral("SIMPLIFICADO"), 3, 4);
    ASSERT_FALSE(HasFatalFailure());
    IFormularioED* ed = mostra(QStringLiteral("ENTINVINI"));
    ASSERT_NE(ed, nullptr);
    QWidget* tela = ed->Janela();
    auto* total = tela->findChild<QLabel*>(QStringLiteral("lTotInvIni"));
    ASSERT_NE(total, nullptr);
    for (const QSize painel : {QSize(754, 490), QSize(1100, 490)}) {
        SCOPED_TRACE(painel.width());
        QWidget janela;
        janela.resize(painel);
        janela.show();
        QWidget* dono = tela->parentWidget();
        tela->setParent(&janela);
        tela->show();
        hospeda(tela, painel);
        const QRect r(total->mapTo(tela, QPoint()), total->size());
        EXPECT_TRUE(QRect(QPoint(), painel).contains(r)) << r.y() << "+" << r.height();
        tela->hide();
        tela->setParent(dono);
    }
}

// Choosing "Produto de terceiros" renames the cost caption; the cost fields
// stay where they were, so that a click aimed at one still reaches it.
TEST_F(SimpTeste, CamposDeCustoNaoMudamComOTipoDoProduto)
{
    abre(QStringLiteral("SIMPLIFICADO"), 3, 2);
    ASSERT_FALSE(HasFatalFailure());
    IFormularioED* ed = mostra(QStringLiteral("ENTCUSVAR"));
    auto* t = dynamic_cast<AddSimp_frmEntCusVar*>(ed);
    ASSERT_NE(t, nullptr);
    QWidget* tela = ed->Janela();
    QWidget janela;
    janela.resize(754, 490);
    janela.show();
    QWidget* dono = tela->parentWidget();
    tela->setParent(&janela);
    tela->show();
    hospeda(tela, QSize(754, 490));
    const auto posicoes = [t, tela] {
        QList<QRect> r;
        for (QLineEdit* c : {t->txtEmbalagem(), t->txtFretes(), t->txtCompraCustos()})
            r << QRect(c->mapTo(tela, QPoint()), c->size());
        return r;
    };
    const QList<QRect> antes = posicoes();
    t->Opt_com()->click();
    QApplication::processEvents();
    EXPECT_EQ(posicoes(), antes);
    t->Opt_fab()->click();
    QApplication::processEvents();
    EXPECT_EQ(posicoes(), antes);
    tela->hide();
    tela->setParent(dono);
}
