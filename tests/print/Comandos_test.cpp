// Printing a laid-out plan: the jobs of a whole print and of a range, the
// pages on paper (through PDF), and the print commands of the application
// object with scripted dialogs.
#include "ApoioImpressao.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "platform/richtextedit/RichTextControl.h"
#include "platform/sheet/Workbook.h"
#include "print/ComandosImpressao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <functional>

using Periodo = OpcoesImpressao::Periodo;

namespace {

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
    if (!TemPdftotext())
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
    // and a spreadsheet page carries nothing under the sheet (the section
    // of the new layout: the first one went with its layout).
    planilha = primeiraPlanilha(*layout());
    ASSERT_NE(planilha, nullptr);
    const QString folha2 = TextoPaginaPdf(pdf2, int(layout()->PaginasFrente() + planilha->PaginaInicial));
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

// A plan printed without page numbers stays so through every print
// command: "Imprimir" from the menu and from the preview, the preview and
// a spreadsheet topic each ask for the options, and the pages laid out
// follow the plan's choice.
TEST_F(ImpressaoTeste, ImprimirMantemANumeracaoDoPlano)
{
    abrePadaria(true);
    main->Plano()->setNumeroPagina(false);
    ASSERT_TRUE(main->PlanoImprimir(true));
    ASSERT_TRUE(layout());
    EXPECT_FALSE(layout()->NumeroPagina);
    ASSERT_TRUE(main->PlanoVisualizarImpressao());
    ASSERT_TRUE(roteiro.imprimirDaVisualizacao);
    roteiro.imprimirDaVisualizacao();
    ASSERT_TRUE(main->NavegadorMoverParaTopico(300));
    ASSERT_TRUE(main->PlanoImprimirTopico());
    EXPECT_EQ(roteiro.pedidosOpcoes.size(), 4u);
    EXPECT_FALSE(main->Plano()->NumeroPagina());
    EXPECT_FALSE(layout()->NumeroPagina);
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

// Printing to a file that is there asks first, the whole plan as the topic
// alone: "Não" asks again where to print and, cancelled, leaves the file as
// it was; "Sim" replaces it.
TEST_F(ImpressaoTeste, ImprimirSobreArquivoExistentePergunta)
{
    abrePadaria(true);
    const struct {
        const char* nome;
        std::function<bool()> imprime;
    } casos[] = {
        {"plano inteiro", [this] { return main->PlanoImprimir(true, false); }},
        {"tópico atual",
         [this] {
             EXPECT_TRUE(main->NavegadorMoverParaTopico(31));
             return main->PlanoImprimirTopico();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        roteiro.pdf = pasta.filePath(QStringLiteral("plano.pdf"));
        QFile velho(roteiro.pdf);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("o plano inteiro");
        velho.close();
        const QString pergunta =
            QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo ?").arg(QDir::toNativeSeparators(roteiro.pdf));
        roteiro.impressorasPedidas = 0;
        prompt->caixas.clear();
        prompt->respostas = {Resposta::Nao, Resposta::Cancelar};
        EXPECT_FALSE(c.imprime());
        EXPECT_EQ(roteiro.impressorasPedidas, 2) << "\"Não\" asks again where to print";
        EXPECT_EQ(textosCaixas(), (QStringList{pergunta, pergunta}));
        ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
        EXPECT_EQ(velho.readAll(), QByteArray("o plano inteiro"));
        velho.close();

        prompt->caixas.clear();
        prompt->respostas = {Resposta::Sim};
        EXPECT_TRUE(c.imprime());
        EXPECT_EQ(textosCaixas(), QStringList{pergunta});
        ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
        EXPECT_EQ(velho.read(5), QByteArray("%PDF-"));
        velho.close();
    }
    // A file that is not there is written without a question.
    roteiro.pdf = pasta.filePath(QStringLiteral("novo.pdf"));
    prompt->caixas.clear();
    EXPECT_TRUE(main->PlanoImprimirTopico());
    EXPECT_TRUE(textosCaixas().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(roteiro.pdf));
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
    ASSERT_EQ(main->ItemAtual()->Classe(), ClasseTopico::EntradaDados);
    janelas.status.clear();
    prompt->caixas.clear();
    EXPECT_FALSE(main->PlanoImprimirTopico());
    EXPECT_FALSE(janelas.status.contains(QStringLiteral("Tópico impresso com sucesso.")));
    EXPECT_EQ(roteiro.impressorasPedidas, 0);
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_TRUE(caixas().front().texto.contains(QStringLiteral("não são impressos isoladamente")));
}

namespace {

constexpr double PontosPorMm = 72.0 / 25.4;

// Every word of the page lies within the side margins (points, with half a
// millimetre for the ink of a glyph).
void dentroDasMargens(const QString& pdf, int pagina, double margemMm)
{
    const QSizeF papel = TamanhoPaginaPdf(pdf, pagina);
    const QList<QRectF> palavras = PalavrasPdf(pdf, pagina);
    ASSERT_FALSE(palavras.isEmpty()) << "página " << pagina;
    const double margem = (margemMm - 0.5) * PontosPorMm;
    for (const QRectF& p : palavras) {
        EXPECT_GE(p.left(), margem) << "página " << pagina;
        EXPECT_LE(p.right(), papel.width() - margem) << "página " << pagina;
    }
}

// The words printed in the bottom margin: the footer's.
int palavrasNoRodape(const QString& pdf, int pagina, double margemMm)
{
    const double base = TamanhoPaginaPdf(pdf, pagina).height() - margemMm * PontosPorMm;
    int n = 0;
    for (const QRectF& p : PalavrasPdf(pdf, pagina))
        n += p.top() > base ? 1 : 0;
    return n;
}

} // namespace

// "Configurar Impressão" shows what is in force, and what it sets (landscape,
// 30 mm margins) is what every print uses, the topic printed alone as much
// as the whole plan, until the program ends, whatever plan is open.
TEST_F(ImpressaoTeste, ConfiguracaoDaPaginaValeParaTodaImpressaoEDuraAExecucao)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) não instalados";
    abrePadaria(true);
    roteiro.papel = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(30, 30, 30, 30),
                                QPageLayout::Millimeter);
    main->ConfImp();
    ASSERT_EQ(roteiro.paginasMostradas.size(), 1u);
    const QPageLayout inicial = roteiro.paginasMostradas[0];
    EXPECT_EQ(inicial.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(inicial.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(inicial.margins(QPageLayout::Millimeter), QMarginsF(25, 25, 25, 25));

    // A text topic alone: landscape, 30 mm each side, no running text and
    // no page number.
    roteiro.pdf = pasta.filePath(QStringLiteral("topico.pdf"));
    ASSERT_TRUE(main->NavegadorMoverParaTopico(31));
    ASSERT_TRUE(main->PlanoImprimirTopico());
    const QSizeF papel = TamanhoPaginaPdf(roteiro.pdf, 1);
    EXPECT_GT(papel.width(), papel.height());
    dentroDasMargens(roteiro.pdf, 1, 30);
    for (int p = 1; p <= PaginasPdf(roteiro.pdf); ++p)
        EXPECT_EQ(palavrasNoRodape(roteiro.pdf, p, 30), 0) << "página " << p;

    // The whole plan: its text pages alike, with their footers.
    roteiro.pdf = pasta.filePath(QStringLiteral("plano.pdf"));
    ASSERT_TRUE(main->PlanoImprimir(true, false));
    ASSERT_TRUE(monta());
    const long primeiraTexto = layout()->PaginasFrente() + 1;
    const QSizeF corpo = TamanhoPaginaPdf(roteiro.pdf, int(primeiraTexto));
    EXPECT_GT(corpo.width(), corpo.height());
    dentroDasMargens(roteiro.pdf, int(primeiraTexto), 30);
    EXPECT_TRUE(TextoPaginaPdf(roteiro.pdf, int(primeiraTexto))
                    .contains(QStringLiteral("Padaria Pão Quente — Plano de Negócio")));
    EXPECT_GT(palavrasNoRodape(roteiro.pdf, int(primeiraTexto), 30), 3);

    // Another plan later in the run: the dialog shows what is in force.
    prompt->respostas = {Resposta::Nao}; // not saved
    ASSERT_TRUE(main->PlanoFechar());
    ASSERT_TRUE(QFile::remove(pasta.filePath(QStringLiteral("Padaria Pao Quente.plnx"))));
    abrePadaria(false);
    roteiro.papel.reset();
    main->ConfImp();
    ASSERT_EQ(roteiro.paginasMostradas.size(), 2u);
    EXPECT_EQ(roteiro.paginasMostradas[1].orientation(), QPageLayout::Landscape);
    EXPECT_EQ(roteiro.paginasMostradas[1].margins(QPageLayout::Millimeter), QMarginsF(30, 30, 30, 30));
    EXPECT_EQ(impressao().PaginaAtual().orientation(), QPageLayout::Landscape);
}

// A long table typed in the editor (its columns share the editor's text
// width) in a topic printed with 30 mm margins: it keeps within them, and
// each page it runs on starts with its header row.
TEST_F(ImpressaoTeste, TabelaDoEditorCabeNasMargensERepeteOCabecalho)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) não instalados";
    abrePadaria(false);
    bv::richtext::RichTextControl editor;
    QTextCursor c(&editor.document());
    c.insertText(QStringLiteral("Custos mensais previstos, por item:"));
    c.insertBlock();
    editor.setCursor(c);
    ASSERT_GT(editor.insertTable(61, 4), 0);
    QTextTable* t = nullptr;
    for (QTextFrame* f : editor.document().rootFrame()->childFrames())
        t = t ? t : qobject_cast<QTextTable*>(f);
    ASSERT_NE(t, nullptr);
    for (int r = 0; r < t->rows(); ++r)
        for (int k = 0; k < 4; ++k)
            t->cellAt(r, k).firstCursorPosition().insertText(
                r == 0   ? QStringLiteral("Cabeçalho%1").arg(k + 1)
                : k == 3 ? QStringLiteral("Valor%1x4 com uma observação longa que enche a célula").arg(r)
                         : QStringLiteral("Valor%1x%2").arg(r).arg(k + 1));
    std::shared_ptr<TItemSumario> topico = linha(31);
    ASSERT_TRUE(topico);
    topico->SetValor(QString::fromLatin1(editor.documentRtf()));
    ASSERT_TRUE(main->NavegadorMoverParaTopico(31));

    roteiro.papel = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(30, 30, 30, 30),
                                QPageLayout::Millimeter);
    main->ConfImp();
    roteiro.pdf = pasta.filePath(QStringLiteral("tabela.pdf"));
    ASSERT_TRUE(main->PlanoImprimirTopico());
    const int paginas = PaginasPdf(roteiro.pdf);
    ASSERT_GE(paginas, 2);
    for (int p = 1; p <= paginas; ++p) {
        dentroDasMargens(roteiro.pdf, p, 30);
        const QString texto = TextoPaginaPdf(roteiro.pdf, p);
        if (texto.contains(QStringLiteral("Valor"))) {
            EXPECT_TRUE(texto.contains(QStringLiteral("Cabeçalho4"))) << "página " << p;
        }
    }
    EXPECT_TRUE(TextoPaginaPdf(roteiro.pdf, paginas).contains(QStringLiteral("Valor60x4")));
}

