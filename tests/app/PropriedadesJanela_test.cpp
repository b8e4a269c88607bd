// The plan properties dialog in the real window: a shorter planning period
// confirmed by the user hides the later year columns of the plan workbook,
// writes the period into "Parâmetros" and brings the spreadsheet pane back;
// a plan set to print without page numbers keeps that choice up to the
// printed pages.
#include "ApoioImpressao.h"
#include "ApoioJanela.h"
#include "app/TMain.h"
#include "dataentry/EntradaDeDados.h"
#include "foundation/Comando.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "model/NovoPlano.h"
#include "model/TPlano.h"
#include "platform/sheet/Workbook.h"
#include "print/DialogosImpressaoQt.h"
#include "print/ImpressaoPlano.h"
#include "print/frmOpcImpressao.h"
#include "shell/AplicacaoPrincipal.h"
#include "shell/MDIBravento.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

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
        if (s->Item(k)->Classe() == ClasseTopico::Planilha)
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

// "Incluir numeração de páginas" unticked in the properties: the plan is
// saved, closed and opened again (twice), and "Imprimir" shows the print
// options with the box as the plan has it. OK with nothing touched prints
// pages without numbers and leaves the plan unchanged, in the window and
// in the file.
TEST_F(PropriedadesJanela, SemNumeracaoDePaginasAteAImpressao)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    Impressao::InstalaImpressao([] { return std::make_unique<Impressao::DialogosImpressaoQt>(); });
    struct Desinstala {
        ~Desinstala() { Impressao::InstalaImpressao({}); }
    } desinstala;
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    ASSERT_TRUE(main->Plano()->NumeroPagina());

    bool viu = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || viu)
            return;
        auto* numeros = w->findChild<QCheckBox*>(QStringLiteral("cPlnNumPag"));
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("bOk"));
        if (!numeros || !ok)
            return;
        viu = true;
        numeros->click();
        ok->click();
    });
    vigia.start(20);
    janela->ExecutaAcao(Comando::Propriedades);
    vigia.stop();
    ASSERT_TRUE(viu);
    ASSERT_FALSE(main->Plano()->NumeroPagina());
    for (int vez = 1; vez <= 2; ++vez) {
        janela->ExecutaAcao(Comando::Salvar);
        janela->ExecutaAcao(Comando::Fechar);
        ASSERT_FALSE(main->PlanoAberto());
        janela->ExecutaAcao(Comando::ArquivoRecente1);
        ASSERT_TRUE(main->PlanoAberto());
        ASSERT_FALSE(main->Plano()->NumeroPagina()) << vez;
    }
    ASSERT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));

    const QString pdf = pasta.filePath(QStringLiteral("sem-numeros.pdf"));
    std::optional<bool> marcada;
    bool impressora = false;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<frmOpcImpressao*>(modal); d && !marcada) {
            marcada = d->cPlnNumPag->isChecked();
            d->bOk->click();
        } else if (auto* p = qobject_cast<QPrintDialog*>(modal); p && !impressora) {
            impressora = true;
            if (auto* arquivo = p->findChild<QLineEdit*>(QStringLiteral("filename")))
                arquivo->setText(pdf);
            p->accept();
        }
    });
    vigia.start(20);
    prompt->respostas.push_back(Resposta::Sim); // print a plan still incomplete
    janela->ExecutaAcao(Comando::Imprimir);
    vigia.stop();
    ASSERT_TRUE(marcada.has_value());
    EXPECT_FALSE(*marcada);
    ASSERT_TRUE(impressora);
    EXPECT_FALSE(main->Plano()->NumeroPagina());
    EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));

    // No number in the footer band of any page.
    ASSERT_TRUE(QFile::exists(pdf));
    const int paginas = PaginasPdf(pdf);
    ASSERT_GT(paginas, 1);
    for (int n = 1; n <= paginas; ++n) {
        const double altura = TamanhoPaginaPdf(pdf, n).height();
        for (const PalavraPdf& w : PalavrasComTextoPdf(pdf, n)) {
            bool numero = false;
            w.texto.toInt(&numero);
            EXPECT_FALSE(numero && w.caixa.top() > 0.92 * altura)
                << "página " << n << ": " << w.texto.toStdString() << " em " << w.caixa.top();
        }
    }

    // Closed without a question and opened again: the file holds the choice.
    prompt->caixas.clear();
    janela->ExecutaAcao(Comando::Fechar);
    ASSERT_FALSE(main->PlanoAberto());
    EXPECT_TRUE(prompt->caixas.isEmpty());
    janela->ExecutaAcao(Comando::ArquivoRecente1);
    ASSERT_TRUE(main->PlanoAberto());
    EXPECT_FALSE(main->Plano()->NumeroPagina());
}
