#include "dataentry/framework/mdlEscondeLinhas.h"

#include "dataentry/framework/mdlFormaPlanilha.h"
#include "foundation/mdlPlanFunc.h"

#include <algorithm>
#include <cmath>

using bv::sheet::Workbook;
using namespace formaplanilha;

namespace {

const QString PlanilhaEDEsconde = QStringLiteral("EntradaDados");
// The layouts have room for ten products: product blocks end there.
constexpr int MaxProdutosLayout = 10;

// Makes the named sheet current; throws when the workbook lacks it.
int seleciona(Workbook& wb, const QString& nome)
{
    const int s = Planilha(wb, nome);
    wb.SetSheet(s);
    return s;
}

// The columns of a store block that a printed row shows: its name and its
// figures.
struct ColunasItem {
    int primeira = 1, ultima = 1;
    int salvo = 0; // a column the screen always fills (the partners' count of 1)
};

// Whether a store row holds anything a printed row would show.
bool preenchida(const Workbook& wb, int ed, int linha, ColunasItem colunas)
{
    for (int c = colunas.primeira; c <= colunas.ultima; ++c)
        if (c != colunas.salvo && Preenchido(wb.value(ed, linha, c)))
            return true;
    return false;
}

// The items of a block in use: the number of the last row that holds
// anything, so that an item without a name but with figures, or one typed
// after an empty row, still counts (its figures are in the totals).
int conta(const Workbook& wb, int ed, int primeira, int ultima, ColunasItem colunas)
{
    for (int r = ultima; r >= primeira; --r)
        if (preenchida(wb, ed, r, colunas))
            return r - primeira + 1;
    return 0;
}

// The empty rows among the first n items of a block hide too, each
// printed row of the item (`exibidas`: the printed row of item 1 in each
// display block).
void escondeVazias(Workbook& wb, int ed, int primeira, int n, ColunasItem colunas, std::initializer_list<int> exibidas)
{
    for (int k = 1; k < n; ++k)
        if (!preenchida(wb, ed, primeira + k - 1, colunas))
            for (int r : exibidas)
                Linhas(wb, r + k - 1, r + k - 1, true);
}

const ColunasItem ColInvestimentos{1, 6};    // date, description, quantity, value, rates
const ColunasItem ColDespesas{1, 18};        // name, months and years, tax credit
const ColunasItem ColEquipe{1, 19};          // name, months and years, quantity and amount
const ColunasItem ColSocios{1, 19, 18};      // the same; the count of 1 is always there
const ColunasItem ColInsumos{1, 3};          // name, quantity, unit cost
const ColunasItem ColSimplificado{1, 7};     // name, monthly amount, years I to V
const ColunasItem ColSimpInvestimentos{1, 2}; // description, value

// Clears rows r1..r2, columns c1..c2 of a sheet; an empty run clears nothing.
void limpa(Workbook& wb, int planilha, int r1, int c1, int r2, int c2)
{
    if (r1 < 1 || r2 < r1)
        return;
    if (c1 != -1 && (c1 < 1 || c2 < c1))
        return;
    wb.clearRange(planilha, r1, c1, r2, c2, bv::sheet::ClearAll);
}

// Product counts as the layouts can take them.
int qLayout(ProdutosPlano p)
{
    return std::clamp(p.q, 0, MaxProdutosLayout);
}
int mLayout(ProdutosPlano p)
{
    return std::clamp(p.m, 0, MaxProdutosLayout);
}

// Whether a row of a sheet shows a figure in a visible column after its
// label: anything that is neither blank nor zero (Preenchido), or with
// `soNumeros` only a number other than 0 (NumeroNaoNulo: labels are no
// figure, an older plan's number kept as text is).
bool mostraFigura(const Workbook& wb, int s, int linha, bool soNumeros = false)
{
    if (linha < 1 || wb.isRowHidden(s, linha))
        return false;
    for (int c = 2; c <= wb.lastCol(s); ++c) {
        if (wb.isColHidden(s, c))
            continue;
        const bv::sheet::Value v = wb.value(s, linha, c);
        if (soNumeros ? NumeroNaoNulo(v) : Preenchido(v))
            return true;
    }
    return false;
}

// The rows of one product on a sheet: the first row of each of its
// product blocks (product 1's row), plus the product's number less 1.
struct LinhasProduto {
    QString planilha;
    QList<int> blocos;
};

// A product of the plan's count left without a name and without figures
// (a count of 10 with three products named) prints as any empty row does:
// not at all. Its rows show no figures on any of the sheets, nor on its own
// sheet when it has one (`propria`, with %1 for its number); that sheet is
// hidden then, and a plan printed leaves it out.
void escondeProdutosVazios(Workbook& wb, ProdutosPlano prod, int primeiraNome,
                           std::initializer_list<LinhasProduto> folhas, const QString& propria = {})
{
    const int ed = Planilha(wb, PlanilhaEDEsconde);
    if (ed < 1)
        return;
    std::vector<std::pair<int, QList<int>>> presentes;
    for (const LinhasProduto& f : folhas)
        if (const int s = Planilha(wb, f.planilha); s > 0)
            presentes.emplace_back(s, f.blocos);
    for (int j = 1; j <= qLayout(prod); ++j) {
        if (!wb.value(ed, primeiraNome + j - 1, 1).isBlank())
            continue;
        bool figuras = false;
        for (const auto& [s, blocos] : presentes)
            for (int r : blocos)
                figuras = figuras || mostraFigura(wb, s, r + j - 1);
        // The texts of a product's own sheet are its kind and its labels:
        // only numbers count there.
        const int folha = propria.isEmpty() ? -1 : Planilha(wb, propria.arg(j));
        if (folha > 0)
            for (int r = 1; r <= wb.lastRow(folha) && !figuras; ++r)
                figuras = mostraFigura(wb, folha, r, true);
        if (figuras)
            continue;
        if (folha > 0)
            wb.setSheetHidden(folha, true);
        for (const auto& [s, blocos] : presentes) {
            wb.SetSheet(s);
            for (int r : blocos)
                Linhas(wb, r + j - 1, r + j - 1, true);
        }
    }
}

} // namespace

