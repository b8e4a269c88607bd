// Printing a laid-out plan: the jobs of a whole print and of a range, the
// pages on paper (through PDF), and the print commands of the application
// object with scripted dialogs.
#include "ApoioImpressao.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "print/ComandosImpressao.h"

#include <QFileInfo>
#include <QStandardPaths>

using Periodo = OpcoesImpressao::Periodo;

namespace {

bool temPdftotext()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

const TSecaoImpressao* primeiraPlanilha(const LayoutImpressao& l)
{
    for (const auto& s : l.Secoes)
        if (s->Planilha())
            return s.get();
    return nullptr;
}

} // namespace

TEST_F(ImpressaoTeste, ImpressaoInteiraUmTrabalhoPorSecao)
{
    abrePadaria(true);
    ASSERT_TRUE(monta());
    Impressao::SaidaGravacao g;
    ASSERT_TRUE(Impressao::ImpPln(*layout(), g));
    ASSERT_EQ(g.trabalhos.size(), int(layout()->Secoes.size()));
    for (int i = 0; i < g.trabalhos.size(); ++i) {
        const TSecaoImpressao& s = *layout()->Secoes[size_t(i)];
        EXPECT_EQ(g.trabalhos[i].paginas.size(), s.NumeroPaginas) << i;
        EXPECT_TRUE(g.trabalhos[i].terminado);
        // A spreadsheet prints on its own paper, text on the text page.
        for (const auto& p : g.trabalhos[i].paginas)
            EXPECT_EQ(p.papel.orientation() == QPageLayout::Landscape,
                      s.Planilha() && s.Papel().orientation() == QPageLayout::Landscape);
    }
    EXPECT_EQ(g.trabalhos.front().nome, QStringLiteral("Capa"));
}

TEST_F(ImpressaoTeste, IntervaloImprimeUmTrabalhoPorPaginaDeTextoEAPlanilhaInteira)
{
    abrePadaria(true);
    ASSERT_TRUE(monta());
    const TSecaoImpressao* planilha = primeiraPlanilha(*layout());
    ASSERT_NE(planilha, nullptr);
    ASSERT_GE(planilha->PaginaInicial, 3);
    // Two text pages before the sheet, the sheet, and one page of the
    // following sheet, which prints whole.
    OpcoesImpressao o;
    o.todasPaginas = false;
    o.capa = true;
    o.indice = true;
    o.paginaInicial = int(planilha->PaginaInicial) - 2;
    o.paginaFinal = int(planilha->UltimaPagina()) + 1;
    Impressao::SaidaGravacao g;
    ASSERT_TRUE(Impressao::ImpPar(*layout(), o, g));
    ASSERT_EQ(g.trabalhos.size(), 2 + 2 + 1 + 1);
    EXPECT_EQ(g.trabalhos[0].nome, QStringLiteral("Capa"));
    EXPECT_EQ(g.trabalhos[1].nome, QStringLiteral("Índice Analítico"));
    EXPECT_EQ(g.trabalhos[2].paginas.size(), 1);
    EXPECT_EQ(g.trabalhos[4].paginas.size(), planilha->NumeroPaginas);
    const TSecaoImpressao* seguinte = nullptr;
    for (size_t i = 0; i + 1 < layout()->Secoes.size(); ++i)
        if (layout()->Secoes[i].get() == planilha)
            seguinte = layout()->Secoes[i + 1].get();
    ASSERT_TRUE(seguinte && seguinte->Planilha());
    EXPECT_EQ(g.trabalhos[5].paginas.size(), seguinte->NumeroPaginas);
}

TEST_F(ImpressaoTeste, IntervaloForaDoCorpoERecusado)
{
    abrePadaria(false);
    ASSERT_TRUE(monta());
    const int ultima = int(layout()->UltimaPaginaCorpo());
    for (auto [de, ate] : {std::pair{ultima, ultima + 1}, std::pair{3, 2}, std::pair{0, 2}}) {
        OpcoesImpressao o;
        o.todasPaginas = false;
        o.capa = true;
        o.paginaInicial = de;
        o.paginaFinal = ate;
        Impressao::SaidaGravacao g;
        prompt->caixas.clear();
        EXPECT_FALSE(Impressao::ImpPar(*layout(), o, g)) << de << ".." << ate;
        EXPECT_TRUE(g.trabalhos.isEmpty());
        ASSERT_EQ(caixas().size(), 1);
        EXPECT_EQ(caixas().front().texto,
                  QStringLiteral("Intervalo indicado está incorreto, por favor confira."));
    }
}

TEST_F(ImpressaoTeste, DispositivoQueRecusaNaoDaSucesso)
{
    abrePadaria(false);
    ASSERT_TRUE(monta());
    Impressao::SaidaGravacao g;
    g.recusaTrabalhos = true;
    EXPECT_FALSE(Impressao::ImpPln(*layout(), g));
    OpcoesImpressao o;
    o.todasPaginas = false;
    o.capa = true;
    o.indice = true;
    // The cover fails, the contents would print: the whole is a failure.
    EXPECT_FALSE(Impressao::ImpPar(*layout(), o, g));
}

