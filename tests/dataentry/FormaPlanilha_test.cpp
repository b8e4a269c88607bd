// The shaping routines on the real template workbooks of Bin/.
#include "PromptRoteirizado.h"
#include "dataentry/EntradaDeDados.h"
#include "dataentry/detailed/TelasDetalhado.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "dataentry/framework/mdlAnosPlanilha.h"
#include "dataentry/framework/mdlEscondeLinhas.h"
#include "dataentry/framework/mdlZeraPeriodo.h"
#include "dataentry/simplified/TelasSimplificado.h"
#include "platform/sheet/Workbook.h"

#include <gtest/gtest.h>
#include <memory>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {

// Builds an empty Workbook, loads the named template from the Bin directory under BV_PROGRAM_DIR
// and hands ownership to the caller. Each test opens its own fresh copy, so shaping done in one
// test never carries into another.
std::unique_ptr<Workbook> abre(const char* arquivo)
{
    auto wb = std::make_unique<Workbook>();
    wb->load(QStringLiteral(BV_PROGRAM_DIR "/Bin/") + QLatin1String(arquivo));
    return wb;
}

// Looks a sheet up by name. A result of 0 or less is recorded as a failure naming the sheet, but
// the index is still returned and the test goes on with it. The loops below count sheets from 1 to
// NumSheets.
int folha(const Workbook& wb, const QString& nome)
{
    const int s = wb.findSheet(nome);
    EXPECT_GT(s, 0) << nome.toStdString();
    return s;
}

// Sheet names used by many tests: the data-entry store and the cash-flow projection.
const QString ED = QStringLiteral("EntradaDados");
const QString FC = QStringLiteral("Projeção Fluxo de Caixa");

// The year block of the detailed projections: "Ano I" N (14), years II-V
// O..R (15..18), total S (19); of the simplified ones: B, C..F, G.
struct Anos {
    // ano1 is the "Ano I" column and y1..y2 are the four columns of years II-V. The total column
    // is always y2 + 1, so it is 19 for the detailed sheets and 7 (G) for the simplified ones.
    int ano1, y1, y2;
};
constexpr Anos AnosDetalhado{14, 15, 18};
constexpr Anos AnosSimplificado{2, 3, 6};

// Checks one sheet against period p, the number of years after "Ano I" that stay visible. Year k +
// 2 sits in column y1 + k and hides exactly when k >= p. For example, detailed with p = 1 shows O
// (15) and hides P..R (16..18); p = 4 hides none of them.
void esperaAnos(const Workbook& wb, const QString& nome, Anos a, int p)
{
    const int s = folha(wb, nome);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(wb.isColHidden(s, a.y1 + k), k >= p)
            << nome.toStdString() << " ano " << k + 2 << " p=" << p;
    // The "Ano I" column is expected visible for every period, 0 included.
    EXPECT_FALSE(wb.isColHidden(s, a.ano1)) << nome.toStdString();
    // The total column hides only at period 0. In that case column N itself carries the "TOTAL"
    // heading, as the test at 79 checks.
    EXPECT_EQ(wb.isColHidden(s, a.y2 + 1), p == 0) << nome.toStdString() << " total p=" << p;
}

} // namespace

// --- years on screen ----------------------------------------------------------------------

TEST(AnosVisualizacao, DetalhadoQuatroParaUmEVoltaEmTodasAsPlanilhasDaListaA)
{
    // Installs a prompt whose erros list collects each reported error. Most tests end by expecting
    // it empty, and the missing-sheet tests expect exactly the entries shown.
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    // The detailed proxy, built over the detailed screens.
    AddUni_clsEntDadProxy ed(TelasDetalhado());
    // Going 4, then 1, then 4 checks that shaping can be undone: the columns hidden at period 1
    // must show again when period 4 follows.
    ASSERT_TRUE(ed.EscondeAnosVisualizacao(*wb, 4));
    for (const QString& nome : ListaAnosA())
        esperaAnos(*wb, nome, AnosDetalhado, 4);
    ASSERT_TRUE(ed.EscondeAnosVisualizacao(*wb, 1));
    for (const QString& nome : ListaAnosA()) {
        esperaAnos(*wb, nome, AnosDetalhado, 1);
        // Row 5, column 14 is the heading over column N. With a period above 0 it keeps the text
        // "Ano I".
        EXPECT_EQ(wb->TextSRC(folha(*wb, nome), 5, 14), "Ano I") << nome.toStdString();
    }
    ASSERT_TRUE(ed.EscondeAnosVisualizacao(*wb, 4));
    for (const QString& nome : ListaAnosA())
        esperaAnos(*wb, nome, AnosDetalhado, 4);
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST(AnosVisualizacao, PeriodoZeroMostraTotalNoLugarDoAnoI)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    AddUni_clsEntDadProxy ed(TelasDetalhado());
    // Period 0 hides all four year columns and the total, per esperaAnos.
    ASSERT_TRUE(ed.EscondeAnosVisualizacao(*wb, 0));
    const int s = folha(*wb, QStringLiteral("Receitas"));
    // At period 0 the heading over the "Ano I" column reads "TOTAL", so the total moves into the
    // one column left on screen.
    EXPECT_EQ(wb->TextSRC(s, 5, 14), "TOTAL");
    esperaAnos(*wb, QStringLiteral("Receitas"), AnosDetalhado, 0);
    // the yearly summary rows stay hidden on screen
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST(AnosVisualizacao, SimplificadoEscondeOsAnosAlemDoPeriodo)
{
    PromptInstalado prompt;
    // Simplified sheets use columns B..G. Period 2 shows C and D and hides E and F (5, 6); going
    // back to period 4 shows them again.
    auto wb = abre("Simplificado.bwb");
    AddSimp_clsEntDadProxy ed(TelasSimplificado());
    ASSERT_TRUE(ed.EscondeAnosVisualizacao(*wb, 2));
    for (const QString& nome : ListaAnosSimplificado())
        esperaAnos(*wb, nome, AnosSimplificado, 2);
    ASSERT_TRUE(ed.EscondeAnosVisualizacao(*wb, 4));
    for (const QString& nome : ListaAnosSimplificado())
        esperaAnos(*wb, nome, AnosSimplificado, 4);
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST(AnosVisualizacao, PlanilhaSemLinhaDeControleNaoMudaNemFicaCorrente)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    // EscAnoVisu is called directly on the store sheet, which per the test name has no control
    // row.
    const int ed = folha(*wb, ED);
    // Sheet 1 is made current before the call so the test can check that the routine does not
    // leave the store current.
    wb->SetSheet(1);
    // The call still reports success, even though neither the current sheet nor column 15 of the
    // store changes.
    EXPECT_TRUE(EscAnoVisu(*wb, ed, 0));
    EXPECT_EQ(wb->Sheet(), 1);
    EXPECT_FALSE(wb->isColHidden(ed, 15));
}

TEST(AnosVisualizacao, PlanilhaAusenteERelatadaEAsSeguintesContinuam)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    // Deleting "Despesas" makes one sheet of the list missing. The call returns false and reports
    // exactly one error, tagged "EntDat.EscAnoVisu".
    wb->DeleteSheets(folha(*wb, QStringLiteral("Despesas")));
    AddUni_clsEntDadProxy ed(TelasDetalhado());
    EXPECT_FALSE(ed.EscondeAnosVisualizacao(*wb, 1));
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.contains("EntDat.EscAnoVisu"))
        << prompt->erros[0].numeroAviso.toStdString();
    // Sheets after the missing one are still shaped, so one missing sheet does not stop the rest
    // of the list.
    for (const QString& nome : {QStringLiteral("Equipe"), QStringLiteral("Cenário B")})
        esperaAnos(*wb, nome, AnosDetalhado, 1);
}