// --- counts (detailed) -----------------------------------------------------------

std::array<int, 2> ContValInfInvIni(Workbook& wb)
{
    std::array<int, 2> c{0, 0};
    protegido("EDUniversal", "ContValInfInvIni", [&] {
        const int ed = seleciona(wb, PlanilhaEDEsconde);
        c[0] = conta(wb, ed, 3, 52, ColInvestimentos);
        c[1] = conta(wb, ed, 55, 84, ColInvestimentos);
    });
    return c;
}

std::array<int, 3> ContValiInfEquipe(Workbook& wb)
{
    std::array<int, 3> c{0, 0, 0};
    protegido("EDUniversal", "ContValiInfEquipe", [&] {
        const int ed = seleciona(wb, PlanilhaEDEsconde);
        c[0] = conta(wb, ed, 112, 131, ColEquipe);
        c[1] = conta(wb, ed, 140, 144, ColEquipe);
        c[2] = conta(wb, ed, 150, 154, ColSocios);
    });
    return c;
}

int ContValInfDesp(Workbook& wb)
{
    int n = 0;
    MantemPlanilha mantem(wb);
    protegido("EDUniversal", "ContValInfDesp", [&] {
        const int ed = seleciona(wb, PlanilhaEDEsconde);
        n = conta(wb, ed, 96, 105, ColDespesas);
    });
    return n;
}

int ContValInfDre(Workbook& wb, int produto, int ed)
{
    int n = 0;
    MantemPlanilha mantem(wb);
    protegido("EDUniversal", "ContValInfDre", [&] {
        wb.SetSheet(ed);
        n = conta(wb, ed, 12 * produto + 246, 12 * produto + 253, ColInsumos);
    });
    return n;
}

