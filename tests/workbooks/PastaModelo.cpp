/*
 * Opens a template workbook and reads or writes its cells by sheet name; each lookup failure is
 * thrown as std::runtime_error, so a test stops with a message. The fill functions type the bakery
 * into the EntradaDados store at fixed rows and columns. For the detailed family, the loans are
 * then pushed into the workbook by AtualizaDados_FinanciamentosInvestimentos, and the casos
 * variants add to a store already filled. The year-shaping helpers read the control sheet through
 * controles and run one of the program's per-sheet steps on each sheet it names. cronogramaPrice
 * builds the loan schedules that the expected figures use.
 */
#include "PastaModelo.h"

#include "dataentry/framework/mdlAnosPlanilha.h"
#include "dataentry/framework/mdlEmprestimos.h"
#include "dataentry/framework/mdlZeraPeriodo.h"
#include "platform/sheet/CellRef.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <stdexcept>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace pastamodelo {

namespace {
const QString ED = QStringLiteral("EntradaDados");
constexpr double inicioPlano = 46388; // 01/01/2027
} // namespace

std::unique_ptr<Workbook> abre(const QString& arquivo)
{
    auto wb = std::make_unique<Workbook>();
    // The folder is fixed at build time by BV_PROGRAM_DIR. The full recalculation makes formula
    // cells readable before the first valor.
    wb->load(QStringLiteral(BV_PROGRAM_DIR "/Bin/") + arquivo);
    wb->recalcAll();
    return wb;
}

int planilha(const Workbook& wb, const QString& nome)
{
    const int n = wb.findSheet(nome);
    // Sheets are numbered from 1, so a result below 1 means the name was not found.
    if (n < 1)
        throw std::runtime_error("sem a planilha " + nome.toStdString());
    return n;
}

Value valor(const Workbook& wb, const QString& nome, const QString& celula)
{
    bv::sheet::CellPos p;
    if (!bv::sheet::parseCellAddress(celula, p))
        throw std::runtime_error("célula inválida " + celula.toStdString());
    return wb.value(planilha(wb, nome), p.row, p.col);
}

double numero(const Workbook& wb, const QString& nome, const QString& celula)
{
    const Value v = valor(wb, nome, celula);
    // An empty cell reads as zero, as in spreadsheet arithmetic; any other value that is not a
    // number throws with the cell's text.
    if (v.isEmpty())
        return 0.0;
    if (!v.isNumber())
        throw std::runtime_error(nome.toStdString() + "!" + celula.toStdString() +
                                 " não é número: " + v.text.toStdString());
    return v.number;
}

void poe(Workbook& wb, const QString& nome, int linha, int coluna, double v)
{
    wb.setValue(planilha(wb, nome), linha, coluna, Value::fromNumber(v));
}

void poeTexto(Workbook& wb, const QString& nome, int linha, int coluna, const QString& t)
{
    wb.setValue(planilha(wb, nome), linha, coluna, Value::fromText(t));
}

void poeFormula(Workbook& wb, const QString& nome, int linha, int coluna, const QString& f)
{
    wb.SetFormulaSRC(planilha(wb, nome), linha, coluna, f);
}

std::vector<int> planilhasProjecao(const Workbook& wb)
{
    std::vector<int> r;
    const int ed = planilha(wb, ED);
    // Every sheet before EntradaDados counts as a projection, so the workbook's sheet order
    // decides the list.
    for (int s = 1; s < ed; ++s)
        r.push_back(s);
    return r;
}

std::vector<Controle> controles(const Workbook& wb)
{
    const int s = planilha(wb, QStringLiteral("Esconde Colunas"));
    std::vector<Controle> r;
    // Rows 3 to 50 of the control sheet are scanned and rows with a blank name are skipped. The
    // numbers are rounded to int because the cells hold doubles.
    for (int linha = 3; linha <= 50; ++linha) {
        const QString nome = wb.TextSRC(s, linha, 1);
        if (nome.isEmpty())
            continue;
        auto n = [&](int c) { return int(std::lround(wb.NumberSRC(s, linha, c))); };
        r.push_back({nome, n(3), n(4), n(5), n(6), n(7), n(8), n(10), n(11), n(12)});
    }
    return r;
}

