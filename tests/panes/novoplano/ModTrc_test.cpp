/*
 * Tests the change-template dialog against the template database: it opens on UNIVERSAL, the
 * wizard is scripted through ExecutaWizard, and OK must be refused when no other template was
 * chosen and accepted otherwise.
 */
#include "ApoioNovoPlano.h"
#include "panes/ModTrc.h"
#include "panes/Wizard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
class ModTrcTeste : public ComModelos {
protected:
    // Loads the current template's name and short description from the database and builds a fresh
    // dialog with them.
    std::unique_ptr<ModTrc> abre()
    {
        TModeloEscolha atual;
        atual.load(bd, QStringLiteral("UNIVERSAL"));
        return std::make_unique<ModTrc>(bd, atual.Nome, atual.DescricaoResumida);
    }
};
} // namespace

TEST_F(ModTrcTeste, OkWithoutAnotherTemplateIsRefused)
{
    // Both ways of ending with the current template must give Cancelado and exactly one message
    // box.
    const std::vector<std::function<void(ModTrc&)>> casos = {[](ModTrc&) {}, // nothing chosen
                                                             [](ModTrc& d) { // the same template chosen again
                                                                 d.ExecutaWizard = [](Wizard& w) {
                                                                     w.bOk()->click();
                                                                 };
                                                                 d.bModTrC->click();
                                                             }};
    for (const auto& prepara : casos) {
        // The prompt is shared by both cases, so its boxes are cleared to count each case's
        // message alone.
        prompt->caixas.clear();
        auto d = abre();
        prepara(*d);
        d->bOk->click();
        EXPECT_EQ(d->F_Resultado, ModTrc::Cancelado);
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("O roteiro escolhido é igual ao atual."));
    }
}

TEST_F(ModTrcTeste, AnotherTemplateIsAcceptedAndACancelKeepsTheChoice)
{
    auto d = abre();
    d->ExecutaWizard = [](Wizard& w) {
        // Option 2 gives EVTEC, whose name then shows in F_Modelo and in the TModNeW tag.
        w.optRoteiro(2)->click();
        w.bOk()->click();
    };
    d->bModTrC->click();
    ASSERT_TRUE(d->F_Modelo);
    EXPECT_EQ(d->F_Modelo->Nome, QStringLiteral("EVTEC"));
    EXPECT_EQ(d->TModNeW->property("tag").toString(), QStringLiteral("EVTEC"));
    // A wizard closed with Cancel leaves the earlier choice in F_Modelo, so OK is still accepted
    // with no message.
    d->ExecutaWizard = [](Wizard& w) {
        w.optRoteiro(3)->click();
        w.bcancela()->click();
    };
    d->bModTrC->click();
    EXPECT_EQ(d->F_Modelo->Nome, QStringLiteral("EVTEC"));
    d->bOk->click();
    EXPECT_EQ(d->F_Resultado, ModTrc::Aceito);
    EXPECT_TRUE(prompt->caixas.isEmpty());
}