// --- row hiders (detailed) ---------------------------------------------------------

bool EscLinInvIni(Workbook& wb)
{
    const auto c = ContValInfInvIni(wb);
    return protegido("EDUniversal", "EscLinInvIni", [&] {
        const int ed = Planilha(wb, PlanilhaEDEsconde);
        seleciona(wb, QStringLiteral("Investimentos"));
        if (c[0] == 0)
            Linhas(wb, 7, 57, true);
        else if (c[0] < 50)
            Linhas(wb, c[0] + 8, 57, true);
        if (c[1] == 0)
            Linhas(wb, 61, 91, true);
        else if (c[1] < 30)
            Linhas(wb, c[1] + 62, 91, true);
        escondeVazias(wb, ed, 3, c[0], ColInvestimentos, {8});
        escondeVazias(wb, ed, 55, c[1], ColInvestimentos, {62});
    });
}

void EscLinDesp(Workbook& wb)
{
    const int n = ContValInfDesp(wb);
    MantemPlanilha mantem(wb);
    const int ed = Planilha(wb, PlanilhaEDEsconde);
    seleciona(wb, QStringLiteral("Despesas"));
    if (n < 10) {
        Linhas(wb, n + 15, 24, true);
        Linhas(wb, n + 38, 47, true);
    }
    escondeVazias(wb, ed, 96, n, ColDespesas, {15, 38});
}

bool EscLinEquipe(Workbook& wb)
{
    MantemPlanilha mantem(wb);
    const auto c = ContValiInfEquipe(wb);
    return protegido("EDUniversal", "EscLinEquipe", [&] {
        const int ed = Planilha(wb, PlanilhaEDEsconde);
        seleciona(wb, QStringLiteral("Equipe"));
        if (c[0] == 0) {
            Linhas(wb, 51, 70, true);
            Linhas(wb, 7, 26, true);
        } else if (c[0] <= 9) {
            Linhas(wb, c[0] + 51, 70, true);
            Linhas(wb, c[0] + 7, 26, true);
        }
        escondeVazias(wb, ed, 112, c[0], ColEquipe, {7, 51});
        const int blocos[2][4] = {{32, 36, 76, 80}, {39, 43, 83, 87}};
        const int primeiras[2] = {140, 150};
        for (int g = 0; g < 2; ++g) {
            const int n = c[std::size_t(g) + 1];
            const auto& b = blocos[g];
            if (n == 0) {
                Linhas(wb, b[0], b[1], true);
                Linhas(wb, b[2], b[3], true);
            } else if (n <= 4) {
                Linhas(wb, n + b[0], b[1], true);
                Linhas(wb, n + b[2], b[3], true);
            }
            escondeVazias(wb, ed, primeiras[g], n, g == 0 ? ColEquipe : ColSocios, {b[0], b[2]});
        }
    });
}

bool EscLinDre(Workbook& wb, ProdutosPlano prod)
{
    MantemPlanilha mantem(wb);
    return protegido("EDUniversal", "EscLinDre", [&] {
        const int ed = Planilha(wb, PlanilhaEDEsconde);
        // Each product by its own sheet's name: a count above the layout's
        // ten products never reaches the sheets after them.
        for (int j = 1; j <= qLayout(prod); ++j) {
            const int n = ContValInfDre(wb, j, ed);
            seleciona(wb, QStringLiteral("ProdServ_%1").arg(j));
            Linhas(wb, 15, 22, false);
            Linhas(wb, 44, 51, false);
            if (n < 8) {
                Linhas(wb, n + 15, 22, true);
                Linhas(wb, n + 44, 51, true);
            }
            escondeVazias(wb, ed, 12 * j + 246, n, ColInsumos, {15, 44});
            // The period block heads itself with its months: on paper the
            // screen's heading row would stand over the unit costs.
            Linhas(wb, 5, 5, true);
            // The purchase for resale, only for a resale product with a
            // markup (B11 holds it then, 0 otherwise).
            const bool revenda = wb.NumberSRC(wb.Sheet(), 11, 2) > 0;
            Linhas(wb, 24, 24, !revenda);
            Linhas(wb, 37, 38, !revenda);
        }
    });
}

