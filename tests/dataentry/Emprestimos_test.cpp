// Loan schedules written into "ED - Emprestimos" of the detailed template
// workbook, checked against figures computed here by plain arithmetic
// (annuity formulas, compound growth) rather than by the schedule's own
// month-by-month recurrences.
#include "PromptRoteirizado.h"
#include "dataentry/framework/mdlEmprestimos.h"
#include "dataentry/framework/mdlZeraPeriodo.h"
#include "model/PlanilhaPlano.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/Workbook.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using bv::sheet::Value;
using bv::sheet::Workbook;
using namespace emprestimos;

namespace {

const QString EMP = QStringLiteral("ED - Emprestimos");
const QDate inicio(2027, 1, 1);
constexpr double centavo = 0.005;

// The rows of loan n in each block of "ED - Emprestimos".
int amortizacao(int n)
{
    return 3 + n;
}
int juros(int n)
{
    return 9 + n;
}
int liberacao(int n)
{
    return 15 + n;
}
int saldo(int n)
{
    return 21 + n;
}
int encargos(int n)
{
    return 27 + n;
}
// Columns: 2 before the start, 3..14 months 1..12, 15..18 years II..V.
int mes(int m)
{
    return m + 2;
}
int ano(int a)
{
    return a + 13;
}

double pmt(double j, int n, double pv)
{
    return j == 0 ? pv / n : pv * j / (1 - std::pow(1 + j, -n));
}
// Balance of an annuity after k instalments.
double saldoPrice(double j, int n, double pv, int k)
{
    const double t = pmt(j, n, pv);
    return pv * std::pow(1 + j, k) - t * (std::pow(1 + j, k) - 1) / j;
}

struct DadosTeste {
    double valor = 100000;
    Value data = Value::fromNumber(bv::sheet::dateToSerial(inicio));
    int amortizacao = 12, carencia = 0, sistema = 1;
    double juros = 0.01;
    int pagaJuros = 1;
    double correcao = 0;
    int pagaCorrecao = 1;
};

class Emprestimos : public ::testing::Test {
protected:
    void SetUp() override
    {
        wb = std::make_unique<Workbook>();
        wb->load(QStringLiteral(BV_PROGRAM_DIR "/Bin/Detalhado.bwb"));
        ed = wb->findSheet(PlanilhaPlano::PlanilhaEntradaDados);
        emp = wb->findSheet(EMP);
        ASSERT_GT(ed, 0);
        ASSERT_GT(emp, 0);
    }
    void poe(int n, const DadosTeste& d)
    {
        const int r = 227 + n;
        wb->SetTextSRC(ed, r, 1, QStringLiteral("Empréstimo %1").arg(n));
        wb->SetNumberSRC(ed, r, 2, d.valor);
        wb->setValue(ed, r, 3, d.data);
        const double v[] = {double(d.amortizacao), double(d.carencia), double(d.sistema),     d.juros,
                            double(d.pagaJuros),   d.correcao,         double(d.pagaCorrecao)};
        for (int c = 4; c <= 10; ++c)
            wb->SetNumberSRC(ed, r, c, v[c - 4]);
    }
    void quantidade(double n) { wb->SetNumberSRC(ed, 225, 3, n); }
    void calcula(int periodo = 4, QDate data = inicio)
    {
        AtualizaDados_FinanciamentosInvestimentos(*wb, data, periodo);
    }
    double x(int linha, int coluna) const { return wb->NumberSRC(emp, linha, coluna); }
    double soma(int linha, int c1 = 2, int c2 = 18) const
    {
        double s = 0;
        for (int c = c1; c <= c2; ++c)
            s += x(linha, c);
        return s;
    }