// --- titles and always hidden rows ---------------------------------------------------------

TEST(Titulos, EscondeEMostraAsLinhasUmEDoisDeTodasAsPlanilhas)
{
    PromptInstalado prompt;
    // Both templates run through the same checks. For each one the proxy is created by class name
    // through CriaEntDadProxy instead of being constructed directly.
    for (const char* arquivo : {"Detalhado.bwb", "Simplificado.bwb"}) {
        auto wb = abre(arquivo);
        std::unique_ptr<AddIn_IEntDadProxy> ed = CriaEntDadProxy(
            QLatin1String(arquivo) == QLatin1String("Detalhado.bwb") ? "AddUni_clsEntDadProxy"
                                                                     : "ADDSIMP_clsEntDadProxy");
        ASSERT_NE(ed, nullptr);
        // Sheet 3 is made current beforehand; the check at 144 expects it to still be current
        // after every sheet has been touched.
        wb->SetSheet(3);
        ASSERT_TRUE(ed->EscondeTituloVisualizacao(*wb, true));
        EXPECT_EQ(wb->Sheet(), 3);
        for (int s = 1; s <= wb->NumSheets(); ++s) {
            // Titles are rows 1 and 2 of every sheet, and row 3 must stay visible. Passing false
            // at 149 must show both rows again on every sheet.
            EXPECT_TRUE(wb->isRowHidden(s, 1) && wb->isRowHidden(s, 2)) << arquivo << " " << s;
            EXPECT_FALSE(wb->isRowHidden(s, 3));
        }
        ASSERT_TRUE(ed->EscondeTituloVisualizacao(*wb, false));
        for (int s = 1; s <= wb->NumSheets(); ++s)
            EXPECT_FALSE(wb->isRowHidden(s, 1) || wb->isRowHidden(s, 2)) << arquivo << " " << s;
    }
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST(LinhasOcultas, DetalhadoEscondeAsLinhas42a53DoFluxoDeCaixa)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    // Sheet 2 is made current first so that 168 can check that it is current again afterwards.
    wb->SetSheet(2);
    AddUni_clsEntDadProxy ed(TelasDetalhado());
    ASSERT_TRUE(ed.EscondeLinhasOcultas(*wb));
    const int fc = folha(*wb, FC);
    // Only rows 42..53 of the cash-flow projection hide; 41 and 54 are the boundaries just
    // outside. Recalculation must be back on when the call returns.
    EXPECT_FALSE(wb->isRowHidden(fc, 41));
    for (int r = 42; r <= 53; ++r)
        EXPECT_TRUE(wb->isRowHidden(fc, r)) << r;
    EXPECT_FALSE(wb->isRowHidden(fc, 54));
    EXPECT_EQ(wb->Sheet(), 2);
    EXPECT_TRUE(wb->AutoRecalc());
}

TEST(LinhasOcultas, PlanilhaInexistenteNaoEscondeNadaERestauraORecalculo)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    wb->SetSheet(4);
    // Byte snapshot of the whole workbook, compared at 183 to prove that nothing at all was
    // written.
    const QByteArray antes = wb->saveToBytes();
    // Indexes below 1 and one past the last sheet name no sheet. Each call still returns true, and
    // each leaves sheet 4 current and recalculation on.
    for (int s : {-1, 0, wb->NumSheets() + 1}) {
        EXPECT_TRUE(EscLinOcultas(*wb, s, 42, 53));
        EXPECT_EQ(wb->Sheet(), 4);
        EXPECT_TRUE(wb->AutoRecalc());
    }
    EXPECT_EQ(wb->saveToBytes(), antes);
}

// --- clearing beyond the period ----------------------------------------------------------------