// A failure inside a print command (the workbook without the topic's sheet,
// a device that stops) is reported under the command's own tags, and the
// command answers false without letting it out.
TEST_F(ImpressaoTeste, FalhasDosComandosSaoRelatadasComSuasEtiquetas)
{
    abrePadaria(true);
    ASSERT_TRUE(main->NavegadorMoverParaTopico(321));
    ASSERT_EQ(main->ItemAtual()->Classe(), ClasseTopico::Planilha);
    bv::sheet::Workbook* wb = main->Planilha();
    wb->DeleteSheets(20, wb->NumSheets() - 19); // "Cenário B" and after
    bool ok = true;
    EXPECT_NO_THROW(ok = main->PlanoImprimirTopico());
    EXPECT_FALSE(ok);
    // The shaping of the copy reports the sheets it misses on its own; the
    // command, once, what stopped it.
    QStringList impressao;
    for (const RelatorioErro& e : prompt->erros)
        if (e.numeroAviso.startsWith(QStringLiteral("Bravento.Impressao.")))
            impressao << e.numeroAviso;
    ASSERT_EQ(impressao.size(), 1) << impressao.join(u' ').toStdString();
    EXPECT_TRUE(impressao[0].startsWith(QStringLiteral("Bravento.Impressao.ImpTop.")))
        << impressao[0].toStdString();
    EXPECT_TRUE(roteiro.gravacao->trabalhos.isEmpty());
}

