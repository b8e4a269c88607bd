// The print options dialog and the export dialog, offscreen: captions and
// enabled states by template and planning period, the checks of OK, and
// what OK writes into the plan.
#include "ApoioImpressao.h"
#include "model/TPlano.h"
#include "print/DialogosImpressaoQt.h"
#include "print/SelDir.h"
#include "print/frmOpcImpressao.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

class DialogoOpcoesTeste : public ImpressaoTeste {
protected:
    void abre(const QString& modelo, int periodo)
    {
        abrePadaria(false, modelo);
        main->Plano()->setPeriodoPlanejamento(periodo);
    }
    QStringList textos() const
    {
        QStringList r;
        for (const auto& c : caixas())
            r << c.texto;
        return r;
    }
};

} // namespace

TEST_F(DialogoOpcoesTeste, SimplificadoSoTotaisAnuais)
{
    abre(QStringLiteral("SIMPLIFICADO"), 2);
    frmOpcImpressao d(*main->Plano());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Opções de Impressão"));
    EXPECT_FALSE(d.oMeses->isEnabled());
    EXPECT_FALSE(d.oMesAno->isEnabled());
    EXPECT_TRUE(d.oAnos->isEnabled());
    EXPECT_TRUE(d.oAnos->isChecked());
    EXPECT_EQ(d.oAnos->text(), QStringLiteral("3 anos consecutivos (apenas totais)."));
}

TEST_F(DialogoOpcoesTeste, UniversalPeriodoZero)
{
    abre(QStringLiteral("UNIVERSAL"), 0);
    frmOpcImpressao d(*main->Plano());
    EXPECT_TRUE(d.oMeses->isEnabled());
    EXPECT_TRUE(d.oMeses->isChecked());
    EXPECT_FALSE(d.oMesAno->isEnabled());
    EXPECT_EQ(d.oMesAno->text(), QStringLiteral("12 meses + 4 anos (verifique ajustes de tamanho)"));
    EXPECT_EQ(d.oAnos->text(), QStringLiteral("1º ano (apenas total)."));
    EXPECT_EQ(d.fraPeriodo->title(), QStringLiteral("Apresentar valores das planilhas:"));
    EXPECT_EQ(d.fraTamanho->title(), QStringLiteral("Ajuste de tamanho das planilhas: "));
    EXPECT_EQ(d.fraIntervalo->title(), QStringLiteral("Intervalo de páginas"));
    EXPECT_EQ(d.cPlnNumPag->text(), QStringLiteral("Incluir numeração de páginas no rodapé ao imprimir"));
    // The range fields follow the range option.
    EXPECT_TRUE(d.otodas->isChecked());
    EXPECT_FALSE(d.tPagIni->isEnabled());
    d.ointer->setChecked(true);
    EXPECT_TRUE(d.tPagIni->isEnabled() && d.TPagFim->isEnabled() && d.ccapa->isEnabled() &&
                d.cindice->isEnabled());
}

TEST_F(DialogoOpcoesTeste, UniversalPeriodoDois)
{
    abre(QStringLiteral("UNIVERSAL"), 2);
    frmOpcImpressao d(*main->Plano());
    EXPECT_TRUE(d.oMesAno->isEnabled());
    EXPECT_TRUE(d.oMesAno->isChecked());
    EXPECT_EQ(d.oMesAno->text(), QStringLiteral("12 primeiros meses e mais 2 ano(s)."));
    EXPECT_EQ(d.oAnos->text(), QStringLiteral("3 anos consecutivos (apenas totais)."));
    EXPECT_EQ(d.Opcoes().periodo, OpcoesImpressao::Periodo::MesesAnos);
}

TEST_F(DialogoOpcoesTeste, CarregaAsOpcoesDoPlano)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    TPlano& p = *main->Plano();
    p.setImprimirFitToPage(false);
    p.setZoomMinimo(40);
    p.setNumeroPagina(false);
    frmOpcImpressao d(p);
    EXPECT_TRUE(d.oZoomMin->isChecked());
    EXPECT_EQ(d.tZoomMin->text(), QStringLiteral("40"));
    EXPECT_FALSE(d.cPlnNumPag->isChecked());
    p.setZoomMinimo(0);
    frmOpcImpressao d2(p);
    EXPECT_TRUE(d2.oTamOri->isChecked());
    EXPECT_FALSE(d2.tZoomMin->isEnabled());
}