namespace {
// Shows the blocks, then hides each block's rows from q onwards.
void encurtaBlocos(Workbook& wb, const QString& nome, int q,
                   std::initializer_list<std::pair<int, int>> mostra,
                   std::initializer_list<std::pair<int, int>> blocos)
{
    seleciona(wb, nome);
    for (auto [a, b] : mostra)
        Linhas(wb, a, b, false);
    for (auto [a, b] : blocos)
        Linhas(wb, q + a, b, true);
}
} // namespace

bool EscLinRec(Workbook& wb, ProdutosPlano prod)
{
    if (prod.q >= prod.m)
        return true;
    MantemPlanilha mantem(wb);
    return protegido("EDUniversal", "EscLinRec", [&] {
        encurtaBlocos(wb, QStringLiteral("Receitas"), prod.q, {{7, 16}, {18, 27}, {34, 43}, {45, 54}},
                      {{7, 16}, {18, 27}, {34, 43}, {45, 54}});
    });
}

bool EscLinCV(Workbook& wb, ProdutosPlano prod)
{
    if (prod.q >= prod.m)
        return true;
    MantemPlanilha mantem(wb);
    return protegido("EDUniversal", "EscLinCV", [&] {
        encurtaBlocos(wb, QStringLiteral("Custos de Produção"), prod.q, {{10, 30}, {41, 61}},
                      {{10, 19}, {41, 50}, {21, 30}, {52, 61}});
    });
}

bool EscLinImp(Workbook& wb, ProdutosPlano prod)
{
    if (prod.q >= prod.m)
        return true;
    MantemPlanilha mantem(wb);
    return protegido("EDUniversal", "EscLinImp", [&] {
        encurtaBlocos(wb, QStringLiteral("Impostos & Taxas"), prod.q, {{7, 16}, {27, 36}},
                      {{7, 16}, {27, 36}});
    });
}

bool EscLinEmpres(Workbook& plano)
{
    MantemPlanilha mantem(plano);
    return protegido("EDUniversal", "EscLinEmpres", [&] {
        const double v = NumeroArmazenado(plano.value(Planilha(plano, PlanilhaEDEsconde), 225, 3));
        const int n = std::isfinite(v) ? int(std::lround(std::clamp(v, -1.0, 99.0))) : 0;
        seleciona(plano, QStringLiteral("FINANCIAMENTO"));
        Colunas(plano, 2, 9, false);
        if (n <= 0)
            Colunas(plano, 2, 9, true);
        else if (n < 5)
            Colunas(plano, n + 4, 8, true);
    });
}

bool LmpLinCV(Workbook& plano, ProdutosPlano prod)
{
    if (prod.q >= prod.m)
        return true;
    return protegido("EDUniversal", "LmpLinCV", [&] {
        const int ed = Planilha(plano, PlanilhaEDEsconde);
        for (int p = qLayout(prod) + 1; p <= mLayout(prod); ++p)
            limpa(plano, ed, 12 * p + 246, 1, 12 * p + 253, 3);
    });
}

bool LmpLinRec(Workbook& plano, ProdutosPlano prod)
{
    if (prod.q >= prod.m)
        return true;
    return protegido("EDUniversal", "LmpLinRec", [&] {
        const int ed = Planilha(plano, PlanilhaEDEsconde);
        const int q = qLayout(prod);
        limpa(plano, ed, q + 239, -1, 248, -1);
        limpa(plano, ed, q + 180, -1, 189, -1);
        limpa(plano, ed, q + 191, -1, 200, -1);
        for (int p = q + 1; p <= mLayout(prod); ++p) {
            plano.SetNumberSRC(ed, 202 + p, 2, 1);
            plano.SetNumberSRC(ed, 202 + p, 3, 0);
            plano.SetNumberSRC(ed, 202 + p, 4, 0);
        }
    });
}

