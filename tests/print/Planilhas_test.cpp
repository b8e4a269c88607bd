// The spreadsheet pages of a printed plan as a reader meets them: every page
// holds figures with their labels and headings, no page is a bare page
// number, no year beyond the planning period shows and every total is the
// sum of the years shown, no row stands for a product the plan does not
// have, and headings fit their cells.
#include "../dataentry/DigitacaoED.h"
#include "ApoioImpressao.h"
#include "PlanoPadaria.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntinvIni.h"
#include "dataentry/simplified/AddSimp_frmEntinvIni.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/IFormularioED.h"
#include "model/Sumario.h"
#include "model/TDAOBravento.h"
#include "model/TPlano.h"
#include "platform/sheet/CellPainter.h"
#include "platform/sheet/CellRef.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/SheetUnits.h"
#include "platform/sheet/Workbook.h"
#include "print/ComandosImpressao.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

using Periodo = OpcoesImpressao::Periodo;

namespace {

// The least scale at which a sheet prints: its figures, set in 9 points,
// still read on paper. Stated here, not taken from the program, so that a
// program that shrinks sheets further fails.
constexpr double MenorEscalaLegivel = 0.60;

// "1:4" and "5,48" to row numbers.
QList<int> linhasDe(const QString& texto)
{
    QList<int> r;
    for (const QString& parte : texto.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
        const QStringList ab = parte.split(QLatin1Char(':'));
        const int a = ab.first().toInt(), b = ab.last().toInt();
        for (int k = a; k > 0 && k <= b; ++k)
            r << k;
    }
    return r;
}

// One printed row of a spreadsheet page: the sheet row, whether it is a
// title or a heading row, and its cells as printed.
struct LinhaImpressa {
    int linha = 0;
    bool cabecalho = false;
    QList<int> colunas;
    QStringList textos;
    QList<bv::sheet::CellData> celulas;
    QString rotulo() const { return colunas.value(0) == 1 ? textos.value(0).trimmed() : QString(); }
};

const bv::sheet::SheetAccess& folhaDe(const LayoutImpressao& l, const TSecaoImpressao& s)
{
    return *static_cast<const bv::sheet::WorkbookAccess&>(*l.Acesso).sheet(s.Pasta);
}

QList<LinhaImpressa> paginaImpressa(const LayoutImpressao& l, const TSecaoImpressao& s, int pagina)
{
    const bv::sheet::SheetAccess& folha = folhaDe(l, s);
    const bv::sheet::PrintSetup setup = folha.pageSetup();
    const QList<int> cabecalhos = linhasDe(setup.printTitleRows) + linhasDe(setup.printHeadingRows);
    QList<LinhaImpressa> linhas;
    for (int r : s.PaginasPlanilha->pageRows(pagina)) {
        LinhaImpressa li;
        li.linha = r;
        li.cabecalho = cabecalhos.contains(r);
        li.colunas = s.PaginasPlanilha->pageColumns(pagina);
        for (int c : li.colunas) {
            li.celulas << folha.cell(r, c);
            li.textos << li.celulas.last().display;
        }
        linhas << li;
    }
    return linhas;
}

std::vector<const TSecaoImpressao*> planilhas(const LayoutImpressao& l)
{
    std::vector<const TSecaoImpressao*> r;
    for (const auto& s : l.Secoes)
        if (s->Planilha())
            r.push_back(s.get());
    return r;
}

QString titulo(const TSecaoImpressao& s)
{
    return s.Topicos.empty() ? QString() : s.Topicos.front()->Titulo;
}

bool mostraAlgo(const LinhaImpressa& li, bool alemDoRotulo)
{
    for (int k = alemDoRotulo ? 1 : 0; k < li.textos.size(); ++k)
        if (!li.textos[k].trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

// --- no page of nothing ----------------------------------------------------------------------

// The simplified cash flow keeps a loan's schedule in hidden rows out to
// column AC: the sheet prints on one readable page, and no page of the plan,
// on paper or alone, is a page number and nothing else.
TEST_F(ImpressaoTeste, SimplificadoComEmprestimoNaoTemPaginaSoComNumero)
{
    abrePadaria(true, QStringLiteral("SIMPLIFICADO"));
    ASSERT_TRUE(monta(Periodo::Anos));
    const TSecaoImpressao* fluxo = nullptr;
    for (const TSecaoImpressao* s : planilhas(*layout())) {
        if (titulo(*s).contains(QStringLiteral("Fluxo de Caixa")))
            fluxo = s;
        // every page shows figures, not only the titles it repeats
        for (int p = 1; p <= s->NumeroPaginas; ++p) {
            bool figuras = false;
            for (const LinhaImpressa& li : paginaImpressa(*layout(), *s, p))
                figuras = figuras || (!li.cabecalho && mostraAlgo(li, true));
            EXPECT_TRUE(figuras) << titulo(*s).toStdString() << " página " << p;
        }
    }
    ASSERT_NE(fluxo, nullptr);
    // the hidden schedule the test is about
    const bv::sheet::SheetAccess& folha = folhaDe(*layout(), *fluxo);
    int ocultas = 0;
    for (int r = 45; r <= 150; ++r)
        for (int c = 8; c <= 29; ++c)
            ocultas += folha.isRowHidden(r) && folha.cell(r, c).type != bv::sheet::CellType::Empty;
    ASSERT_GT(ocultas, 100);
    EXPECT_EQ(fluxo->NumeroPaginas, 1);
    EXPECT_GE(fluxo->PaginasPlanilha->scale(), MenorEscalaLegivel);
    EXPECT_EQ(fluxo->Topicos.front()->NumeroPaginas(), 1) << "the contents count its pages";

    if (TemPdftotext()) {
        const QString pdf = pasta.filePath(QStringLiteral("simplificado.pdf"));
        {
            Impressao::SaidaPdf saida(pdf);
            ASSERT_TRUE(Impressao::ImpPln(*layout(), saida));
        }
        const int n = PaginasPdf(pdf);
        ASSERT_EQ(n, layout()->TotalPaginas());
        for (int k = 1; k <= n; ++k) {
            QString texto = TextoPaginaPdf(pdf, k).trimmed();
            texto.remove(QRegularExpression(QStringLiteral("\\s*\\d+$")));
            EXPECT_FALSE(texto.trimmed().isEmpty()) << "página " << k;
        }
    }

    // "Imprimir Tópico Atual": the same single page.
    ASSERT_TRUE(impressao().ImprimeTopico(*fluxo->Topicos.front()->Topico));
    ASSERT_FALSE(roteiro.gravacao->trabalhos.isEmpty());
    EXPECT_EQ(roteiro.gravacao->trabalhos.last().paginas.size(), 1);
}

// --- labels and headings on every page ------------------------------------------------------

// "One page per sheet" shrinks a sheet to one page, never below the legible
// scale: a sheet that would need less (the months of a plan of several
// products) takes the pages it needs at that scale. Every sheet of the plan
// prints at 60 % or more, and some of them on more than one page.
TEST_F(ImpressaoTeste, UmaPaginaNuncaEncolheAbaixoDoLegivel)
{
    abrePadaria(true, QStringLiteral("UNIVERSAL"), 4, 4);
    main->Plano()->setImprimirFitToPage(true);
    main->Plano()->setZoomMinimo(0);
    ASSERT_TRUE(monta(Periodo::Meses));
    int maisDeUmaPagina = 0;
    for (const TSecaoImpressao* s : planilhas(*layout())) {
        EXPECT_GE(s->PaginasPlanilha->scale(), MenorEscalaLegivel - 1e-9) << titulo(*s).toStdString();
        maisDeUmaPagina += s->NumeroPaginas > 1 ? 1 : 0;
    }
    EXPECT_GT(maisDeUmaPagina, 0) << "no sheet needed less than the legible scale: the test shows nothing";
}

// Wide and long sheets of the universal plan (months and years) take
// several pages: each page repeats the label column and the heading of the
// table it shows, so that no page is a grid of bare figures.
TEST_F(ImpressaoTeste, PaginasDeUmaPlanilhaTemRotulosECabecalhos)
{
    abrePadaria(true);
    ASSERT_TRUE(monta(Periodo::MesesAnos));
    const bool pdf = TemPdftotext();
    const QString arquivo = pasta.filePath(QStringLiteral("universal.pdf"));
    if (pdf) {
        Impressao::SaidaPdf saida(arquivo);
        ASSERT_TRUE(Impressao::ImpPln(*layout(), saida));
    }
    const long frente = layout()->PaginasFrente();
    int continuacoes = 0;
    for (const TSecaoImpressao* s : planilhas(*layout())) {
        if (s->NumeroPaginas < 2)
            continue;
        for (int p = 1; p <= s->NumeroPaginas; ++p) {
            const QList<LinhaImpressa> linhas = paginaImpressa(*layout(), *s, p);
            ASSERT_FALSE(linhas.isEmpty());
            const std::string onde = titulo(*s).toStdString() + " página " + std::to_string(p);
            EXPECT_EQ(linhas.first().colunas.value(0), 1) << onde << ": the label column";
            // the first row of figures, and the heading above it
            QString rotulo, cabecalho;
            for (const LinhaImpressa& li : linhas) {
                if (li.cabecalho && mostraAlgo(li, true))
                    cabecalho = li.textos.join(QLatin1Char(' '));
                if (!li.cabecalho && mostraAlgo(li, true)) {
                    rotulo = li.rotulo();
                    break;
                }
            }
            EXPECT_FALSE(rotulo.isEmpty()) << onde << ": figures without a label";
            EXPECT_TRUE(cabecalho.contains(QRegularExpression(QStringLiteral("Mês \\d+|Ano I|Total"))))
                << onde << ": no heading above the figures";
            if (p > 1)
                ++continuacoes;
            if (pdf) {
                const QString texto = TextoPaginaPdf(arquivo, int(frente + s->NumeroPagina(p)));
                EXPECT_TRUE(texto.contains(titulo(*s))) << onde;
                EXPECT_TRUE(texto.contains(rotulo)) << onde << ": " << rotulo.toStdString();
                EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Mês \\d+|Ano I|Total"))))
                    << onde;
            }
        }
    }
    EXPECT_GE(continuacoes, 5) << "the plan has sheets of several pages";
}

// --- no row for what the plan does not have ----------------------------------------------------

// A plan of three products prints "Vendas" with three revenue and three
// quantity rows, and no printed row of any sheet shows figures without a
// label (the rows of unused products, in the months or in the yearly
// summaries).
namespace {
class LinhasImpressas : public ImpressaoTeste {
protected:
    void verifica(const QString& modelo);
};
} // namespace

TEST_F(LinhasImpressas, SimplificadoSemProdutosAlemDaContagem)
{
    verifica(QStringLiteral("SIMPLIFICADO"));
}

TEST_F(LinhasImpressas, UniversalSemProdutosAlemDaContagem)
{
    verifica(QStringLiteral("UNIVERSAL"));
}

void LinhasImpressas::verifica(const QString& modelo)
{
    {
        abrePadaria(true, modelo);
        ASSERT_TRUE(monta(modelo == QLatin1String("SIMPLIFICADO") ? Periodo::Anos : Periodo::MesesAnos));
        for (const TSecaoImpressao* s : planilhas(*layout())) {
            QList<int> impressas;
            for (int p = 1; p <= s->NumeroPaginas; ++p)
                for (const LinhaImpressa& li : paginaImpressa(*layout(), *s, p)) {
                    impressas << li.linha;
                    if (!li.cabecalho && mostraAlgo(li, true)) {
                        EXPECT_FALSE(li.rotulo().isEmpty())
                            << modelo.toStdString() << " " << titulo(*s).toStdString() << " linha "
                            << li.linha << ": " << li.textos.join(QLatin1Char('|')).toStdString();
                    }
                }
            if (titulo(*s) == QLatin1String("Vendas")) {
                int receitas = 0, quantidades = 0;
                for (int r : impressas) {
                    receitas += r >= 6 && r <= 15;
                    quantidades += r >= 19 && r <= 28;
                }
                EXPECT_EQ(receitas, 3);
                EXPECT_EQ(quantidades, 3);
            }
        }
    }
}

// --- printed totals add up ------------------------------------------------------------------

namespace {

// Every printed total of a layout against the rows printed above it: a
// total that sums a block of its column (SUM(X8:X57)) equals the sum of the
// block's rows that print; a row of a yearly summary that repeats such a
// total (N58, or the year's IF(period>=k,O58,"")) equals the sum of the
// summary rows that repeat the block's rows. Answers how many totals were
// compared.
int confereTotaisImpressos(const LayoutImpressao& l, const std::string& caso)
{
    static const QRegularExpression soma(
        QStringLiteral("^SUM\\(\\$?([A-Z]+)\\$?(\\d+):\\$?([A-Z]+)\\$?(\\d+)\\)$"));
    static const QRegularExpression repete(QStringLiteral("^\\$?([A-Z]+)\\$?(\\d+)$"));
    static const QRegularExpression repeteAno(
        QStringLiteral("^IF\\('?Parâmetros'?!\\$B\\$6>=\\d,([A-Z]+)(\\d+),\"\"\\)$"));
    auto coluna = [](const QString& letras) {
        int c = 0;
        for (QChar ch : letras)
            c = c * 26 + (ch.unicode() - 'A' + 1);
        return c;
    };
    auto numero = [](const bv::sheet::CellData& d) {
        return d.type == bv::sheet::CellType::Number ? d.number : 0.0;
    };
    int conferidos = 0;
    for (const TSecaoImpressao* s : planilhas(l)) {
        const bv::sheet::SheetAccess& folha = folhaDe(l, *s);
        QSet<int> linhas, colunas;
        for (int p = 1; p <= s->NumeroPaginas; ++p) {
            for (int r : s->PaginasPlanilha->pageRows(p))
                linhas.insert(r);
            for (int c : s->PaginasPlanilha->pageColumns(p))
                colunas.insert(c);
        }
        // The rows r1..r2 of the block a formula sums, moved by `desvio`.
        auto somaImpressa = [&](int c, int r1, int r2, int desvio) {
            double v = 0;
            for (int k = r1 + desvio; k <= r2 + desvio; ++k)
                if (linhas.contains(k))
                    v += numero(folha.cell(k, c));
            return v;
        };
        for (int r : linhas)
            for (int c : colunas) {
                const QString f = folha.formula(r, c);
                if (f.isEmpty())
                    continue;
                int r1 = 0, r2 = 0, desvio = 0;
                if (const auto m = soma.match(f);
                    m.hasMatch() && coluna(m.captured(1)) == c && coluna(m.captured(3)) == c) {
                    r1 = m.captured(2).toInt();
                    r2 = m.captured(4).toInt();
                } else {
                    auto m2 = repete.match(f);
                    if (!m2.hasMatch())
                        m2 = repeteAno.match(f);
                    if (!m2.hasMatch()) {
                        continue;
                    }
                    const int r0 = m2.captured(2).toInt(), c0 = coluna(m2.captured(1));
                    const auto m3 = soma.match(folha.formula(r0, c0));
                    if (r0 >= r || !m3.hasMatch() || coluna(m3.captured(1)) != c0)
                        continue;
                    r1 = m3.captured(2).toInt();
                    r2 = m3.captured(4).toInt();
                    desvio = r - r0;
                }
                if (r2 + desvio >= r)
                    continue;
                const bv::sheet::CellData total = folha.cell(r, c);
                EXPECT_NEAR(numero(total), somaImpressa(c, r1, r2, desvio), 0.005)
                    << caso << ": " << titulo(*s).toStdString() << " "
                    << bv::sheet::cellAddress(r, c).toStdString() << " ("
                    << folha.cell(r, 1).display.toStdString() << ") = " << f.toStdString();
                ++conferidos;
            }
    }
    return conferidos;
}

struct CasoTotais {
    const char* modelo;
    int produtos;
    bool itemSemNome;
};

// The print tests that type into the data-entry screens first.
class ImpressaoDigitada : public ImpressaoTeste, public DigitacaoED {
protected:
    // The screen of a data-entry topic, reached on the navigator and shown
    // so that it takes the keys; `digitacao` types into it, then the topic
    // is left as a user leaves it (the screen writes its values back).
    template <typename Tela> void naTela(const QString& chave, const std::function<void(Tela&)>& digitacao)
    {
        long posicao = 0;
        for (long k = 1; k <= main->Sumario()->Count() && !posicao; ++k)
            if (main->Sumario()->Item(k)->EntradaDadosKey() == chave)
                posicao = k;
        ASSERT_GT(posicao, 0) << chave.toStdString();
        ASSERT_TRUE(main->NavegadorMoverPara(int(posicao)));
        auto* tela = dynamic_cast<Tela*>(
            main->DaoBravento()->EntradasDeDados()->GetFormularioEntradaDeDados(chave, false));
        ASSERT_NE(tela, nullptr);
        tela->resize(1100, 760);
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
        digitacao(*tela);
        ASSERT_TRUE(main->NavegadorMoverPara(1));
        tela->hide();
    }
    bv::sheet::Value ed(int linha, int coluna)
    {
        const bv::sheet::Workbook& wb = *main->Planilha();
        return wb.value(wb.findSheet(QStringLiteral("EntradaDados")), linha, coluna);
    }
};

class TotaisImpressos : public ImpressaoDigitada, public ::testing::WithParamInterface<CasoTotais> {
protected:
    // An investment with a quantity and a value and no description and,
    // on the monthly plan, an expense of the user's own without a name.
    void itensSemNome(bool simplificado)
    {
        if (simplificado) {
            naTela<AddSimp_frmEntinvIni>(QStringLiteral("ENTINVINI"), [](AddSimp_frmEntinvIni& t) {
                digita(*t.F1Investimentos(), 2, 2, QStringLiteral("500"));
            });
            EXPECT_TRUE(ed(4, 1).text.isEmpty());
            EXPECT_EQ(ed(4, 2).number, 500);
            return;
        }
        naTela<AddUni_frmEntinvIni>(QStringLiteral("ENTINVINI"), [](AddUni_frmEntinvIni& t) {
            digita(t, *t.F1InvIni(1), 3, AddUni_frmEntinvIni::ColQtde, QStringLiteral("1"));
            digita(t, *t.F1InvIni(1), 3, AddUni_frmEntinvIni::ColValor, QStringLiteral("500"));
        });
        naTela<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"), [](AddUni_frmEntCusfix& t) {
            digita(t, *t.F1Cargos(), AddUni_frmEntCusfix::Preconfigurados + 1, 2, QStringLiteral("350"));
        });
        // stored as typed: figures without a name
        EXPECT_TRUE(ed(5, 2).text.isEmpty());
        EXPECT_EQ(ed(5, 4).number, 500);
        EXPECT_TRUE(ed(96, 1).text.isEmpty());
        EXPECT_EQ(ed(96, 2).number, 350);
    }
};

} // namespace

// A plan with an investment nobody described (typed on its screen) and a
// plan of ten products, of both families, printed with months and years
// and with the yearly totals alone: no printed total or subtotal differs
// from the rows printed above it.
TEST_P(TotaisImpressos, CadaTotalEASomaDasLinhasImpressasAcimaDele)
{
    const CasoTotais caso = GetParam();
    const QString modelo = QString::fromLatin1(caso.modelo);
    const bool simplificado = modelo == QLatin1String("SIMPLIFICADO");
    abrePadaria(true, modelo, 4, caso.produtos);
    if (caso.itemSemNome)
        itensSemNome(simplificado);
    if (HasFatalFailure())
        return;
    for (Periodo opcao : {Periodo::MesesAnos, Periodo::Anos}) {
        main->Plano()->Marca(TPlano::StatusModificado);
        ASSERT_TRUE(monta(opcao));
        const std::string onde =
            std::string(caso.modelo) + (opcao == Periodo::Anos ? " anos" : " meses e anos");
        EXPECT_GT(confereTotaisImpressos(*layout(), onde), 20) << onde;
        if (caso.itemSemNome) {
            // the item prints, under an empty label, with its value
            bool impresso = false;
            for (const TSecaoImpressao* s : planilhas(*layout()))
                if (titulo(*s) == QLatin1String("Investimentos"))
                    for (int p = 1; p <= s->NumeroPaginas; ++p)
                        for (const LinhaImpressa& li : paginaImpressa(*layout(), *s, p))
                            impresso = impresso || (li.rotulo().isEmpty() &&
                                                    li.textos.contains(QStringLiteral("500,00")));
            EXPECT_TRUE(impresso) << onde;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Planos, TotaisImpressos,
                         ::testing::Values(CasoTotais{"UNIVERSAL", 3, true},
                                           CasoTotais{"UNIVERSAL", 10, false},
                                           CasoTotais{"SIMPLIFICADO", 3, true},
                                           CasoTotais{"SIMPLIFICADO", 10, false}),
                         [](const ::testing::TestParamInfo<CasoTotais>& i) {
                             return std::string(i.param.modelo) + "_" + std::to_string(i.param.produtos) +
                                    (i.param.itemSemNome ? "_ItemSemNome" : "");
                         });

// --- the cost of the staff --------------------------------------------------------------------

namespace {

// A heading over the staff's costs says what each row holds: two
// assistants at 2.200,00 with charges of 36,5 % cost 3.003,00 a person and
// 6.006,00 the role.
void confereCustoSobCabecalho(const QString& cabecalho, const QString& valor, const std::string& onde)
{
    if (cabecalho.contains(QLatin1String("por pessoa")))
        EXPECT_EQ(valor.toStdString(), "3.003,00") << onde << ": \"" << cabecalho.toStdString() << "\"";
    else if (cabecalho.contains(QLatin1String("por cargo")))
        EXPECT_EQ(valor.toStdString(), "6.006,00") << onde << ": \"" << cabecalho.toStdString() << "\"";
    else
        ADD_FAILURE() << onde << ": the heading says neither per person nor per role: \""
                      << cabecalho.toStdString() << "\"";
}

// The "Auxiliar" rows of a sheet under a heading of costs ("Custo ..."),
// each with its heading's label and its month 1.
QList<QPair<QString, QString>> custosDoAuxiliar(const bv::sheet::Workbook& wb, int s)
{
    QList<QPair<QString, QString>> r;
    int cabecalho = 0, mes1 = 0;
    for (int linha = 1; linha <= wb.lastRow(s); ++linha) {
        // A heading row: of months, or of years alone.
        if (wb.displayText(s, linha, 2) == QLatin1String("Ano I"))
            cabecalho = 0;
        for (int c = 2; c <= wb.lastCol(s); ++c)
            if (wb.displayText(s, linha, c) == QStringLiteral("Mês 1")) {
                cabecalho = linha;
                mes1 = c;
            }
        if (cabecalho && linha > cabecalho &&
            wb.displayText(s, linha, 1).trimmed() == QLatin1String("Auxiliar") &&
            wb.displayText(s, cabecalho, 1).startsWith(QLatin1String("Custo")))
            r << qMakePair(wb.displayText(s, cabecalho, 1), wb.displayText(s, linha, mes1));
    }
    return r;
}

} // namespace

// Two assistants typed on the staff screen of a detailed plan: the block of
// costs of the Equipe sheet holds what its heading says, on the screen's
// workbook, on paper and in the exported file.
TEST_F(ImpressaoDigitada, EquipeCustoSobOCabecalhoQueODiz)
{
    abrePadaria(true, QStringLiteral("UNIVERSAL"));
    naTela<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"), [](AddUni_frmEntMOI& t) {
        digita(t, *t.F1Cargos(), 4, 1, QStringLiteral("Auxiliar"));
        digita(t, *t.F1Cargos(), 4, 2, QStringLiteral("2"));
        digita(t, *t.F1Cargos(), 4, 3, QStringLiteral("2.200"));
        digita(t, *t.tEncMOD(), QStringLiteral("36,5"));
    });
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ed(115, 18).number, 2);
    ASSERT_EQ(ed(115, 2).number, 4400);