    PromptInstalado prompt;
    std::unique_ptr<Workbook> wb;
    int ed = 0, emp = 0;
};

// 100 000 over 12 months at 1 % a month, dated on the plan's start: the
// release in month 1, instalments from month 2, the last one in year II.
TEST_F(Emprestimos, PriceDozeMeses)
{
    poe(1, {});
    quantidade(1);
    calcula();
    EXPECT_NEAR(x(liberacao(1), mes(1)), 100000.00, centavo);
    EXPECT_NEAR(x(saldo(1), mes(1)), 100000.00, centavo);
    EXPECT_NEAR(x(juros(1), mes(2)) + x(amortizacao(1), mes(2)), 8884.88, centavo);
    EXPECT_NEAR(x(juros(1), mes(2)), 1000.00, centavo);
    EXPECT_NEAR(x(amortizacao(1), mes(2)), 7884.88, centavo);
    EXPECT_NEAR(x(saldo(1), mes(2)), 92115.12, centavo);
    EXPECT_NEAR(soma(juros(1)), 6618.55, centavo);
    EXPECT_NEAR(soma(amortizacao(1)), 100000.00, centavo);
    EXPECT_NEAR(x(saldo(1), mes(12)), 8796.91, centavo);
    EXPECT_EQ(x(saldo(1), ano(2)), 0.0); // paid off: stored as exactly 0
    EXPECT_NEAR(x(juros(1), ano(2)) + x(amortizacao(1), ano(2)), 8884.88, centavo);
    // with interest paid every month, the charges are the interest paid
    for (int c = 2; c <= 18; ++c)
        EXPECT_NEAR(x(encargos(1), c), x(juros(1), c), 1e-9) << c;
    EXPECT_EQ(x(liberacao(1), 2), 0.0);
}

// A loan as an older plan stored it (its figures as the texts the user
// typed, grouped and with a decimal comma, its yes-or-no choices as
// booleans, the count as a text) has the schedule of the same loan stored as
// numbers: the schedule reads each value as the program reads what it stored.
TEST_F(Emprestimos, ValoresGuardadosComoOUsuarioDigita)
{
    DadosTeste d;
    d.carencia = 2;
    d.correcao = 0.005;
    poe(1, d);
    poe(2, d);
    const int r = 229;
    const std::pair<int, Value> comoTexto[] = {
        {2, Value::fromText(QStringLiteral("100.000,00"))}, {4, Value::fromText(QStringLiteral(" 12 "))},
        {5, Value::fromText(QStringLiteral("2"))},          {6, Value::fromText(QStringLiteral("1"))},
        {7, Value::fromText(QStringLiteral("0,01"))},       {8, Value::fromBool(true)},
        {9, Value::fromText(QStringLiteral("0,005"))},      {10, Value::fromBool(true)},
    };
    for (const auto& [c, v] : comoTexto)
        wb->setValue(ed, r, c, v);
    wb->setValue(ed, 225, 3, Value::fromText(QStringLiteral("2")));
    calcula();
    EXPECT_NEAR(soma(liberacao(1)), 100000.00, centavo);
    EXPECT_NEAR(soma(amortizacao(1)), 100000.00, centavo);
    for (auto linha : {amortizacao, juros, liberacao, saldo, encargos})
        for (int c = 2; c <= 18; ++c)
            EXPECT_NEAR(x(linha(2), c), x(linha(1), c), 1e-9) << linha(1) << "," << c;
}

TEST_F(Emprestimos, SacDozeMeses)
{
    DadosTeste d;
    d.valor = 120000;
    d.sistema = 2;
    poe(1, d);
    quantidade(1);
    calcula();
    EXPECT_NEAR(x(juros(1), mes(2)) + x(amortizacao(1), mes(2)), 11200.00, centavo);
    EXPECT_NEAR(x(juros(1), mes(2)), 1200.00, centavo);
    EXPECT_NEAR(x(amortizacao(1), mes(2)), 10000.00, centavo);
    EXPECT_NEAR(x(saldo(1), mes(2)), 110000.00, centavo);
    // interest on 120 000, 110 000, ..., 10 000: 1 % of 780 000
    EXPECT_NEAR(soma(juros(1)), 7800.00, centavo);
    EXPECT_NEAR(x(saldo(1), mes(12)), 10000.00, centavo);
}

// Grace of three months: interest paid keeps the balance; interest not
// paid is added to it and paid off with the principal, and in both cases
// the charges of the grace months are the full interest.
TEST_F(Emprestimos, CarenciaComESemPagamentoDeJuros)
{
    struct Caso {
        int sistema, pagaJuros;
        double saldoCarencia, parcela, jurosCarencia, jurosTotais;
    };
    const double apos = 100000 * std::pow(1.01, 3); // 103 030,10
    const Caso casos[] = {
        {1, 1, 100000, pmt(0.01, 12, 100000), 3000, 3000 + 12 * pmt(0.01, 12, 100000) - 100000},
        {1, 0, apos, pmt(0.01, 12, apos), 0, 12 * pmt(0.01, 12, apos) - apos},
        {2, 0, apos, apos / 12 + apos * 0.01, 0, apos * 0.01 * (12 + 1) / 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "sistema " << c.sistema << " paga " << c.pagaJuros);
        DadosTeste d;
        d.carencia = 3;
        d.sistema = c.sistema;
        d.pagaJuros = c.pagaJuros;
        poe(1, d);
        quantidade(1);
        calcula();
        // schedule months 1-3 are plan months 2-4
        EXPECT_NEAR(x(saldo(1), mes(4)), c.saldoCarencia, centavo);
        EXPECT_NEAR(x(amortizacao(1), mes(4)), 0.0, centavo);
        EXPECT_NEAR(x(juros(1), mes(2)) + x(juros(1), mes(3)) + x(juros(1), mes(4)), c.jurosCarencia,
                    centavo);
        EXPECT_NEAR(x(encargos(1), mes(2)), 1000.00, centavo);
        EXPECT_NEAR(x(encargos(1), mes(3)), c.pagaJuros ? 1000.00 : 1010.00, centavo);
        EXPECT_NEAR(x(encargos(1), mes(4)), c.pagaJuros ? 1000.00 : 1020.10, centavo);
        EXPECT_NEAR(x(juros(1), mes(5)) + x(amortizacao(1), mes(5)), c.parcela, centavo);
        EXPECT_NEAR(soma(juros(1)), c.jurosTotais, centavo);
        EXPECT_NEAR(soma(amortizacao(1)), c.saldoCarencia, centavo);
        // what is incurred is paid or added to the balance
        EXPECT_NEAR(soma(encargos(1)), c.jurosTotais + (c.saldoCarencia - 100000), centavo);
        EXPECT_EQ(x(saldo(1), ano(2)), 0.0);
    }
}

// Monetary correction of 0.5 % a month on top of 1 % interest.
TEST_F(Emprestimos, CorrecaoMonetaria)
{
    // PRICE at the combined rate: (1.01 x 1.005) - 1
    const double j = 1.01 * 1.005 - 1;
    DadosTeste d;
    d.correcao = 0.005;
    poe(1, d);
    // SAC: principal in equal parts, the correction of each month paid in
    // equal parts of what is open over the months left, interest on the
    // corrected balance
    DadosTeste s = d;
    s.valor = 120000;
    s.sistema = 2;
    poe(2, s);
    // grace of 2 months with nothing paid: 120 000 grows at the combined
    // rate, then PRICE
    DadosTeste g = d;
    g.valor = 120000;
    g.carencia = 2;
    g.pagaJuros = 0;
    g.pagaCorrecao = 0;
    poe(3, g);
    quantidade(3);
    calcula();
    EXPECT_NEAR(x(juros(1), mes(2)) + x(amortizacao(1), mes(2)), pmt(j, 12, 100000), centavo);
    EXPECT_NEAR(x(juros(1), mes(2)), 1505.00, centavo);
    EXPECT_NEAR(x(saldo(1), mes(12)), saldoPrice(j, 12, 100000, 11), centavo);
    EXPECT_NEAR(soma(encargos(1)), 12 * pmt(j, 12, 100000) - 100000, centavo);

    // SAC month 1: correction 600, of which 600/12 = 50 paid; interest 1 % of
    // 120 600 = 1 206; amortisation 10 000; balance 120 000 + 600 + 1 206 -
    // (50 + 1 206 + 10 000)
    EXPECT_NEAR(x(encargos(2), mes(2)), 1806.00, centavo);
    EXPECT_NEAR(x(juros(2), mes(2)), 1256.00, centavo);
    EXPECT_NEAR(x(amortizacao(2), mes(2)), 10000.00, centavo);
    EXPECT_NEAR(x(saldo(2), mes(2)), 110550.00, centavo);
    EXPECT_NEAR(soma(amortizacao(2)), 120000.00, centavo);
    EXPECT_EQ(x(saldo(2), ano(2)), 0.0);
    EXPECT_NEAR(soma(encargos(2)), soma(juros(2)), centavo); // everything paid in the end

    const double apos = 120000 * std::pow(1 + j, 2);
    EXPECT_NEAR(x(saldo(3), mes(3)), apos, centavo);
    EXPECT_NEAR(x(juros(3), mes(2)) + x(juros(3), mes(3)), 0.0, centavo);
    EXPECT_NEAR(x(encargos(3), mes(2)) + x(encargos(3), mes(3)), apos - 120000, centavo);
    EXPECT_NEAR(x(juros(3), mes(4)) + x(amortizacao(3), mes(4)), pmt(j, 12, apos), centavo);
}

// A loan dated three months before the plan's start: release, instalments
// and balance up to the start are collected in column 2.
TEST_F(Emprestimos, AntesDoInicioNaColunaDois)
{
    DadosTeste d;
    d.data = Value::fromNumber(bv::sheet::dateToSerial(QDate(2026, 10, 1)));
    poe(1, d);
    quantidade(1);
    calcula();
    const double t = pmt(0.01, 12, 100000);
    EXPECT_NEAR(x(liberacao(1), 2), 100000, centavo);
    EXPECT_NEAR(x(juros(1), 2) + x(amortizacao(1), 2), 2 * t, centavo);
    EXPECT_NEAR(x(saldo(1), 2), saldoPrice(0.01, 12, 100000, 2), centavo);
    EXPECT_NEAR(x(saldo(1), mes(1)), saldoPrice(0.01, 12, 100000, 3), centavo);
    EXPECT_NEAR(x(saldo(1), mes(9)), saldoPrice(0.01, 12, 100000, 11), centavo);
    EXPECT_EQ(x(saldo(1), mes(10)), 0.0);
    EXPECT_NEAR(soma(amortizacao(1)), 100000, centavo);
    EXPECT_EQ(soma(liberacao(1), 3), 0.0);
}

// Dated in the start month but before the start day: month 0 falls before
// the start, month 1 in the plan's second month, nothing in its first.
TEST_F(Emprestimos, DiaAnteriorAoInicioNoMesmoMes)
{
    DadosTeste d;
    d.data = Value::fromNumber(bv::sheet::dateToSerial(QDate(2027, 1, 10)));
    poe(1, d);
    quantidade(1);
    calcula(4, QDate(2027, 1, 15));
    EXPECT_NEAR(x(liberacao(1), 2), 100000, centavo);
    for (int linha : {amortizacao(1), juros(1), liberacao(1), saldo(1), encargos(1)})
        EXPECT_EQ(x(linha, mes(1)), 0.0) << linha;
    EXPECT_NEAR(x(juros(1), mes(2)), 1000.00, centavo);
}

// 60 months: years II to V are yearly sums and the year's last balance;
// the 60th instalment falls in the plan's 61st month and is not written.
TEST_F(Emprestimos, SessentaMesesChegamAoAnoV)
{
    DadosTeste d;
    d.amortizacao = 60;
    poe(1, d);
    quantidade(1);
    calcula();
    const double t = pmt(0.01, 60, 100000);
    for (int a = 2; a <= 5; ++a) {
        SCOPED_TRACE(a);
        // plan months 12(a-1)+1 .. 12a hold instalments 12(a-1) .. 12a-1
        const double antes = saldoPrice(0.01, 60, 100000, 12 * (a - 1) - 1);
        const double depois = saldoPrice(0.01, 60, 100000, 12 * a - 1);
        EXPECT_NEAR(x(amortizacao(1), ano(a)), antes - depois, centavo);
        EXPECT_NEAR(x(juros(1), ano(a)), 12 * t - (antes - depois), centavo);
        EXPECT_NEAR(x(saldo(1), ano(a)), depois, centavo);
    }
    EXPECT_NEAR(x(saldo(1), ano(5)), 2202.42, centavo);
    EXPECT_NEAR(x(juros(1), ano(2)), 9368.10, centavo);

    // with a planning period of 1 only year II is written
    calcula(1);
    EXPECT_NEAR(x(juros(1), ano(2)), 9368.10, centavo);
    for (int a = 3; a <= 5; ++a)
        for (int linha : {amortizacao(1), juros(1), saldo(1), encargos(1)})
            EXPECT_EQ(x(linha, ano(a)), 0.0) << a << " " << linha;
}

// A schedule goes on past its 90th month: a loan of ten years dated 40
// months before the start still reaches the plan's last year.
TEST_F(Emprestimos, CronogramaAteOFim)
{
    DadosTeste d;
    d.data = Value::fromNumber(bv::sheet::dateToSerial(QDate(2023, 9, 1)));
    d.amortizacao = 120;
    poe(1, d);
    quantidade(1);
    calcula();
    // plan months 49..60 are schedule months 88..99
    const double antes = saldoPrice(0.01, 120, 100000, 87);
    const double depois = saldoPrice(0.01, 120, 100000, 99);
    EXPECT_NEAR(x(amortizacao(1), ano(5)), antes - depois, centavo);
    EXPECT_NEAR(x(saldo(1), ano(5)), depois, centavo);
}

TEST_F(Emprestimos, EmprestimosInativosZerados)
{
    for (int n = 1; n <= 5; ++n)
        poe(n, {});
    for (int linha = 4; linha <= 32; ++linha)
        for (int c = 2; c <= 18; ++c)
            if (linha % 6 != 3) // the heading rows
                wb->SetNumberSRC(emp, linha, c, 7);
    quantidade(1);
    calcula();
    EXPECT_NEAR(x(juros(1), mes(2)), 1000, centavo);
    for (int n = 2; n <= 5; ++n)
        for (int linha : {amortizacao(n), juros(n), liberacao(n), saldo(n), encargos(n)})
            for (int c = 2; c <= 18; ++c)
                ASSERT_EQ(wb->value(emp, linha, c), Value::fromNumber(0)) << linha << "," << c;
    // a count of 0 (or empty) clears every loan; above 5 counts five
    quantidade(0);
    calcula();
    EXPECT_EQ(soma(liberacao(1)), 0.0);
    wb->SetTextSRC(ed, 225, 3, QString());
    calcula();
    EXPECT_EQ(soma(saldo(1)), 0.0);
    quantidade(9);
    calcula();
    EXPECT_NEAR(soma(liberacao(5)), 100000, centavo);
    // 2.5 rounds to the even neighbour
    quantidade(2.5);
    calcula();
    EXPECT_NEAR(soma(liberacao(2)), 100000, centavo);
    EXPECT_EQ(soma(liberacao(3)), 0.0);
}

// The checks of the screen refuse these entries; the schedule stays sound.
TEST_F(Emprestimos, EntradasQueAsTelasRecusam)
{
    DadosTeste semPrazo; // no amortisation months: one instalment
    semPrazo.amortizacao = 0;
    semPrazo.carencia = 2;
    poe(1, semPrazo);
    DadosTeste taxaZero; // PRICE without interest pays P/n
    taxaZero.valor = 12000;
    taxaZero.juros = 0;
    poe(2, taxaZero);
    DadosTeste semData; // a date that is no date: the plan's start
    semData.data = Value::fromText(QStringLiteral("abc"));
    poe(3, semData);
    DadosTeste sacSemPrazo = semPrazo;
    sacSemPrazo.sistema = 2;
    poe(4, sacSemPrazo);
    DadosTeste semJurosSemPrazo = semPrazo;
    semJurosSemPrazo.sistema = 0;
    poe(5, semJurosSemPrazo);
    quantidade(5);
    calcula();
    for (int n : {1, 4, 5}) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(x(amortizacao(n), mes(4)), 100000, centavo);
        EXPECT_EQ(x(saldo(n), mes(4)), 0.0);
        EXPECT_NEAR(soma(amortizacao(n)), 100000, centavo);
    }
    EXPECT_NEAR(x(juros(1), mes(4)), 1000, centavo);
    for (int m = 2; m <= 12; ++m)
        EXPECT_NEAR(x(amortizacao(2), mes(m)), 1000, centavo) << m;
    EXPECT_EQ(soma(juros(2)), 0.0);
    EXPECT_NEAR(x(liberacao(3), mes(1)), 100000, centavo);
    EXPECT_NEAR(soma(juros(3)), 6618.55, centavo);
    for (int linha = 4; linha <= 32; ++linha)
        for (int c = 2; c <= 18; ++c)
            ASSERT_TRUE(std::isfinite(x(linha, c))) << linha << "," << c;
}

