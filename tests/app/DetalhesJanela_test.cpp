// Small things a new user meets in the real window: the tip of a refused
// entry shows by its field, also where the field lies far to the right; the
// toolbar's overflow panel closes when another topic shows; a number shows
// one way, as typed and as read after the plan is opened again, in both
// families of screens.
#include "TelasJanela.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEstCap.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/CampoNumeroED.h"
#include "dataentry/simplified/AddSimp_frmEntMOI.h"
#include "dataentry/simplified/AddSimp_frmEstCap.h"
#include "foundation/Comando.h"
#include "shell/mdlCommandBars.h"
#include "widgets/CampoNumero.h"

#include <algorithm>

#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace {

// Types a field's text and leaves it with Tab.
void digitaCampo(QLineEdit* campo, const QString& texto)
{
    DigitacaoED::mostraPagina(campo);
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Tab);
    QApplication::processEvents();
}

class DetalhesJanela : public TelasJanela {
protected:
    DetalhesJanela() : TelasJanela(QStringLiteral("Detalhes.plnx")) {}
};

class DetalhesSimplificado : public TelasJanela {
protected:
    DetalhesSimplificado() : TelasJanela(QStringLiteral("DetalhesSimp.plnx"), QStringLiteral("SIMPLIFICADO"))
    {}
};

} // namespace

// A refused change of a scenario, in a window as wide as the screen: the tip
// lies under the field, from its left edge, within the screen; the text that
// would run past the screen's edge goes on the next line instead of the
// whole tip going over to the far left of the window.
TEST_F(DetalhesJanela, DicaDoCenarioFicaJuntoAoCampo)
{
    abreNaJanela();
    const QRect tela = janela->screen()->geometry();
    janela->setGeometry(tela);
    QApplication::processEvents();
    auto* c = vaiPara<AddSimp_frmCenarios>(QStringLiteral("CENARIOS"));
    ASSERT_NE(c, nullptr);
    auto* campo = c->findChild<QLineEdit*>(QStringLiteral("txtIndice_2"));
    ASSERT_NE(campo, nullptr);
    const QRect noCampo(campo->mapToGlobal(QPoint(0, 0)), campo->size());
    ASSERT_GT(noCampo.left(), tela.left() + tela.width() / 4) << "the field lies right of the navigator";
    digitaCampo(campo, QStringLiteral("uns vinte e cinco"));
    EXPECT_FALSE(campoed::UltimaDica(campo).isEmpty());
    QWidget* dica = nullptr;
    for (int i = 0; i < 50 && !(dica = DicaVisivel()); ++i)
        QTest::qWait(10);
    ASSERT_NE(dica, nullptr);
    // Beside the field, on the screen, over neither the field nor the one
    // the cursor went to.
    const QRect r = dica->geometry();
    EXPECT_TRUE(tela.contains(r)) << r.left() << "," << r.top() << " " << r.width() << "x" << r.height();
    EXPECT_FALSE(r.intersects(noCampo));
    if (QWidget* foco = QApplication::focusWidget(); foco && foco != campo) {
        EXPECT_FALSE(r.intersects(QRect(foco->mapToGlobal(QPoint(0, 0)), foco->size())));
    }
    const int folgaX = std::max({0, noCampo.left() - r.right(), r.left() - noCampo.right()});
    const int folgaY = std::max({0, noCampo.top() - r.bottom(), r.top() - noCampo.bottom()});
    EXPECT_LT(folgaX + folgaY, 40) << "the tip stays next to its field";
}

