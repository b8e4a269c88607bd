// The data-entry host: a screen is stretched to the pane, and a screen whose
// minimum size is larger gets the scroll bars it needs.
#include "panes/frmEdicaoED.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    QSize minimo;
    bool vertical, horizontal;
};

class HospedeiroED : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        host.resize(400, 300);
        host.show();
        espessura = host.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, host.VScroll());
    }
    frmEdicaoED host;
    int espessura = 0;
};

} // namespace

TEST_P(HospedeiroED, BarrasConformeOTamanhoDaTela)
{
    const Caso& k = GetParam();
    auto* tela = new QWidget;
    tela->setMinimumSize(k.minimo);
    host.Hospeda(tela, QStringLiteral("ED"));
    EXPECT_EQ(tela->parentWidget(), &host);
    EXPECT_EQ(tela->pos(), QPoint(0, 0));
    EXPECT_EQ(tela->width(), std::max(400, k.minimo.width()));
    EXPECT_EQ(tela->height(), std::max(300, k.minimo.height()));
    EXPECT_EQ(host.VScroll()->isVisible(), k.vertical);
    EXPECT_EQ(host.HScroll()->isVisible(), k.horizontal);
    EXPECT_EQ(host.pCanto()->isVisible(), k.vertical && k.horizontal);
    const int extra = k.vertical && k.horizontal ? espessura : 0;
    if (k.vertical) {
        EXPECT_EQ(host.VScroll()->maximum(), k.minimo.height() - 300 + extra);
    }
    if (k.horizontal) {
        EXPECT_EQ(host.HScroll()->maximum(), k.minimo.width() - 400 + extra);
    }
}

INSTANTIATE_TEST_SUITE_P(Tamanhos, HospedeiroED,
                         ::testing::Values(Caso{"menor", QSize(200, 100), false, false},
                                           Caso{"alta", QSize(300, 700), true, false},
                                           Caso{"larga", QSize(900, 100), false, true},
                                           Caso{"grande", QSize(900, 700), true, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Scrolling moves the screen; resizing the pane puts it back at the corner.
TEST(HospedeiroEDRolagem, RolaEVoltaAoCantoAoRedimensionar)
{
    frmEdicaoED host;
    host.resize(400, 300);
    host.show();
    auto* tela = new QWidget;
    tela->setMinimumSize(900, 700);
    host.Hospeda(tela, QStringLiteral("ED"));
    host.VScroll()->setValue(120);
    host.HScroll()->setValue(50);
    EXPECT_EQ(tela->pos(), QPoint(-50, -120));
    host.resize(420, 320);
    EXPECT_EQ(tela->pos(), QPoint(0, 0));
    EXPECT_EQ(host.VScroll()->value(), 0);

    // A topic without a screen says so, and shows no bar.
    host.Hospeda(nullptr, QStringLiteral("ED"));
    const auto rotulos = host.findChildren<QLabel*>();
    ASSERT_EQ(rotulos.size(), 1);
    EXPECT_TRUE(rotulos.front()->isVisible());
    EXPECT_TRUE(rotulos.front()->text().contains(QStringLiteral("não está disponível")));
    EXPECT_FALSE(host.VScroll()->isVisible());
    EXPECT_FALSE(host.HScroll()->isVisible());
    EXPECT_FALSE(host.pCanto()->isVisible());
    delete tela;
}

// A screen whose layout needs more room than the minimum it declares (a
// long grid that never scrolls) is given that room and a scroll bar, never
// squeezed until its parts overlap.
TEST(HospedeiroEDLeiaute, TelaNuncaMenorQueSeuLeiaute)
{
    frmEdicaoED host;
    host.resize(400, 300);
    host.show();
    auto* tela = new QWidget;
    tela->setMinimumSize(200, 100);
    auto* alta = new QWidget(tela);
    alta->setFixedHeight(500);
    (new QVBoxLayout(tela))->addWidget(alta);
    host.Hospeda(tela, QStringLiteral("ED"));
    EXPECT_GE(tela->height(), 500);
    EXPECT_EQ(alta->geometry().height(), 500);
    EXPECT_TRUE(host.VScroll()->isVisible());
    EXPECT_FALSE(host.HScroll()->isVisible());

    // A layout that grows after the screen is hosted (rows shown, grids set
    // one above the other) is fitted again, and the pane stays where the
    // user had scrolled it.
    host.VScroll()->setValue(60);
    alta->setFixedHeight(900);
    QApplication::processEvents();
    EXPECT_GE(tela->height(), 900);
    EXPECT_EQ(alta->geometry().height(), 900);
    EXPECT_GE(host.VScroll()->maximum(), 900 - 300);
    EXPECT_EQ(host.VScroll()->value(), 60);
    EXPECT_EQ(tela->y(), -60);

    // Changes that leave its needs alone do not move it.
    host.VScroll()->setValue(80);
    alta->setToolTip(QStringLiteral("dica"));
    QApplication::processEvents();
    EXPECT_EQ(tela->y(), -80);
}

// The screens belong to their family: the host never destroys one, and one
// the family released while hosted leaves the host empty, not dangling.
TEST(HospedeiroEDPosse, TelaSobreviveAoHospedeiroEOHospedeiroATela)
{
    QWidget tela;
    {
        frmEdicaoED host;
        host.resize(300, 200);
        host.Hospeda(&tela, QStringLiteral("ENTMOI"));
        EXPECT_EQ(tela.parentWidget(), &host);
    }
    EXPECT_EQ(tela.parentWidget(), nullptr);

    frmEdicaoED host;
    host.resize(300, 200);
    auto* efemera = new QWidget;
    host.Hospeda(efemera, QStringLiteral("ENTMOI"));
    delete efemera;
    EXPECT_EQ(host.Tela(), nullptr);
    host.resize(320, 240);
    host.Redimensiona();
}