TEST_F(DialogoOpcoesTeste, IntervalosInvalidosSaoRecusados)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    struct Caso {
        QString de, ate;
        bool aceito;
    };
    const Caso casos[] = {{"x", "3", false}, {"2", "abc", false}, {"5", "3", false},
                          {"0", "2", false}, {"2", "31", false},  {"2", "30", true}};
    for (const Caso& c : casos) {
        frmOpcImpressao d(*main->Plano());
        d.DefineUltimaPaginaCorpo(30);
        d.ointer->setChecked(true);
        d.tPagIni->setText(c.de);
        d.TPagFim->setText(c.ate);
        prompt->caixas.clear();
        d.bOk->click();
        EXPECT_EQ(d.F_selecao == 4, c.aceito) << c.de.toStdString() << ".." << c.ate.toStdString();
        if (!c.aceito) {
            EXPECT_EQ(textos(),
                      QStringList{QStringLiteral("Intervalo indicado está incorreto, por favor confira.")});
            EXPECT_EQ(caixas().front().titulo, QStringLiteral("Bravento"));
        } else {
            EXPECT_EQ(d.Opcoes().paginaInicial, 2);
            EXPECT_EQ(d.Opcoes().paginaFinal, 30);
        }
    }
}

TEST_F(DialogoOpcoesTeste, SoOsCamposDaOpcaoEscolhidaSaoConferidos)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    frmOpcImpressao d(*main->Plano());
    // A range typed and left aside, a zoom typed under another option.
    d.tPagIni->setText(QStringLiteral("x"));
    d.oTamOri->setChecked(true);
    d.tZoomMin->setText(QStringLiteral("5"));
    d.bOk->click();
    EXPECT_EQ(d.F_selecao, 4);
    EXPECT_TRUE(caixas().isEmpty());
}

TEST_F(DialogoOpcoesTeste, ZoomMinimoPrecisaDeUmValorValido)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    const std::pair<QString, QString> casos[] = {
        {"", "O zoom mínimo deve estar entre 10% e 100%.Por favor verifique."},
        {"5", "O zoom mínimo deve estar entre 10% e 100%.Por favor verifique."},
        {"abc", "Verifique o valor do zoom mínimo, pois o valor informado deve ser um valor numérico."}};
    for (const auto& [zoom, mensagem] : casos) {
        frmOpcImpressao d(*main->Plano());
        d.oZoomMin->setChecked(true);
        d.tZoomMin->setText(zoom);
        prompt->caixas.clear();
        d.bOk->click();
        EXPECT_EQ(d.F_selecao, 8) << zoom.toStdString();
        EXPECT_EQ(textos(), QStringList{mensagem});
    }
}

TEST_F(DialogoOpcoesTeste, OkGravaNoPlanoEMarcaSoQuandoMuda)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    TPlano& p = *main->Plano();
    p.setImprimirFitToPage(true);
    p.setZoomMinimo(0);
    p.setNumeroPagina(true);
    const long status = p.Status();
    const quint64 antes = p.Alteracoes();
    {
        frmOpcImpressao d(p);
        d.bOk->click();
        EXPECT_EQ(d.F_selecao, 4);
    }
    EXPECT_EQ(p.Alteracoes(), antes);
    {
        frmOpcImpressao d(p);
        d.oZoomMin->setChecked(true);
        d.tZoomMin->setText(QStringLiteral("70"));
        d.cPlnNumPag->setChecked(false);
        d.bOk->click();
        EXPECT_EQ(d.F_selecao, 4);
    }
    EXPECT_FALSE(p.ImprimirFitToPage());
    EXPECT_EQ(p.ZoomMinimo(), 70);
    EXPECT_FALSE(p.NumeroPagina());
    EXPECT_GT(p.Alteracoes(), antes);
    EXPECT_EQ(p.Status(), status);
    // Cancel writes nothing.
    const quint64 depois = p.Alteracoes();
    frmOpcImpressao d(p);
    d.oPlnFitToPage->setChecked(true);
    d.bcancela->click();
    EXPECT_EQ(d.F_selecao, 8);
    EXPECT_FALSE(p.ImprimirFitToPage());
    EXPECT_EQ(p.Alteracoes(), depois);
}

