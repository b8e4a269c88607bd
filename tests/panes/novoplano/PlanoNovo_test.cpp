// The new-plan and properties commands over the real dialogs, with scripted
// answers in place of the user.
#include "ApoioNovoPlano.h"
#include "app/mdlPlanoNovo.h"
#include "model/TPlano.h"
#include "panes/DialogosPlano.h"
#include "panes/Plncadma.h"
#include "panes/Wizard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ComandosTeste : public ComModelos {
protected:
    void SetUp() override
    {
        ComModelos::SetUp();
        amb.PlanoFechar = [this] {
            ++fechamentos;
            if (!podeFechar)
                return false;
            plano.reset();
            return true;
        };
        amb.PlanoRefresh = [this](const QString& caminho) {
            abertos << caminho;
            auto p = std::make_unique<TPlano>();
            p->setBDPlano(bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive));
            if (!p->load(&dao))
                return false;
            plano = std::move(p);
            return true;
        };
        amb.PlanoSalvar = [this](bool) { return plano && plano->Update(); };
        amb.Plano = [this] { return plano.get(); };
        amb.DefinePlanoAberto = [this](bool v) { aberto = v; };
        amb.InterfaceAtualiza = [this](const QString& c, int e) { interface << c + QString::number(e); };
    }
    AmbientePlanoNovo amb;
    std::unique_ptr<TPlano> plano;
    QStringList abertos, interface;
    int fechamentos = 0;
    bool podeFechar = true;
    bool aberto = false;
};

} // namespace

TEST_F(ComandosTeste, NewPlanThroughTheWizardAndTheDialogOpensIt)
{
    DialogosPlano dialogos(bd, nullptr);
    dialogos.ExecutaWizard = [](Wizard& w) { w.bOk()->click(); };
    dialogos.ExecutaPropriedades = [this](Plncadma& d) {
        d.tPlnPath->setText(pasta.path());
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoNovo(amb, dialogos));
    ASSERT_TRUE(plano);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(abertos, QStringList{pasta.path() + QStringLiteral("/NovoProjeto.plnx")});
    EXPECT_EQ(plano->CodigoModelo(), QStringLiteral("UNIVERSAL"));
    EXPECT_TRUE(interface.contains(QStringLiteral("M2")));
}

TEST_F(ComandosTeste, NamedTemplateSkipsTheWizard)
{
    DialogosPlano dialogos(bd, nullptr);
    bool wizardMostrado = false;
    dialogos.ExecutaWizard = [&](Wizard&) { wizardMostrado = true; };
    QString modeloNoDialogo;
    dialogos.ExecutaPropriedades = [&](Plncadma& d) {
        modeloNoDialogo = d.tmodnom->property("tag").toString();
        d.tPlnPath->setText(pasta.path());
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoNovo(amb, dialogos, QStringLiteral("SIMPLIFICADO")));
    EXPECT_FALSE(wizardMostrado);
    EXPECT_EQ(modeloNoDialogo, QStringLiteral("SIMPLIFICADO"));
    EXPECT_EQ(plano->CodigoModelo(), QStringLiteral("SIMPLIFICADO"));
}

TEST_F(ComandosTeste, CancelsLeaveNoPlan)
{
    DialogosPlano dialogos(bd, nullptr);
    dialogos.ExecutaWizard = [](Wizard& w) { w.bcancela()->click(); };
    EXPECT_FALSE(PlanoNovo(amb, dialogos));
    EXPECT_EQ(fechamentos, 1);

    dialogos.ExecutaWizard = [](Wizard& w) { w.bOk()->click(); };
    dialogos.ExecutaPropriedades = [](Plncadma& d) { d.bcancela->click(); };
    EXPECT_FALSE(PlanoNovo(amb, dialogos));
    EXPECT_FALSE(plano);
    EXPECT_TRUE(abertos.isEmpty());

    podeFechar = false;
    bool wizardMostrado = false;
    dialogos.ExecutaWizard = [&](Wizard&) { wizardMostrado = true; };
    EXPECT_FALSE(PlanoNovo(amb, dialogos));
    EXPECT_FALSE(wizardMostrado);
}