TEST(ZeraPeriodo, DetalhadoLimpaSoOsAnosAlemDoPeriodo)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    const int ed = folha(*wb, ED);
    // Each listed store row gets r * 100 + c in columns 2..18, e.g. row 88, column 13 holds 8813,
    // so any value that moves or survives can be traced to its cell.
    const int linhas[] = {88, 105, 112, 131, 140, 154, 180, 200, 201};
    for (int r : linhas)
        for (int c = 2; c <= 18; ++c)
            wb->SetNumberSRC(ed, r, c, r * 100 + c);
    // Row 6 holds investments with years II-V in columns 18..21. Period 1 keeps 18 (year II) and
    // clears 19.
    wb->SetNumberSRC(ed, 6, 18, 1); // investments: years II-V in 18..21
    wb->SetNumberSRC(ed, 6, 19, 2);
    wb->SetNumberSRC(ed, 87, 57, 3);
    // Overwrites the 8818 written by the loop. This tax credit sits outside the year block, so it
    // must survive the clearing.
    wb->SetNumberSRC(ed, 88, 18, 0.09); // tax credit of the first fixed cost
    // Period 1 keeps year II (column 14) and clears years III-V, which are columns 15..17 on these
    // rows. Month 12 in column 13 is untouched.
    ASSERT_TRUE(ZeraEDsPerPlan(*wb, 1));
    for (int r : linhas) {
        EXPECT_EQ(wb->NumberSRC(ed, r, 13), r * 100 + 13) << r; // month 12
        EXPECT_EQ(wb->NumberSRC(ed, r, 14), r * 100 + 14) << r; // year II is inside the period
        for (int c = 15; c <= 17; ++c)
            EXPECT_TRUE(wb->TextSRC(ed, r, c).isEmpty()) << r << "," << c;
    }
    EXPECT_EQ(wb->NumberSRC(ed, 6, 18), 1);
    EXPECT_TRUE(wb->TextSRC(ed, 6, 19).isEmpty());
    // Row 87, column 57 is cleared too at period 1.
    EXPECT_TRUE(wb->TextSRC(ed, 87, 57).isEmpty());
    EXPECT_DOUBLE_EQ(wb->NumberSRC(ed, 88, 18), 0.09);
}

TEST(ZeraPeriodo, ChavesEPeriodoQuatro)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    const int ed = folha(*wb, ED);
    struct Caso {
        const char* chave;
        int periodo;
        int linha;
        bool limpa;
    } casos[] = {
        {"ENTMOI", 0, 112, true},     {"ENTMOD", 2, 131, true}, {"ENTCUSVAR", 0, 112, false},
        {"entrec", 0, 180, false},    {"ENTREC", 3, 201, true}, {"", 4, 112, false},
        {"DIRETORIA", 0, 112, false},
    };
    // The cases run in order on one workbook, and each first writes 5 into columns 14..17 of its
    // own row. ENTMOI at period 0 clears 14..17, so 14 reads 0. ENTMOD at 2 clears only 16..17, so
    // 14 keeps 5. ENTREC at 3 clears only 17. ENTCUSVAR, "entrec" in lower case, DIRETORIA and an
    // empty key at period 4 leave their rows as written.
    for (const Caso& c : casos) {
        for (int col = 14; col <= 17; ++col)
            wb->SetNumberSRC(ed, c.linha, col, 5);
        ASSERT_TRUE(ZeraEDsPerPlan(*wb, c.periodo, QLatin1String(c.chave)));
        EXPECT_EQ(wb->TextSRC(ed, c.linha, 17).isEmpty(), c.limpa) << c.chave;
        // A cleared cell is expected to read back as the number 0, which is why only period 0 with
        // clearing gives 0 here.
        EXPECT_EQ(wb->NumberSRC(ed, c.linha, 14), c.periodo == 0 && c.limpa ? 0 : 5) << c.chave;
    }
}

TEST(ZeraPeriodo, SimplificadoReceitasComPeriodoTres)
{
    PromptInstalado prompt;
    auto wb = abre("Simplificado.bwb");
    const int ed = folha(*wb, ED);
    // Row 101 of the simplified store holds two year blocks, 5..8 and 11..14, each with year II
    // first. Period 3 keeps years II-IV and clears only year V, so only columns 8 and 14 end up
    // empty.
    for (int c = 1; c <= 14; ++c)
        wb->SetNumberSRC(ed, 101, c, c);
    ASSERT_TRUE(SimpZeraEDsPerPlan(*wb, 3, QStringLiteral("ENTREC")));
    for (int c = 1; c <= 14; ++c)
        EXPECT_EQ(wb->TextSRC(ed, 101, c).isEmpty(), c == 8 || c == 14) << c;
}

TEST(ZeraPeriodo, SimplificadoSemChaveLimpaTodosOsBlocos)
{
    PromptInstalado prompt;
    auto wb = abre("Simplificado.bwb");
    const int ed = folha(*wb, ED);
    // Rows 26, 50 and 66 have one block, with year II in column 4 and years III-V in 5..7. Period
    // 1 keeps 4, clears 5..7 and leaves column 8, which is outside the block. Row 101 keeps 5 and
    // 11 and clears 6 and 12.
    for (int r : {26, 50, 66, 101})
        for (int c = 1; c <= 14; ++c)
            wb->SetNumberSRC(ed, r, c, c);
    ASSERT_TRUE(SimpZeraEDsPerPlan(*wb, 1));
    for (int r : {26, 50, 66}) {
        EXPECT_EQ(wb->NumberSRC(ed, r, 4), 4) << r;
        EXPECT_TRUE(wb->TextSRC(ed, r, 5).isEmpty() && wb->TextSRC(ed, r, 7).isEmpty()) << r;
        EXPECT_EQ(wb->NumberSRC(ed, r, 8), 8) << r;
    }
    EXPECT_EQ(wb->NumberSRC(ed, 101, 5), 5);
    EXPECT_TRUE(wb->TextSRC(ed, 101, 6).isEmpty());
    EXPECT_EQ(wb->NumberSRC(ed, 101, 11), 11);
    EXPECT_TRUE(wb->TextSRC(ed, 101, 12).isEmpty());
}

TEST(ZeraPeriodo, PlanilhaAusenteERelatada)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    // Without the loans store sheet, the clearing returns false and reports one error tagged
    // "EDUniversal.ZeraEDsPerPlan".
    wb->DeleteSheets(folha(*wb, QStringLiteral("ED - Emprestimos")));
    EXPECT_FALSE(ZeraEDsPerPlan(*wb, 0));
    ASSERT_EQ(prompt->erros.size(), 1);
    EXPECT_TRUE(prompt->erros[0].numeroAviso.contains("EDUniversal.ZeraEDsPerPlan"));
}

