#pragma once
// Helpers for the tests of the template workbooks: open a family's workbook
// from Bin/, fill its data-entry store with a small business, read cells by
// sheet name and A1 address, and shape the years as "Esconde Colunas" says.
#include "platform/sheet/Workbook.h"

#include <QString>
#include <memory>
#include <vector>

namespace pastamodelo {

std::unique_ptr<bv::sheet::Workbook> abre(const QString& arquivo);

int planilha(const bv::sheet::Workbook& wb, const QString& nome);
bv::sheet::Value valor(const bv::sheet::Workbook& wb, const QString& nome, const QString& celula);
double numero(const bv::sheet::Workbook& wb, const QString& nome, const QString& celula);
void poe(bv::sheet::Workbook& wb, const QString& nome, int linha, int coluna, double v);
void poeTexto(bv::sheet::Workbook& wb, const QString& nome, int linha, int coluna, const QString& t);
void poeFormula(bv::sheet::Workbook& wb, const QString& nome, int linha, int coluna, const QString& f);

// The sheets before "EntradaDados": projections and reports.
std::vector<int> planilhasProjecao(const bv::sheet::Workbook& wb);

// One row of "Esconde Colunas".
struct Controle {
    QString planilha;
    int m1 = 0, m2 = 0, y1 = 0, y2 = 0, r1 = 0, r2 = 0, b = 0, h = 0, f = 0;
};
std::vector<Controle> controles(const bv::sheet::Workbook& wb);

// The program's shaping of the year columns, run on every sheet that
// "Esconde Colunas" names: for the screen after a period change,
void escondeAnos(bv::sheet::Workbook& wb, int periodo);

// and on the print copy by planning period (always first), then without
// the months.
void imprimePorPeriodo(bv::sheet::Workbook& wb, int periodo);
void imprimeSemMeses(bv::sheet::Workbook& wb);

// The program's clearing of the stored years beyond the planning period
// (detailed family) and the planning period cell of "Parâmetros".
void zeraAnosDetalhado(bv::sheet::Workbook& wb, int periodo);
void definePeriodo(bv::sheet::Workbook& wb, int periodo);

// A bakery: three products, four employees, rent, an oven and a counter,
// one PRICE loan of 40 000 at 1.5% a month over 24 months.
struct Padaria {
    static constexpr int produtos = 3;
    static constexpr double preco[3] = {15.0, 40.0, 5.0};
    static constexpr double qtdMes[3] = {1000.0, 200.0, 1500.0};
    static constexpr double crescimento[5] = {1.0, 1.1, 1.2, 1.3, 1.4};
    static constexpr double custoUnit[3] = {5.5, 13.0, 1.0};
    static constexpr double aVista[3] = {1.0, 0.5, 1.0}; // rest at 30 days
    static constexpr double comissao[3] = {0.0, 0.05, 0.0};
    static constexpr double comissaoSimplificado = 0.02;
    static constexpr double comprasAVista = 0.5; // rest at 30 days
    static constexpr double impostoVendas = 0.04;
    static constexpr double impostoLucro = 0.15;
    static constexpr double despesasMes = 800.0 + 3000.0;
    static constexpr double salariosMes = 2 * 2000.0 + 1600.0 + 3000.0;
    static constexpr double encargos = 0.30;
    static constexpr double transporteMes = 400.0;
    static constexpr double terceirosMes = 500.0;
    static constexpr double sociosMes = 1000.0;
    static constexpr double investimento = 30000.0 + 6000.0;
    static constexpr double depreciacao = 0.10;
    static constexpr double capitalGiro = 10000.0;
    static constexpr double capitalProprio = 50000.0;
    static constexpr double taxaMinima = 0.12;
    static constexpr double emprestimo = 40000.0;
    static constexpr double juros = 0.015;
    static constexpr int prazo = 24;
};

// What the worked examples add to the bakery to exercise the accounting
// rules: a second loan whose charges are added to the balance during its
// grace period, with monetary correction (detailed family only: the
// simplified store has no correction), a consultancy that turns year I into
// a loss followed by profitable years, and a tax credit recovered on the
// oven (detailed family only: the simplified investments carry no credit).
struct Casos {
    // detailed: loan 2, PRICE, nothing paid during the grace period
    static constexpr double emprestimo = 20000.0;
    static constexpr double juros = 0.02;
    static constexpr double correcao = 0.005;
    static constexpr int carencia = 3;
    static constexpr int prazo = 12;
    // detailed: months 7 to 12 of year I
    static constexpr double consultoriaMes = 15000.0;
    static constexpr double creditoForno = 0.10;
    // simplified: the bakery's loan gets a grace period of six months in
    // which its interest is added to the balance; the consultancy costs
    // this much in year I
    static constexpr int carenciaSimplificado = 6;
    static constexpr double consultoriaAno = 150000.0;
};

// PRICE schedule by month of the plan (1 = first month): the money comes in
// in month 1; `carencia` months of grace follow, in which the charges are
// paid or, when `pagaNaCarencia` is false, added to the balance; then
// `meses` constant instalments. `taxa` is the monthly rate of interest and
// correction together.
struct Cronograma {
    // index: plan month 1..60; juros = paid, encargos = incurred
    std::vector<double> juros, encargos, amortizacao, liberacao, saldo;
};
Cronograma cronogramaPrice(double valor, double taxa, int meses, int carencia = 0,
                           bool pagaNaCarencia = true);

void preencheDetalhado(bv::sheet::Workbook& wb);
void preencheSimplificado(bv::sheet::Workbook& wb);
void preencheCasosDetalhado(bv::sheet::Workbook& wb);
void preencheCasosSimplificado(bv::sheet::Workbook& wb);

} // namespace pastamodelo