namespace {
// Runs the program's per-sheet step on every sheet that the control sheet
// names, once per sheet, and keeps the current sheet.
template <typename Passo> void porPlanilhaControlada(Workbook& wb, Passo passo)
{
    // A sheet named on several control rows is handled once, in row order. The sheet that was
    // active before is set back after the loop.
    const int antes = wb.Sheet();
    QStringList feitas;
    for (const Controle& c : controles(wb)) {
        if (feitas.contains(c.planilha))
            continue;
        feitas << c.planilha;
        if (!passo(planilha(wb, c.planilha)))
            throw std::runtime_error("falha ao formatar " + c.planilha.toStdString());
    }
    wb.SetSheet(antes);
}
} // namespace

void escondeAnos(Workbook& wb, int p)
{
    porPlanilhaControlada(wb, [&](int s) { return EscAnoVisu(wb, s, p); });
}

void imprimePorPeriodo(Workbook& wb, int p)
{
    porPlanilhaControlada(wb, [&](int s) { return EscAnoVisuPerPlan(wb, s, p); });
}

void imprimeSemMeses(Workbook& wb)
{
    porPlanilhaControlada(wb, [&](int s) { return EscAnoVisuMeses(wb, s, 0); });
}

void zeraAnosDetalhado(Workbook& wb, int p)
{
    if (!ZeraEDsPerPlan(wb, p))
        throw std::runtime_error("falha ao limpar os anos além do período");
}

void definePeriodo(Workbook& wb, int periodo)
{
    wb.SetEntrySRC(planilha(wb, QStringLiteral("Parâmetros")), 6, 2, QString::number(periodo));
}

Cronograma cronogramaPrice(double valor, double taxa, int meses, int carencia, bool pagaNaCarencia)
{
    Cronograma c;
    // Every series has 61 slots, so indices 1 to 60 are plan months and index 0 stays zero.
    for (auto* v : {&c.juros, &c.encargos, &c.amortizacao, &c.liberacao, &c.saldo})
        v->assign(61, 0.0);
    double saldo = valor;
    c.liberacao[1] = valor;
    c.saldo[1] = valor;
    int mes = 1;
    // registra advances to the next month before storing, so grace month k lands at plan month k +
    // 1 and the instalments follow. Anything past month 60 is not recorded, though saldo keeps
    // changing.
    auto registra = [&](double juros, double encargos, double amortizacao) {
        if (++mes > 60)
            return;
        c.juros[mes] = juros;
        c.encargos[mes] = encargos;
        c.amortizacao[mes] = amortizacao;
        c.saldo[mes] = saldo;
    };
    for (int k = 1; k <= carencia; ++k) {
        const double j = saldo * taxa;
        const double pago = pagaNaCarencia ? j : 0.0;
        // With pagaNaCarencia false, juros records 0 paid while encargos records the charge and
        // saldo grows by it.
        saldo += j - pago;
        registra(pago, j, 0.0);
    }
    // The instalment is computed on the balance after the grace period. For example, 40000 at
    // 0.015 over 24 months gives 600 / (1 − 1.015^−24), about 1997 a month.
    const double prestacao = saldo * taxa / (1.0 - std::pow(1.0 + taxa, -meses));
    for (int n = 1; n <= meses; ++n) {
        const double j = saldo * taxa;
        saldo -= prestacao - j;
        registra(j, j, prestacao - j);
    }
    return c;
}