// --- products, staff, loans ---------------------------------------------------------------------

TEST(LinhasNaoUsadas, DetalhadoTresProdutosDeDez)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    const int ed = folha(*wb, ED);
    // 12 * 4 + 246 = 294 is the first input row of product 4, following the 12 * p + 246 layout
    // used at 658. Every row listed here belongs to a product beyond the third, so each must be
    // emptied.
    for (int r : {183, 189, 194, 242, 12 * 4 + 246})
        wb->SetNumberSRC(ed, r, 3, 9);
    wb->SetNumberSRC(ed, 182, 3, 9); // product 3 survives
    // Three products in use out of ten. The tests drive the products with the first flag and the
    // loans with the second, as at 329.
    ASSERT_TRUE(EscLinCol(*wb, {3, 10}, true, false));
    const int rec = folha(*wb, QStringLiteral("Receitas"));
    // Receitas has four ten-row product blocks. In each block the first three rows stay visible
    // and the other seven hide, e.g. 7..9 shown and 10..16 hidden.
    for (auto [a, b] : {std::pair{7, 16}, {18, 27}, {34, 43}, {45, 54}})
        for (int r = a; r <= b; ++r)
            EXPECT_EQ(wb->isRowHidden(rec, r), r >= a + 3) << r;
    const int cv = folha(*wb, QStringLiteral("Custos de Produção"));
    EXPECT_FALSE(wb->isRowHidden(cv, 12));
    EXPECT_TRUE(wb->isRowHidden(cv, 13));
    EXPECT_FALSE(wb->isRowHidden(cv, 20)); // total row between the blocks
    for (int r : {183, 189, 194, 242, 12 * 4 + 246})
        EXPECT_TRUE(wb->TextSRC(ed, r, 3).isEmpty()) << r;
    EXPECT_EQ(wb->NumberSRC(ed, 182, 3), 9);
    // After the call, rows 206..212 of the store hold 1 in column 2 and 0 in column 3.
    for (int r = 206; r <= 212; ++r) {
        EXPECT_EQ(wb->NumberSRC(ed, r, 2), 1) << r;
        EXPECT_EQ(wb->NumberSRC(ed, r, 3), 0) << r;
    }
}

TEST(LinhasNaoUsadas, ProdutosNoMaximoNaoMudamNada)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    // With all ten products in use, the call must leave the workbook byte for byte as loaded.
    const QByteArray antes = wb->saveToBytes();
    ASSERT_TRUE(EscLinCol(*wb, {10, 10}, true, false));
    EXPECT_EQ(wb->saveToBytes(), antes);
}

TEST(LinhasNaoUsadas, EmprestimosPorQuantidade)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    const int ed = folha(*wb, ED);
    const int fin = folha(*wb, QStringLiteral("FINANCIAMENTO"));
    struct Caso {
        int n;
        int primeiraOculta; // 0: none
    } casos[] = {{0, 2}, {2, 6}, {5, 0}};
    for (const Caso& c : casos) {
        wb->SetNumberSRC(ed, 225, 3, c.n);
        ASSERT_TRUE(EscLinCol(*wb, {10, 10}, false, true));
        for (int col = 2; col <= 9; ++col) {
            const bool oculta = c.n == 0 || (c.primeiraOculta && col >= c.primeiraOculta && col <= 8);
            EXPECT_EQ(wb->isColHidden(fin, col), oculta) << c.n << " col " << col;
        }
    }
}

TEST(LinhasNaoUsadas, SimplificadoDoisProdutosDeDez)
{
    PromptInstalado prompt;
    auto wb = abre("Simplificado.bwb");
    const int ed = folha(*wb, ED);
    // Product 2 is within the count, so its value in row 85 survives. Product 3's value in row 86
    // is cleared while the name in column 1 stays.
    wb->SetNumberSRC(ed, 85, 4, 3); // product 2 keeps its costs
    wb->SetNumberSRC(ed, 86, 4, 3); // product 3 loses them
    wb->SetTextSRC(ed, 86, 1, QStringLiteral("Pão"));
    wb->SetNumberSRC(ed, 103, 5, 3);
    AddSimp_clsEntDadProxy simp(TelasSimplificado());
    ASSERT_TRUE(SimpEscLinCol(*wb, {2, 10}));
    const int ven = folha(*wb, QStringLiteral("Vendas"));
    // In Vendas, product rows 7 and 20 stay visible, and rows 8..15 and 21..28 hide (checked at
    // their ends).
    EXPECT_FALSE(wb->isRowHidden(ven, 7));
    EXPECT_TRUE(wb->isRowHidden(ven, 8));
    EXPECT_TRUE(wb->isRowHidden(ven, 15));
    // the quantities sold, product by product
    EXPECT_FALSE(wb->isRowHidden(ven, 20));
    EXPECT_TRUE(wb->isRowHidden(ven, 21));
    EXPECT_TRUE(wb->isRowHidden(ven, 28));
    const int prd = folha(*wb, QStringLiteral("Produção"));
    // In Produção, the pairs 7-8, 18-19 and 51-52 stay visible, while 9, 16, 20 and 60 hide.
    for (int r : {7, 8, 18, 19, 51, 52})
        EXPECT_FALSE(wb->isRowHidden(prd, r)) << r;
    for (int r : {9, 16, 20, 60})
        EXPECT_TRUE(wb->isRowHidden(prd, r)) << r;
    EXPECT_EQ(wb->NumberSRC(ed, 85, 4), 3);
    EXPECT_TRUE(wb->TextSRC(ed, 86, 4).isEmpty());
    EXPECT_EQ(wb->TextSRC(ed, 86, 1), "Pão");
    EXPECT_TRUE(wb->TextSRC(ed, 103, 5).isEmpty());
}

