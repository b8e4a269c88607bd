// The pieces of printing that stand alone: numbering, sectioning, page
// lookups, sheet zoom and print area, text styles, cover titles and page
// ranges.
#include "PromptRoteirizado.h"
#include "app/EstilosTexto.h"
#include "foundation/ServicoMensagens.h"
#include "platform/sheet/Workbook.h"
#include "print/CapaIndice.h"
#include "print/ComandosImpressao.h"
#include "print/MontagemImpressao.h"
#include "print/PlanilhaImpressao.h"
#include "print/TVisualizacao.h"

#include <gtest/gtest.h>

using namespace Impressao;

namespace {

// Feeds each level in turn to one fresh NumeracaoTopicos and collects the label it returns, one
// per level; before the item at index semNumerosAPartirDe it calls SemNumeros once, and the
// default of -1 never matches an index, so all items stay numbered.
QStringList numera(const std::vector<int>& niveis, int semNumerosAPartirDe = -1)
{
    NumeracaoTopicos n;
    QStringList r;
    for (size_t i = 0; i < niveis.size(); ++i) {
        if (int(i) == semNumerosAPartirDe)
            n.SemNumeros();
        r << n.Proximo(niveis[i]);
    }
    return r;
}

} // namespace

// A deeper level starts its count at 1 under the current parent, and going back up continues the
// shallower count: in {1, 2, 2, 3, 2, 1} the last level 2 gives "1.3", not "1.2.2", and the final
// level 1 gives "2".
TEST(Numeracao, NiveisDoSumario)
{
    struct Caso {
        std::vector<int> niveis;
        QStringList numeros;
    };
    const Caso casos[] = {
        {{1, 2, 2, 3, 2, 1}, {"1", "1.1", "1.2", "1.2.1", "1.3", "2"}},
        {{1, 2, 1}, {"1", "1.1", "2"}},
        {{1, 2, 3, 3, 1, 2}, {"1", "1.1", "1.1.1", "1.1.2", "2", "2.1"}},
        {{1, 2, 3, 4, 2}, {"1", "1.1", "1.1.1", "1.1.1.1", "1.2"}},
        {{1, 1, 1}, {"1", "2", "3"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(numera(c.niveis), c.numeros);
}

TEST(Numeracao, AnexosEOQueVemDepoisFicamSemNumero)
{
    // SemNumeros before the third item blanks it and every item after it, even a level 1 that
    // would otherwise have been "2".
    EXPECT_EQ(numera({1, 2, 1, 2, 1}, 2), (QStringList{"1", "1.1", "", "", ""}));
}

TEST(Secoes, QuemAbreUmaSecaoNova)
{
    TSecaoImpressao texto, planilha;
    // Only the type marks this section as a sheet; texto keeps the default type.
    planilha.Tipo = QStringLiteral("P");
    struct Caso {
        ClasseTopico classe;
        int nivel, quebra;
        const TSecaoImpressao* ultima;
        bool abre;
    };
    // A text topic opens a section when there is none yet, when its level is at or above the break
    // level, or when the last section is a sheet; a sheet topic always opens one, whatever the
    // break level.
    const Caso casos[] = {
        {ClasseTopico::Texto, 1, 1, nullptr, true},   // the first topic
        {ClasseTopico::Texto, 1, 1, &texto, true},    // at the break level
        {ClasseTopico::Texto, 2, 1, &texto, false},   // below it: joins
        {ClasseTopico::Texto, 2, 2, &texto, true},    // break level 2
        {ClasseTopico::Texto, 1, 0, &texto, false},   // break level 0: only the first
        {ClasseTopico::Planilha, 3, 0, &texto, true}, // a sheet always
        {ClasseTopico::Texto, 3, 1, &planilha, true}, // text after a sheet: its own section
        {ClasseTopico::Planilha, 3, 1, &planilha, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AbreSecao(c.classe, c.nivel, c.quebra, c.ultima), c.abre)
            << char(c.classe) << " " << c.nivel << " " << c.quebra;
}

namespace {

// Builds sections with running start pages: a section whose Corpo() is true starts where the
// previous body section ended, counting from 1, and any other section starts at page 1.
std::vector<std::unique_ptr<TSecaoImpressao>> secoes(std::initializer_list<std::pair<const char*, int>> s)
{
    std::vector<std::unique_ptr<TSecaoImpressao>> r;
    long corpo = 1;
    for (const auto& [tipo, paginas] : s) {
        auto x = std::make_unique<TSecaoImpressao>();
        x->Tipo = QString::fromLatin1(tipo);
        x->NumeroPaginas = paginas;
        // Tipo has to be set before Corpo() is asked here.
        x->PaginaInicial = x->Corpo() ? corpo : 1;
        if (x->Corpo())
            corpo += paginas;
        r.push_back(std::move(x));
    }
    return r;
}

} // namespace

// Absolute pages run through every section in order: the cover is 1, the contents 2 to 3, T 4 to 6
// and P 7 to 8. The call answers the 1-based index of the section holding the page, or 0 before
// page 1 or past page 8.
TEST(Paginas, CapaIndiceECorpoEmPaginasAbsolutas)
{
    const auto s = secoes({{"C", 1}, {"I", 2}, {"T", 3}, {"P", 2}});
    EXPECT_EQ(LocalizaSecao(1, s), 1);
    EXPECT_EQ(LocalizaSecao(2, s), 2);
    EXPECT_EQ(LocalizaSecao(3, s), 2);
    EXPECT_EQ(LocalizaSecao(4, s), 3); // body page 1
    EXPECT_EQ(LocalizaSecao(7, s), 4);
    EXPECT_EQ(LocalizaSecao(9, s), 0);
    EXPECT_EQ(LocalizaSecao(0, s), 0);
}

// The installed prompt collects message boxes in caixas, so the test sees none for an in-range
// page and exactly one for a page past the section.
TEST(Paginas, PaginaDentroDaSecao)
{
    PromptInstalado prompt;
    TSecaoImpressao s;
    s.PaginaInicial = 5;
    s.NumeroPaginas = 3;
    // 5 + 3 - 1: the start page counts as the first of the three.
    EXPECT_EQ(s.UltimaPagina(), 7);
    EXPECT_EQ(LocalizaPagina(7, s), 3);
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_EQ(LocalizaPagina(8, s), 0);
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas.front().texto, QStringLiteral("Não foi possivel encontrar a página desejada."));
}

namespace {

// Columns of 80 pixels (1200 twips) and rows of 20 points (400 twips).
std::unique_ptr<bv::sheet::Workbook> grade(int colunas, int linhas)
{
    auto wb = std::make_unique<bv::sheet::Workbook>();
    wb->reset();
    wb->setColWidth(1, 1, colunas, 75.0 / 7.0);
    wb->setRowHeight(1, 1, linhas, 20);
    return wb;
}

} // namespace

TEST(ZoomPlanilha, ExemplosDaAreaDeVinteMilPorDozeMil)
{
    // 12000 twips wide, 20000 high, on a page of 10000 by 15000.
    const auto g = grade(10, 50);
    const bv::sheet::Workbook& wb = *g;
    const QSizeF pagina(10000, 15000);
    EXPECT_EQ(CalculaZoomPlanilha(wb, 10, 50, 10, pagina), 67);
    EXPECT_EQ(CalculaZoomPlanilha(wb, 10, 50, 70, pagina), 89);
    // The minimum asked for is honoured up to 100 %.
    EXPECT_EQ(CalculaZoomPlanilha(wb, 10, 50, 95, pagina), 95);
    // A minimum of 95 comes back unchanged and one of 250 is held to 100.
    EXPECT_EQ(CalculaZoomPlanilha(wb, 10, 50, 250, pagina), 100);
}

// With every column hidden, or with 0 columns and rows, the function answers 100 rather than
// dividing by an empty size.
TEST(ZoomPlanilha, AreaSemNadaVisivelNaoDivide)
{
    const auto g = grade(3, 3);
    bv::sheet::Workbook& wb = *g;
    wb.SetColHidden(1, 3, true);
    EXPECT_EQ(CalculaZoomPlanilha(wb, 3, 3, 10, QSizeF(10000, 15000)), 100);
    EXPECT_EQ(CalculaZoomPlanilha(wb, 0, 0, 10, QSizeF(10000, 15000)), 100);
}

// When the area passed in reaches past the last cell that shows something, it shrinks to one
// column and two rows beyond that cell, here (40,12) to 13 and 42. The extra column and row are
// made nearly zero in size.
TEST(AreaPlanilha, TerminaNaUltimaCelulaQueMostraAlgo)
{
    bv::sheet::Workbook wb;
    wb.reset();
    wb.SetNumberRC(40, 12, 7);
    // formulas that show nothing, out to row 60 and column 20
    wb.SetFormulaRC(60, 20, QStringLiteral("\"\""));
    wb.SetFormulaRC(50, 15, QStringLiteral("\"\""));
    int c = wb.LastCol(), r = wb.LastRow();
    ASSERT_EQ(c, 20);
    ASSERT_EQ(r, 60);
    AjustaAreaPlanilha(c, r, wb);
    EXPECT_EQ(c, 13);
    EXPECT_EQ(r, 42);
    EXPECT_LT(wb.colWidth(1, 13), 1.0);
    EXPECT_LT(wb.rowHeight(1, 42), 6.0);
}

// When the area already ends at the last shown cell, neither the bounds nor the next column and
// row change.
TEST(AreaPlanilha, UltimaCelulaNoLimiteNaoMudaNada)
{
    bv::sheet::Workbook wb;
    wb.reset();
    wb.SetNumberRC(1, 1, 1);
    wb.SetTextRC(9, 4, QStringLiteral("fim"));
    const double largura = wb.colWidth(1, 5), altura = wb.rowHeight(1, 10);
    int c = 4, r = 9;
    AjustaAreaPlanilha(c, r, wb);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(r, 9);
    EXPECT_EQ(wb.colWidth(1, 5), largura);
    EXPECT_EQ(wb.rowHeight(1, 10), altura);
}

// The blank text at column 6 and the number in hidden column 8 are ignored, so the area again ends
// one column and two rows past (5,3).
TEST(AreaPlanilha, ColunaOcultaEBrancosNaoContam)
{
    bv::sheet::Workbook wb;
    wb.reset();
    wb.SetNumberRC(5, 3, 1);
    wb.SetTextRC(5, 6, QStringLiteral("   "));
    wb.SetNumberRC(8, 8, 2);
    wb.SetColHidden(8, 8, true);
    int c = 8, r = 8;
    AjustaAreaPlanilha(c, r, wb);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(r, 7);
}

// Helper rows hidden below the printed part (a loan's schedule out to column
// AC) neither widen nor lengthen the area: it ends after what a reader sees.
TEST(AreaPlanilha, LinhasOcultasNaoAlarganNemAlongamAArea)
{
    bv::sheet::Workbook wb;
    wb.reset();
    wb.SetNumberRC(5, 3, 1);
    wb.SetTextRC(40, 1, QStringLiteral("Indicadores"));
    for (int r = 45; r <= 150; ++r)
        wb.SetNumberRC(r, 29, r);
    wb.SetRowHidden(45, 150, true);
    // a visible row with something only in a hidden column
    wb.SetNumberRC(42, 10, 7);
    wb.SetColHidden(10, 10, true);
    // The hidden rows make LastCol and LastRow reach 29 and 150, which the adjustment must undo.
    int c = wb.LastCol(), r = wb.LastRow();
    ASSERT_EQ(c, 29);
    ASSERT_EQ(r, 150);
    AjustaAreaPlanilha(c, r, wb);
    EXPECT_EQ(c, 4);
    // Row 42 here is the two rows after row 40, not the row whose value sits in hidden column 10.
    EXPECT_EQ(r, 42);
}

TEST(Estilos, BitsDeEfeito)
{
    // The second argument is a mask: 5 holds 4 and 1 but not 2.
    EXPECT_TRUE(TestaBit(5, 4));
    EXPECT_FALSE(TestaBit(5, 2));
    EXPECT_FALSE(TestaBit(-1, -32768));
    EXPECT_TRUE(TestaBit(3, 1));
}

TEST(Capa, TituloDeCadaModelo)
{
    // The model name matches without regard to case, and "UNIVERSAL RESUMIDO" gets the same title
    // as "Universal".
    EXPECT_EQ(TituloCapa(QStringLiteral("SIMPLIFICADO")),
              QStringLiteral("Apresentação Preliminar de Empreendimento"));
    EXPECT_EQ(TituloCapa(QStringLiteral("Universal")), QStringLiteral("Plano de Negócio"));
    EXPECT_EQ(TituloCapa(QStringLiteral("UNIVERSAL RESUMIDO")), QStringLiteral("Plano de Negócio"));
    EXPECT_EQ(TituloCapa(QStringLiteral("EVTEC")),
              QStringLiteral("Estudo de Viabilidade Técnica, Econômica e Comercial"));
    EXPECT_EQ(TituloCapa(QStringLiteral("pic")), QStringLiteral("Projeto de Inovação"));
}

TEST(Intervalo, PaginasDoCorpo)
{
    struct Caso {
        int de, ate;
        long ultima;
        bool valido;
    };
    // A range is valid when 1 <= de <= ate <= ultima, or when both ends are 0. A last page of 0
    // skips the upper check, so 2..40 passes.
    const Caso casos[] = {
        {1, 5, 10, true},   {3, 3, 10, true},   {0, 0, 10, true}, // cover and contents only
        {5, 3, 10, false},  {0, 4, 10, false},  {4, 0, 10, false},
        {8, 11, 10, false}, {-1, 2, 10, false}, {2, 40, 0, true}, // unknown last page: checked later
    };
    for (const Caso& c : casos)
        EXPECT_EQ(IntervaloValido(c.de, c.ate, c.ultima), c.valido) << c.de << ".." << c.ate;
}
