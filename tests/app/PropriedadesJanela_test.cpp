// The plan properties dialog in the real window: a shorter planning period
// confirmed by the user hides the later year columns of the plan workbook,
// writes the period into "Parâmetros" and brings the spreadsheet pane back.
#include "ApoioJanela.h"
#include "app/TMain.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "foundation/Comando.h"
#include "foundation/Pastas.h"
#include "model/NovoPlano.h"
#include "model/TPlano.h"
#include "platform/sheet/Workbook.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class PropriedadesJanela : public JanelaReal {
protected:
    PropriedadesJanela() : JanelaReal(QStringLiteral("Oficina.plnx")) {}
    void SetUp() override
    {
        InstalaEntradaDeDados();
        JanelaReal::SetUp();
    }
};

} // namespace

TEST_F(PropriedadesJanela, PeriodoMenorEscondeOsAnosEAtualizaParametros)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    ASSERT_TRUE(main->PlanoAberto());
    TSumario* s = main->Sumario();
    ASSERT_NE(s, nullptr);
    long topico = 0;
    for (long k = 1; k <= s->Count() && !topico; ++k)
        if (s->Item(k)->Classe() == QLatin1String("P"))
            topico = k;
    ASSERT_GT(topico, 0);
    ASSERT_TRUE(main->NavegadorMoverPara(int(topico)));
    bv::sheet::Workbook* wb = main->Planilha();
    const int despesas = wb->findSheet(QStringLiteral("Despesas"));
    ASSERT_GT(despesas, 0);
    EXPECT_FALSE(wb->isColHidden(despesas, 17));

    // The dialog: "12 meses + 1 ano", OK; the shorter period is confirmed.
    prompt->respostas.push_back(Resposta::Sim);
    bool viu = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || viu)
            return;
        auto* periodo = w->findChild<QComboBox*>(QStringLiteral("cmbPlnPeriodo"));
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("bOk"));
        if (!periodo || !ok)
            return;
        viu = true;
        periodo->setCurrentIndex(1);
        ok->click();
    });
    vigia.start(20);
    janela->ExecutaAcao(Comando::Propriedades);
    vigia.stop();
    ASSERT_TRUE(viu);

    bool perguntou = false;
    for (const auto& c : prompt->caixas)
        perguntou = perguntou || c.texto.contains(QStringLiteral("período de planejamento"));
    EXPECT_TRUE(perguntou);
    EXPECT_EQ(main->Plano()->PeriodoPlanejamento(), 1);
    EXPECT_FALSE(wb->isColHidden(despesas, 15));
    for (int c = 16; c <= 18; ++c)
        EXPECT_TRUE(wb->isColHidden(despesas, c)) << c;
    EXPECT_EQ(wb->NumberSRC(wb->findSheet(QStringLiteral("Parâmetros")), 6, 2), 1);
    auto* centro = janela->findChild<QStackedWidget*>();
    ASSERT_NE(centro, nullptr);
    EXPECT_EQ(centro->currentWidget(), janela->FormEdicaoPlanilhas());
    EXPECT_TRUE(prompt->erros.isEmpty());
}
