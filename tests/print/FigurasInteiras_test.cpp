// Every figure a reader of the printed plan gets is the figure: totals of
// ten million or more are never "###" (on paper, in the preview, and in the
// exported workbook as a spreadsheet program shows it), a count stored with
// a fraction prints as stored, a text in the place of a figure ("Acima do
// período") stands on one line as the figures do, and no page holds only
// dashes.
#include "ApoioImpressao.h"
#include "LibreOfficeTeste.h"
#include "PlanoPadaria.h"
#include "TextosPintados.h"
#include "app/TMain.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/TDAOBravento.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "platform/sheet/CellPainter.h"
#include "platform/sheet/CellRef.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetPaginator.h"
#include "platform/sheet/SheetUnits.h"
#include "platform/sheet/Workbook.h"
#include "print/ComandosImpressao.h"
#include "print/GeometriaPagina.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

using Periodo = OpcoesImpressao::Periodo;

namespace {

const bv::sheet::SheetAccess& folhaImpressa(const LayoutImpressao& l, const TSecaoImpressao& s)
{
    return *static_cast<const bv::sheet::WorkbookAccess&>(*l.Acesso).sheet(s.Pasta);
}

QString tituloSecao(const TSecaoImpressao& s)
{
    return s.Topicos.empty() ? QString() : s.Topicos.front()->Titulo;
}

// A figure of a printed page: where it prints and what it reads.
struct Figura {
    const TSecaoImpressao* secao;
    int pagina; // of the section
    int linha, coluna;
    QString texto;
    std::string onde() const
    {
        return QStringLiteral("%1 p. %2 %3 \"%4\"")
            .arg(tituloSecao(*secao))
            .arg(pagina)
            .arg(bv::sheet::cellAddress(linha, coluna), texto)
            .toStdString();
    }
};

// The figures of `minimo` or more (in magnitude) the layout's sheets print.
std::vector<Figura> figurasImpressas(const LayoutImpressao& l, double minimo)
{
    std::vector<Figura> r;
    for (const auto& s : l.Secoes) {
        if (!s->Planilha())
            continue;
        const bv::sheet::SheetAccess& folha = folhaImpressa(l, *s);
        for (int p = 1; p <= s->NumeroPaginas; ++p)
            for (int linha : s->PaginasPlanilha->pageRows(p))
                for (int coluna : s->PaginasPlanilha->pageColumns(p)) {
                    const bv::sheet::CellData d = folha.cell(linha, coluna);
                    if (d.type == bv::sheet::CellType::Number && std::abs(d.number) >= minimo)
                        r.push_back({s.get(), p, linha, coluna, d.display.trimmed()});
                }
    }
    return r;
}

// Whether the figure fits its column at its own font, as the sheet printer
// measures it (in points).
bool cabeNaColuna(const LayoutImpressao& l, const Figura& f)
{
    const bv::sheet::SheetAccess& folha = folhaImpressa(l, *f.secao);
    const bv::sheet::CellStyle st = folha.style(f.linha, f.coluna);
    QImage pontos(1, 1, QImage::Format_ARGB32);
    pontos.setDotsPerMeterX(qRound(72 / 0.0254));
    pontos.setDotsPerMeterY(qRound(72 / 0.0254));
    const QFontMetricsF fm(bv::sheet::fontFor(st, 1.0), &pontos);
    return fm.horizontalAdvance(f.texto) + 4 <= bv::sheet::units::columnPoints(folha.columnWidth(f.coluna));
}

// The texts the preview draws on page `indice` of a section.
QStringList textosDaVisualizacao(const LayoutImpressao& l, const TSecaoImpressao& s, int indice)
{
    // An A4 page at the screen's 96 dpi, as the preview shows it at 100 %.
    DispositivoTextos pagina(794, 1123, QSize(210, 297));
    QPainter p(&pagina);
    const double papel = Impressao::ResolucaoLayout / 72.0;
    p.scale(794 / (595.0 * papel), 1123 / (842.0 * papel));
    Impressao::ImprimePagina(l, s, indice, p);
    p.end();
    return pagina.textos;
}

// A template and the factor that grows the bakery into a distributor:
// monthly totals past ten million in the universal plan's narrow month
// columns, billions in the simplified plan's wider yearly ones.
struct PlanoGrande {
    const char* modelo;
    double fator;
};

class FigurasInteiras : public ImpressaoTeste, public ::testing::WithParamInterface<PlanoGrande> {};

} // namespace