    const bv::sheet::Workbook& plano = *main->Planilha();
    const int equipe = plano.findSheet(QStringLiteral("Equipe"));
    ASSERT_GT(equipe, 0);
    const auto naTela = custosDoAuxiliar(plano, equipe);
    ASSERT_EQ(naTela.size(), 1);
    confereCustoSobCabecalho(naTela[0].first, naTela[0].second, "screen");

    ASSERT_TRUE(monta(Periodo::MesesAnos));
    int impressos = 0;
    for (const TSecaoImpressao* s : planilhas(*layout())) {
        if (titulo(*s) != QLatin1String("Equipe"))
            continue;
        for (int p = 1; p <= s->NumeroPaginas; ++p) {
            const QList<LinhaImpressa> linhas = paginaImpressa(*layout(), *s, p);
            const LinhaImpressa* cabecalho = nullptr;
            for (const LinhaImpressa& li : linhas) {
                if (li.textos.contains(QStringLiteral("Mês 1")))
                    cabecalho = &li;
                else if (cabecalho && li.rotulo() == QLatin1String("Auxiliar") &&
                         cabecalho->rotulo().startsWith(QLatin1String("Custo"))) {
                    confereCustoSobCabecalho(
                        cabecalho->rotulo(),
                        li.textos.value(cabecalho->textos.indexOf(QStringLiteral("Mês 1"))),
                        "page " + std::to_string(p));
                    ++impressos;
                }
            }
        }
    }
    EXPECT_EQ(impressos, 1);