namespace {

// Months 1-12 into columns 2-13, years II-V into columns 14-17.
void serie(Workbook& wb, int linha, double mes, double ano1Fator[5])
{
    // Year y's column holds the monthly amount times 12 times ano1Fator[y − 1], so a factor of 1
    // gives twelve months' worth.
    for (int c = 2; c <= 13; ++c)
        poe(wb, ED, linha, c, mes);
    for (int y = 2; y <= 5; ++y)
        poe(wb, ED, linha, 12 + y, mes * 12 * ano1Fator[y - 1]);
}

// Loan n as the capital-structure screen stores it, columns 2 to 10:
// amount, date, amortisation months, grace months, system (1 PRICE),
// interest rate, interest paid during the grace period (1/0), correction
// rate, correction paid during the grace period.
void poeEmprestimo(Workbook& wb, int n, const std::array<double, 9>& campos)
{
    // Loan n sits on row 227 + n.
    for (int c = 2; c <= 10; ++c)
        poe(wb, ED, 227 + n, c, campos[std::size_t(c - 2)]);
}

} // namespace

void preencheDetalhado(Workbook& wb)
{
    using P = Padaria;
    // constante keeps fixed costs flat over the years. crescimento is copied because serie takes a
    // non-const array.
    double constante[5] = {1, 1, 1, 1, 1};
    double crescimento[5];
    for (int i = 0; i < 5; ++i)
        crescimento[i] = P::crescimento[i];
    const QString nomes[3] = {QStringLiteral("Pão francês"), QStringLiteral("Bolo"), QStringLiteral("Café")};
    const double insumos[3][3] = {{0.2, 0.3, 5.0}, {0.0, 1.0, 12.0}, {0.0, 0.2, 0.8}};
    for (int p = 1; p <= P::produtos; ++p) {
        const int r = 238 + p;
        poeTexto(wb, ED, r, 1, nomes[p - 1]);
        poeTexto(wb, ED, r, 2, QStringLiteral("un"));
        poeTexto(wb, ED, r, 3, QStringLiteral("P"));
        poe(wb, ED, r, 4, P::comissao[p - 1]);
        poe(wb, ED, r, 6, 0.0);
        for (int c = 9; c <= 13; ++c)
            poe(wb, ED, r, c, P::preco[p - 1]);
        // Each product's three input values go to rows 12p + 244 to 12p + 246 in column 2, and the
        // last of those rows is also named in column 1.
        for (int i = 1; i <= 3; ++i)
            poe(wb, ED, 12 * p + 243 + i, 2, insumos[p - 1][i - 1]);
        poeTexto(wb, ED, 12 * p + 246, 1, QStringLiteral("Matéria-prima"));
        // quantities typed, turnover as the revenues screen writes it:
        // the product's price times the quantity of the period
        serie(wb, 190 + p, P::qtdMes[p - 1], crescimento);
        for (int k = 2; k <= 17; ++k) {
            // Columns 2 to 13 take the price from column I. For years II to V, k + 60 is a letter
            // from J to M for k = 14 to 17, and k + 64 is column k's own letter. So for product 1,
            // k = 14 gives J239*N191.
            const QString preco = k <= 13 ? QStringLiteral("I") : QString(QChar(k + 60));
            poeFormula(wb, ED, 179 + p, k,
                       QStringLiteral("%1%2*%3%4").arg(preco).arg(238 + p).arg(QChar(k + 64)).arg(190 + p));
        }
        // The cash and 30-day shares of each product's sales, summing to one.
        poe(wb, ED, 202 + p, 2, P::aVista[p - 1]);
        poe(wb, ED, 202 + p, 3, 1.0 - P::aVista[p - 1]);
        for (int c = 2; c <= 6; ++c)
            poe(wb, ED, 163 + p, c, P::impostoVendas);
    }
    for (int c = 2; c <= 6; ++c)
        poe(wb, ED, 162, c, P::impostoLucro);
    poe(wb, ED, 252, 1, P::comprasAVista);
    poe(wb, ED, 252, 2, 1.0 - P::comprasAVista);
    serie(wb, 90, 800.0, constante);  // Água, Luz e Telefone
    serie(wb, 91, 3000.0, constante); // Aluguéis, Condomínios e IPTU
    const struct {
        const char* nome;
        double qtd, salario;
    } equipe[] = {{"Padeiro", 2, 2000.0}, {"Atendente", 1, 1600.0}, {"Gerente", 1, 3000.0}};
    for (int i = 0; i < 3; ++i) {
        poeTexto(wb, ED, 112 + i, 1, QString::fromUtf8(equipe[i].nome));
        poe(wb, ED, 112 + i, 18, equipe[i].qtd);
        poe(wb, ED, 112 + i, 19, equipe[i].salario);
        serie(wb, 112 + i, equipe[i].qtd * equipe[i].salario, constante);
    }
    poe(wb, ED, 132, 2, P::encargos);
    serie(wb, 134, P::transporteMes, constante);
    poeTexto(wb, ED, 140, 1, QStringLiteral("Contador"));
    serie(wb, 140, P::terceirosMes, constante);
    poeTexto(wb, ED, 150, 1, QStringLiteral("Sócio"));
    serie(wb, 150, P::sociosMes, constante);
    const struct {
        const char* nome;
        double valor;
    } inv[] = {{"Forno", 30000.0}, {"Balcão", 6000.0}};
    for (int i = 0; i < 2; ++i) {
        // Each investment row gets the plan's start in column 1, its value in column 4, no credit
        // in column 5 (the casos fill sets the oven's) and the depreciation rate in column 6.
        poe(wb, ED, 3 + i, 1, inicioPlano);
        poeTexto(wb, ED, 3 + i, 2, QString::fromUtf8(inv[i].nome));
        poe(wb, ED, 3 + i, 3, 1);
        poe(wb, ED, 3 + i, 4, inv[i].valor);
        poe(wb, ED, 3 + i, 5, 0.0);
        poe(wb, ED, 3 + i, 6, P::depreciacao);
    }
    poe(wb, ED, 218, 3, P::capitalGiro);
    poe(wb, ED, 219, 3, P::taxaMinima);
    poe(wb, ED, 220, 3, P::capitalProprio);
    // Loan 1 is PRICE (system 1) with interest paid during the grace period and no correction. Row
    // 225 column 3 is set to the number of loans filled, and then the loans are pushed into the
    // workbook.
    poeEmprestimo(wb, 1, {P::emprestimo, inicioPlano, double(P::prazo), 0, 1, P::juros, 1, 0, 1});
    poe(wb, ED, 225, 3, 1);
    AtualizaDados_FinanciamentosInvestimentos(wb, QDate(2027, 1, 1), 4);
}

