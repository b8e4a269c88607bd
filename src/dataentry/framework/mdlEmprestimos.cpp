#include "dataentry/framework/mdlEmprestimos.h"

#include "app/TMain.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "model/TPlano.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace emprestimos {

namespace {

const QString ED = QStringLiteral("EntradaDados");
const QString EMP = QStringLiteral("ED - Emprestimos");

constexpr int linhaQuantidade = 225; // number of loans in use, column 3
constexpr int maxEmprestimos = 5;
// Month counts beyond this are taken as this (the store's 16-bit range).
constexpr int maxMeses = 32767;

// Nearest whole number, halves to the even neighbour, within 0..limite.
int inteiro(double d, int limite)
{
    if (!std::isfinite(d) || d <= 0)
        return 0;
    return int(std::min(std::nearbyint(d), double(limite)));
}

// The instalment of an a-month annuity of present value pv at rate j.
double prestacaoConstante(double j, int a, double pv)
{
    if (std::abs(j) < 1e-15)
        return pv / a;
    return pv * j / (1.0 - std::pow(1.0 + j, -a));
}

// Month of the plan in which a date falls: 0 before the plan's start, 1 the
// start month, and so on; dates 61 or more calendar months away count as
// before the start or beyond every month written.
int mesDoPlano(const QDate& d, const QDate& inicio)
{
    const int dm = (d.year() - inicio.year()) * 12 + d.month() - inicio.month();
    if (std::abs(dm) >= 61)
        return dm < 0 ? 0 : 100;
    return d < inicio ? 0 : dm + 1;
}

// Column of "ED - Emprestimos" for a month of the plan; 0 when the month is
// not written (after the 60th month or in a year beyond the period).
int colunaDoMes(int m, int periodo)
{
    if (m <= 12)
        return m + 2;
    if (m > 60)
        return 0;
    const int ano = (m - 1) / 12 + 1; // 2 to 5
    return ano - 1 <= periodo ? ano + 13 : 0;
}

// Series rows of loan n: the first row of each block is 3, 9, 15, 21, 27.
enum Serie { Amortizacao, JurosPagos, Liberacao, Saldo, Encargos, NumSeries };
constexpr std::array<int, NumSeries> primeiraLinha{4, 10, 16, 22, 28};

using Linha = std::array<double, 19>; // columns 2 to 18 used

std::array<Linha, NumSeries> series(const Emprestimo& e, const QDate& inicio, int periodo)
{
    std::array<Linha, NumSeries> s{};
    const auto meses = CalculaParcelas(e);
    for (std::size_t i = 0; i < meses.size(); ++i) {
        // the loan date plus i calendar months, the day clipped to the month
        const QDate d = e.data.addMonths(int(i));
        const int m = mesDoPlano(d, inicio);
        if (m > 60)
            break; // every later month falls after the plan too
        const int c = colunaDoMes(m, periodo);
        if (c == 0)
            continue;
        const MesEmprestimo& x = meses[i];
        s[Amortizacao][c] += x.amortizacao;
        s[JurosPagos][c] += x.jurosPagos;
        s[Liberacao][c] += x.liberacao;
        s[Saldo][c] = x.saldo; // the balance of the last month that falls there
        s[Encargos][c] += x.encargos;
    }
    return s;
}

} // namespace

Emprestimo CarregaEmprestimoAuxiliar(const Workbook& plano, int n, const QDate& inicioPlano)
{
    const int ed = formaplanilha::Planilha(plano, ED);
    const int r = 227 + n;
    auto v = [&](int c) { return plano.value(ed, r, c); };
    Emprestimo e;
    e.descricao = plano.TextSRC(ed, r, 1);
    e.valor = NumeroArmazenado(v(2));
    e.data = DataArmazenada(v(3));
    if (!e.data.isValid())
        e.data = inicioPlano;
    e.amortizacao = inteiro(NumeroArmazenado(v(4)), maxMeses);
    e.carencia = inteiro(NumeroArmazenado(v(5)), maxMeses);
    const double sistema = NumeroArmazenado(v(6));
    e.sistema = sistema == 1 ? Sistema::Price : sistema == 2 ? Sistema::Sac : Sistema::SemJuros;
    e.juros = NumeroArmazenado(v(7));
    e.pagaJurosCarencia = NumeroArmazenado(v(8)) != 0;
    e.correcao = NumeroArmazenado(v(9));
    e.pagaCorrecaoCarencia = NumeroArmazenado(v(10)) != 0;
    return e;
}