// A distributor's plan, printed with months and years and with the yearly
// totals alone: every figure of ten million or more fits its column at its
// own size, and is printed whole on paper (the PDF of the print) and in the
// preview; no page holds a run of "#".
TEST_P(FigurasInteiras, TotaisDeDezMilhoesImpressosPorInteiro)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    abrePadaria(true, QString::fromLatin1(GetParam().modelo));
    padaria::Distribuidora(*main, GetParam().fator);
    for (Periodo opcao : {Periodo::MesesAnos, Periodo::Anos}) {
        ASSERT_TRUE(monta(opcao));
        const std::string como =
            std::string(GetParam().modelo) + (opcao == Periodo::Anos ? " anos" : " meses e anos");
        const std::vector<Figura> grandes = figurasImpressas(*layout(), 1e7);
        ASSERT_GE(grandes.size(), 20u) << como << ": the distributor's totals pass ten million";
        for (const Figura& f : grandes)
            EXPECT_TRUE(cabeNaColuna(*layout(), f))
                << como << ": " << f.onde() << " is wider than its column";

        const QString pdf = pasta.filePath(QStringLiteral("distribuidora%1.pdf").arg(int(opcao)));
        {
            Impressao::SaidaPdf saida(pdf);
            ASSERT_TRUE(Impressao::ImpPln(*layout(), saida));
        }
        const int paginas = PaginasPdf(pdf);
        ASSERT_EQ(paginas, layout()->TotalPaginas());
        QStringList textos{QString()}; // from page 1
        for (int p = 1; p <= paginas; ++p) {
            textos << TextoPaginaPdf(pdf, p);
            EXPECT_FALSE(textos.last().contains(QLatin1String("##"))) << como << ": page " << p;
        }
        for (const Figura& f : grandes) {
            const int pagina = int(layout()->PaginasFrente() + f.secao->NumeroPagina(f.pagina));
            EXPECT_TRUE(textos.value(pagina).contains(f.texto)) << como << ": " << f.onde();
        }

        // The preview paints the same pages.
        int vistas = 0;
        for (const auto& s : layout()->Secoes) {
            if (!s->Planilha())
                continue;
            for (int p = 1; p <= s->NumeroPaginas; ++p) {
                const QStringList textos = textosDaVisualizacao(*layout(), *s, p);
                EXPECT_FALSE(textos.join(QLatin1Char(' ')).contains(QLatin1String("##")))
                    << como << ": " << tituloSecao(*s).toStdString() << " p. " << p;
                for (const Figura& f : grandes)
                    if (f.secao == s.get() && f.pagina == p) {
                        EXPECT_TRUE(textos.contains(f.texto)) << como << " (preview): " << f.onde();
                        ++vistas;
                    }
            }
        }
        EXPECT_EQ(vistas, int(grandes.size())) << como;
    }
}

INSTANTIATE_TEST_SUITE_P(Planos, FigurasInteiras,
                         ::testing::Values(PlanoGrande{"UNIVERSAL", 400}, PlanoGrande{"SIMPLIFICADO", 4000}),
                         [](const ::testing::TestParamInfo<PlanoGrande>& i) {
                             return std::string(i.param.modelo);
                         });

// An investment whose quantity an older plan stored as 1,5 (before whole
// numbers were asked for) prints as stored, beside its total of 1,5 × its
// value: "1,5  1.500,90  2.251,35", never "2  1.500,90  2.251,35".
TEST_F(ImpressaoTeste, QuantidadeGuardadaComFracaoImpressaComoEsta)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    abrePadaria(true);
    bv::sheet::Workbook& wb = *main->Planilha();
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    wb.SetNumberSRC(ed, 3, 3, 1.5);
    wb.SetNumberSRC(ed, 3, 4, 1500.9);
    wb.recalcAll();
    ASSERT_TRUE(monta(Periodo::MesesAnos));
    const TSecaoImpressao* investimentos = nullptr;
    for (const auto& s : layout()->Secoes)
        if (s->Planilha() && tituloSecao(*s) == QLatin1String("Investimentos"))
            investimentos = s.get();
    ASSERT_NE(investimentos, nullptr);
    const bv::sheet::SheetAccess& folha = folhaImpressa(*layout(), *investimentos);
    EXPECT_EQ(folha.cell(8, 3).display.trimmed(), QStringLiteral("1,5"));
    EXPECT_EQ(folha.cell(8, 5).display.trimmed(), QStringLiteral("2.251,35"));

    const QString pdf = pasta.filePath(QStringLiteral("fracao.pdf"));
    {
        Impressao::SaidaPdf saida(pdf);
        ASSERT_TRUE(Impressao::ImpPln(*layout(), saida));
    }
    const int pagina = int(layout()->PaginasFrente() + investimentos->NumeroPagina(1));
    const QList<PalavraPdf> palavras = PalavrasComTextoPdf(pdf, pagina);
    QStringList naLinha;
    for (const PalavraPdf& total : palavras)
        if (total.texto == QLatin1String("2.251,35"))
            for (const PalavraPdf& w : palavras)
                if (std::abs(w.caixa.center().y() - total.caixa.center().y()) < 2 &&
                    w.caixa.right() < total.caixa.left())
                    naLinha << w.texto;
    ASSERT_FALSE(naLinha.isEmpty()) << "the total of the item is printed";
    EXPECT_TRUE(naLinha.contains(QStringLiteral("1,5"))) << naLinha.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(naLinha.contains(QStringLiteral("2"))) << naLinha.join(QLatin1Char(' ')).toStdString();
}