void preencheCasosDetalhado(Workbook& wb)
{
    using C = Casos;
    poe(wb, ED, 3, 5, C::creditoForno);
    poeTexto(wb, ED, 96, 1, QStringLiteral("Consultoria"));
    for (int c = 2; c <= 17; ++c)
        poe(wb, ED, 96, c, c >= 8 && c <= 13 ? C::consultoriaMes : 0.0);
    poeTexto(wb, ED, 229, 1, QStringLiteral("Capital de giro"));
    poeEmprestimo(
        wb, 2,
        {C::emprestimo, inicioPlano, double(C::prazo), double(C::carencia), 1, C::juros, 0, C::correcao, 0});
    // There are now two loans, and the update runs again so that loan 2 reaches the workbook.
    poe(wb, ED, 225, 3, 2);
    AtualizaDados_FinanciamentosInvestimentos(wb, QDate(2027, 1, 1), 4);
}

void preencheCasosSimplificado(Workbook& wb)
{
    using C = Casos;
    // Row 132 column 2 holds the simplified loan's grace months and replaces the 0 that
    // preencheSimplificado writes, so this must run after it. Row 135 likewise changes S to N.
    poe(wb, ED, 132, 2, C::carenciaSimplificado);
    poeTexto(wb, ED, 135, 2, QStringLiteral("N"));
    poeTexto(wb, ED, 74, 1, QStringLiteral("Consultoria"));
    // Year I's consultancy goes in as a monthly average in column 2 and the year's total in column
    // 3; later years are zero.
    poe(wb, ED, 74, 2, C::consultoriaAno / 12);
    poe(wb, ED, 74, 3, C::consultoriaAno);
    for (int c = 4; c <= 7; ++c)
        poe(wb, ED, 74, c, 0.0);
}

