#include "ImpressaoQt.h"
#include "foundation/tela.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {
class frmPrincipal : public QWidget {};
} // namespace

TEST(tela, RegistryFindsFormsByNameIgnoringCaseButNeverIndexZero)
{
    auto principal = std::make_unique<QWidget>();
    principal->setObjectName("MDIBravento");
    auto dialogo = std::make_unique<QWidget>();
    dialogo->setObjectName("frmPlncadma");
    RegistraForm(principal.get());
    RegistraForm(dialogo.get());
    RegistraForm(dialogo.get()); // once only
    EXPECT_EQ(FormsCarregados().size(), 2);
    EXPECT_FALSE(FormCarregado("MDIBravento"));
    EXPECT_TRUE(FormCarregado("FRMPLNCADMA"));
    EXPECT_EQ(ObtemForm("frmplncadma"), dialogo.get());
    EXPECT_EQ(ObtemForm("nada"), nullptr);

    dialogo.reset(); // a destroyed form leaves the list
    EXPECT_FALSE(FormCarregado("frmPlncadma"));
    EXPECT_EQ(FormsCarregados().size(), 1);
    RetiraForm(principal.get());
    EXPECT_TRUE(FormsCarregados().isEmpty());
}

TEST(tela, DescarregaFormClosesAndUnlists)
{
    auto principal = std::make_unique<QWidget>();
    auto f = std::make_unique<QWidget>();
    f->setObjectName("frmX");
    RegistraForm(principal.get());
    RegistraForm(f.get());
    f->show();
    DescarregaForm(nullptr);
    EXPECT_TRUE(FormCarregado("frmX"));
    DescarregaForm(f.get());
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(FormCarregado("frmX"));
    RetiraForm(principal.get());
}

TEST(tela, ReposicionaFormScalesFrom640x480)
{
    QWidget w;
    w.move(100, 50);
    ReposicionaForm(&w, QSize(640, 480));
    EXPECT_EQ(w.pos(), QPoint(100, 50));
    ReposicionaForm(&w, QSize(1024, 768));
    EXPECT_EQ(w.pos(), QPoint(160, 80));
    ReposicionaForm(nullptr, QSize(1024, 768));
}

TEST(tela, SelecionaTextoSelectsAll)
{
    QLineEdit e("abcdef");
    e.setSelection(1, 1);
    SelecionaTexto(&e);
    EXPECT_EQ(e.selectedText(), "abcdef");
    EXPECT_EQ(e.selectionStart(), 0);
}

TEST(tela, PastaExiste)
{
    EXPECT_TRUE(PastaExiste("/"));
    EXPECT_TRUE(PastaExiste(QString(BV_TEST_SOURCE_DIR)));
    EXPECT_TRUE(PastaExiste(QString(BV_TEST_SOURCE_DIR) + "/"));
    EXPECT_FALSE(PastaExiste("/nao/existe"));
    EXPECT_FALSE(PastaExiste(""));
}