// Every month: balance = previous balance + released + charges incurred -
// interest paid - amortisation, for every system and grace choice.
TEST(CronogramaEmprestimo, SaldoFechaComEncargosEPagamentos)
{
    for (auto sistema : {Sistema::SemJuros, Sistema::Price, Sistema::Sac})
        for (int pagaJuros : {0, 1})
            for (int pagaCorrecao : {0, 1}) {
                Emprestimo e;
                e.valor = 50000;
                e.data = inicio;
                e.amortizacao = 18;
                e.carencia = 4;
                e.sistema = sistema;
                e.juros = 0.012;
                e.correcao = 0.004;
                e.pagaJurosCarencia = pagaJuros;
                e.pagaCorrecaoCarencia = pagaCorrecao;
                const auto m = CalculaParcelas(e);
                ASSERT_EQ(m.size(), 23u);
                double amortizado = 0;
                for (std::size_t n = 1; n < m.size(); ++n) {
                    EXPECT_NEAR(m[n].saldo,
                                m[n - 1].saldo + m[n].liberacao + m[n].encargos - m[n].jurosPagos -
                                    m[n].amortizacao,
                                1e-6)
                        << int(sistema) << pagaJuros << pagaCorrecao << " " << n;
                    EXPECT_NEAR(m[n].prestacao, m[n].jurosPagos + m[n].amortizacao, 1e-9);
                    amortizado += m[n].amortizacao;
                }
                EXPECT_NEAR(m.back().saldo, 0.0, 1e-6) << int(sistema) << pagaJuros << pagaCorrecao;
                // what is amortised is the balance after the grace period
                // (SAC keeps the correction apart and pays it as charges)
                if (sistema != Sistema::Sac) {
                    EXPECT_NEAR(amortizado, m[4].saldo, 1e-6) << int(sistema);
                }
            }
}