    std::unique_ptr<bv::sheet::Workbook> copia = impressao().CopiaExportacaoPlano();
    ASSERT_TRUE(copia);
    const auto exportados = custosDoAuxiliar(*copia, copia->findSheet(QStringLiteral("Equipe")));
    ASSERT_EQ(exportados.size(), 1);
    confereCustoSobCabecalho(exportados[0].first, exportados[0].second, "export");
}

// --- long texts --------------------------------------------------------------------------------

namespace {

// A text cell of a printed page whose text does not fit: on one line, wider
// than its cell and the empty cells it runs into on that page; wrapped,
// taller than its row. Empty when everything fits.
QStringList textosCortados(const LayoutImpressao& l, const TSecaoImpressao& s)
{
    QStringList cortados;
    const bv::sheet::SheetAccess& folha = folhaDe(l, s);
    QImage pontos(1, 1, QImage::Format_ARGB32);
    pontos.setDotsPerMeterX(qRound(72 / 0.0254));
    pontos.setDotsPerMeterY(qRound(72 / 0.0254));
    for (int p = 1; p <= s.NumeroPaginas; ++p) {
        const QList<int> colunas = s.PaginasPlanilha->pageColumns(p);
        for (int r : s.PaginasPlanilha->pageRows(p))
            for (qsizetype i = 0; i < colunas.size(); ++i) {
                const int c = colunas[i];
                const bv::sheet::CellData d = folha.cell(r, c);
                const bv::sheet::CellStyle st = folha.style(r, c);
                if (d.type != bv::sheet::CellType::Text || d.display.trimmed().isEmpty() ||
                    st.hAlign == bv::sheet::TextAlign::CenterAcross)
                    continue;
                const QFontMetricsF fm(bv::sheet::fontFor(st, 1.0), &pontos);
                const double largura = bv::sheet::units::columnPoints(folha.columnWidth(c)) - 4 -
                                       st.indent * fm.averageCharWidth() * 3;
                bool cabe;
                if (st.wrap) {
                    cabe =
                        fm.boundingRect(QRectF(0, 0, largura, 1e5), Qt::TextWordWrap, d.display).height() <=
                        folha.rowHeight(r) + 1;
                } else {
                    double livre = largura;
                    if (bv::sheet::overflowsRight(d, st))
                        for (qsizetype k = i + 1; k < colunas.size() && !folha.hasValue(r, colunas[k]); ++k)
                            livre += bv::sheet::units::columnPoints(folha.columnWidth(colunas[k]));
                    cabe = fm.horizontalAdvance(d.display) <= livre + 1;
                }
                if (!cabe)
                    cortados << QStringLiteral("%1 página %2 %3: %4")
                                    .arg(titulo(s))
                                    .arg(p)
                                    .arg(bv::sheet::cellAddress(r, c), d.display);
            }
    }
    return cortados;
}

class TextosLongos : public ImpressaoDigitada, public ::testing::WithParamInterface<const char*> {};

} // namespace

// Descriptions longer than their column, typed on the investments screen:
// printed with months and years and with the yearly totals alone, no text
// of any printed sheet is cut; a description of some sixty letters prints
// whole on two lines of its row, and one of five hundred ends with "..."
// after a whole word.
TEST_P(TextosLongos, NenhumTextoImpressoECortadoNoMeioDeUmaPalavra)
{
    const QString modelo = QString::fromLatin1(GetParam());
    const bool simplificado = modelo == QLatin1String("SIMPLIFICADO");
    abrePadaria(true, modelo);
    const QString media = QStringLiteral("Equipamentos de fisioterapia (macas, eletroterapia, ultrassom)");
    QString longa;
    while (longa.size() < 500)
        longa += QStringLiteral(
            "Reforma completa da sala de atendimento com piso vinílico, iluminação e pintura. ");
    longa = longa.left(500).trimmed();
    if (simplificado) {
        naTela<AddSimp_frmEntinvIni>(QStringLiteral("ENTINVINI"), [&](AddSimp_frmEntinvIni& t) {
            digita(*t.F1Investimentos(), 2, 1, media);
            digita(*t.F1Investimentos(), 2, 2, QStringLiteral("12000"));
            digita(*t.F1Investimentos(), 3, 1, longa);
            digita(*t.F1Investimentos(), 3, 2, QStringLiteral("8000"));
        });
    } else {
        naTela<AddUni_frmEntinvIni>(QStringLiteral("ENTINVINI"), [&](AddUni_frmEntinvIni& t) {
            GradeED& g = *t.F1InvIni(1);
            for (int r : {3, 4}) {
                digita(t, g, r, AddUni_frmEntinvIni::ColDescricao, r == 3 ? media : longa);
                digita(t, g, r, AddUni_frmEntinvIni::ColQtde, QStringLiteral("1"));
                digita(t, g, r, AddUni_frmEntinvIni::ColValor, QStringLiteral("8000"));
            }
        });
    }
    ASSERT_EQ(ed(simplificado ? 5 : 6, simplificado ? 1 : 2).text, longa);
    for (Periodo opcao : {Periodo::MesesAnos, Periodo::Anos}) {
        ASSERT_TRUE(monta(opcao));
        const std::string onde = modelo.toStdString() + (opcao == Periodo::Anos ? " anos" : " meses e anos");
        int vistas = 0;
        for (const TSecaoImpressao* s : planilhas(*layout())) {
            EXPECT_EQ(textosCortados(*layout(), *s).join(QLatin1Char('\n')).toStdString(), "") << onde;
            if (titulo(*s) != QLatin1String("Investimentos"))
                continue;
            const bv::sheet::SheetAccess& folha = folhaDe(*layout(), *s);
            for (int r = 1; r <= folha.lastUsedRow(); ++r) {
                if (folha.isRowHidden(r))
                    continue;
                const QString t = folha.cell(r, 1).display;
                if (t == media) {
                    EXPECT_GE(folha.rowHeight(r), 2 * 9.0) << onde << ": two lines";
                    ++vistas;
                } else if (t.endsWith(QLatin1String("..."))) {
                    const QString parte = t.chopped(3);
                    EXPECT_TRUE(longa.startsWith(parte)) << onde << " " << t.toStdString();
                    EXPECT_TRUE(longa.at(parte.size()) == QLatin1Char(' ') &&
                                !parte.endsWith(QLatin1Char(' ')))
                        << onde << ": cut after a whole word: " << t.toStdString();
                    EXPECT_GT(parte.size(), 60) << onde;
                    ++vistas;
                }
            }
        }
        EXPECT_EQ(vistas, 2) << onde;
    }
}