std::vector<MesEmprestimo> CalculaParcelas(const Emprestimo& e)
{
    const int g = std::clamp(e.carencia, 0, maxMeses);
    const int a = std::clamp(e.amortizacao, 1, maxMeses); // no months: one instalment
    const int total = g + a;
    const double P = e.valor;
    const double j1 = e.correcao, j2 = e.juros;
    // rate of interest and correction together, and the part of it paid
    // during the grace period
    const double j = (1 + j1) * (1 + j2) - 1;
    const double jg = (1 + (e.pagaCorrecaoCarencia ? j1 : 0)) * (1 + (e.pagaJurosCarencia ? j2 : 0)) - 1;

    std::vector<MesEmprestimo> m(std::size_t(total) + 1);
    m[0].liberacao = P;
    m[0].saldo = P;

    switch (e.sistema) {
    case Sistema::Sac: {
        // Equal amortisation of the principal left after the grace period.
        // The correction is kept apart (h) and paid in equal parts of what
        // is open over the months left; during the grace period it is paid
        // only when the loan says so, as is the interest.
        const int gCorrecao = e.pagaCorrecaoCarencia ? 0 : g;
        const int gJuros = e.pagaJurosCarencia ? 0 : g;
        double saldo = P, h = 0;
        double principal = P; // to amortise after the grace period
        for (int n = 1; n <= total; ++n) {
            MesEmprestimo& x = m[std::size_t(n)];
            const double correcao = j1 * saldo;
            const double correcaoPaga = n <= gCorrecao ? 0 : (h + correcao) / (total - n + 1);
            h += correcao - correcaoPaga;
            // interest on the balance corrected for the month
            const double juros = (saldo + correcao) * j2;
            const double jurosPagos = n <= gJuros ? 0 : juros;
            x.amortizacao = n <= g ? 0 : principal / a;
            x.jurosPagos = correcaoPaga + jurosPagos;
            x.prestacao = x.jurosPagos + x.amortizacao;
            x.encargos = correcao + juros;
            saldo += correcao + juros - x.prestacao;
            x.saldo = saldo;
            if (n == g)
                principal = saldo - h;
        }
        break;
    }
    case Sistema::Price: {
        // Constant instalments of the balance left after the grace period;
        // during the grace period the part of the charges paid is paid and
        // the rest added to the balance.
        double saldo = P;
        double prestacao = prestacaoConstante(j, a, P);
        for (int n = 1; n <= total; ++n) {
            MesEmprestimo& x = m[std::size_t(n)];
            x.encargos = j * saldo;
            if (n <= g) {
                x.jurosPagos = jg * saldo;
                x.prestacao = x.jurosPagos;
            } else {
                x.jurosPagos = x.encargos;
                x.prestacao = prestacao;
                x.amortizacao = prestacao - x.jurosPagos;
            }
            saldo += x.encargos - x.prestacao;
            x.saldo = saldo;
            if (n == g)
                prestacao = prestacaoConstante(j, a, saldo);
        }
        break;
    }
    case Sistema::SemJuros: {
        // The balance after the grace period is amortised in equal parts
        // without interest; during the grace period the charges grow the
        // balance, less what is paid on the amount released.
        double saldo = P, principal = P;
        for (int n = 1; n <= total; ++n) {
            MesEmprestimo& x = m[std::size_t(n)];
            if (n <= g) {
                x.encargos = j * saldo;
                x.jurosPagos = jg * P;
                x.prestacao = x.jurosPagos;
            } else {
                x.amortizacao = principal / a;
                x.prestacao = x.amortizacao;
            }
            saldo += x.encargos - x.prestacao;
            x.saldo = saldo;
            if (n == g)
                principal = saldo;
        }
        break;
    }
    }
    return m;
}

QDate InicioDoPlano(const Workbook& plano)
{
    if (TMain* m = Principal(); m && m->PlanoAberto() && m->Planilha() == &plano) {
        if (const auto p = m->Plano()) {
            const QDate d = LeDataUsuario(p->DataInicioPlano());
            if (d.isValid())
                return d;
        }
    }
    const int par = formaplanilha::Planilha(plano, QStringLiteral("Parâmetros"));
    if (par < 1)
        return QDate();
    return DataArmazenada(plano.value(par, 4, 2));
}

} // namespace emprestimos

void AtualizaDados_FinanciamentosInvestimentos(Workbook& plano, const QDate& inicio, int periodo)
{
    using namespace emprestimos;
    const int ed = formaplanilha::Planilha(plano, ED);
    const int quantidade = inteiro(NumeroArmazenado(plano.value(ed, linhaQuantidade, 3)), maxEmprestimos);
    if (quantidade > 0 && !inicio.isValid())
        throw std::invalid_argument("Data de início do plano inválida.");
    const int emp = formaplanilha::Planilha(plano, EMP);
    formaplanilha::SemRecalculo umaVez(plano); // one recalculation at the end
    for (int n = 1; n <= maxEmprestimos; ++n) {
        std::array<Linha, NumSeries> s{};
        if (n <= quantidade)
            s = series(CarregaEmprestimoAuxiliar(plano, n, inicio), inicio, std::clamp(periodo, 0, 4));
        for (int k = 0; k < NumSeries; ++k)
            for (int c = 2; c <= 18; ++c) {
                const double x = s[std::size_t(k)][std::size_t(c)];
                plano.setValue(emp, primeiraLinha[std::size_t(k)] + n - 1, c,
                               Value::fromNumber(std::abs(x) < 0.0001 ? 0.0 : x));
            }
    }
}

void AtualizaDados_FinanciamentosInvestimentos()
{
    TMain* m = Principal();
    if (!m || !m->PlanoAberto())
        return;
    Workbook* wb = m->Planilha();
    const auto plano = m->Plano();
    if (!wb || !plano || wb->NumSheets() == 0)
        return;
    AtualizaDados_FinanciamentosInvestimentos(*wb, emprestimos::InicioDoPlano(*wb),
                                              plano->PeriodoPlanejamento());
}