TEST_F(ImpressaoTeste, PlanoInteiroEmPdf)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) não instalados";
    abrePadaria(true);
    main->Plano()->setNivelQuebra(1);
    ASSERT_TRUE(monta(Periodo::MesesAnos));
    const QString pdf = pasta.filePath(QStringLiteral("plano.pdf"));
    {
        Impressao::SaidaPdf saida(pdf, QStringLiteral("Padaria Pão Quente"));
        ASSERT_TRUE(Impressao::ImpPln(*layout(), saida));
    }
    ASSERT_EQ(PaginasPdf(pdf), layout()->TotalPaginas());

    const QString capa = TextoPaginaPdf(pdf, 1);
    EXPECT_TRUE(capa.contains(QStringLiteral("Plano de Negócio")));
    EXPECT_TRUE(capa.contains(QStringLiteral("Padaria Pão Quente")));
    EXPECT_TRUE(capa.contains(QStringLiteral("Pão Quente Panificação Ltda.")));
    EXPECT_TRUE(TextoPaginaPdf(pdf, 2).contains(QStringLiteral("Índice Analítico")));

    // Body page n carries the footer text and n.
    const long frente = layout()->PaginasFrente();
    const QString corpo1 = TextoPaginaPdf(pdf, int(frente) + 1);
    EXPECT_TRUE(corpo1.contains(QStringLiteral("1 - Sumário Executivo")));
    EXPECT_TRUE(corpo1.contains(
        QRegularExpression(QStringLiteral("Padaria Pão Quente — Plano de Negócio\\s+1\\s*$"))))
        << corpo1.toStdString();
    const TSecaoImpressao* planilha = primeiraPlanilha(*layout());
    ASSERT_NE(planilha, nullptr);
    // A spreadsheet page carries its page number alone, centred.
    const QString folha = TextoPaginaPdf(pdf, int(frente + planilha->PaginaInicial));
    EXPECT_TRUE(folha.contains(QStringLiteral("Projeção dos Resultados")));
    EXPECT_FALSE(folha.contains(QStringLiteral("Padaria Pão Quente — Plano de Negócio")))
        << folha.toStdString();
    const QString numero = QString::number(planilha->PaginaInicial);
    const QString ultima = folha.trimmed().split(QLatin1Char('\n')).last();
    EXPECT_EQ(ultima.trimmed(), numero) << folha.toStdString();
    const QString maisLarga = [&] {
        QString l;
        for (const QString& linha : folha.split(QLatin1Char('\n')))
            if (linha.size() > l.size())
                l = linha;
        return l;
    }();
    EXPECT_NEAR(ultima.indexOf(numero), maisLarga.size() / 2, maisLarga.size() / 8) << folha.toStdString();

    // Without page numbers, the footer keeps its text alone.
    main->Plano()->setNumeroPagina(false);
    ASSERT_TRUE(monta(Periodo::MesesAnos));
    const QString pdf2 = pasta.filePath(QStringLiteral("sem.pdf"));
    {
        Impressao::SaidaPdf saida(pdf2);
        ASSERT_TRUE(Impressao::ImpPln(*layout(), saida));
    }
    EXPECT_TRUE(
        TextoPaginaPdf(pdf2, int(frente) + 1)
            .contains(QRegularExpression(QStringLiteral("Padaria Pão Quente — Plano de Negócio\\s*$"))));
    // and a spreadsheet page carries nothing under the sheet.
    const QString folha2 = TextoPaginaPdf(pdf2, int(frente + planilha->PaginaInicial));
    EXPECT_TRUE(folha2.contains(QStringLiteral("Projeção dos Resultados")));
    EXPECT_FALSE(folha2.trimmed()
                     .split(QLatin1Char('\n'))
                     .last()
                     .trimmed()
                     .contains(QRegularExpression(QStringLiteral("^\\d+$"))))
        << folha2.toStdString();
}

// --- the application object's commands ---------------------------------------------------

TEST_F(ImpressaoTeste, ImprimirPlanoPedeOpcoesImpressoraEImprime)
{
    abrePadaria(true);
    ASSERT_TRUE(main->PlanoImprimir(true));
    ASSERT_EQ(roteiro.pedidosOpcoes.size(), 1u);
    EXPECT_TRUE(roteiro.pedidosOpcoes[0].intervalo);
    EXPECT_TRUE(roteiro.pedidosOpcoes[0].planilhas);
    EXPECT_EQ(roteiro.impressorasPedidas, 1);
    EXPECT_EQ(roteiro.gravacao->trabalhos.size(), int(layout()->Secoes.size()));
}