INSTANTIATE_TEST_SUITE_P(Planos, TextosLongos, ::testing::Values("UNIVERSAL", "SIMPLIFICADO"));

// --- every table says what it is ------------------------------------------------------------

// The investments print their acquisitions and their depreciation side by
// side: on every page, printed with months and years or with the yearly
// totals alone, each of the two tables shown has its heading ("Aquisições",
// "Depreciação") centred over its own columns, and the band of a section
// ("Investimentos iniciais") runs across the table, not over the label
// column alone.
TEST_F(ImpressaoTeste, CadaTabelaDosInvestimentosTemSeuTitulo)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    abrePadaria(true);
    struct Bloco {
        QString titulo;
        int primeira, ultima; // sheet columns
    };
    const Bloco blocos[] = {{QStringLiteral("Aquisições"), 10, 27}, {QStringLiteral("Depreciação"), 29, 46}};
    int vistos = 0;
    for (Periodo opcao : {Periodo::MesesAnos, Periodo::Anos}) {
        ASSERT_TRUE(monta(opcao));
        const QString pdf = pasta.filePath(QStringLiteral("investimentos%1.pdf").arg(int(opcao)));
        {
            Impressao::SaidaPdf saida(pdf);
            ASSERT_TRUE(Impressao::ImpPln(*layout(), saida));
        }
        for (const TSecaoImpressao* s : planilhas(*layout())) {
            if (titulo(*s) != QLatin1String("Investimentos"))
                continue;
            const bv::sheet::SheetAccess& folha = folhaDe(*layout(), *s);
            for (int p = 1; p <= s->NumeroPaginas; ++p) {
                const std::string onde = std::string(opcao == Periodo::Anos ? "anos" : "meses e anos") +
                                         " página " + std::to_string(p);
                const QList<int> colunas = s->PaginasPlanilha->pageColumns(p);
                // the section bands across every printed column of the table
                for (int r : {7, 61}) {
                    if (!s->PaginasPlanilha->pageRows(p).contains(r))
                        continue;
                    for (int c : colunas)
                        if (folha.columnWidth(c) > 3) {
                            EXPECT_EQ(folha.style(r, c).fill, folha.style(r, 1).fill)
                                << onde << " " << bv::sheet::cellAddress(r, c).toStdString();
                        }
                }
                const QList<PalavraPdf> palavras =
                    PalavrasComTextoPdf(pdf, int(layout()->PaginasFrente() + s->NumeroPagina(p)));
                // The column headings of the periods, left to right.
                double linhaCabecalho = -1;
                for (const PalavraPdf& w : palavras)
                    if ((w.texto == QLatin1String("Ano") || w.texto == QLatin1String("Mês")) &&
                        linhaCabecalho < 0)
                        linhaCabecalho = w.caixa.top();
                QList<QRectF> cabecalhos;
                for (const PalavraPdf& w : palavras)
                    if (std::abs(w.caixa.top() - linhaCabecalho) < 1 &&
                        QStringList{"Ano", "Mês", "Total"}.contains(w.texto))
                        cabecalhos << w.caixa;
                std::sort(cabecalhos.begin(), cabecalhos.end(),
                          [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
                // The tables of this page, and the headings' extents: two
                // tables part at the widest gap between their headings.
                QList<const Bloco*> presentes;
                for (const Bloco& b : blocos)
                    if (std::any_of(colunas.begin(), colunas.end(),
                                    [&](int c) { return c >= b.primeira && c <= b.ultima; }))
                        presentes << &b;
                if (presentes.isEmpty())
                    continue;
                ASSERT_FALSE(cabecalhos.isEmpty()) << onde;
                qsizetype corte = cabecalhos.size();
                if (presentes.size() == 2) {
                    double maior = 0;
                    for (qsizetype i = 1; i < cabecalhos.size(); ++i)
                        if (cabecalhos[i].left() - cabecalhos[i - 1].right() > maior) {
                            maior = cabecalhos[i].left() - cabecalhos[i - 1].right();
                            corte = i;
                        }
                }
                for (qsizetype k = 0; k < presentes.size(); ++k) {
                    const qsizetype de = k == 0 ? 0 : corte, ate = k == 0 ? corte : cabecalhos.size();
                    ASSERT_LT(de, ate) << onde;
                    const double centro = (cabecalhos[de].left() + cabecalhos[ate - 1].right()) / 2;
                    int achados = 0;
                    for (const PalavraPdf& w : palavras)
                        if (w.texto == presentes[k]->titulo && w.caixa.bottom() <= linhaCabecalho) {
                            ++achados;
                            EXPECT_NEAR(w.caixa.center().x(), centro, 20)
                                << onde << ": " << presentes[k]->titulo.toStdString() << " off its table";
                        }
                    EXPECT_EQ(achados, 1) << onde << ": " << presentes[k]->titulo.toStdString();
                    ++vistos;
                }
            }
        }
    }
    EXPECT_GE(vistos, 4);
}

// --- years of the plan only ---------------------------------------------------------------------

namespace {

struct CasoPeriodo {
    const char* modelo;
    int periodo;
};

class PeriodoImpressao : public ImpressaoTeste, public ::testing::WithParamInterface<CasoPeriodo> {};

} // namespace

// Printed by planning period (and, for the monthly plans, with the yearly
// totals alone too), no sheet shows a year beyond the period, and each
// total of a flow (revenue, profit, depreciation) is the sum of the years
// shown beside it.
TEST_P(PeriodoImpressao, SoOsAnosDoPeriodoESomasQueFecham)
{
    const CasoPeriodo caso = GetParam();
    const QString modelo = QString::fromLatin1(caso.modelo);
    const bool simplificado = modelo == QLatin1String("SIMPLIFICADO");
    abrePadaria(true, modelo, caso.periodo);
    ASSERT_EQ(main->Plano()->PeriodoPlanejamento(), caso.periodo);
    const QStringList fluxos =
        simplificado ? QStringList{"Receita bruta de vendas", "Lucro líquido", "Depreciação"}
                     : QStringList{"Receita operacional bruta", "Lucro líquido", "Depreciação total"};
    const QList<Periodo> opcoes =
        simplificado ? QList<Periodo>{Periodo::Anos} : QList<Periodo>{Periodo::MesesAnos, Periodo::Anos};
    for (Periodo opcao : opcoes) {
        ASSERT_TRUE(monta(opcao));
        int somas = 0;
        for (const TSecaoImpressao* s : planilhas(*layout())) {
            for (int p = 1; p <= s->NumeroPaginas; ++p) {
                const std::string onde = titulo(*s).toStdString() + " página " + std::to_string(p);
                QMap<int, int> anos; // printed column index -> year (6: total)
                for (const LinhaImpressa& li : paginaImpressa(*layout(), *s, p)) {
                    bool cabecalho = false;
                    for (int k = 0; k < li.textos.size(); ++k) {
                        const int a = AnoDoCabecalho(li.textos[k]);
                        EXPECT_LE(a, caso.periodo + 1) << onde << " linha " << li.linha;
                        cabecalho = cabecalho || a == 1;
                    }
                    if (cabecalho) {
                        anos.clear();
                        for (int k = 0; k < li.textos.size(); ++k) {
                            if (const int a = AnoDoCabecalho(li.textos[k]))
                                anos.insert(k, a);
                            else if (li.textos[k].trimmed() == QLatin1String("Total"))
                                anos.insert(k, 6);
                        }
                        continue;
                    }
                    if (!fluxos.contains(li.rotulo()))
                        continue;
                    // Each total closes the years to its left since the
                    // total before it (a sheet may hold several blocks).
                    double soma = 0;
                    for (auto it = anos.cbegin(); it != anos.cend(); ++it) {
                        const bv::sheet::CellData& c = li.celulas[it.key()];
                        const double v = c.type == bv::sheet::CellType::Number ? c.number : 0.0;
                        if (it.value() != 6) {
                            soma += v;
                            continue;
                        }
                        EXPECT_NEAR(v, soma, 0.005) << onde << " " << li.rotulo().toStdString();
                        somas += v != 0;
                        soma = 0;
                    }
                }
            }
        }
        if (caso.periodo > 0) {
            EXPECT_GE(somas, 3) << "totals checked";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Planos, PeriodoImpressao,
                         ::testing::Values(CasoPeriodo{"UNIVERSAL", 0}, CasoPeriodo{"UNIVERSAL", 1},
                                           CasoPeriodo{"UNIVERSAL", 2}, CasoPeriodo{"UNIVERSAL", 3},
                                           CasoPeriodo{"UNIVERSAL", 4}, CasoPeriodo{"SIMPLIFICADO", 0},
                                           CasoPeriodo{"SIMPLIFICADO", 1}, CasoPeriodo{"SIMPLIFICADO", 2},
                                           CasoPeriodo{"SIMPLIFICADO", 3}, CasoPeriodo{"SIMPLIFICADO", 4}),
                         [](const ::testing::TestParamInfo<CasoPeriodo>& i) {
                             return std::string(i.param.modelo) + "_" + std::to_string(i.param.periodo);
                         });

// --- headings fit their cells ----------------------------------------------------------------------

// The headings of the tables (title and heading rows) of every projection
// sheet of both template workbooks fit their cell, in the cell's own face,
// wrapped when the cell wraps: on paper and on screen a heading is never
// cut ("Depreciação (% a.a.)", "Crédito Imposto (%)").
TEST(CabecalhosPlanilha, CabemNasSuasCelulas)
{
    for (const char* arquivo : {"Detalhado.bwb", "Simplificado.bwb"}) {
        bv::sheet::Workbook wb;
        wb.load(QStringLiteral(BV_PROGRAM_DIR "/Bin/") + QLatin1String(arquivo));
        bv::sheet::EngineWorkbookAccess acesso(wb);
        const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
        ASSERT_GT(ed, 1);
        int vistos = 0;
        for (int s = 1; s < ed; ++s) {
            const bv::sheet::SheetAccess& folha = *acesso.sheet(s);
            const bv::sheet::PrintSetup setup = folha.pageSetup();
            for (int r : linhasDe(setup.printTitleRows) + linhasDe(setup.printHeadingRows)) {
                for (int c = 1; c <= folha.lastUsedCol(); ++c) {
                    const bv::sheet::CellData d = folha.cell(r, c);
                    const bv::sheet::CellStyle st = folha.style(r, c);
                    // left-aligned text may run on over empty neighbours
                    if (d.type != bv::sheet::CellType::Text || d.display.isEmpty() ||
                        st.hAlign != bv::sheet::TextAlign::Center)
                        continue;
                    QImage pontos(1, 1, QImage::Format_ARGB32);
                    pontos.setDotsPerMeterX(qRound(72 / 0.0254));
                    pontos.setDotsPerMeterY(qRound(72 / 0.0254));
                    const QFontMetricsF fm(bv::sheet::fontFor(st, 1.0), &pontos);
                    const double largura = bv::sheet::units::columnPoints(folha.columnWidth(c)) - 4;
                    const QRectF precisa = fm.boundingRect(QRectF(0, 0, largura, 1000),
                                                           st.wrap ? int(Qt::TextWordWrap) : 0, d.display);
                    const std::string onde = std::string(arquivo) + " " + folha.name().toStdString() + " " +
                                             d.display.toStdString();
                    EXPECT_LE(precisa.width(), largura + 0.5) << onde;
                    EXPECT_LE(precisa.height(), folha.rowHeight(r) + 0.5) << onde;
                    ++vistos;
                }
            }
        }
        EXPECT_GT(vistos, 50) << arquivo;
    }
}

// --- every page holds figures, whatever the period and the size ----------------------------------

namespace {

struct CasoTamanho {
    const char* nome;
    bool ajustarPagina;
    int zoomMinimo;
};

struct CasoPaginas {
    const char* modelo;
    int produtos;
};

class PaginasComFiguras : public ImpressaoTeste, public ::testing::WithParamInterface<CasoPaginas> {};

// A printed row that holds figures: a row that is not a title or a heading
// and shows something beyond its label.
bool temFiguras(const LinhaImpressa& li)
{
    return !li.cabecalho && mostraAlgo(li, true);
}

} // namespace

// Printed with each period option and each size option ("tamanho original",
// the 90 % minimum zoom, one page), the sheets of a plan of several
// products never give a page of headings and labels alone: every page holds
// figures, and no page ends with a heading, a title or a block's label
// whose rows begin on the next page.
TEST_P(PaginasComFiguras, NenhumaPaginaSoComCabecalhos)
{
    const CasoPaginas caso = GetParam();
    const QString modelo = QString::fromLatin1(caso.modelo);
    const bool simplificado = modelo == QLatin1String("SIMPLIFICADO");
    abrePadaria(true, modelo, 4, caso.produtos);
    const CasoTamanho tamanhos[] = {{"tamanho original", false, 0},
                                    {"zoom mínimo 90", false, 90},
                                    {"zoom mínimo 60", false, 60},
                                    {"uma página", true, 0}};
    const QList<Periodo> periodos = simplificado
                                        ? QList<Periodo>{Periodo::Anos}
                                        : QList<Periodo>{Periodo::Meses, Periodo::MesesAnos, Periodo::Anos};
    int paginas = 0;
    for (const CasoTamanho& t : tamanhos) {
        main->Plano()->setImprimirFitToPage(t.ajustarPagina);
        main->Plano()->setZoomMinimo(t.zoomMinimo);
        for (Periodo periodo : periodos) {
            ASSERT_TRUE(monta(periodo));
            const std::string opcao = std::string(t.nome) + " / período " + std::to_string(int(periodo));
            for (const TSecaoImpressao* s : planilhas(*layout())) {
                for (int p = 1; p <= s->NumeroPaginas; ++p) {
                    ++paginas;
                    const std::string onde = opcao + " " + titulo(*s).toStdString() + " página " +
                                             std::to_string(p) + "/" + std::to_string(s->NumeroPaginas);
                    const QList<LinhaImpressa> linhas = paginaImpressa(*layout(), *s, p);
                    EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), temFiguras)) << onde;
                    // The blocks that are no periods (the return indicators,
                    // the scenario's comparison and variations): a page that
                    // shows their rows shows their title, not the periods'
                    // heading alone.
                    auto rotuloNaPagina = [&](const QString& inicio) {
                        return std::any_of(linhas.begin(), linhas.end(), [&](const LinhaImpressa& li) {
                            return li.rotulo().startsWith(inicio);
                        });
                    };
                    const std::pair<const char*, const char*> blocos[] = {
                        {"Taxa mínima de atratividade", "Indicadores de retorno"},
                        {"Diferença do lucro líquido", "Comparação com a projeção original"},
                        {"A variação das receitas", "Variações do cenário"}};
                    for (const auto& [linha, bloco] : blocos)
                        if (rotuloNaPagina(QString::fromUtf8(linha))) {
                            EXPECT_TRUE(rotuloNaPagina(QString::fromUtf8(bloco)))
                                << onde << ": \"" << linha << "\" without \"" << bloco << "\"";
                        }
                    // A heading heads rows: never another heading.
                    const QList<int> tabelas = linhasDe(folhaDe(*layout(), *s).pageSetup().printHeadingRows);
                    for (qsizetype k = 0; k + 1 < linhas.size(); ++k)
                        EXPECT_FALSE(tabelas.contains(linhas[k].linha) &&
                                     tabelas.contains(linhas[k + 1].linha))
                            << onde << ": heading " << linhas[k].linha << " over heading "
                            << linhas[k + 1].linha;
                    // The foot of a page that more rows follow: the last row
                    // that shows anything is no heading, nor a label right
                    // above the rows it heads.
                    bool seguem = false;
                    for (int q = p + 1; q <= s->NumeroPaginas && !seguem; ++q)
                        seguem = s->PaginasPlanilha->pageRows(q).last() > linhas.last().linha;
                    if (!seguem)
                        continue;
                    const bv::sheet::SheetAccess& folha = folhaDe(*layout(), *s);
                    auto mostra = [&](int r) {
                        for (int c = 1; c <= folha.lastUsedCol(); ++c)
                            if (!folha.isColumnHidden(c) && folha.hasValue(r, c))
                                return true;
                        return false;
                    };
                    for (qsizetype k = linhas.size() - 1; k >= 0; --k) {
                        const LinhaImpressa& li = linhas[k];
                        if (!mostraAlgo(li, false))
                            continue;
                        int seguinte = li.linha + 1;
                        while (seguinte <= folha.lastUsedRow() && folha.isRowHidden(seguinte))
                            ++seguinte;
                        const bool cabeca = li.cabecalho || (!temFiguras(li) && mostra(seguinte));
                        EXPECT_FALSE(cabeca)
                            << onde << ": ends with row " << li.linha << " \""
                            << li.textos.join(QLatin1Char('|')).left(80).toStdString() << "\"";
                        break;
                    }
                }
            }
        }
    }
    EXPECT_GT(paginas, 20);
}

