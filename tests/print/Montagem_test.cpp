// The layout of a real plan: sections, numbers, pages, the contents, the
// kept layout and what makes it be built again.
#include "ApoioImpressao.h"
#include "app/EstilosTexto.h"
#include "model/Sumario.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "platform/richtext/PageLayout.h"
#include "platform/richtext/Units.h"
#include "platform/sheet/Workbook.h"
#include "print/GeometriaPagina.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

using Periodo = OpcoesImpressao::Periodo;

namespace {

QString titulos(const std::vector<const TTopicoImpressao*>& topicos, int quantos)
{
    QStringList r;
    for (int i = 0; i < quantos && i < int(topicos.size()); ++i)
        r << topicos[size_t(i)]->Cabecalho();
    return r.join(QLatin1Char('|'));
}

// Cancels the wait box after a number of steps.
class JanelasCancela : public JanelasTeste {
public:
    void Espera(const QString&, int, bool) override { passos = 0; }
    void AvancaProgresso() override { ++passos; }
    bool CancelamentoPedido() const override { return cancelaApos > 0 && passos >= cancelaApos; }
    int passos = 0;
    int cancelaApos = 0;
};

// Asks to stop once the layout has gone on for a while inside one step
// of the wait box (the events it lets through: between paragraphs).
class JanelasCancelaNoTopico : public JanelasTeste {
public:
    void ProcessaEventos() override { ++semPasso; }
    void AvancaProgresso() override { semPasso = 0; }
    bool CancelamentoPedido() const override
    {
        if (semPasso > 20 && pedidoApos == 0)
            pedidoApos = semPasso;
        return pedidoApos > 0;
    }
    int semPasso = 0;
    mutable int pedidoApos = 0; // events let through in the step when asked
};

} // namespace

TEST_F(ImpressaoTeste, NumeraOsTopicosEDeixaDeForaEntradasDeDados)
{
    abrePadaria(false);
    ASSERT_TRUE(monta());
    const auto t = topicosCorpo();
    EXPECT_EQ(titulos(t, 7), QStringLiteral("1 - Sumário Executivo|1.1 - Apresentação do Empreendimento|"
                                            "1.2 - Dados dos Empreendedores|1.3 - Missão, Visão e Valores|"
                                            "1.4 - Objetivos e Metas|2 - A Empresa|2.1 - Dados da Empresa"));
    QStringList financeiro;
    for (const TTopicoImpressao* x : t) {
        EXPECT_NE(x->Topico->Classe(), ClasseTopico::EntradaDados) << x->Titulo.toStdString();
        if (x->NumeroTopico.startsWith(QLatin1String("7.")))
            financeiro << x->NumeroTopico;
    }
    // Premissas, Projeções Financeiras and its sheets (three products),
    // the scenarios, Análise de Viabilidade.
    EXPECT_EQ(financeiro.mid(0, 4), (QStringList{"7.1", "7.2", "7.2.1", "7.2.2"}));
    EXPECT_EQ(financeiro.last(), QStringLiteral("7.3"));
    // Annexes and what follows them print without numbers.
    const auto anexos =
        std::find_if(t.begin(), t.end(), [](auto* x) { return x->Titulo == QLatin1String("Anexos"); });
    ASSERT_NE(anexos, t.end());
    for (auto it = anexos; it != t.end(); ++it)
        EXPECT_TRUE((*it)->NumeroTopico.isEmpty()) << (*it)->Titulo.toStdString();
    EXPECT_EQ((*anexos)->Cabecalho(), QStringLiteral("Anexos"));
}

TEST_F(ImpressaoTeste, TopicoIgnoradoSaiComSeusSubtopicos)
{
    abrePadaria(false);
    linha(20)->SetStatusEdicao(StatusTopico::Ignorado); // A Empresa
    ASSERT_TRUE(monta());
    const auto t = topicosCorpo();
    for (const TTopicoImpressao* x : t)
        for (int codigo : {20, 21, 22, 23, 24})
            EXPECT_NE(x->Topico->ItemModelo()->codigo(), codigo);
    EXPECT_EQ(titulos(t, 7).section(QLatin1Char('|'), 5, 6),
              QStringLiteral("2 - Produtos e Serviços|2.1 - Descrição dos Produtos e Serviços"));
}