TEST(LimpaPlanilhasProdutos, FalsoEPastaIntactaNasDuasFamilias)
{
    PromptInstalado prompt;
    for (const char* arquivo : {"Detalhado.bwb", "Simplificado.bwb"}) {
        auto wb = abre(arquivo);
        const QByteArray antes = wb->saveToBytes();
        AddUni_clsEntDadProxy uni(TelasDetalhado());
        AddSimp_clsEntDadProxy simp(TelasSimplificado());
        // Both proxies answer false to LimpaPlanilhasProdutos and true to EscondeColunas with 0 on
        // both templates. The byte comparison shows that none of these calls writes anything.
        EXPECT_FALSE(uni.LimpaPlanilhasProdutos());
        EXPECT_FALSE(simp.LimpaPlanilhasProdutos());
        EXPECT_TRUE(uni.EscondeColunas(*wb, 0));
        EXPECT_TRUE(simp.EscondeColunas(*wb, 0));
        EXPECT_EQ(wb->saveToBytes(), antes) << arquivo;
    }
}

// --- print copy ---------------------------------------------------------------------------------------

TEST(Impressao, DetalhadoPorPeriodoEDepoisSemAnos)
{
    PromptInstalado prompt;
    auto plano = abre("Detalhado.bwb");
    const QByteArray original = plano->saveToBytes();
    // The print copy is a full copy of the plan, and all the print shaping below runs on the copy
    // only.
    Workbook copia;
    copia.copyAll(*plano);
    AddUni_clsEntDadProxy ed(TelasDetalhado());
    // The order is by period first, then the rows, then the years. After this sequence Receitas
    // hides columns 15..19 (years II-V and the total) and keeps "Ano I" in 14.
    ASSERT_TRUE(ed.EscondeAnosPerPlanejamentoImpressao(copia, 2));
    ed.EscondeLinhasImpressaoPlanilha(copia);
    ASSERT_TRUE(ed.EscondeAnosImpressao(copia, 2));
    const int rec = folha(copia, QStringLiteral("Receitas"));
    for (int c = 15; c <= 19; ++c)
        EXPECT_TRUE(copia.isColHidden(rec, c)) << c;
    EXPECT_FALSE(copia.isColHidden(rec, 14));
    // the plan workbook is not the copy
    EXPECT_EQ(plano->saveToBytes(), original);
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST(Impressao, SemAnosComPeriodoZeroDeixaOTotal)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    AddUni_clsEntDadProxy ed(TelasDetalhado());
    // Unlike the period shaping at 393, EscondeAnosImpressao at period 0 hides "Ano I" (14) and
    // keeps the total (19) in Despesas.
    ASSERT_TRUE(ed.EscondeAnosImpressao(*wb, 0));
    const int s = folha(*wb, QStringLiteral("Despesas"));
    EXPECT_TRUE(wb->isColHidden(s, 14));
    EXPECT_FALSE(wb->isColHidden(s, 19));
}

TEST(Impressao, SemMesesNaoOcultaColunasQuandoOBlocoTerminaAntesDeComecar)
{
    // The simplified sheets' block (B + 3 = 7) ends before it starts (Y2 = 6).
    PromptInstalado prompt;
    auto wb = abre("Simplificado.bwb");
    AddSimp_clsEntDadProxy ed(TelasSimplificado());
    // No column 1..19 of any sheet may hide here.
    ASSERT_TRUE(ed.EscondeMesesImpressao(*wb, 1));
    for (int s = 1; s <= wb->NumSheets(); ++s)
        for (int c = 1; c <= 19; ++c)
            EXPECT_FALSE(wb->isColHidden(s, c)) << wb->SheetName(s).toStdString() << " " << c;
}