INSTANTIATE_TEST_SUITE_P(Planos, PaginasComFiguras,
                         ::testing::Values(CasoPaginas{"UNIVERSAL", 3}, CasoPaginas{"UNIVERSAL", 5},
                                           CasoPaginas{"UNIVERSAL", 9}, CasoPaginas{"PIC", 6},
                                           CasoPaginas{"EVTEC", 5}, CasoPaginas{"SIMPLIFICADO", 4},
                                           CasoPaginas{"SIMPLIFICADO", 10}),
                         [](const ::testing::TestParamInfo<CasoPaginas>& i) {
                             return std::string(i.param.modelo) + "_" + std::to_string(i.param.produtos);
                         });

// --- yearly totals only: every projection, the scenarios too -----------------------------------

// "N anos consecutivos (apenas totais)": no printed page of any sheet,
// the scenarios' included, shows a month; each scenario prints its years.
TEST_F(ImpressaoTeste, ApenasTotaisNenhumaPlanilhaImprimeMeses)
{
    abrePadaria(true, QStringLiteral("UNIVERSAL"), 4, 4);
    ASSERT_TRUE(monta(Periodo::Anos));
    static const QRegularExpression mes(QStringLiteral("^Mês \\d+$"));
    int cenarios = 0;
    for (const TSecaoImpressao* s : planilhas(*layout())) {
        const bool cenario = titulo(*s).startsWith(QStringLiteral("Cenário"));
        QSet<int> anos;
        for (int p = 1; p <= s->NumeroPaginas; ++p)
            for (const LinhaImpressa& li : paginaImpressa(*layout(), *s, p))
                for (const QString& t : li.textos) {
                    EXPECT_FALSE(mes.match(t.trimmed()).hasMatch())
                        << titulo(*s).toStdString() << " página " << p << " linha " << li.linha;
                    if (const int a = AnoDoCabecalho(t))
                        anos.insert(a);
                }
        if (cenario) {
            ++cenarios;
            EXPECT_EQ(anos, (QSet<int>{1, 2, 3, 4, 5})) << titulo(*s).toStdString();
            EXPECT_EQ(s->NumeroPaginas, 1) << titulo(*s).toStdString();
        }
    }
    EXPECT_EQ(cenarios, 2);
}

// --- each total under its own rows ------------------------------------------------------------