TEST_F(ImpressaoTeste, NivelDeQuebraDecideAsSecoesDeTexto)
{
    abrePadaria(false);
    auto secoesTexto = [&] {
        int n = 0;
        for (const auto& s : layout()->Secoes)
            n += s->Tipo == QLatin1String("T");
        return n;
    };
    int contagem[3];
    for (int quebra : {0, 1, 2}) {
        main->Plano()->setNivelQuebra(quebra);
        ASSERT_TRUE(monta());
        contagem[quebra] = secoesTexto();
        for (const auto& s : layout()->Secoes) {
            if (!s->Planilha())
                continue;
            // A sheet is a section of its own.
            ASSERT_EQ(s->Topicos.size(), 1u);
            EXPECT_EQ(s->Topicos.front()->Topico->Classe(), ClasseTopico::Planilha);
        }
    }
    // Level 0: the first topic, and the text after the sheets (7.3
    // Análise de Viabilidade and the following level-1 topics).
    EXPECT_EQ(contagem[0], 2);
    // The ten level-1 text topics, and Análise de Viabilidade after the
    // sheets of Projeções Financeiras.
    EXPECT_EQ(contagem[1], 11);
    EXPECT_GT(contagem[2], contagem[1]);
}

TEST_F(ImpressaoTeste, PaginasDoCorpoSeguemDeSecaoEmSecao)
{
    abrePadaria(true);
    ASSERT_TRUE(monta());
    const auto& s = layout()->Secoes;
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(s[0]->Tipo, QStringLiteral("C"));
    EXPECT_EQ(s[1]->Tipo, QStringLiteral("I"));
    EXPECT_EQ(s[0]->NumeroPaginas, 1);
    long proxima = 1;
    for (size_t i = 2; i < s.size(); ++i) {
        EXPECT_EQ(s[i]->PaginaInicial, proxima) << i;
        EXPECT_GE(s[i]->NumeroPaginas, 1) << i;
        for (const auto& t : s[i]->Topicos) {
            EXPECT_GE(t->PrimeiraPagina, s[i]->PaginaInicial);
            EXPECT_LE(t->UltimaPagina, s[i]->UltimaPagina());
            EXPECT_LE(t->PrimeiraPagina, t->UltimaPagina);
        }
        proxima = s[i]->UltimaPagina() + 1;
    }
    EXPECT_EQ(layout()->UltimaPaginaCorpo(), proxima - 1);
}

TEST_F(ImpressaoTeste, IndiceListaOCorpoComAsPrimeirasPaginas)
{
    abrePadaria(true);
    ASSERT_TRUE(monta());
    const TSecaoImpressao& indice = *layout()->Secoes[1];
    const QStringList linhas = indice.Documento->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(linhas.front(), QStringLiteral("Índice Analítico"));
    const auto t = topicosCorpo();
    ASSERT_EQ(linhas.size(), int(t.size()) + 1);
    for (size_t i = 0; i < t.size(); ++i) {
        QString esperado = QStringLiteral("\t");
        if (!t[i]->NumeroTopico.isEmpty())
            esperado += t[i]->NumeroTopico + QStringLiteral(" - ");
        esperado += t[i]->Nivel == 1 ? t[i]->Titulo.toUpper() : t[i]->Titulo;
        esperado += QStringLiteral("\t") + QString::number(t[i]->PrimeiraPagina);
        EXPECT_EQ(linhas[int(i) + 1], esperado);
    }

    // Without page numbers the entries end after the title.
    main->Plano()->setNumeroPagina(false);
    ASSERT_TRUE(monta());
    const QStringList sem = layout()->Secoes[1]->Documento->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(sem[1], QStringLiteral("\t1 - SUMÁRIO EXECUTIVO"));
}

// The page numbers of the contents stand against a right tab at nine tenths
// of the text's width: each entry's number ends there.
TEST_F(ImpressaoTeste, NumerosDoIndiceANoveDecimosDaLargura)
{
    abrePadaria(true);
    ASSERT_TRUE(monta());
    const TSecaoImpressao& indice = *layout()->Secoes[1];
    ASSERT_EQ(indice.Tipo, QStringLiteral("I"));
    const double direita = bv::richtext::twipsToLayout(0.9 * layout()->Geometria.LarguraTexto());
    indice.Documento->documentLayout()->documentSize(); // lays every block out
    int entradas = 0;
    for (QTextBlock b = indice.Documento->begin().next(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty())
            continue;
        ++entradas;
        const QList<QTextOption::Tab> tabs = b.blockFormat().tabPositions();
        ASSERT_EQ(tabs.size(), 2) << b.text().toStdString();
        EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
        EXPECT_NEAR(tabs[1].position, direita, 0.01);
        // Laid out, the number's last digit ends at that tab.
        const QTextLine linha = b.layout()->lineAt(0);
        ASSERT_TRUE(linha.isValid());
        EXPECT_NEAR(linha.cursorToX(b.length() - 1), direita, 0.5) << b.text().toStdString();
    }
    EXPECT_GT(entradas, 5);
}

