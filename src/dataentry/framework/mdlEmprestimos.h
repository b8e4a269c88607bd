#pragma once
// Loan schedules of the detailed family.
//
// The capital-structure screen stores up to five loans in "EntradaDados":
// the number of loans in use in row 225, column 3, and loan n (1 to 5) in
// row 227 + n, columns 1 to 10 (description, amount, date, amortisation
// months, grace months, system, monthly interest rate, interest paid during
// the grace period, monthly correction rate, correction paid during the
// grace period; rates as fractions, flags 1 or 0).
//
// The projections read the schedules from the sheet "ED - Emprestimos",
// which nothing but this module writes (see "ED - Emprestimos" in
// data/planilhas/Detalhado.md). One row per loan n in each block:
//   rows  3 + n  amortisation
//   rows  9 + n  interest paid (SAC: with the correction paid)
//   rows 15 + n  money released
//   rows 21 + n  outstanding balance at the end of the period
//   rows 27 + n  interest and monetary correction incurred in the period,
//                paid or added to the balance (the financial expense)
// Columns: 2 whatever falls before the plan's start, 3 to 14 months 1 to 12
// of year I, 15 to 18 years II to V (flows summed, the balance of the
// year's last month). A schedule month is placed by its calendar month
// relative to the plan's start month; months after the plan's 60th and years
// beyond the planning period are not written.
#include "platform/sheet/Workbook.h"

#include <QDate>
#include <QString>
#include <vector>

namespace emprestimos {

// Amortisation systems as the store codes them.
enum class Sistema { SemJuros = 0, Price = 1, Sac = 2 };

struct Emprestimo {
    QString descricao;
    double valor = 0.0;
    QDate data;          // the whole amount is released on this date
    int amortizacao = 0; // months of amortisation after the grace period
    int carencia = 0;    // months of grace
    Sistema sistema = Sistema::SemJuros;
    double juros = 0.0; // monthly interest rate (fraction)
    bool pagaJurosCarencia = false;
    double correcao = 0.0; // monthly monetary-correction rate (fraction)
    bool pagaCorrecaoCarencia = false;
};

// One month of a schedule; month 0 is the loan date (release only).
struct MesEmprestimo {
    double liberacao = 0.0;
    double prestacao = 0.0;  // jurosPagos + amortizacao
    double jurosPagos = 0.0; // SAC: interest and correction paid
    double amortizacao = 0.0;
    double saldo = 0.0;    // outstanding balance at the end of the month
    double encargos = 0.0; // interest + correction incurred in the month
};

// Loan n (1 to 5) as stored in row 227 + n of "EntradaDados". A date cell
// that holds no date gives `inicioPlano`; blank numbers read as 0; month
// counts are taken to the nearest whole number and never below 0; a system
// code other than 1 or 2 reads as the interest-free system.
Emprestimo CarregaEmprestimoAuxiliar(const bv::sheet::Workbook& plano, int n, const QDate& inicioPlano);

// The schedule month by month, from month 0 to the last instalment
// (carencia + amortizacao). A loan without amortisation months is repaid in
// one instalment in the month after the grace period.
std::vector<MesEmprestimo> CalculaParcelas(const Emprestimo& e);

// The start date that the loan schedules of `plano` use: the open plan's
// when `plano` is its workbook, else the date in 'Parâmetros'!B4 (the
// program writes the plan's start there). Invalid when there is neither.
QDate InicioDoPlano(const bv::sheet::Workbook& plano);

} // namespace emprestimos

// Rewrites the five rows of every loan in "ED - Emprestimos" of `plano`:
// the loans up to the number stored in row 225 get their schedules, the
// others zeros. `periodo` is the planning period (0 to 4 years after the
// first). Runs on the calling thread without yielding to the event loop.
// Throws bv::sheet::SheetError when the workbook lacks "EntradaDados" or
// "ED - Emprestimos" and std::invalid_argument for an invalid start date;
// rows written before the failure stay as written.
void AtualizaDados_FinanciamentosInvestimentos(bv::sheet::Workbook& plano, const QDate& inicioPlano,
                                               int periodo);

// The same for the open plan (its workbook, start date and planning
// period): what the capital-structure screen calls after writing its loans
// back. Does nothing when no plan is open or its workbook has no sheets.
// Throws as above; callers report the failure under their own tags.
void AtualizaDados_FinanciamentosInvestimentos();