// The printed staff page of a simplified plan: the social charges, which
// belong to the plan's own staff, say so, and a rule closes that group
// before the contractors' rows, so that "Total de terceiros" stands under
// its own rows only. The rows stay where the stored plans have them.
TEST_F(ImpressaoTeste, EquipeSimplificadaCadaTotalSobSuasLinhas)
{
    abrePadaria(true, QStringLiteral("SIMPLIFICADO"));
    ASSERT_TRUE(monta(Periodo::Anos));
    const TSecaoImpressao* equipe = nullptr;
    for (const TSecaoImpressao* s : planilhas(*layout()))
        if (titulo(*s) == QLatin1String("Equipe"))
            equipe = s;
    ASSERT_NE(equipe, nullptr);
    const bv::sheet::SheetAccess& folha = folhaDe(*layout(), *equipe);
    int terceiros = 0;
    for (int p = 1; p <= equipe->NumeroPaginas; ++p) {
        const QList<LinhaImpressa> linhas = paginaImpressa(*layout(), *equipe, p);
        for (qsizetype k = 1; k < linhas.size(); ++k) {
            const LinhaImpressa& li = linhas[k];
            if (!li.rotulo().startsWith(QLatin1String("Terceiros - ")) ||
                linhas[k - 1].rotulo().startsWith(QLatin1String("Terceiros - ")))
                continue;
            ++terceiros;
            // the first contractor: under a rule, or under an empty row
            const LinhaImpressa& acima = linhas[k - 1];
            const bool vazia = !mostraAlgo(acima, false);
            for (int c : acima.colunas) {
                const bool regua = folha.style(acima.linha, c).bottom != bv::sheet::BorderLine::None ||
                                   folha.style(li.linha, c).top != bv::sheet::BorderLine::None;
                EXPECT_TRUE(vazia || regua) << "column " << c << " between \"" << acima.rotulo().toStdString()
                                            << "\" and \"" << li.rotulo().toStdString() << "\"";
            }
            if (!vazia) {
                EXPECT_TRUE(acima.rotulo().contains(QStringLiteral("equipe própria")))
                    << acima.rotulo().toStdString();
            }
        }
    }
    EXPECT_EQ(terceiros, 1) << "the plan has contractors";
    // The charges still where the stored plans have them.
    EXPECT_TRUE(folha.cell(28, 1).display.startsWith(QLatin1String("Encargos sociais")));
    EXPECT_TRUE(folha.cell(29, 1).display.startsWith(QLatin1String("Terceiros")));
}

// --- every cell on one page, on every scale -----------------------------------------------------

namespace {

struct CasoCelulas {
    const char* nome;
    const char* modelo;
    int produtos;
    bool semTerceirosNemSocios; // the Equipe blocks of contractors and partners left empty
};

void PrintTo(const CasoCelulas& c, std::ostream* os)
{
    *os << c.nome;
}

class CelulasNasPaginas : public ImpressaoTeste, public ::testing::WithParamInterface<CasoCelulas> {
protected:
    // The contractors (and the partners of the detailed family) cleared
    // from the store, as a plan with none leaves them: the sheet keeps the
    // labels of their blocks.
    void esvaziaTerceirosESocios(bool simplificado)
    {
        bv::sheet::Workbook& wb = *main->Planilha();
        const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
        const QList<int> linhas = simplificado ? QList<int>{50} : QList<int>{140, 150};
        for (int r : linhas)
            wb.clearRange(ed, r, 1, r, simplificado ? 7 : 17, bv::sheet::ClearAll);
        wb.recalcAll();
        main->DaoBravento()->EntradasDeDados()->EscondeLinhasColunasNaoUsadas(true, true);
    }
};

QString textoCelula(const bv::sheet::SheetAccess& folha, int r, int c)
{
    return folha.cell(r, c).display.trimmed();
}

const CasoTamanho TodosOsTamanhos[] = {{"tamanho original", false, 0}, {"zoom mínimo 90", false, 90},
                                       {"zoom mínimo 80", false, 80},  {"zoom mínimo 60", false, 60},
                                       {"zoom mínimo 50", false, 50},  {"uma página", true, 0}};

} // namespace

// Printed with each period option and each size option, every visible cell
// of a sheet's print area that shows something lands on a page: a figure
// on exactly one, a label (the column repeated across) on at least one,
// the note under a table and the label of an empty block included. And a
// page across prints the rows that show something in its own columns with
// their labels and the labels of their blocks, never labels over nothing.
TEST_P(CelulasNasPaginas, CadaCelulaEmUmaPaginaENenhumRotuloSobreONada)
{
    const CasoCelulas caso = GetParam();
    const QString modelo = QString::fromLatin1(caso.modelo);
    const bool simplificado = modelo == QLatin1String("SIMPLIFICADO");
    abrePadaria(true, modelo, 4, caso.produtos);
    if (caso.semTerceirosNemSocios)
        esvaziaTerceirosESocios(simplificado);
    const QList<Periodo> periodos = simplificado
                                        ? QList<Periodo>{Periodo::Anos}
                                        : QList<Periodo>{Periodo::Meses, Periodo::MesesAnos, Periodo::Anos};
    int celulas = 0, rotulosSos = 0, paginasAoLado = 0;
    for (const CasoTamanho& t : TodosOsTamanhos) {
        main->Plano()->setImprimirFitToPage(t.ajustarPagina);
        main->Plano()->setZoomMinimo(t.zoomMinimo);
        for (Periodo periodo : periodos) {
            ASSERT_TRUE(monta(periodo));
            const std::string opcao = std::string(t.nome) + " / período " + std::to_string(int(periodo));
            for (const TSecaoImpressao* s : planilhas(*layout())) {
                const bv::sheet::SheetAccess& folha = folhaDe(*layout(), *s);
                const bv::sheet::PrintSetup setup = folha.pageSetup();
                const bv::sheet::SheetPaginator& paginas = *s->PaginasPlanilha;
                const QList<int> titulos = linhasDe(setup.printTitleRows);
                const QList<int> cabecalhos = linhasDe(setup.printHeadingRows);
                QList<int> rotulos;
                if (const QStringList ab = setup.printTitleCols.split(QLatin1Char(':')); !ab.first().isEmpty()) {
                    bv::sheet::CellPos de, ate;
                    bv::sheet::parseCellAddress(QString(ab.first()).remove(u'$') + "1", de);
                    bv::sheet::parseCellAddress(QString(ab.last()).remove(u'$') + "1", ate);
                    for (int c = de.col; c >= 1 && c <= ate.col; ++c)
                        rotulos << c;
                }
                const QRect area = bv::sheet::SheetPaginator::printArea(folha, setup);
                const std::string onde = opcao + " " + titulo(*s).toStdString();
                QList<int> colunasVisiveis;
                for (int c = area.left(); c <= area.right(); ++c)
                    if (!folha.isColumnHidden(c))
                        colunasVisiveis << c;
                // What a row shows beyond its labels, in any visible column.
                auto figuras = [&](int r) {
                    return std::any_of(colunasVisiveis.cbegin(), colunasVisiveis.cend(), [&](int c) {
                        return !rotulos.contains(c) && !textoCelula(folha, r, c).isEmpty();
                    });
                };

                // Every cell on its page.
                for (int r = area.top(); r <= area.bottom(); ++r) {
                    if (folha.isRowHidden(r) || titulos.contains(r) || cabecalhos.contains(r))
                        continue;
                    for (int c : colunasVisiveis) {
                        const QString texto = textoCelula(folha, r, c);
                        if (texto.isEmpty())
                            continue;
                        int vezes = 0;
                        for (int p = 1; p <= paginas.pageCount(); ++p)
                            vezes += paginas.pageRows(p).contains(r) && paginas.pageColumns(p).contains(c);
                        ++celulas;
                        if (rotulos.contains(c)) {
                            rotulosSos += !figuras(r);
                            EXPECT_GE(vezes, 1) << onde << ": row " << r << " \"" << texto.toStdString()
                                                << "\" printed nowhere";
                        } else {
                            EXPECT_EQ(vezes, 1) << onde << ": cell " << r << "," << c << " \""
                                                << texto.toStdString() << "\"";
                        }
                    }
                }

                // No labels over nothing: a printed row that shows its label
                // and nothing in the page's own columns is a row of labels
                // alone on the first page across, or the label of a block
                // whose rows print under it.
                for (int p = 1; p <= paginas.pageCount(); ++p) {
                    const QList<int> linhas = paginas.pageRows(p);
                    const QList<int> colunas = paginas.pageColumns(p);
                    // the first page across: its columns after the labels
                    // begin at the area's first one
                    const auto alemDosRotulos = std::find_if(colunas.cbegin(), colunas.cend(),
                                                             [&](int c) { return !rotulos.contains(c); });
                    const auto primeiraDaArea = std::find_if(colunasVisiveis.cbegin(), colunasVisiveis.cend(),
                                                             [&](int c) { return !rotulos.contains(c); });
                    const bool primeiraAoLado = alemDosRotulos == colunas.cend() ||
                                                primeiraDaArea == colunasVisiveis.cend() ||
                                                *alemDosRotulos == *primeiraDaArea;
                    paginasAoLado += !primeiraAoLado;
                    QList<bool> certa(linhas.size(), true);
                    for (qsizetype k = linhas.size() - 1; k >= 0; --k) {
                        const int r = linhas[k];
                        if (titulos.contains(r) || cabecalhos.contains(r))
                            continue;
                        bool propria = false, rotulo = false;
                        for (int c : colunas) {
                            const bool mostra = !textoCelula(folha, r, c).isEmpty();
                            (rotulos.contains(c) ? rotulo : propria) |= mostra;
                        }
                        if (!rotulo || propria || (primeiraAoLado && !figuras(r)))
                            continue;
                        // the label of the block printed under it
                        const bool bloco = k + 1 < linhas.size() && certa[k + 1] &&
                                           !titulos.contains(linhas[k + 1]) &&
                                           !cabecalhos.contains(linhas[k + 1]) &&
                                           std::any_of(colunas.cbegin(), colunas.cend(), [&](int c) {
                                               return !textoCelula(folha, linhas[k + 1], c).isEmpty();
                                           });
                        certa[k] = bloco && !figuras(r);
                        EXPECT_TRUE(certa[k]) << onde << " página " << p
                                              << (primeiraAoLado ? "" : " (across)") << ": label over nothing, row " << r << " \""
                                              << textoCelula(folha, r, rotulos.value(0, 1)).toStdString()
                                              << "\"";
                    }
                }
            }
        }
    }
    EXPECT_GT(celulas, 1000);
    EXPECT_GT(rotulosSos, 0) << "rows of labels alone were looked at";
    if (!simplificado) {
        EXPECT_GT(paginasAoLado, 10) << "pages that go on across were looked at";
    }
}

INSTANTIATE_TEST_SUITE_P(Planos, CelulasNasPaginas,
                         ::testing::Values(CasoCelulas{"UNIVERSAL_3", "UNIVERSAL", 3, false},
                                           CasoCelulas{"UNIVERSAL_10", "UNIVERSAL", 10, false},
                                           CasoCelulas{"PIC_6", "PIC", 6, false},
                                           CasoCelulas{"EVTEC_sem_terceiros", "EVTEC", 4, true},
                                           CasoCelulas{"SIMPLIFICADO_4", "SIMPLIFICADO", 4, false},
                                           CasoCelulas{"SIMPLIFICADO_sem_terceiros", "SIMPLIFICADO", 10, true}),
                         [](const ::testing::TestParamInfo<CasoCelulas>& i) { return std::string(i.param.nome); });

