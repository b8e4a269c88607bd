#pragma once
// The bakery of PastaModelo.h worked out by hand, independently of the
// workbook's formulas, and the comparison of a plan workbook's projections
// with it. Shared by the tests that fill the store directly and those that
// type the bakery through the data-entry screens.
#include "PastaModelo.h"

#include <array>
#include <vector>

namespace pastamodelo {

inline const QString DRE = QStringLiteral("Projeção dos Resultados");
inline const QString FC = QStringLiteral("Projeção Fluxo de Caixa");
constexpr double centavo = 0.005;

// A1 address of a cell (row, column 1-based).
QString cel(int linha, int coluna);
double tir(const std::vector<double>& fluxos);
double vpl(double taxa, const std::vector<double>& fluxos);

// The profit tax of five years on the results before tax: each year is
// assessed as a whole; a loss is carried forward and offsets at most 30 % of
// a later year's profit.
struct Imposto {
    double imposto[6] = {}, compensacao[6] = {}, prejuizoFim[6] = {};
};
Imposto impostoAnual(const double lair[6], double aliquota);

// The loan of the worked example: PRICE, money in month 1, no grace.
struct EmprestimoPadaria {
    double valor = Padaria::emprestimo;
    double juros = Padaria::juros; // a month
    int prazo = Padaria::prazo;    // instalments, from month 2
};

// Yearly figures at index 1 (year I) to 5; year I's months at 1 to 12.
struct EsperadoDetalhado {
    double receita[6] = {}, margem[6] = {}, depreciacao[6] = {}, lucroOp[6] = {}, despFin[6] = {},
           lair[6] = {}, imposto[6] = {}, lucroLiq[6] = {}, caixa[6] = {}, saldoEmp[6] = {};
    Imposto ir;
    double despFinMes[13] = {}, impostoMes[13] = {};
    double vpl = 0, tir = 0;
};

// The bakery computed by hand: year I month by month, years II to V as
// wholes; sales at 30 days and purchases at 30 days leave open balances at
// the end of each year (for later years a twelfth of the year's amount).
// With `casos`, the worked example's additions (struct Casos).
EsperadoDetalhado calculaDetalhado(bool casos = false, const EmprestimoPadaria& emprestimo = {});

// One expected line of a projection: its sheet, its row and its yearly
// figures (index 1 to 5).
struct LinhaAnual {
    QString planilha;
    int linha;
    const double* anos;
};

// Compares the yearly lines at the columns of years I to V.
void confereAnos(const bv::sheet::Workbook& wb, const std::vector<LinhaAnual>& linhas, const int colunas[6]);

// The loss open at the start of each year: the end of the year before.
std::array<double, 6> prejuizoInicio(const Imposto& ir);

// Every yearly line of the results, the cash and the loans, the tax's loss
// carry-forward and year I's months of financial expense and tax, the NPV
// and IRR of the detailed workbook (GoogleTest expectations).
void confereDetalhado(const bv::sheet::Workbook& wb, const EsperadoDetalhado& e);

} // namespace pastamodelo