// The cover's title: Arial, 12 points, light grey (palette colour 7),
// centred.
TEST_F(ImpressaoTeste, TituloDaCapaEmArialDozeCinzaClaro)
{
    abrePadaria(false);
    ASSERT_TRUE(monta());
    const TSecaoImpressao& capa = *layout()->Secoes[0];
    ASSERT_EQ(capa.Tipo, QStringLiteral("C"));
    QTextBlock titulo;
    for (QTextBlock b = capa.Documento->begin(); b.isValid(); b = b.next())
        if (b.text() == QStringLiteral("Plano de Negócio"))
            titulo = b;
    ASSERT_TRUE(titulo.isValid());
    EXPECT_EQ(titulo.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat f = titulo.begin().fragment().charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_EQ(f.fontPointSize(), 12);
    EXPECT_EQ(f.foreground().color(), QColor(192, 192, 192));
    EXPECT_NE(f.fontWeight(), QFont::Bold);
}

TEST_F(ImpressaoTeste, SemTopicosImprimiveisNaoHaCapaNemIndice)
{
    abrePadaria(false);
    for (const auto& l : *main->Sumario())
        if (l->Nivel() == 1)
            l->SetStatusEdicao(StatusTopico::Ignorado);
    ASSERT_TRUE(monta());
    EXPECT_TRUE(layout()->Secoes.empty());
}

TEST_F(ImpressaoTeste, LayoutMantidoAteAlgoMudar)
{
    abrePadaria(true);
    ASSERT_TRUE(monta(Periodo::MesesAnos));
    const auto primeiro = layout();
    ASSERT_TRUE(monta(Periodo::MesesAnos));
    EXPECT_EQ(visualizacao().Montagens(), 1);
    EXPECT_EQ(layout(), primeiro);

    // Only the period choice changes: built again.
    ASSERT_TRUE(monta(Periodo::Anos));
    EXPECT_EQ(visualizacao().Montagens(), 2);
    // A text typed within the same second.
    linha(90)->SetValor(QStringLiteral("Conclusão revista."));
    ASSERT_TRUE(monta(Periodo::Anos));
    EXPECT_EQ(visualizacao().Montagens(), 3);
    // A value of a screen in the workbook.
    bv::sheet::Workbook* wb = main->Planilha();
    wb->SetNumberSRC(wb->findSheet(QStringLiteral("EntradaDados")), 191, 2, 1200);
    ASSERT_TRUE(monta(Periodo::Anos));
    EXPECT_EQ(visualizacao().Montagens(), 4);
    // The break level, the size option, the paper.
    main->Plano()->setNivelQuebra(2);
    ASSERT_TRUE(monta(Periodo::Anos));
    main->Plano()->setImprimirFitToPage(false);
    ASSERT_TRUE(monta(Periodo::Anos));
    EXPECT_EQ(visualizacao().Montagens(), 6);
    impressao().DefinePaginaAtual(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    ASSERT_TRUE(monta(Periodo::Anos));
    EXPECT_EQ(visualizacao().Montagens(), 7);
    ASSERT_TRUE(monta(Periodo::Anos));
    EXPECT_EQ(visualizacao().Montagens(), 7);
}

TEST_F(ImpressaoTeste, ExportacaoNaoServeAImpressao)
{
    abrePadaria(true);
    ASSERT_TRUE(impressao().MontarImpressao(1, QStringLiteral("Exportação..."), nullptr));
    EXPECT_EQ(layout()->Secoes.front()->Tipo, QStringLiteral("T"));
    ASSERT_TRUE(monta());
    EXPECT_EQ(visualizacao().Montagens(), 2);
    EXPECT_EQ(layout()->Secoes.front()->Tipo, QStringLiteral("C"));
}

TEST_F(ImpressaoTeste, CancelarDeixaOLayoutAnterior)
{
    JanelasCancela janelasCancela;
    main->DefineJanelas(&janelasCancela);
    abrePadaria(true);
    ASSERT_TRUE(monta(Periodo::MesesAnos));
    const auto anterior = layout();
    janelasCancela.cancelaApos = 5;
    EXPECT_FALSE(monta(Periodo::Anos));
    EXPECT_EQ(layout(), anterior);
    EXPECT_EQ(visualizacao().Montagens(), 1);
    // Not cancelled, the same options build a new layout.
    janelasCancela.cancelaApos = 0;
    EXPECT_TRUE(monta(Periodo::Anos));
    EXPECT_NE(layout(), anterior);
    main->DefineJanelas(&janelas);
}

// A long text is laid out in pages between two steps of the wait box:
// its Cancelar stops the layout between the text's paragraphs, as soon as
// it is asked, and the previous layout stays.
TEST_F(ImpressaoTeste, CancelarParaEntreParagrafosDeUmTextoLongo)
{
    JanelasCancelaNoTopico janelasCancela;
    abrePadaria(true);
    ASSERT_TRUE(monta(Periodo::MesesAnos));
    const auto anterior = layout();
    QString longo;
    for (int i = 0; i < 2000; ++i)
        longo += QStringLiteral("Parágrafo %1 de um texto longo, com palavras que enchem a linha.\n").arg(i);
    linha(90)->SetValor(longo);
    main->DefineJanelas(&janelasCancela);
    EXPECT_FALSE(monta(Periodo::Anos));
    main->DefineJanelas(&janelas);
    EXPECT_EQ(layout(), anterior);
    EXPECT_EQ(visualizacao().Montagens(), 1);
    // Asked within the layout of the text's pages, far from its end.
    EXPECT_EQ(janelasCancela.pedidoApos, 21);
}

TEST_F(ImpressaoTeste, ErroNumTopicoFalhaAMontagemComMensagem)
{
    abrePadaria(true);
    ASSERT_TRUE(monta());
    const auto anterior = layout();
    // The workbook loses the sheets of the last topics.
    bv::sheet::Workbook* wb = main->Planilha();
    wb->DeleteSheets(20, wb->NumSheets() - 19);
    prompt->caixas.clear();
    EXPECT_FALSE(monta(Periodo::Anos));
    EXPECT_EQ(layout(), anterior);
    ASSERT_FALSE(caixas().isEmpty());
    EXPECT_TRUE(caixas().front().texto.contains(QStringLiteral("Cenário A")))
        << caixas().front().texto.toStdString();
}

TEST_F(ImpressaoTeste, EstilosAlemDoNivelQuatroSaoOQuarto)
{
    abrePadaria(false);
    TPlano& p = *main->Plano();
    p.setFonte(4, QStringLiteral("DejaVu Serif"));
    p.setTamanhoFonte(4, 13);
    p.setEfeito(4, 6); // italic + underline
    p.setCorFonte(4, 4);
    p.setAlinhamento(4, 2);
    for (int nivel : {5, 6, 9}) {
        const EstiloTexto e = Estilo(p, nivel);
        EXPECT_EQ(e.fonte, QStringLiteral("DejaVu Serif")) << nivel;
        EXPECT_EQ(e.tamanho, 13) << nivel;
        EXPECT_FALSE(e.negrito);
        EXPECT_TRUE(e.italico);
        EXPECT_TRUE(e.sublinhado);
        EXPECT_EQ(e.cor, QColor(0x80, 0, 0));
        EXPECT_EQ(e.alinhamento, 2);
    }
    p.setEfeito(1, 5);
    const EstiloTexto um = Estilo(p, 1);
    EXPECT_TRUE(um.negrito && um.sublinhado && !um.italico);
}

// The pages of every text section, moved about so that no heading or table
// header ends a page alone, are the pages its document lays out afresh.
TEST_F(ImpressaoTeste, PaginasDasSecoesDeTextoSaoAsDoDocumento)
{
    abrePadaria(true);
    ASSERT_TRUE(monta());
    int secoes = 0;
    for (const auto& s : layout()->Secoes) {
        if (!s->Documento || !s->Paginas)
            continue;
        ++secoes;
        const bv::richtext::PageLayout nova(*s->Documento, Impressao::DispositivoLayout());
        ASSERT_EQ(s->Paginas->pageCount(), nova.pageCount()) << s->NumeroSecao.toStdString();
        for (const auto& t : s->Topicos)
            EXPECT_EQ(s->Paginas->pageOf(t->Inicio), nova.pageOf(t->Inicio)) << t->Cabecalho().toStdString();
    }
    EXPECT_GT(secoes, 5);
}

namespace {

// A text of a paragraph with `espaco` twips of space above it, then a
// table of four rows.
QString textoComTabela(int espaco)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\sb%1\\f0\\fs20 "
                                 "Metas do primeiro ano.\\par")
                      .arg(espaco);
    for (int r = 1; r <= 4; ++r)
        rtf +=
            QStringLiteral("\\trowd\\cellx4000\\cellx8000\\pard\\intbl Meta %1\\cell %2 clientes\\cell\\row")
                .arg(r)
                .arg(r * 100);
    return rtf + QStringLiteral("\\pard\\par}");
}

} // namespace