// --- a product slot without a name nor figures prints as an empty row -------------------------

// A plan whose product count was left at 10 with three products named: no
// page of any sheet shows a row of a product slot left empty (no name, "-"
// in every column), at any size; the named products print on every sheet.
namespace {
class ProdutosSemNome : public CelulasNasPaginas {};
} // namespace

TEST_P(ProdutosSemNome, ProdutoSemNomeNemValoresNaoImprime)
{
    const CasoCelulas caso = GetParam();
    const QString modelo = QString::fromLatin1(caso.modelo);
    const bool simplificado = modelo == QLatin1String("SIMPLIFICADO");
    abrePadaria(true, modelo, 4, caso.produtos);
    int linhasDeProdutos = 0;
    for (const CasoTamanho& t : {TodosOsTamanhos[0], TodosOsTamanhos[5]}) {
        main->Plano()->setImprimirFitToPage(t.ajustarPagina);
        main->Plano()->setZoomMinimo(t.zoomMinimo);
        ASSERT_TRUE(monta(simplificado ? Periodo::Anos : Periodo::MesesAnos));
        for (const TSecaoImpressao* s : planilhas(*layout())) {
            for (int p = 1; p <= s->NumeroPaginas; ++p) {
                const std::string onde =
                    std::string(t.nome) + " " + titulo(*s).toStdString() + " página " + std::to_string(p);
                for (const LinhaImpressa& li : paginaImpressa(*layout(), *s, p)) {
                    if (li.cabecalho || !mostraAlgo(li, true))
                        continue;
                    const QString rotulo = li.textos.value(0).trimmed();
                    linhasDeProdutos += rotulo.startsWith(QStringLiteral("Pão francês")) ||
                                        rotulo.startsWith(QStringLiteral("Pães de fermentação"));
                    // "", or a label whose product name is missing
                    // ("A receber - ", "Comissões - ")
                    if (!rotulo.isEmpty() && !rotulo.endsWith(QLatin1Char('-')))
                        continue;
                    const bool soTracos = std::all_of(li.textos.cbegin() + 1, li.textos.cend(), [](const QString& x) {
                        const QString v = x.trimmed();
                        return v.isEmpty() || v == QLatin1String("-");
                    });
                    EXPECT_FALSE(soTracos) << onde << ": row " << li.linha << " \""
                                           << li.textos.join(QLatin1Char('|')).left(100).toStdString() << "\"";
                }
            }
        }
    }
    EXPECT_GT(linhasDeProdutos, 3) << "the named products print";
}

INSTANTIATE_TEST_SUITE_P(Planos, ProdutosSemNome,
                         ::testing::Values(CasoCelulas{"UNIVERSAL_10", "UNIVERSAL", 10, false},
                                           CasoCelulas{"SIMPLIFICADO_10", "SIMPLIFICADO", 10, false}),
                         [](const ::testing::TestParamInfo<CasoCelulas>& i) { return std::string(i.param.nome); });

// --- the indicators, the loan rate and the scenario note as printed -----------------------------

namespace {

class IndicadoresImpressos : public ImpressaoTeste, public ::testing::WithParamInterface<const char*> {};

// Whether a cell's text, in the cell's own face and wrapped when the cell
// wraps, fits the cell's width and its row's height.
::testing::AssertionResult cabeNaCelula(const bv::sheet::SheetAccess& folha, int r, int c)
{
    const bv::sheet::CellData d = folha.cell(r, c);
    const bv::sheet::CellStyle st = folha.style(r, c);
    QImage pontos(1, 1, QImage::Format_ARGB32);
    pontos.setDotsPerMeterX(qRound(72 / 0.0254));
    pontos.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF fm(bv::sheet::fontFor(st, 1.0), &pontos);
    const double largura = bv::sheet::units::columnPoints(folha.columnWidth(c)) - 4;
    const QRectF precisa =
        fm.boundingRect(QRectF(0, 0, largura, 1000), st.wrap ? int(Qt::TextWordWrap) : 0, d.display);
    if (precisa.width() <= largura + 0.5 && precisa.height() <= folha.rowHeight(r) + 0.5)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << d.display.toStdString() << "\" needs " << precisa.width()
                                         << " x " << precisa.height() << " points, the cell has " << largura
                                         << " x " << folha.rowHeight(r);
}

const TSecaoImpressao* secao(const LayoutImpressao& l, const QString& inicio)
{
    for (const TSecaoImpressao* s : planilhas(l))
        if (titulo(*s).startsWith(inicio))
            return s;
    return nullptr;
}

} // namespace

// A plan whose investment pays back after its period, with a monthly loan
// rate of four decimals (from the rate converter): the cash flow's payback
// reads "Acima do período" inside its own cell, the loan sheet prints the
// rate as it was typed, and the scenario note says what the variable
// costs' variation leaves out, in a row that holds the whole note.
TEST_P(IndicadoresImpressos, PaybackTaxaENotaCabemEDizemOQueValem)
{
    const QString modelo = QString::fromLatin1(GetParam());
    const bool simplificado = modelo == QLatin1String("SIMPLIFICADO");
    abrePadaria(true, modelo, 4, 3);
    bv::sheet::Workbook& wb = *main->Planilha();
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    wb.setValue(ed, 3, simplificado ? 2 : 4, bv::sheet::Value::fromNumber(3000000));
    if (!simplificado)
        wb.setValue(ed, 228, 7, bv::sheet::Value::fromNumber(0.012445));
    wb.recalcAll();
    for (const CasoTamanho& t : {TodosOsTamanhos[0], TodosOsTamanhos[4], TodosOsTamanhos[5]}) {
        main->Plano()->setImprimirFitToPage(t.ajustarPagina);
        main->Plano()->setZoomMinimo(t.zoomMinimo);
        ASSERT_TRUE(monta(simplificado ? Periodo::Anos : Periodo::MesesAnos));
        SCOPED_TRACE(t.nome);

        const TSecaoImpressao* fluxo = secao(*layout(), QStringLiteral("Projeção do Fluxo de Caixa"));
        ASSERT_NE(fluxo, nullptr);
        const bv::sheet::SheetAccess& fc = folhaDe(*layout(), *fluxo);
        ASSERT_EQ(fc.cell(38, 2).display.toStdString(), "Acima do período");
        EXPECT_TRUE(cabeNaCelula(fc, 38, 2));

        if (!simplificado) {
            const TSecaoImpressao* fin = secao(*layout(), QStringLiteral("Financiamento"));
            ASSERT_NE(fin, nullptr);
            const bv::sheet::SheetAccess& f = folhaDe(*layout(), *fin);
            EXPECT_EQ(f.cell(13, 4).display.toStdString(), "1,2445%");
            EXPECT_EQ(f.cell(14, 4).display.toStdString(), "-") << "no correction";
        }

        for (const QString& nome : {QStringLiteral("Cenário A"), QStringLiteral("Cenário B")}) {
            const TSecaoImpressao* s = secao(*layout(), nome);
            ASSERT_NE(s, nullptr) << nome.toStdString();
            const bv::sheet::SheetAccess& f = folhaDe(*layout(), *s);
            const int nota = simplificado ? 39 : 41;
            const QString texto = f.cell(nota, 1).display;
            EXPECT_TRUE(texto.contains(simplificado
                                           ? QStringLiteral("A dos custos variáveis não alcança as comissões, "
                                                            "que têm variação própria.")
                                           : QStringLiteral("A dos custos variáveis não alcança as comissões, "
                                                            "que seguem só as vendas.")))
                << texto.toStdString();
            EXPECT_TRUE(cabeNaCelula(f, nota, 1)) << nome.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Planos, IndicadoresImpressos, ::testing::Values("UNIVERSAL", "SIMPLIFICADO"));

// --- the payback, the product sheets and the percentages on paper ------------------------------

namespace {

// The laid-out plan printed into a PDF file of the test's folder.
QString imprimeEmPdf(const LayoutImpressao& l, const QString& arquivo)
{
    {
        Impressao::SaidaPdf saida(arquivo, QStringLiteral("Padaria Pão Quente"));
        EXPECT_TRUE(Impressao::ImpPln(l, saida));
    }
    EXPECT_EQ(PaginasPdf(arquivo), l.TotalPaginas());
    return arquivo;
}

// The text printed after a label on the pages of a section, with the lines
// of a text that wraps in its cell (around the label's line, right of it,
// where no other row's label is); "" when no page of it has the label.
QString depoisDoRotulo(const QString& pdf, const LayoutImpressao& l, const TSecaoImpressao& s,
                       const QString& rotulo)
{
    for (int p = 1; p <= s.NumeroPaginas; ++p) {
        const QStringList linhas =
            TextoPaginaPdf(pdf, int(l.PaginasFrente() + s.NumeroPagina(p))).split(QLatin1Char('\n'));
        for (qsizetype k = 0; k < linhas.size(); ++k) {
            const qsizetype i = linhas[k].indexOf(rotulo);
            if (i < 0)
                continue;
            const qsizetype coluna = i + rotulo.size();
            QStringList partes;
            for (qsizetype j = std::max<qsizetype>(0, k - 1); j <= std::min(k + 1, linhas.size() - 1); ++j) {
                const QString& li = linhas[j];
                if (j != k && !li.left(coluna).trimmed().isEmpty())
                    continue;
                if (const QString parte = li.mid(coluna).simplified(); !parte.isEmpty())
                    partes << parte;
            }
            return partes.join(QLatin1Char(' '));
        }
    }
    return QString();
}

struct CasoPaybackImpresso {
    const char* nome;
    const char* modelo;
    double investimento;
    double fluxos[5];    // years I to V
    const char* payback; // worked out by hand
};

void PrintTo(const CasoPaybackImpresso& c, std::ostream* os)
{
    *os << c.nome;
}

class PaybackImpresso : public ImpressaoTeste, public ::testing::WithParamInterface<CasoPaybackImpresso> {};

} // namespace

// The payback printed on the cash-flow projection, for flows given year by
// year on the bakery's plan and the arithmetic done by hand: the years until
// the running total reaches the investment for good, with two decimals, or
// "Acima do período" when the period ends below it. The cell and the PDF
// page say the same.
TEST_P(PaybackImpresso, PaybackContaSoORetornoQueFica)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) não instalados";
    const CasoPaybackImpresso caso = GetParam();
    const bool simplificado = QString::fromLatin1(caso.modelo) == QLatin1String("SIMPLIFICADO");
    abrePadaria(true, QString::fromLatin1(caso.modelo), 4, 3);
    bv::sheet::Workbook& wb = *main->Planilha();
    const int fc = wb.findSheet(QStringLiteral("Projeção Fluxo de Caixa"));
    wb.SetNumberSRC(fc, 34, 2, caso.investimento);
    for (int y = 1; y <= 5; ++y)
        wb.SetNumberSRC(fc, 47, 2 + y, caso.fluxos[y - 1]);
    wb.recalcAll();

    main->Plano()->setImprimirFitToPage(false);
    main->Plano()->setZoomMinimo(0);
    ASSERT_TRUE(monta(simplificado ? Periodo::Anos : Periodo::MesesAnos));
    const TSecaoImpressao* fluxoCaixa = secao(*layout(), QStringLiteral("Projeção do Fluxo de Caixa"));
    ASSERT_NE(fluxoCaixa, nullptr);
    EXPECT_EQ(folhaDe(*layout(), *fluxoCaixa).cell(38, 2).display.toStdString(), caso.payback);
    const QString pdf = imprimeEmPdf(*layout(), pasta.filePath(QStringLiteral("payback.pdf")));
    EXPECT_EQ(depoisDoRotulo(pdf, *layout(), *fluxoCaixa, QStringLiteral("Payback (anos)")).toStdString(),
              caso.payback);
}