void preencheSimplificado(Workbook& wb)
{
    using P = Padaria;
    const QString nomes[3] = {QStringLiteral("Pão francês"), QStringLiteral("Bolo"), QStringLiteral("Café")};
    // packaging, freight, cost per unit: totals 5.5, 13 and 1.0
    const double custos[3][3] = {{0.3, 0.2, 5.0}, {1.0, 0.0, 12.0}, {0.2, 0.0, 0.8}};
    for (int p = 1; p <= P::produtos; ++p) {
        const int r = 83 + p;
        poeTexto(wb, ED, r, 1, nomes[p - 1]);
        poeTexto(wb, ED, r, 2, QStringLiteral("un"));
        poeTexto(wb, ED, r, 3, QStringLiteral("P"));
        for (int i = 0; i < 3; ++i)
            poe(wb, ED, r, 4 + i, custos[p - 1][i]);
        poe(wb, ED, r, 7, P::preco[p - 1]);
        // quantities typed (monthly average, year I, years II-V) and the
        // turnover as the revenues screen writes it
        const int rr = 100 + p;
        poe(wb, ED, rr, 9, P::qtdMes[p - 1]);
        for (int y = 1; y <= 5; ++y)
            poe(wb, ED, rr, 9 + y, P::qtdMes[p - 1] * 12 * P::crescimento[y - 1]);
        for (int i = 1; i <= 6; ++i)
            poeFormula(wb, ED, rr, i + 2, QStringLiteral("%1%2 * G%3").arg(QChar('H' + i)).arg(rr).arg(r));
    }
    poe(wb, ED, 111, 2, P::comissaoSimplificado);
    poe(wb, ED, 115, 2, P::impostoVendas);
    poe(wb, ED, 116, 2, P::impostoLucro);
    // Writes a monthly amount in column 2 and twelve times it in each of columns 3 to 7.
    auto anual = [&](int linha, double mes) {
        poe(wb, ED, linha, 2, mes);
        for (int c = 3; c <= 7; ++c)
            poe(wb, ED, linha, c, mes * 12);
    };
    anual(68, 800.0);
    anual(69, 3000.0);
    poeTexto(wb, ED, 26, 1, QStringLiteral("Equipe da padaria"));
    anual(26, P::salariosMes + 0.0);
    poe(wb, ED, 47, 2, P::encargos);
    poeTexto(wb, ED, 27, 1, QStringLiteral("Vale-transporte"));
    anual(27, P::transporteMes);
    poeTexto(wb, ED, 50, 1, QStringLiteral("Contador"));
    anual(50, P::terceirosMes);
    poeTexto(wb, ED, 3, 1, QStringLiteral("Forno e balcão"));
    poe(wb, ED, 3, 2, P::investimento);
    poe(wb, ED, 121, 2, P::capitalProprio);
    poe(wb, ED, 126, 2, P::taxaMinima);
    poeTexto(wb, ED, 125, 2, QStringLiteral("S"));
    poe(wb, ED, 129, 2, P::emprestimo);
    poe(wb, ED, 130, 2, inicioPlano);
    poe(wb, ED, 131, 2, P::prazo);
    poe(wb, ED, 132, 2, 0);
    poe(wb, ED, 133, 2, 1);
    poe(wb, ED, 134, 2, P::juros);
    poeTexto(wb, ED, 135, 2, QStringLiteral("S"));
}

} // namespace pastamodelo