TEST_F(ComandosTeste, EditWithMoreProductsSavesAndReopens)
{
    DialogosPlano dialogos(bd, nullptr);
    dialogos.ExecutaPropriedades = [this](Plncadma& d) {
        d.tPlnPath->setText(pasta.path());
        d.tPlnQtdPro->setText(QStringLiteral("2"));
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoNovo(amb, dialogos, QStringLiteral("UNIVERSAL")));
    dialogos.ExecutaPropriedades = [](Plncadma& d) {
        d.tPlnQtdPro->setText(QStringLiteral("4"));
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoEditar(amb, dialogos));
    EXPECT_EQ(abertos.size(), 2);
    ASSERT_TRUE(plano);
    EXPECT_EQ(plano->QTDProdutos(), 4);

    // Only the title: the plan is marked modified and not reopened.
    dialogos.ExecutaPropriedades = [](Plncadma& d) {
        d.tPlnnom->setText(QStringLiteral("Novo título"));
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoEditar(amb, dialogos));
    EXPECT_EQ(abertos.size(), 2);
    EXPECT_TRUE(plano->Status() & TPlano::StatusModificado);
    EXPECT_EQ(plano->Nome(), QStringLiteral("Novo título"));
}

// Fewer products: Yes saves, closes and reopens the plan with the new
// count (read back from the file); No keeps the count and reopens nothing.
TEST_F(ComandosTeste, EditWithFewerProductsAsksThenReopens)
{
    DialogosPlano dialogos(bd, nullptr);
    dialogos.ExecutaPropriedades = [this](Plncadma& d) {
        d.tPlnPath->setText(pasta.path());
        d.tPlnQtdPro->setText(QStringLiteral("4"));
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoNovo(amb, dialogos, QStringLiteral("UNIVERSAL")));
    ASSERT_EQ(abertos.size(), 1);
    dialogos.ExecutaPropriedades = [](Plncadma& d) {
        d.tPlnQtdPro->setText(QStringLiteral("2"));
        d.bOk->click();
    };

    prompt->respostas.push_back(Resposta::Nao);
    ASSERT_TRUE(PlanoEditar(amb, dialogos));
    EXPECT_EQ(abertos.size(), 1);
    EXPECT_EQ(plano->QTDProdutos(), 4);

    prompt->caixas.clear();
    prompt->respostas.push_back(Resposta::Sim);
    ASSERT_TRUE(PlanoEditar(amb, dialogos));
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_TRUE(prompt->caixas[0].texto.startsWith(QStringLiteral("Você diminuiu a ")));
    EXPECT_EQ(abertos.size(), 2);
    ASSERT_TRUE(plano);
    EXPECT_EQ(plano->QTDProdutos(), 2);
}

TEST_F(ComandosTeste, AFailedSaveBeforeReopeningKeepsThePlanOpen)
{
    DialogosPlano dialogos(bd, nullptr);
    dialogos.ExecutaPropriedades = [this](Plncadma& d) {
        d.tPlnPath->setText(pasta.path());
        d.tPlnQtdPro->setText(QStringLiteral("2"));
        d.bOk->click();
    };
    ASSERT_TRUE(PlanoNovo(amb, dialogos, QStringLiteral("UNIVERSAL")));
    amb.PlanoSalvar = [](bool) { return false; };
    dialogos.ExecutaPropriedades = [](Plncadma& d) {
        d.tPlnQtdPro->setText(QStringLiteral("4"));
        d.bOk->click();
    };
    EXPECT_FALSE(PlanoEditar(amb, dialogos));
    ASSERT_TRUE(plano);
    EXPECT_EQ(plano->QTDProdutos(), 4); // as edited
    EXPECT_EQ(abertos.size(), 1);
    ASSERT_FALSE(prompt->caixas.isEmpty());
    EXPECT_EQ(prompt->caixas.last().texto,
              QStringLiteral("Não foi possível atualizar os dados do plano, por favor tente novamente."));
}