// The real dialog as the print commands open it: for "Imprimir" the
// page-number box is ticked before it shows, whatever the plan holds, and
// OK then writes that into the plan; for the preview it shows the plan's.
TEST_F(DialogoOpcoesTeste, NumeracaoMarcadaAoAbrirParaImprimir)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    TPlano& p = *main->Plano();
    for (const bool imprimir : {false, true}) {
        SCOPED_TRACE(imprimir ? "imprimir" : "visualizar");
        p.setNumeroPagina(false);
        PedidoOpcoesImpressao pedido;
        pedido.intervalo = imprimir;
        pedido.marcaNumeroPagina = imprimir;
        std::optional<bool> marcada;
        auto* relogio = new QTimer;
        relogio->setInterval(10);
        QObject::connect(relogio, &QTimer::timeout, [relogio, &marcada] {
            if (auto* d = qobject_cast<frmOpcImpressao*>(QApplication::activeModalWidget())) {
                relogio->stop();
                relogio->deleteLater();
                marcada = d->cPlnNumPag->isChecked();
                d->bOk->click();
            }
        });
        relogio->start();
        QPageLayout pagina;
        const std::optional<OpcoesImpressao> o = Impressao::DialogosImpressaoQt().Opcoes(p, pedido, pagina);
        ASSERT_TRUE(o.has_value());
        ASSERT_TRUE(marcada.has_value());
        EXPECT_EQ(*marcada, imprimir);
        EXPECT_EQ(p.NumeroPagina(), imprimir);
    }
}

TEST_F(DialogoOpcoesTeste, MolduraDoIntervaloEscondida)
{
    abre(QStringLiteral("UNIVERSAL"), 4);
    frmOpcImpressao d(*main->Plano());
    d.OpcoesIntervalo(false);
    d.ointer->setChecked(true); // hidden: never checked
    d.tPagIni->setText(QStringLiteral("x"));
    d.bOk->click();
    EXPECT_EQ(d.F_selecao, 4);
}

TEST_F(ImpressaoTeste, ExportacaoConfereOsCampos)
{
    OpcoesExportacao inicial;
    inicial.nome = QStringLiteral("Padaria");
    inicial.pasta = pasta.path();
    struct Caso {
        bool textos, planilhas;
        QString nome, pasta, mensagem;
    };
    const Caso casos[] = {
        {false, false, "Padaria", pasta.path(), "Selecione pelo menos uma forma de exportação."},
        {true, false, "   ", pasta.path(), "Informe um nome para o arquivo de exportação."},
        {true, false, "a/b", pasta.path(), "Informe um nome para o arquivo de exportação."},
        {false, true, "Padaria", pasta.filePath("nao-existe"), "Caminho inválido ou inexistente. Verifique."},
        {true, true, "Padaria", pasta.path(), ""},
    };
    for (const Caso& c : casos) {
        SelDir d(inicial);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Exportação do Plano"));
        EXPECT_EQ(d.SSCXLS->text(), QStringLiteral("Exportar planilhas no formato XLSX."));
        d.SSCRTF->setChecked(c.textos);
        d.SSCXLS->setChecked(c.planilhas);
        d.tNomArq->setText(c.nome);
        d.tDiretorio->setText(c.pasta);
        prompt->caixas.clear();
        d.bOk->click();
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(d.F_Resultado, 4);
            EXPECT_EQ(d.Opcoes().Caminho(), pasta.filePath(QStringLiteral("Padaria")));
        } else {
            EXPECT_EQ(d.F_Resultado, 8) << c.mensagem.toStdString();
            ASSERT_EQ(caixas().size(), 1);
            EXPECT_EQ(caixas().front().texto, c.mensagem);
        }
    }
}
