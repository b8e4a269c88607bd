// The password prompt: case ignored, wrong attempts keep it open, the length
// the properties dialog allows.
#include "PromptRoteirizado.h"
#include "model/SenhaPlano.h"
#include "panes/PlnSen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(Senha, OutraCaixaAceitaErradaAvisaECancelarDaE)
{
    PromptInstalado prompt;
    const QString longa = QStringLiteral("Uma senha de trinta caractere"); // 29
    for (const QString& armazenada : {SenhaPlano::Protege(longa + QLatin1Char('s')), longa + QLatin1Char('s')}) {
        PlnSen d;
        d.F_Senha = armazenada;
        d.show();
        QTest::keyClicks(d.tsen(), QStringLiteral("errada"));
        d.bOk()->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.tsen()->text().isEmpty());
        ASSERT_FALSE(prompt->caixas.isEmpty());
        EXPECT_EQ(prompt->caixas.last().texto, QStringLiteral("Senha incorreta."));
        QTest::keyClicks(d.tsen(), (longa + QStringLiteral("S")).toLower() + QStringLiteral("extra"));
        EXPECT_EQ(d.tsen()->text().size(), PlnSen::TamanhoMaximo);
        d.bOk()->click();
        EXPECT_EQ(d.F_Resultado, PlnSen::Resultado::Aceito);
        EXPECT_FALSE(d.isVisible());
    }
    PlnSen d;
    d.F_Senha = SenhaPlano::Protege(QStringLiteral("x"));
    d.show();
    d.bcancela()->click();
    EXPECT_EQ(d.F_Resultado, PlnSen::Resultado::Cancelado);
}

// A stored hash with an absurd iteration count is not ours: it is not taken
// as protected and the right password against it does not start an endless
// derivation.
TEST(Senha, ContagemDeIteracoesAbsurdaERecusada)
{
    const QString boa = SenhaPlano::Protege(QStringLiteral("segredo"));
    ASSERT_TRUE(SenhaPlano::Confere(QStringLiteral("SEGREDO"), boa));
    QStringList partes = boa.split(QLatin1Char('$'));
    ASSERT_EQ(partes.size(), 5); // "", "pbkdf2-sha256", count, salt, key
    partes[2] = QStringLiteral("2000000000");
    const QString forjada = partes.join(QLatin1Char('$'));
    EXPECT_FALSE(SenhaPlano::Protegida(forjada));
    EXPECT_FALSE(SenhaPlano::Confere(QStringLiteral("segredo"), forjada));
}