TEST_F(ImpressaoTeste, DispositivoQueFalhaERelatadoPelaSecao)
{
    abrePadaria(true);
    roteiro.dispositivoFalha = true;
    bool ok = true;
    EXPECT_NO_THROW(ok = main->PlanoImprimir(true, false));
    EXPECT_FALSE(ok);
    ASSERT_EQ(prompt->erros.size(), 1); // the first section stops the print
    EXPECT_TRUE(prompt->erros[0].numeroAviso.startsWith(QStringLiteral("Bravento.Impressao.ImpSec.")))
        << prompt->erros[0].numeroAviso.toStdString();
    ASSERT_TRUE(main->NavegadorMoverParaTopico(31));
    prompt->erros.clear();
    EXPECT_NO_THROW(ok = main->PlanoImprimirTopico());
    EXPECT_FALSE(ok);
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.startsWith(QStringLiteral("Bravento.Impressao.ImpSec.")));
}

// "Configurar Impressão" sets up the page for the run: the plan stores none
// of it, so the plan is never marked modified by it. A page that differs
// has the plan laid out again; a cancel, or the page left as it was,
// changes nothing at all.
TEST_F(ImpressaoTeste, ConfiguracaoDaPaginaNaoMarcaOPlano)
{
    abrePadaria(false);
    ASSERT_TRUE(main->PlanoSalvar(true));
    TPlano& plano = *main->Plano();
    ASSERT_FALSE(plano.Status() & TPlano::StatusModificado);
    const TPlano::Registro registro = plano.Propriedades();
    const QPageLayout inicial = impressao().PaginaAtual();
    const QPageLayout paisagem(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(30, 30, 30, 30),
                               QPageLayout::Millimeter);
    const struct {
        const char* nome;
        std::optional<QPageLayout> resposta;
        QPageLayout emVigor;
        bool novoLayout;
    } casos[] = {
        {"cancelada", std::nullopt, inicial, false},
        {"a mesma página", inicial, inicial, false},
        {"outra página", paisagem, paisagem, true},
        {"a outra página outra vez", paisagem, paisagem, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const quint64 alteracoes = plano.Alteracoes();
        roteiro.papel = c.resposta;
        main->ConfImp();
        EXPECT_TRUE(impressao().PaginaAtual().isEquivalentTo(c.emVigor));
        EXPECT_EQ(plano.Alteracoes() != alteracoes, c.novoLayout);
        EXPECT_FALSE(plano.Status() & TPlano::StatusModificado);
        EXPECT_TRUE(plano.Propriedades() == registro);
    }
    EXPECT_TRUE(prompt->erros.isEmpty());
}