// By hand, the running totals at the end of each year against the investment:
// - 86.000: 222.561 passes it in year II, an expansion in year III takes
//   the total to -476.888, and year V ends at -7.790: never for good;
// - 100.000: 140.000 by year II, 40.000 after year III, 130.000 in year IV:
//   3 years and 60.000 / 90.000 of the fourth, 3,67;
// - 100.000: 10.000, 30.000, 50.000, 70.000, then 120.000 in year V:
//   4 years and 30.000 / 50.000 of the fifth, 4,60.
const CasoPaybackImpresso CasosPaybackImpresso[] = {
    {"UniversalRecuperaEPerde", "UNIVERSAL", 86000, {47877, 174684, -699449, 223314, 245784},
     "Acima do período"},
    {"UniversalRecuperaDeNovo", "UNIVERSAL", 100000, {80000, 60000, -100000, 90000, 50000}, "3,67"},
    {"SimplificadoRecuperaEPerde", "SIMPLIFICADO", 86000, {47877, 174684, -699449, 223314, 245784},
     "Acima do período"},
    {"SimplificadoSoNoUltimoAno", "SIMPLIFICADO", 100000, {10000, 20000, 20000, 20000, 50000}, "4,60"},
};

INSTANTIATE_TEST_SUITE_P(Planos, PaybackImpresso, ::testing::ValuesIn(CasosPaybackImpresso),
                         [](const ::testing::TestParamInfo<CasoPaybackImpresso>& i) {
                             return std::string(i.param.nome);
                         });

namespace {
class FolhasDeProduto : public ImpressaoTeste, public ::testing::WithParamInterface<const char*> {};

// The template topic of product slot p (1 to 10).
int codigoProduto(int p)
{
    return 309 + p;
}

// The product slot of a summary line, 0 for any other topic.
int produtoDe(TItemSumario& t)
{
    const int c = t.ItemModelo() ? t.ItemModelo()->codigo() : 0;
    return c >= codigoProduto(1) && c <= codigoProduto(10) ? c - codigoProduto(0) : 0;
}
} // namespace

// A plan whose product count was left at 10 with three products named, a
// fourth slot named without figures and a fifth with a figure but no name:
// the five print their sheets, the five empty slots print none, and the
// contents and the page numbers go on without them.
TEST_P(FolhasDeProduto, SlotSemNomeNemValorNaoImprimeFolha)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) não instalados";
    abrePadaria(true, QString::fromLatin1(GetParam()), 4, 10);
    bv::sheet::Workbook& wb = *main->Planilha();
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    wb.SetTextSRC(ed, 239 + 3, 1, QStringLiteral("Sonhos recheados"));
    wb.SetTextSRC(ed, 12 * 5 + 246, 1, QStringLiteral("Embalagem"));
    wb.SetNumberSRC(ed, 12 * 5 + 246, 2, 1);
    wb.SetNumberSRC(ed, 12 * 5 + 246, 3, 2.5);
    wb.recalcAll();
    main->Plano()->setImprimirFitToPage(false);
    main->Plano()->setZoomMinimo(0);
    ASSERT_TRUE(monta(Periodo::MesesAnos));

    QList<int> impressos;
    const TTopicoImpressao* ultimoProduto = nullptr;
    const TTopicoImpressao* seguinte = nullptr;
    for (const TTopicoImpressao* t : topicosCorpo()) {
        if (const int p = produtoDe(*t->Topico)) {
            impressos << p;
            ultimoProduto = t;
        } else if (ultimoProduto && !seguinte) {
            seguinte = t;
        }
    }
    EXPECT_EQ(impressos, (QList<int>{1, 2, 3, 4, 5}));
    ASSERT_NE(ultimoProduto, nullptr);
    ASSERT_NE(seguinte, nullptr);
    EXPECT_EQ(seguinte->PrimeiraPagina, ultimoProduto->UltimaPagina + 1);

    const QString pdf = imprimeEmPdf(*layout(), pasta.filePath(QStringLiteral("produtos.pdf")));
    const int frente = int(layout()->PaginasFrente());
    // Only the slot with a figure and no name prints a product sheet without
    // its product's name.
    QSet<int> semNome;
    for (const TSecaoImpressao* s : planilhas(*layout()))
        if (produtoDe(*s->Topicos.front()->Topico) == 5)
            for (int p = 1; p <= s->NumeroPaginas; ++p)
                semNome << frente + int(s->NumeroPagina(p));
    ASSERT_FALSE(semNome.isEmpty());
    int paginasDeProduto = 0;
    for (int p = frente + 1; p <= PaginasPdf(pdf); ++p)
        for (const QString& l : TextoPaginaPdf(pdf, p).split(QLatin1Char('\n')))
            if (const qsizetype i = l.indexOf(QStringLiteral("Produto/Serviço:")); i >= 0) {
                ++paginasDeProduto;
                EXPECT_EQ(l.mid(i + 16).trimmed().isEmpty(), semNome.contains(p)) << "page " << p;
            }
    long paginasEsperadas = 0;
    for (const TSecaoImpressao* s : planilhas(*layout()))
        if (produtoDe(*s->Topicos.front()->Topico))
            paginasEsperadas += s->NumeroPaginas;
    EXPECT_EQ(paginasDeProduto, paginasEsperadas);
    // The contents list the products printed, at their pages, and no other.
    QString indice;
    for (int p = 2; p <= frente; ++p)
        indice += TextoPaginaPdf(pdf, p);
    for (int p = 1; p <= 10; ++p) {
        const QString t = linha(codigoProduto(p))->Titulo();
        const QRegularExpression noIndice(QRegularExpression::escape(t) + QStringLiteral("(?!\\d)"));
        EXPECT_EQ(indice.contains(noIndice), p <= 5) << t.toStdString();
    }
    const QRegularExpression paginaDoSeguinte(QRegularExpression::escape(seguinte->Titulo) +
                                              QStringLiteral("[ .]*%1\\b").arg(seguinte->PrimeiraPagina));
    EXPECT_TRUE(indice.contains(paginaDoSeguinte)) << indice.toStdString();
    EXPECT_TRUE(TextoPaginaPdf(pdf, frente + int(seguinte->PrimeiraPagina)).contains(seguinte->Titulo));
}

INSTANTIATE_TEST_SUITE_P(Planos, FolhasDeProduto, ::testing::Values("UNIVERSAL", "PIC", "EVTEC"));

namespace {
class PercentuaisImpressos : public ImpressaoTeste, public ::testing::WithParamInterface<const char*> {};
} // namespace

// A small investment returns more than 1.000 % over the period: the
// percentage prints grouped as every other figure ("1.142,15%"), and no
// percentage on any page runs four digits together.
TEST_P(PercentuaisImpressos, MilharNosPercentuais)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) não instalados";
    const bool simplificado = QString::fromLatin1(GetParam()) == QLatin1String("SIMPLIFICADO");
    abrePadaria(true, QString::fromLatin1(GetParam()), 4, 3);
    bv::sheet::Workbook& wb = *main->Planilha();
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    if (simplificado) {
        wb.SetNumberSRC(ed, 3, 2, 3000);
    } else {
        wb.SetNumberSRC(ed, 3, 4, 300);
        wb.SetNumberSRC(ed, 4, 4, 300);
        wb.SetNumberSRC(ed, 218, 3, 1000);
    }
    wb.recalcAll();
    main->Plano()->setImprimirFitToPage(false);
    main->Plano()->setZoomMinimo(0);
    ASSERT_TRUE(monta(simplificado ? Periodo::Anos : Periodo::MesesAnos));
    const QString pdf = imprimeEmPdf(*layout(), pasta.filePath(QStringLiteral("percentuais.pdf")));
    const QRegularExpression agrupado(QStringLiteral("(?<![\\d.,])\\d{1,3}(\\.\\d{3})+,\\d{2}%"));
    const QRegularExpression junto(QStringLiteral("\\d{4,},\\d+%"));
    int agrupados = 0;
    for (const TSecaoImpressao* s : planilhas(*layout()))
        for (int p = 1; p <= s->NumeroPaginas; ++p) {
            const QString texto = TextoPaginaPdf(pdf, int(layout()->PaginasFrente() + s->NumeroPagina(p)));
            const QRegularExpressionMatch m = junto.match(texto);
            EXPECT_FALSE(m.hasMatch())
                << titulo(*s).toStdString() << " página " << p << ": " << m.captured().toStdString();
            for (auto it = agrupado.globalMatch(texto); it.hasNext(); it.next())
                ++agrupados;
        }
    EXPECT_GT(agrupados, 0) << "a return of 1.000 % or more prints";
}

INSTANTIATE_TEST_SUITE_P(Planos, PercentuaisImpressos, ::testing::Values("UNIVERSAL", "SIMPLIFICADO"));