// Printing offers page numbers every time: the options dialog opens with
// the page-number box ticked for "Imprimir" (from the menu and from the
// preview); the preview and a spreadsheet topic show the plan's choice.
TEST_F(ImpressaoTeste, ImprimirAbreAsOpcoesComANumeracaoMarcada)
{
    abrePadaria(true);
    main->Plano()->setNumeroPagina(false);
    ASSERT_TRUE(main->PlanoImprimir(true));
    ASSERT_TRUE(main->PlanoVisualizarImpressao());
    ASSERT_TRUE(roteiro.imprimirDaVisualizacao);
    roteiro.imprimirDaVisualizacao();
    ASSERT_TRUE(main->NavegadorMoverParaTopico(300));
    ASSERT_TRUE(main->PlanoImprimirTopico());
    std::vector<bool> marcadas;
    for (const PedidoOpcoesImpressao& p : roteiro.pedidosOpcoes)
        marcadas.push_back(p.marcaNumeroPagina);
    EXPECT_EQ(marcadas, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ImpressaoTeste, CancelarOpcoesOuImpressoraNaoImprime)
{
    abrePadaria(false);
    roteiro.opcoes.push_back(std::nullopt);
    EXPECT_FALSE(main->PlanoImprimir(true));
    EXPECT_EQ(roteiro.impressorasPedidas, 0);
    roteiro.aceitaImpressora = false;
    EXPECT_FALSE(main->PlanoImprimir(true));
    EXPECT_TRUE(roteiro.gravacao->trabalhos.isEmpty());
    EXPECT_EQ(visualizacao().Montagens(), 0);
}

TEST_F(ImpressaoTeste, ImprimirDaVisualizacaoUsaOLayoutSemPerguntarPeriodo)
{
    abrePadaria(true);
    ASSERT_TRUE(main->PlanoVisualizarImpressao());
    ASSERT_EQ(roteiro.visualizacoes, 1);
    ASSERT_TRUE(roteiro.imprimirDaVisualizacao);
    EXPECT_FALSE(roteiro.pedidosOpcoes.back().intervalo);
    roteiro.imprimirDaVisualizacao();
    EXPECT_TRUE(roteiro.pedidosOpcoes.back().intervalo);
    EXPECT_FALSE(roteiro.pedidosOpcoes.back().planilhas);
    EXPECT_EQ(roteiro.pedidosOpcoes.back().ultimaPaginaCorpo, layout()->UltimaPaginaCorpo());
    EXPECT_EQ(visualizacao().Montagens(), 1);
    EXPECT_EQ(roteiro.gravacao->trabalhos.size(), int(layout()->Secoes.size()));
}

TEST_F(ImpressaoTeste, TopicoDeTextoImprimeSozinho)
{
    abrePadaria(true);
    ASSERT_TRUE(main->NavegadorMoverParaTopico(31));
    janelas.status.clear();
    EXPECT_TRUE(main->PlanoImprimirTopico());
    ASSERT_EQ(roteiro.gravacao->trabalhos.size(), 1);
    EXPECT_GE(roteiro.gravacao->trabalhos[0].paginas.size(), 1);
    EXPECT_EQ(janelas.status, (QStringList{QStringLiteral("Imprimindo tópico atual do Plano de Negócios..."),
                                           QStringLiteral("Tópico impresso com sucesso.")}));
    EXPECT_TRUE(roteiro.pedidosOpcoes.empty());
}

TEST_F(ImpressaoTeste, TopicoDePlanilhaPedePeriodoETamanho)
{
    abrePadaria(true);
    ASSERT_TRUE(main->NavegadorMoverParaTopico(300));
    EXPECT_TRUE(main->PlanoImprimirTopico());
    ASSERT_EQ(roteiro.pedidosOpcoes.size(), 1u);
    EXPECT_FALSE(roteiro.pedidosOpcoes[0].intervalo);
    ASSERT_EQ(roteiro.gravacao->trabalhos.size(), 1);
    EXPECT_EQ(roteiro.gravacao->trabalhos[0].paginas.front().papel.orientation(), QPageLayout::Landscape);
    // Cancelling the options prints nothing.
    roteiro.opcoes.push_back(std::nullopt);
    EXPECT_FALSE(main->PlanoImprimirTopico());
    EXPECT_EQ(roteiro.gravacao->trabalhos.size(), 1);
}

TEST_F(ImpressaoTeste, TopicoDeEntradaDeDadosNaoEImpresso)
{
    abrePadaria(false);
    ASSERT_TRUE(main->NavegadorMoverParaTopico(200));
    ASSERT_EQ(main->ItemAtual()->Classe(), QStringLiteral("E"));
    janelas.status.clear();
    prompt->caixas.clear();
    EXPECT_FALSE(main->PlanoImprimirTopico());
    EXPECT_FALSE(janelas.status.contains(QStringLiteral("Tópico impresso com sucesso.")));
    EXPECT_EQ(roteiro.impressorasPedidas, 0);
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_TRUE(caixas().front().texto.contains(QStringLiteral("não são impressos isoladamente")));
}