// The recalculation runs without yielding: an event posted before it is
// still waiting afterwards.
TEST_F(Emprestimos, NaoProcessaEventosNoMeio)
{
    int argc = 1;
    char nome[] = "teste";
    char* argv[] = {nome, nullptr};
    QCoreApplication app(argc, argv);
    bool entregue = false;
    QTimer::singleShot(0, &app, [&] { entregue = true; });
    poe(1, {});
    quantidade(1);
    calcula();
    EXPECT_FALSE(entregue);
    QCoreApplication::processEvents();
    EXPECT_TRUE(entregue);
}

// Clearing the years beyond the period without a key, or for the capital
// structure, recomputes the schedules from the stored loans with the start
// date of 'Parâmetros'!B4.
TEST_F(Emprestimos, LimpezaDoPeriodoRecalcula)
{
    poe(1, {});
    quantidade(1);
    for (const char* chave : {"", "ESTCAP"}) {
        wb->SetNumberSRC(emp, juros(1), mes(2), 0);
        ASSERT_TRUE(ZeraEDsPerPlan(*wb, 0, QLatin1String(chave))) << chave;
        EXPECT_NEAR(x(juros(1), mes(2)), 1000, centavo) << chave;
        EXPECT_EQ(x(juros(1), ano(2)), 0.0) << chave; // beyond a period of 0
    }
    wb->SetNumberSRC(emp, juros(1), mes(2), 0);
    ASSERT_TRUE(ZeraEDsPerPlan(*wb, 0, QStringLiteral("ENTINV")));
    EXPECT_EQ(x(juros(1), mes(2)), 0.0);
    EXPECT_TRUE(prompt->erros.empty());
}

} // namespace