TEST(Impressao, DetalhadoSemMesesDeixaORotuloEOResumo)
{
    // Without months the detailed projections, the scenarios too, keep the
    // label column and the yearly summary's columns B..G; the months beyond
    // it and the year columns go (B + 3 = 9 to Y2 = 18).
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    AddUni_clsEntDadProxy ed(TelasDetalhado());
    ASSERT_TRUE(ed.EscondeMesesImpressao(*wb, 1));
    // For every sheet of ListaAnosB, exactly columns 9..18 hide; 1..8 and the total in 19 stay
    // visible.
    for (const QString& nome : ListaAnosB()) {
        const int s = folha(*wb, nome);
        for (int c = 1; c <= 19; ++c)
            EXPECT_EQ(wb->isColHidden(s, c), c >= 9 && c <= 18) << nome.toStdString() << " " << c;
    }
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST(Impressao, SimplificadoPorPeriodoMostraOsAnosDoPeriodo)
{
    PromptInstalado prompt;
    auto wb = abre("Simplificado.bwb");
    AddSimp_clsEntDadProxy ed(TelasSimplificado());
    // Period 1 in print keeps B and C, hides D..F and keeps the total G, per esperaAnos.
    ASSERT_TRUE(ed.EscondeAnosPerPlanejamentoImpressao(*wb, 1));
    ed.EscondeLinhasImpressaoPlanilha(*wb);
    esperaAnos(*wb, QStringLiteral("Vendas"), AnosSimplificado, 1);
    // the investments' depreciation too: no year beyond the period
    esperaAnos(*wb, QStringLiteral("Investimentos"), AnosSimplificado, 1);
    // nothing invested: the investment rows go in print
    const int inv = folha(*wb, QStringLiteral("Investimentos"));
    // Nothing is invested in the template as loaded, so rows 6 and 25 of Investimentos hide in
    // print.
    EXPECT_TRUE(wb->isRowHidden(inv, 6));
    EXPECT_TRUE(wb->isRowHidden(inv, 25));
    EXPECT_TRUE(prompt->erros.isEmpty());
}

// Printed by planning period, the sheets without a yearly summary keep the
// years of the period (Investimentos, both blocks), the loans' years, which
// run down the rows of "FINANCIAMENTO", stop at the period, and no year
// beyond it is left in the yearly summaries: their total takes the place of
// the first year beyond the period.
TEST(Impressao, DetalhadoPorPeriodoNenhumAnoAlemDele)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    AddUni_clsEntDadProxy ed(TelasDetalhado());
    ASSERT_TRUE(ed.EscondeAnosPerPlanejamentoImpressao(*wb, 2));
    const int inv = folha(*wb, QStringLiteral("Investimentos"));
    // Period 2 keeps "Ano I" and the next two years, hides the two after them and keeps the total.
    // For the block at 22, that means 22..24 shown, 25..26 hidden and 27 shown.
    for (int bloco : {22, 41}) { // "Ano I" of the acquisitions (V) and of the depreciation (AO)
        EXPECT_FALSE(wb->isColHidden(inv, bloco));
        EXPECT_FALSE(wb->isColHidden(inv, bloco + 1));
        EXPECT_FALSE(wb->isColHidden(inv, bloco + 2));
        EXPECT_TRUE(wb->isColHidden(inv, bloco + 3));
        EXPECT_TRUE(wb->isColHidden(inv, bloco + 4));
        EXPECT_FALSE(wb->isColHidden(inv, bloco + 5)) << "the total";
        EXPECT_EQ(wb->TextSRC(inv, 6, bloco), QStringLiteral("Ano I"));
    }
    const int fin = folha(*wb, QStringLiteral("FINANCIAMENTO"));
    int anos = 0;
    // Every row whose column 1 label starts with "Ano " is one year of a loan block. At period 2
    // exactly "Ano IV" and "Ano V" hide, and 25 such rows are expected in total.
    for (int r = 1; r <= wb->lastRow(fin); ++r) {
        const QString rotulo = wb->TextSRC(fin, r, 1).trimmed();
        if (!rotulo.startsWith(QLatin1String("Ano ")))
            continue;
        ++anos;
        const bool alem = rotulo == QLatin1String("Ano IV") || rotulo == QLatin1String("Ano V");
        EXPECT_EQ(wb->isRowHidden(fin, r), alem) << r << " " << rotulo.toStdString();
    }
    EXPECT_EQ(anos, 25) << "five blocks of years I to V";
    const int dre = folha(*wb, QStringLiteral("Projeção dos Resultados"));
    int cabecalhos = 0;
    // Exactly one visible yearly heading row may read "Ano I". Its next cells must read "Ano II",
    // "Ano III" and "Total", with columns 6 and 7 blank, so the total has taken the place of year
    // IV.
    for (int r = 1; r <= wb->lastRow(dre); ++r)
        if (!wb->isRowHidden(dre, r) && wb->TextSRC(dre, r, 2) == QLatin1String("Ano I")) {
            ++cabecalhos;
            EXPECT_EQ(wb->TextSRC(dre, r, 3), QStringLiteral("Ano II"));
            EXPECT_EQ(wb->TextSRC(dre, r, 4), QStringLiteral("Ano III"));
            EXPECT_EQ(wb->TextSRC(dre, r, 5), QStringLiteral("Total"));
            EXPECT_TRUE(wb->TextSRC(dre, r, 6).isEmpty());
            EXPECT_TRUE(wb->TextSRC(dre, r, 7).isEmpty());
        }
    EXPECT_EQ(cabecalhos, 1) << "the yearly summary shows";

    // With all five years nothing of the above is hidden.
    auto cheio = abre("Detalhado.bwb");
    // A fresh copy at period 4. The sheet indexes inv and fin found earlier are reused, since both
    // workbooks come from the same template.
    ASSERT_TRUE(ed.EscondeAnosPerPlanejamentoImpressao(*cheio, 4));
    for (int c = 22; c <= 27; ++c)
        EXPECT_FALSE(cheio->isColHidden(inv, c)) << c;
    for (int r = 1; r <= cheio->lastRow(fin); ++r)
        EXPECT_FALSE(cheio->isRowHidden(fin, r) &&
                     cheio->TextSRC(fin, r, 1).startsWith(QLatin1String("Ano ")));
    EXPECT_TRUE(prompt->erros.isEmpty());
}

// The yearly summary of the print copy leaves out what its months leave
// out: with three products of ten, "Receitas" prints three revenue and
// three quantity rows in the months and in the summary.
TEST(Impressao, ResumoAnualSemAsLinhasOcultasDosMeses)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    // Revenue rows for three products of ten are hidden first, and the print shaping must then
    // carry them into the summary.
    ASSERT_TRUE(EscLinRec(*wb, {3, 10}));
    AddUni_clsEntDadProxy ed(TelasDetalhado());
    ASSERT_TRUE(ed.EscondeAnosPerPlanejamentoImpressao(*wb, 4));
    ed.EscondeLinhasImpressaoPlanilha(*wb);
    const int rec = folha(*wb, QStringLiteral("Receitas"));
    const int ctl = folha(*wb, QStringLiteral("Esconde Colunas"));
    int m2 = 0, r1 = 0, r2 = 0;
    // Reads the "Receitas" entry of the control sheet: month-block start in column 4, summary
    // start in 7 and 8. If nothing matches, all three stay 0 and the ASSERT_GT below stops the
    // test.
    for (int r = 3; r <= 50; ++r)
        if (wb->TextSRC(ctl, r, 1) == QLatin1String("Receitas")) {
            m2 = int(wb->NumberSRC(ctl, r, 4));
            r1 = int(wb->NumberSRC(ctl, r, 7));
            r2 = int(wb->NumberSRC(ctl, r, 8));
        }
    ASSERT_GT(r1, m2);
    // distancia maps a month row to its summary copy. Both blocks, 7..16 and the one 11 rows
    // lower, must hide rows 10..16 both in the months and at r + distancia.
    const int distancia = r2 - m2;
    for (int r = 7; r <= 16; ++r) {
        EXPECT_EQ(wb->isRowHidden(rec, r), r > 9) << r;
        EXPECT_EQ(wb->isRowHidden(rec, r + distancia), r > 9) << r + distancia;
        EXPECT_EQ(wb->isRowHidden(rec, r + 11 + distancia), r > 9) << r + 11 + distancia;
    }
    EXPECT_FALSE(wb->isRowHidden(rec, r1)) << "the summary's heading";
    EXPECT_TRUE(prompt->erros.isEmpty());
}