bool EscLinOcultas(Workbook& wb, int planilha, int primeira, int ultima)
{
    MantemPlanilha mantem(wb);
    SemRecalculo semRecalculo(wb);
    return protegido("EDUniversal", "EscLinOcultas", [&] {
        if (planilha > 0 && planilha <= wb.NumSheets()) {
            wb.SetSheet(planilha);
            Linhas(wb, primeira, ultima, true);
        }
    });
}

bool EscLinCol(Workbook& plano, ProdutosPlano prod, bool P_EscondeProdutos, bool P_EscondeEmprestimos)
{
    bool ok = true;
    const bool trap = protegido("EDUniversal", "EscLinCol", [&] {
        if (P_EscondeProdutos) {
            ok &= EscLinCV(plano, prod);
            ok &= LmpLinCV(plano, prod);
            ok &= EscLinRec(plano, prod);
            ok &= LmpLinRec(plano, prod);
            ok &= EscLinImp(plano, prod);
        }
        if (P_EscondeEmprestimos)
            ok &= EscLinEmpres(plano);
    });
    return trap && ok;
}

void EscLinImpressao(Workbook& wb, ProdutosPlano prod)
{
    EscLinInvIni(wb);
    EscLinDesp(wb);
    EscLinEquipe(wb);
    EscLinDre(wb, prod);
    EscLinRec(wb, prod);
    EscLinCV(wb, prod);
    EscLinImp(wb, prod);
    MantemPlanilha mantem(wb);
    escondeProdutosVazios(wb, prod, 239,
                          {{QStringLiteral("Receitas"), {7, 18, 34, 45}},
                           {QStringLiteral("Custos de Produção"), {10, 21, 41, 52}},
                           {QStringLiteral("Impostos & Taxas"), {7, 27}}},
                          QStringLiteral("ProdServ_%1"));
}

// --- simplified family ---------------------------------------------------------------

int SimpContValInfInvIni(Workbook& wb)
{
    int n = 0;
    protegido("EDSimplificado", "ContValInfInvIni", [&] {
        const int ed = seleciona(wb, PlanilhaEDEsconde);
        n = conta(wb, ed, 3, 22, ColSimpInvestimentos);
    });
    return n;
}

std::array<int, 2> SimpContValiInfEquipe(Workbook& wb)
{
    std::array<int, 2> c{0, 0};
    protegido("EDSimplificado", "ContValiInfEquipe", [&] {
        const int ed = seleciona(wb, PlanilhaEDEsconde);
        c[0] = conta(wb, ed, 26, 45, ColSimplificado);
        c[1] = conta(wb, ed, 50, 54, ColSimplificado);
    });
    return c;
}

int SimpContValiInfDesp(Workbook& wb)
{
    int n = 0;
    protegido("EDSimplificado", "ContValiInfDesp", [&] {
        const int ed = seleciona(wb, PlanilhaEDEsconde);
        n = conta(wb, ed, 74, 78, ColSimplificado);
    });
    return n;
}

bool SimpEscLinInvIni(Workbook& wb)
{
    MantemPlanilha mantem(wb);
    const int n = SimpContValInfInvIni(wb);
    return protegido("EDSimplificado", "EscLinInvIni", [&] {
        const int ed = Planilha(wb, PlanilhaEDEsconde);
        seleciona(wb, QStringLiteral("Investimentos"));
        if (n == 0)
            Linhas(wb, 6, 25, true);
        else if (n < 20)
            Linhas(wb, n + 6, 25, true);
        escondeVazias(wb, ed, 3, n, ColSimpInvestimentos, {6});
    });
}

