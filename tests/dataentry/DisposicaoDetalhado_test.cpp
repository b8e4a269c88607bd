// Every detailed screen fits the data-entry pane of a 1024 x 768 screen
// (about 754 x 490 pixels) with a real plan's three products: no sideways
// scroll bar there; the products, revenues, investments and capital screens
// need no vertical one either.
#include "ApoioDetalhado.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {

class DisposicaoDetalhada : public TelaDetalhadaTeste {};

struct Caso {
    const char* chave;
    bool cabeNaAltura;
};

} // namespace

TEST_F(DisposicaoDetalhada, TelasCabemNoPainelDe1024x768)
{
    const QSize painel(754, 490);
    abre(QStringLiteral("UNIVERSAL"), 3, 4);
    for (const Caso& c : {Caso{"ENTINVINI", true}, Caso{"ENTMOI", false}, Caso{"AUTONOMOS", false},
                          Caso{"DIRETORIA", false}, Caso{"ENTCUSVAR", true}, Caso{"ENTCUSFIX", false},
                          Caso{"ENTREC", true}, Caso{"ENTIMP", false}, Caso{"ESTCAP", true},
                          Caso{"CENARIOS", false}}) {
        IFormularioED* f = mostra(QString::fromLatin1(c.chave));
        ASSERT_NE(f, nullptr) << c.chave;
        QWidget* w = f->Janela();
        EXPECT_LE(larguraNoPainel(w, painel), painel.width()) << c.chave;
        if (c.cabeNaAltura) {
            EXPECT_LE(std::max(w->minimumHeight(), w->minimumSizeHint().height()), painel.height()) << c.chave;
        }
    }
}

// In that pane every column of the investments grid is in view beside its
// vertical scroll bar: no sideways scroll bar under it.
TEST_F(DisposicaoDetalhada, InvestimentosSemRolagemLateralNoPainelDe1024x768)
{
    abre(QStringLiteral("UNIVERSAL"), 3, 4);
    IFormularioED* f = mostra(QStringLiteral("ENTINVINI"));
    ASSERT_NE(f, nullptr);
    QWidget* w = f->Janela();
    QWidget* dono = w->parentWidget();
    QWidget janela;
    janela.resize(754, 490);
    janela.show();
    w->setParent(&janela);
    w->show();
    hospeda(w, QSize(754, 490));
    // The first tab's, "Investimento Inicial".
    GradeED* grade = nullptr;
    for (GradeED* g : w->findChildren<GradeED*>(QStringLiteral("F1InvIni")))
        if (g->isVisible())
            grade = g;
    ASSERT_NE(grade, nullptr);
    const QTableView* t = grade->Grade().table();
    EXPECT_TRUE(t->verticalScrollBar()->isVisible());
    EXPECT_LE(t->horizontalHeader()->length(), t->viewport()->width());
    EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
    w->hide();
    w->setParent(dono);
}