// Items 1-3 and 5 filled: the empty item 4 hides, item 5 prints (its
// value is in the total), and the rows after it hide.
TEST(Impressao, DetalhadoEscondeOsItensVaziosEOsDepoisDoUltimo)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    const int ed = folha(*wb, ED);
    // Names go into store rows 3, 4, 5 and 7. Store row r prints as Investimentos row r + 5, so
    // 8..10 and 12 stay visible, 11 (store row 6) hides and 13 onward hides.
    for (int r : {3, 4, 5, 7})
        wb->SetTextSRC(ed, r, 2, QStringLiteral("Forno"));
    // Nine staff roles in store rows 112..120 map to Equipe rows 7..15, so Equipe row 16 is the
    // first one hidden.
    for (int r = 112; r <= 120; ++r) // nine staff roles
        wb->SetTextSRC(ed, r, 1, QStringLiteral("Padeiro"));
    AddUni_clsEntDadProxy uni(TelasDetalhado());
    uni.EscondeLinhasImpressaoPlanilha(*wb);
    const int inv = folha(*wb, QStringLiteral("Investimentos"));
    EXPECT_FALSE(wb->isRowHidden(inv, 7));
    EXPECT_FALSE(wb->isRowHidden(inv, 10));
    EXPECT_TRUE(wb->isRowHidden(inv, 11));
    EXPECT_FALSE(wb->isRowHidden(inv, 12));
    EXPECT_TRUE(wb->isRowHidden(inv, 13));
    EXPECT_TRUE(wb->isRowHidden(inv, 57));
    EXPECT_TRUE(wb->isRowHidden(inv, 61)); // no expansion
    const int eq = folha(*wb, QStringLiteral("Equipe"));
    EXPECT_FALSE(wb->isRowHidden(eq, 15));
    EXPECT_TRUE(wb->isRowHidden(eq, 16));
    EXPECT_TRUE(wb->isRowHidden(eq, 26));
    EXPECT_TRUE(wb->isRowHidden(eq, 60));
    EXPECT_TRUE(wb->isRowHidden(eq, 32)); // no contractor
}

// Each block of items that print hides by its use: an item with figures
// and no name prints (its figures are in the block's total), as does one
// typed after an empty row; the empty row between them hides, and so do the
// rows after the last item in use.
TEST(Impressao, ItemComValoresESemNomeImprimeEmTodosOsBlocos)
{
    PromptInstalado prompt;
    struct Caso {
        const char* pasta;
        const char* planilha;
        int linhaED, coluna;       // the second item's figure in the store
        std::vector<int> exibidas; // the first item's printed rows
    } casos[] = {
        {"Detalhado.bwb", "Investimentos", 3, 4, {8}},     {"Detalhado.bwb", "Investimentos", 55, 4, {62}},
        {"Detalhado.bwb", "Despesas", 96, 2, {15, 38}},    {"Detalhado.bwb", "Equipe", 112, 2, {7, 51}},
        {"Detalhado.bwb", "Equipe", 140, 2, {32, 76}},     {"Detalhado.bwb", "Equipe", 150, 19, {39, 83}},
        {"Detalhado.bwb", "ProdServ_1", 258, 3, {15, 44}}, {"Simplificado.bwb", "Investimentos", 3, 2, {6}},
        {"Simplificado.bwb", "Equipe", 26, 3, {7}},        {"Simplificado.bwb", "Equipe", 50, 3, {29}},
        {"Simplificado.bwb", "Despesas", 74, 3, {19}},
    };
    // For each case, the first item gets a name (column 2 for detailed Investimentos, column 1
    // elsewhere) and the third gets 1250 in its figure column. Each printed row r then expects r
    // shown, r + 1 hidden, r + 2 shown and r + 3 hidden. Cases with two rows cover an item that
    // prints in two blocks of the sheet.
    for (const Caso& c : casos) {
        const bool simplificado = QLatin1String(c.pasta) == QLatin1String("Simplificado.bwb");
        auto wb = abre(c.pasta);
        const int ed = folha(*wb, ED);
        // item 1 with a name, item 2 empty, item 3 with a figure and no name
        const bool descricaoNaColuna2 =
            !simplificado && QLatin1String(c.planilha) == QLatin1String("Investimentos");
        wb->SetTextSRC(ed, c.linhaED, descricaoNaColuna2 ? 2 : 1, QStringLiteral("Item"));
        wb->SetNumberSRC(ed, c.linhaED + 2, c.coluna, 1250);
        if (simplificado)
            SimpEscLinImpressao(*wb, {1, 10});
        else
            EscLinImpressao(*wb, {1, 10});
        const int s = folha(*wb, QString::fromUtf8(c.planilha));
        for (int r : c.exibidas) {
            const std::string onde = std::string(c.pasta) + " " + c.planilha + " " + std::to_string(r);
            EXPECT_FALSE(wb->isRowHidden(s, r)) << onde;
            EXPECT_TRUE(wb->isRowHidden(s, r + 1)) << onde << ": the empty item";
            EXPECT_FALSE(wb->isRowHidden(s, r + 2)) << onde << ": the item without a name";
            EXPECT_TRUE(wb->isRowHidden(s, r + 3)) << onde << ": beyond the last item";
        }
    }
    EXPECT_TRUE(prompt->erros.isEmpty());
}