bool SimpEscLinEquipe(Workbook& wb)
{
    MantemPlanilha mantem(wb);
    const auto c = SimpContValiInfEquipe(wb);
    return protegido("EDSimplificado", "EscLinEquipe", [&] {
        const int ed = Planilha(wb, PlanilhaEDEsconde);
        seleciona(wb, QStringLiteral("Equipe"));
        Linhas(wb, 7, 33, false);
        if (c[0] == 0)
            Linhas(wb, 7, 26, true);
        else if (c[0] < 10)
            Linhas(wb, c[0] + 7, 26, true);
        if (c[1] == 0)
            Linhas(wb, 29, 33, true);
        else if (c[1] < 5)
            Linhas(wb, c[1] + 29, 33, true);
        escondeVazias(wb, ed, 26, c[0], ColSimplificado, {7});
        escondeVazias(wb, ed, 50, c[1], ColSimplificado, {29});
    });
}

bool SimpEscLinDesp(Workbook& wb)
{
    MantemPlanilha mantem(wb);
    const int n = SimpContValiInfDesp(wb);
    return protegido("EDSimplificado", "EscLinDesp", [&] {
        const int ed = Planilha(wb, PlanilhaEDEsconde);
        seleciona(wb, QStringLiteral("Despesas"));
        if (n <= 4) {
            Linhas(wb, 19, 23, false);
            Linhas(wb, n + 19, 23, true);
        }
        escondeVazias(wb, ed, 74, n, ColSimplificado, {19});
    });
}

bool SimpEscLinVend(Workbook& plano, ProdutosPlano prod)
{
    if (prod.q >= prod.m)
        return true;
    MantemPlanilha mantem(plano);
    return protegido("EDSimplificado", "EscLinVend", [&] {
        // Revenue and quantity of each product.
        encurtaBlocos(plano, QStringLiteral("Vendas"), prod.q, {{6, 15}, {19, 28}}, {{6, 15}, {19, 28}});
    });
}

bool SimpEscLinProd(Workbook& plano, ProdutosPlano prod)
{
    if (prod.q >= prod.m)
        return true;
    MantemPlanilha mantem(plano);
    return protegido("EDSimplificado", "EscLinProd", [&] {
        encurtaBlocos(plano, QStringLiteral("Produção"), prod.q, {{7, 60}},
                      {{7, 16}, {18, 27}, {29, 38}, {40, 49}, {51, 60}});
    });
}

bool SimpLmpLinProd(Workbook& plano, ProdutosPlano prod)
{
    if (prod.q >= prod.m)
        return true;
    return protegido("EDSimplificado", "LmpLinProd",
                     [&] { limpa(plano, Planilha(plano, PlanilhaEDEsconde), qLayout(prod) + 84, 4, 93, 7); });
}

bool SimpLmpLinVend(Workbook& plano, ProdutosPlano prod)
{
    if (prod.q >= prod.m)
        return true;
    return protegido("EDSimplificado", "LmpLinVend", [&] {
        limpa(plano, Planilha(plano, PlanilhaEDEsconde), qLayout(prod) + 101, 3, 110, 14);
    });
}

bool SimpEscLinCol(Workbook& plano, ProdutosPlano prod)
{
    bool ok = true;
    const bool trap = protegido("EDSimplificado", "EscLinCol", [&] {
        ok &= SimpEscLinVend(plano, prod);
        ok &= SimpLmpLinVend(plano, prod);
        ok &= SimpEscLinProd(plano, prod);
        ok &= SimpLmpLinProd(plano, prod);
    });
    return trap && ok;
}

void SimpEscLinImpressao(Workbook& wb, ProdutosPlano prod)
{
    SimpEscLinInvIni(wb);
    SimpEscLinEquipe(wb);
    SimpEscLinDesp(wb);
    SimpEscLinVend(wb, prod);
    SimpEscLinProd(wb, prod);
    MantemPlanilha mantem(wb);
    escondeProdutosVazios(wb, prod, 84,
                          {{QStringLiteral("Vendas"), {6, 19}},
                           {QStringLiteral("Produção"), {7, 18, 29, 40, 51}}});
}