// A toolbar too long for the window (the formatting one at 1024 pixels on
// the desktop) opens the rest of its buttons over the window from its "»".
// Another topic shown closes that panel, so that it hides nothing of the
// next screen.
TEST_F(DetalhesJanela, PainelDaBarraFechaAoTrocarDeTopico)
{
    abreNaJanela();
    ASSERT_TRUE(main->NavegadorMoverPara(int(posicao(ClasseTopico::Texto))));
    QToolBar* formatacao = janela->Comandos().BarraFerramentas(IdBarraFormatacao);
    ASSERT_NE(formatacao, nullptr);
    // The desktop's fonts make it a little longer than the window at 1024
    // pixels; here a wide widget at its end does.
    janela->resize(1024, 700);
    auto* largo = new QWidget;
    largo->setFixedSize(1024, 8);
    formatacao->addWidget(largo);
    QApplication::processEvents();
    QToolButton* mais = nullptr;
    for (auto* botao : formatacao->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        if (botao->isVisible())
            mais = botao;
    ASSERT_NE(mais, nullptr) << "the toolbar overflows";
    QTest::mouseClick(mais, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(mais->isChecked()) << "the panel opened";
    janela->ExecutaAcao(Comando::ProximoTopico);
    QApplication::processEvents();
    EXPECT_FALSE(mais->isChecked()) << "the panel closed with the topic";
    // One row of buttons again, none over the screen below.
    EXPECT_LT(formatacao->height(), 2 * formatacao->sizeHint().height());
}

// The social charges, the attractiveness rate and the loan's rate of the
// simplified screens show as the detailed screens show theirs, two
// decimals, when typed and when read after the plan is opened again.
TEST_F(DetalhesSimplificado, EncargosETaxasMostramUmFormato)
{
    abreNaJanela();
    auto* moi = vaiPara<AddSimp_frmEntMOI>(QStringLiteral("ENTMOI"));
    ASSERT_NE(moi, nullptr);
    digitaCampo(moi->tEncargos(), QStringLiteral("35"));
    EXPECT_EQ(moi->tEncargos()->text(), QStringLiteral("35,00"));
    auto* cap = vaiPara<AddSimp_frmEstCap>(QStringLiteral("ESTCAP"));
    ASSERT_NE(cap, nullptr);
    digitaCampo(cap->txtAtratividade(), QStringLiteral("12"));
    EXPECT_EQ(cap->txtAtratividade()->text(), QStringLiteral("12,00"));
    DigitacaoED::mostraPagina(cap->chkEmprestimo());
    if (!cap->chkEmprestimo()->isChecked())
        cap->chkEmprestimo()->click();
    digitaCampo(cap->txtTaxa(), QStringLiteral("1,5"));
    EXPECT_EQ(cap->txtTaxa()->text(), QStringLiteral("1,50"));
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        saiDoTopico();
        salvaFechaReabre();
        moi = vaiPara<AddSimp_frmEntMOI>(QStringLiteral("ENTMOI"));
        ASSERT_NE(moi, nullptr);
        EXPECT_EQ(moi->tEncargos()->text(), QStringLiteral("35,00"));
        cap = vaiPara<AddSimp_frmEstCap>(QStringLiteral("ESTCAP"));
        ASSERT_NE(cap, nullptr);
        EXPECT_EQ(cap->txtAtratividade()->text(), QStringLiteral("12,00"));
        EXPECT_EQ(cap->txtTaxa()->text(), QStringLiteral("1,50"));
    }
}

// The detailed screens' own: the same charges and minimum return.
TEST_F(DetalhesJanela, EncargosETaxaMinimaDoDetalhadoNoMesmoFormato)
{
    abreNaJanela();
    auto* moi = vaiPara<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"));
    ASSERT_NE(moi, nullptr);
    digitaCampo(moi->tEncMOD(), QStringLiteral("35"));
    EXPECT_EQ(moi->tEncMOD()->text(), QStringLiteral("35,00"));
    auto* cap = vaiPara<AddUni_frmEstCap>(QStringLiteral("ESTCAP"));
    ASSERT_NE(cap, nullptr);
    digitaCampo(cap->tTaxMinRet(), QStringLiteral("12"));
    EXPECT_EQ(cap->tTaxMinRet()->text(), QStringLiteral("12,00"));
    saiDoTopico();
    salvaFechaReabre();
    moi = vaiPara<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"));
    ASSERT_NE(moi, nullptr);
    EXPECT_EQ(moi->tEncMOD()->text(), QStringLiteral("35,00"));
    cap = vaiPara<AddUni_frmEstCap>(QStringLiteral("ESTCAP"));
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->tTaxMinRet()->text(), QStringLiteral("12,00"));
}