// A product slot of the plan's count left without a name prints only when
// it holds a figure. On its own sheet only numbers are figures (its texts
// are labels), a price an older plan kept as text ("12,5") among them; a
// zero, however kept, is none.
TEST(Impressao, ProdutoSemNomeImprimeComUmaFiguraDaSuaFolha)
{
    PromptInstalado prompt;
    const struct {
        const char* nome;
        Value preco; // of product 3 in year I
        bool imprime;
    } casos[] = {
        {"number", Value::fromNumber(12.5), true},
        {"number kept as text", Value::fromText(QStringLiteral("12,5")), true},
        {"zero kept as text", Value::fromText(QStringLiteral("0,0")), false},
        {"blank", Value::empty(), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto wb = abre("Detalhado.bwb");
        wb->setValue(folha(*wb, ED), 238 + 3, 9, c.preco);
        EscLinImpressao(*wb, {3, 10});
        // A number, or text such as "12,5", keeps the whole ProdServ_3 sheet and Receitas row 9
        // (product 3 of the block starting at 7) visible. "0,0" and an empty cell hide both.
        EXPECT_EQ(wb->sheetData(folha(*wb, QStringLiteral("ProdServ_3"))).hidden, !c.imprime);
        const int receitas = folha(*wb, QStringLiteral("Receitas"));
        EXPECT_EQ(wb->isRowHidden(receitas, 7 + 2), !c.imprime);
    }
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST(Impressao, DetalhadoItensDeInsumoPorProduto)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    const int ed = folha(*wb, ED);
    // Input items of product p start at store row 12 * p + 246. Product 1 uses rows 258..260 and
    // product 2 uses rows 270..277.
    for (int k = 0; k < 3; ++k) // product 1: three input items
        wb->SetTextSRC(ed, 12 * 1 + 246 + k, 1, QStringLiteral("Farinha"));
    for (int k = 0; k < 8; ++k) // product 2: all eight
        wb->SetTextSRC(ed, 12 * 2 + 246 + k, 1, QStringLiteral("Açúcar"));
    wb->SetTextSRC(ed, 238 + 2, 3, QStringLiteral("C")); // product 2: resale with a markup
    wb->SetNumberSRC(ed, 238 + 2, 5, 0.8);
    // Two products in use. ProdServ_1 keeps its three item rows through 17 and hides 18..22, and
    // also keeps 46 while hiding 47. ProdServ_2 keeps all of 15..22.
    ASSERT_TRUE(EscLinDre(*wb, {2, 10}));
    const int p1 = folha(*wb, QStringLiteral("ProdServ_1"));
    EXPECT_FALSE(wb->isRowHidden(p1, 17));
    EXPECT_TRUE(wb->isRowHidden(p1, 18));
    EXPECT_TRUE(wb->isRowHidden(p1, 22));
    EXPECT_FALSE(wb->isRowHidden(p1, 46));
    EXPECT_TRUE(wb->isRowHidden(p1, 47));
    const int p2 = folha(*wb, QStringLiteral("ProdServ_2"));
    for (int r = 15; r <= 22; ++r)
        EXPECT_FALSE(wb->isRowHidden(p2, r)) << r;
    // The screen's heading row goes, the period block has its own; the
    // purchase for resale shows only for the resale product.
    for (int p : {p1, p2})
        EXPECT_TRUE(wb->isRowHidden(p, 5));
    // Rows 24, 37 and 38 hide for product 1 and stay visible for product 2, which is marked "C"
    // with a 0.8 markup in store row 240.
    for (int r : {24, 37, 38}) {
        EXPECT_TRUE(wb->isRowHidden(p1, r)) << r;
        EXPECT_FALSE(wb->isRowHidden(p2, r)) << r;
    }
    // Product 3 is beyond the count of two, so its sheet is left alone and row 15 stays visible.
    const int p3 = folha(*wb, QStringLiteral("ProdServ_3")); // beyond the plan's products
    EXPECT_FALSE(wb->isRowHidden(p3, 15));
}

TEST(Impressao, SimplificadoEquipeEDespesasPorContagem)
{
    PromptInstalado prompt;
    struct Caso {
        int cargos, terceiros, despesas;
        std::vector<int> visiveis, ocultas; // rows of "Equipe"
        bool despesasIntactas;
    } casos[] = {
        {3, 0, 0, {7, 9}, {10, 26, 29, 33}, false},
        {12, 2, 5, {7, 26, 29, 30}, {31, 33}, true},
    };
    for (const Caso& c : casos) {
        auto wb = abre("Simplificado.bwb");
        const int ed = folha(*wb, ED);
        // Roles start at store row 26 and print from Equipe row 7. Contractors start at store row
        // 50 and print from Equipe row 29. For example, 12 roles fill Equipe 7..18 and 2
        // contractors fill 29..30, so 31 hides.
        for (int k = 0; k < c.cargos; ++k)
            wb->SetTextSRC(ed, 26 + k, 1, QStringLiteral("Cargo"));
        for (int k = 0; k < c.terceiros; ++k)
            wb->SetTextSRC(ed, 50 + k, 1, QStringLiteral("Terceiro"));
        for (int k = 0; k < c.despesas; ++k)
            wb->SetTextSRC(ed, 74 + k, 1, QStringLiteral("Despesa"));
        const int desp = folha(*wb, QStringLiteral("Despesas"));
        // SetRowHidden acts on the current sheet, so Despesas is made current first.
        wb->SetSheet(desp);
        wb->SetRowHidden(21, 21, true); // left from an earlier shaping
        AddSimp_clsEntDadProxy simp(TelasSimplificado());
        ASSERT_TRUE(simp.EscondeLinhasImpressaoPlanilha(*wb));
        const int eq = folha(*wb, QStringLiteral("Equipe"));
        for (int r : c.visiveis)
            EXPECT_FALSE(wb->isRowHidden(eq, r)) << c.cargos << " " << r;
        for (int r : c.ocultas)
            EXPECT_TRUE(wb->isRowHidden(eq, r)) << c.cargos << " " << r;
        // five additional expenses: "Despesas" is left as it was
        EXPECT_EQ(wb->isRowHidden(desp, 21), true);
        EXPECT_EQ(wb->isRowHidden(desp, 19), !c.despesasIntactas);
    }
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST(Impressao, FalhaNaContagemDeDespesasERelatadaSemEscapar)
{
    PromptInstalado prompt;
    auto wb = abre("Detalhado.bwb");
    // Deleting "Despesas" makes the shaping return false. The last reported error must carry
    // "EDUniversal.EscLinImpressao", and the call must return normally instead of throwing.
    wb->DeleteSheets(folha(*wb, QStringLiteral("Despesas")));
    AddUni_clsEntDadProxy uni(TelasDetalhado());
    EXPECT_FALSE(uni.EscondeLinhasImpressaoPlanilha(*wb));
    ASSERT_FALSE(prompt->erros.isEmpty());
    EXPECT_TRUE(prompt->erros.back().numeroAviso.contains("EDUniversal.EscLinImpressao"))
        << prompt->erros.back().numeroAviso.toStdString();
}
