#include "ExemploPadaria.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using bv::sheet::Workbook;

namespace pastamodelo {

namespace {

// Bijective base 26: the c - 1 shifts make 26 give Z rather than A0. For example, 28 gives r = 1
// (B) and c = 1, then r = 0 prepends A, giving AB. Zero or a negative column gives an empty
// string.
QString colunaLetra(int c)
{
    QString s;
    while (c > 0) {
        const int r = (c - 1) % 26;
        s.prepend(QChar('A' + r));
        c = (c - 1) / 26;
    }
    return s;
}

} // namespace

QString cel(int linha, int coluna)
{
    return colunaLetra(coluna) + QString::number(linha);
}

double tir(const std::vector<double>& fluxos)
{
    // Newton's method on the NPV from a 10% start: f is the NPV at r and d its derivative. It
    // stops when a step moves less than 1e-14, and after 200 steps it answers the last rate
    // reached.
    double r = 0.1;
    for (int i = 0; i < 200; ++i) {
        double f = 0, d = 0;
        for (std::size_t t = 0; t < fluxos.size(); ++t) {
            f += fluxos[t] / std::pow(1 + r, double(t));
            d -= double(t) * fluxos[t] / std::pow(1 + r, double(t) + 1);
        }
        const double n = r - f / d;
        if (std::abs(n - r) < 1e-14)
            return n;
        r = n;
    }
    return r;
}

double vpl(double taxa, const std::vector<double>& fluxos)
{
    // Period 0 is not discounted; fluxos must not be empty.
    double v = fluxos[0];
    for (std::size_t t = 1; t < fluxos.size(); ++t)
        v += fluxos[t] / std::pow(1 + taxa, double(t));
    return v;
}

Imposto impostoAnual(const double lair[6], double aliquota)
{
    Imposto t;
    double aberto = 0;
    // Worked: with lair 1 = -100 and lair 2 = 500, year 1 pays nothing and leaves 100 open. Year 2
    // offsets min(100, 150) = 100, taxes 400 and leaves 0. Only indices 1 to 5 are filled; index 0
    // stays zero.
    for (int a = 1; a <= 5; ++a) {
        const double lucro = std::max(0.0, lair[a]);
        t.compensacao[a] = std::min(aberto, 0.3 * lucro);
        t.imposto[a] = (lucro - t.compensacao[a]) * aliquota;
        aberto += std::max(0.0, -lair[a]) - t.compensacao[a];
        t.prejuizoFim[a] = aberto;
    }
    return t;
}

EsperadoDetalhado calculaDetalhado(bool casos, const EmprestimoPadaria& emprestimo)
{
    using P = Padaria;
    using C = Casos;
    EsperadoDetalhado e;
    // Each schedule is indexed by plan month. With casos, the second loan's monthly rate compounds
    // interest and correction, and its charges go onto the balance during the grace months.
    std::vector<Cronograma> emp{cronogramaPrice(emprestimo.valor, emprestimo.juros, emprestimo.prazo)};
    if (casos)
        emp.push_back(cronogramaPrice(C::emprestimo, (1 + C::juros) * (1 + C::correcao) - 1, C::prazo,
                                      C::carencia, false));
    const double pessoal = P::salariosMes * (1 + P::encargos) + P::transporteMes + P::terceirosMes;
    const double credito = casos ? 30000.0 * C::creditoForno : 0.0;
    // straight line on the cost net of the credit recovered
    const double depMes = (P::investimento - credito) * P::depreciacao / 12;
    double caixaSemImposto[6] = {};
    double aReceber = 0, aPagar = 0; // open at the end of the previous year
    double acumulado = 0;            // year I's result before tax so far
    for (int ano = 1; ano <= 5; ++ano) {
        const int meses = ano == 1 ? 12 : 1; // periods in the year
        const double escala = ano == 1 ? 1 : 12 * P::crescimento[ano - 1];
        const double k = ano == 1 ? 1 : 12; // months in a period
        double recebido = 0, pago = 0, saidas = 0, entradas = 0, receitaPrazo = 0, custoPrazo = 0;
        for (int m = 1; m <= meses; ++m) {
            double receita = 0, custo = 0, comissao = 0, prazo = 0;
            for (int p = 0; p < P::produtos; ++p) {
                const double rp = P::preco[p] * P::qtdMes[p] * escala;
                receita += rp;
                custo += P::qtdMes[p] * escala * P::custoUnit[p];
                comissao += rp * P::comissao[p];
                prazo += rp * (1 - P::aVista[p]);
            }
            const double impVendas = receita * P::impostoVendas;
            const double margem = receita - impVendas - custo - comissao;
            const double consultoria = casos && ano == 1 && m >= 7 ? C::consultoriaMes : 0.0;
            const double despesas = P::despesasMes * k + consultoria;
            const double op = margem - (despesas + (pessoal + depMes) * k);
            double juros = 0, encargos = 0, amort = 0, lib = 0;
            // The plan months this period covers: month m in year I, and for example months 13 to
            // 24 for year II, so the schedules' monthly charges are summed over the year.
            const int de = ano == 1 ? m : 12 * (ano - 1) + 1, ate = ano == 1 ? m : 12 * ano;
            for (const Cronograma& c : emp)
                for (int pm = de; pm <= ate; ++pm) {
                    juros += c.juros[pm];
                    encargos += c.encargos[pm];
                    amort += c.amortizacao[pm];
                    lib += c.liberacao[pm];
                }
            e.receita[ano] += receita;
            e.margem[ano] += margem;
            e.depreciacao[ano] += depMes * k;
            e.lucroOp[ano] += op;
            e.despFin[ano] += encargos;
            e.lair[ano] += op - encargos;
            if (ano == 1) {
                // the months accrue the tax on the result so far
                const double antes = std::max(0.0, acumulado) * P::impostoLucro;
                acumulado += op - encargos;
                e.impostoMes[m] = std::max(0.0, acumulado) * P::impostoLucro - antes;
                e.despFinMes[m] = encargos;
                // Credit sales arrive the next month, so month 1 collects only the cash part and
                // later months add the previous month's credit part; purchases follow the same
                // rule with the comprasAVista share. The last month's open amounts carry into year
                // II.
                recebido += receita - prazo + (m > 1 ? prazo : 0);
                pago += custo * P::comprasAVista + (m > 1 ? custo * (1 - P::comprasAVista) : 0);
                receitaPrazo = prazo;
                custoPrazo = custo * (1 - P::comprasAVista);
            } else {
                // For a later year, what was open from the year before comes in, while a twelfth
                // of this year's credit sales (and of its credit purchases) stays open.
                recebido += receita + aReceber - prazo / 12;
                pago += custo + aPagar - custo / 12 * (1 - P::comprasAVista);
                receitaPrazo = prazo / 12;
                custoPrazo = custo / 12 * (1 - P::comprasAVista);
            }
            entradas += lib + (ano == 1 && m == 1 ? P::capitalProprio + credito : 0);
            saidas += impVendas + comissao + despesas + (pessoal + P::sociosMes) * k + juros + amort +
                      (ano == 1 && m == 1 ? P::investimento : 0);
        }
        aReceber = receitaPrazo;
        aPagar = custoPrazo;
        caixaSemImposto[ano] = recebido + entradas - pago - saidas;
        for (const Cronograma& c : emp)
            e.saldoEmp[ano] += c.saldo[12 * ano];
    }
    e.ir = impostoAnual(e.lair, P::impostoLucro);
    double caixa = 0;
    // The project's flows: the investment plus working capital at period 0, then each year's net
    // profit with depreciation added back. The cash balance instead accumulates each period's cash
    // less that year's tax.
    std::vector<double> fluxos{-(P::investimento + P::capitalGiro)};
    for (int ano = 1; ano <= 5; ++ano) {
        e.imposto[ano] = e.ir.imposto[ano];
        e.lucroLiq[ano] = e.lair[ano] - e.imposto[ano];
        caixa += caixaSemImposto[ano] - e.imposto[ano];
        e.caixa[ano] = caixa;
        fluxos.push_back(e.lucroLiq[ano] + e.depreciacao[ano]);
    }
    e.vpl = vpl(P::taxaMinima, fluxos);
    e.tir = tir(fluxos);
    return e;
}

void confereAnos(const Workbook& wb, const std::vector<LinhaAnual>& linhas, const int colunas[6])
{
    for (const LinhaAnual& l : linhas)
        for (int ano = 1; ano <= 5; ++ano)
            EXPECT_NEAR(numero(wb, l.planilha, cel(l.linha, colunas[ano])), l.anos[ano], centavo)
                << l.planilha.toStdString() << "!" << cel(l.linha, colunas[ano]).toStdString();
}

std::array<double, 6> prejuizoInicio(const Imposto& ir)
{
    std::array<double, 6> r{};
    for (int ano = 2; ano <= 5; ++ano)
        r[std::size_t(ano)] = ir.prejuizoFim[ano - 1];
    return r;
}

void confereDetalhado(const Workbook& wb, const EsperadoDetalhado& e)
{
    const QString imp = QStringLiteral("Impostos & Taxas");
    const int colunas[6] = {0, 14, 15, 16, 17, 18}; // N (year I), O..R
    const auto inicio = prejuizoInicio(e.ir);
    confereAnos(wb,
                {{DRE, 6, e.receita},
                 {DRE, 13, e.margem},
                 {DRE, 19, e.depreciacao},
                 {DRE, 21, e.lucroOp},
                 {DRE, 24, e.despFin},
                 {DRE, 26, e.lair},
                 {DRE, 27, e.imposto},
                 {DRE, 28, e.lucroLiq},
                 {FC, 28, e.caixa},
                 {FC, 30, e.saldoEmp},
                 {imp, 23, inicio.data()},
                 {imp, 24, e.ir.compensacao},
                 {imp, 25, e.ir.prejuizoFim}},
                colunas);
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_NEAR(numero(wb, DRE, cel(24, m + 1)), e.despFinMes[m], centavo);
        EXPECT_NEAR(numero(wb, DRE, cel(27, m + 1)), e.impostoMes[m], centavo);
    }
    EXPECT_NEAR(numero(wb, FC, "B36"), e.vpl, centavo);
    // The IRR tolerance is a rate, not money, so it is far tighter than centavo.
    EXPECT_NEAR(numero(wb, FC, "B37"), e.tir, 1e-9);
    // the closing balance of the total column is that of year V
    EXPECT_NEAR(numero(wb, FC, "S28"), e.caixa[5], centavo);
}

} // namespace pastamodelo