// A chapter whose text ends with a table that ends at the very foot of a
// page: the next chapter starts on the next page, no page is printed with
// only the running text at its foot, and the contents count the pages
// printed.
TEST_F(ImpressaoTeste, CapituloQueTerminaComTabelaNoPeDaPaginaNaoDeixaPaginaSoComRodape)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    abrePadaria(false);
    main->Plano()->setCabecalho(QStringLiteral("Padaria Pão Quente — Plano de Negócio"));
    // Two chapters: "Sumário Executivo" with its own text alone, then "A Empresa".
    bool noPrimeiro = false;
    for (const auto& l : *main->Sumario()) {
        const int codigo = l->ItemModelo() ? l->ItemModelo()->codigo() : 0;
        if (l->Nivel() <= 1)
            noPrimeiro = codigo == 10;
        if (codigo != 10 && codigo != 20 && (l->Nivel() <= 1 || noPrimeiro))
            l->SetStatusEdicao(StatusTopico::Ignorado);
    }
    const auto capitulo = [&](int codigo) -> const TSecaoImpressao& {
        for (const auto& s : layout()->Secoes)
            if (s->Corpo() && s->Topicos.front()->Topico->ItemModelo()->codigo() == codigo)
                return *s;
        throw std::runtime_error("sem o capítulo");
    };
    // Whether the table's last row prints on the chapter's first page with
    // that much space above the text.
    const auto tabelaNaPrimeiraPagina = [&](int espaco) {
        linha(10)->SetValor(textoComTabela(espaco));
        EXPECT_TRUE(monta());
        const TSecaoImpressao& s = capitulo(10);
        for (QTextFrame* f : s.Documento->rootFrame()->childFrames())
            if (auto* t = qobject_cast<QTextTable*>(f))
                return s.Paginas->pageOf(t->cellAt(t->rows() - 1, 1).lastCursorPosition().position()) == 1;
        ADD_FAILURE() << "no table";
        return false;
    };
    // The most space that keeps the table on the first page: its last row
    // then ends at the foot of the page.
    int cabe = 0, naoCabe = 20000;
    ASSERT_TRUE(tabelaNaPrimeiraPagina(cabe));
    ASSERT_FALSE(tabelaNaPrimeiraPagina(naoCabe));
    while (naoCabe - cabe > 1) {
        const int meio = (cabe + naoCabe) / 2;
        (tabelaNaPrimeiraPagina(meio) ? cabe : naoCabe) = meio;
    }
    ASSERT_TRUE(tabelaNaPrimeiraPagina(cabe));

    EXPECT_EQ(capitulo(10).NumeroPaginas, 1);
    EXPECT_EQ(capitulo(20).PaginaInicial, 2);
    const QString pdf = pasta.filePath(QStringLiteral("rodape.pdf"));
    {
        Impressao::SaidaPdf saida(pdf);
        ASSERT_TRUE(Impressao::ImpPln(*layout(), saida));
    }
    const int frente = int(layout()->PaginasFrente());
    EXPECT_EQ(PaginasPdf(pdf), frente + 2);
    const QString rodape = main->Plano()->Cabecalho();
    for (int p = frente + 1; p <= PaginasPdf(pdf); ++p) {
        QStringList linhas;
        for (const QString& l : TextoPaginaPdf(pdf, p).split(QLatin1Char('\n'))) {
            const QString t = l.trimmed();
            bool numero = false;
            t.toInt(&numero);
            if (!t.isEmpty() && !numero && (rodape.isEmpty() || !t.startsWith(rodape)))
                linhas << t;
        }
        EXPECT_FALSE(linhas.isEmpty()) << "page " << p << " holds only its footer";
    }
    EXPECT_TRUE(TextoPaginaPdf(pdf, frente + 1).contains(QStringLiteral("Meta 4")));
    EXPECT_TRUE(TextoPaginaPdf(pdf, frente + 2).contains(QStringLiteral("2 - A Empresa")));
    // The contents give "A Empresa" the page it prints on.
    const QStringList indice = layout()->Secoes[1]->Documento->toPlainText().split(QLatin1Char('\n'));
    EXPECT_TRUE(indice.contains(QStringLiteral("\t2 - A EMPRESA\t2")))
        << indice.join(QLatin1Char('|')).toStdString();
}