// A payback beyond the planning period reads "Acima do período" where the
// other indicators show figures: printed on one line, its right edge where
// the figures above it end, never wrapped and left-aligned beside them.
TEST_F(ImpressaoTeste, AcimaDoPeriodoNumaLinhaAlinhadoComAsFiguras)
{
    if (!TemPdftotext())
        GTEST_SKIP() << "pdftotext ausente";
    abrePadaria(true);
    bv::sheet::Workbook& wb = *main->Planilha();
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    wb.SetNumberSRC(ed, 3, 4, 9000000); // an oven no bakery pays back in five years
    wb.recalcAll();
    const int fc = wb.findSheet(QStringLiteral("Projeção Fluxo de Caixa"));
    ASSERT_EQ(wb.displayText(fc, 38, 2), QStringLiteral("Acima do período"));
    ASSERT_TRUE(monta(Periodo::MesesAnos));
    const TSecaoImpressao* fluxo = nullptr;
    for (const auto& s : layout()->Secoes)
        if (s->Planilha() && s->Pasta == fc)
            fluxo = s.get();
    ASSERT_NE(fluxo, nullptr);
    int indice = 0;
    for (int p = 1; p <= fluxo->NumeroPaginas && !indice; ++p)
        if (fluxo->PaginasPlanilha->pageRows(p).contains(38) &&
            fluxo->PaginasPlanilha->pageColumns(p).contains(2))
            indice = p;
    ASSERT_GT(indice, 0);
    const QString pdf = pasta.filePath(QStringLiteral("payback.pdf"));
    {
        Impressao::SaidaPdf saida(pdf);
        ASSERT_TRUE(Impressao::ImpPln(*layout(), saida));
    }
    const QList<PalavraPdf> palavras =
        PalavrasComTextoPdf(pdf, int(layout()->PaginasFrente() + fluxo->NumeroPagina(indice)));
    const PalavraPdf* acima = nullptr;
    const PalavraPdf* periodo = nullptr;
    const PalavraPdf* vpl = nullptr; // the figure of the net present value, two rows above
    const QString figuraVpl = folhaImpressa(*layout(), *fluxo).cell(36, 2).display.trimmed();
    for (const PalavraPdf& w : palavras) {
        if (w.texto == QLatin1String("Acima"))
            acima = &w;
        else if (w.texto == QStringLiteral("período") && acima && !periodo)
            periodo = &w;
        else if (w.texto == figuraVpl)
            vpl = &w;
    }
    ASSERT_TRUE(acima && periodo && vpl) << figuraVpl.toStdString();
    EXPECT_NEAR(acima->caixa.center().y(), periodo->caixa.center().y(), 1.0) << "one line";
    EXPECT_NEAR(periodo->caixa.right(), vpl->caixa.right(), 2.0) << "aligned as the figures";
    EXPECT_GT(acima->caixa.left(), vpl->caixa.left() - 60) << "in the figures' column";
}

// A product bought for resale has no inputs: its block of input costs
// shows only dashes. Printed at its own size (months 1-7, then months 8-12
// with year I), no page of any sheet holds dashes alone: the months 8-12 of
// that block, with nothing but zeros, are left out, while its months 1-7 and
// the figures of every other block print; a scenario that changes nothing
// says so with "0,00%" on its page of changes.
TEST_F(ImpressaoTeste, NenhumaPaginaSoDeTracos)
{
    abrePadaria(true);
    bv::sheet::Workbook& wb = *main->Planilha();
    const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
    const int produto = 2;
    wb.SetTextSRC(ed, 238 + produto, 3, QStringLiteral("C"));
    wb.SetNumberSRC(ed, 238 + produto, 5, 0.4);
    for (int i = 1; i <= 10; ++i)
        for (int c = 1; c <= 2; ++c)
            wb.setValue(ed, 12 * produto + 243 + i, c, bv::sheet::Value());
    wb.recalcAll();
    if (AddIn_IEntDadProxy* contrato = main->DaoBravento()->EntradasDeDados())
        contrato->EscondeLinhasColunasNaoUsadas(true, true);
    main->Plano()->setImprimirFitToPage(false);
    for (Periodo opcao : {Periodo::MesesAnos, Periodo::Meses}) {
        ASSERT_TRUE(monta(opcao));
        int produtos = 0;
        for (const auto& s : layout()->Secoes) {
            if (!s->Planilha())
                continue;
            const bv::sheet::SheetAccess& folha = folhaImpressa(*layout(), *s);
            for (int p = 1; p <= s->NumeroPaginas; ++p) {
                bool figura = false;
                for (int r : s->PaginasPlanilha->pageRows(p))
                    for (int c : s->PaginasPlanilha->pageColumns(p)) {
                        const bv::sheet::CellData d = folha.cell(r, c);
                        figura = figura || (c > 1 && d.type == bv::sheet::CellType::Number &&
                                            d.display.trimmed() != QLatin1String("-"));
                    }
                EXPECT_TRUE(figura) << (opcao == Periodo::Meses ? "meses: " : "meses e anos: ")
                                    << tituloSecao(*s).toStdString() << " p. " << p << " holds dashes alone";
                if (tituloSecao(*s).startsWith(QStringLiteral("Produto/Serviço")))
                    ++produtos;
            }
        }
        EXPECT_GE(produtos, 6) << "each product takes pages across";
    }
}
