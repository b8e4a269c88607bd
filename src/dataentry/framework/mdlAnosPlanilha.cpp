/*
 * Hides and shows the year, month and summary rows and columns of one projection sheet, following
 * that sheet's control rows on "Esconde Colunas". percorre finds the rows, parses each into a
 * Controle and hands it to a routine's step. The step then hides or shows ranges on the sheet,
 * which percorre has made current. Each routine runs inside protegido, so an exception thrown by
 * the workbook or by inteiro stops the remaining control rows. The name lists at the end choose
 * which sheets each routine is applied to.
 */
#include "dataentry/framework/mdlAnosPlanilha.h"

#include "dataentry/framework/mdlFormaPlanilha.h"

#include <algorithm>
#include <cmath>

using bv::sheet::Workbook;
using namespace formaplanilha;

namespace {

struct Controle {
    // A 0 means the control cell gives no value, and the steps skip any pair with a 0 end.
    int m1 = 0, m2 = 0, y1 = 0, y2 = 0, r1 = 0, r2 = 0, b = 0, h = 0, f = 0;
};

int inteiro(const Workbook& wb, int planilha, int linha, int coluna)
{
    const double v = wb.NumberSRC(planilha, linha, coluna);
    if (!std::isfinite(v) || std::fabs(v) > 32767.0)
        throw bv::sheet::SheetError(bv::sheet::SheetError::BadArgument,
                                    QStringLiteral("Valor fora do intervalo em Esconde Colunas"));
    return int(std::lround(v));
}

// Runs `passo` for every control row of the sheet, with the sheet current.
// A sheet without control rows in 3..50 is left alone and does not become
// current. Throws what the workbook throws.
template <typename Passo> void percorre(Workbook& wb, int planilha, Passo passo)
{
    const int ctl = Planilha(wb, QStringLiteral("Esconde Colunas"));
    const QString nome = wb.SheetName(planilha);
    int r = 3;
    while (r < 50 && wb.TextSRC(ctl, r, 1) != nome)
        ++r;
    // Row 50 is checked here even though the loop stops before it: a name found only in row 50
    // still gives r = 50 and its rows are applied.
    if (wb.TextSRC(ctl, r, 1) != nome)
        return;
    wb.SetSheet(planilha);
    // The rows for one sheet must follow each other; the first row with another name in column 1
    // ends them.
    for (; r <= bv::sheet::kMaxRows && wb.TextSRC(ctl, r, 1) == nome; ++r) {
        Controle c;
        c.m1 = inteiro(wb, ctl, r, 3);
        c.m2 = inteiro(wb, ctl, r, 4);
        c.y1 = inteiro(wb, ctl, r, 5);
        c.y2 = inteiro(wb, ctl, r, 6);
        c.r1 = inteiro(wb, ctl, r, 7);
        c.r2 = inteiro(wb, ctl, r, 8);
        c.b = inteiro(wb, ctl, r, 10);
        c.h = inteiro(wb, ctl, r, 11);
        c.f = inteiro(wb, ctl, r, 12);
        passo(c);
    }
}

// The one year column that stays when the later years go: the first-year
// column when later years exist, the total column when they do not.
void escondeAnosEColunaSobra(Workbook& wb, const Controle& c, int p)
{
    Colunas(wb, c.y1, c.y2, true);
    // For example, with Y1 = 5, Y2 = 9 and p = 2, columns 5 to 9 and column 10 hide, and column 4
    // stays; with p = 0, column 4 hides and column 10 stays.
    if (p != 0)
        Colunas(wb, c.y2 + 1, c.y2 + 1, true);
    else
        Colunas(wb, c.y1 - 1, c.y1 - 1, true);
}

} // namespace

bool EscAnoVisu(Workbook& wb, int planilha, int p)
{
    SemRecalculo semRecalculo(wb);
    return protegido("EntDat", "EscAnoVisu", [&] {
        percorre(wb, planilha, [&](const Controle& c) {
            if (c.r1 && c.r2)
                Linhas(wb, c.r1, c.r2, true);
            if (!(c.y1 && c.y2))
                return;
            // Every year column and the total column are shown again first, so a sheet already
            // shaped for another period is reset. Period 4 or more stops here with everything
            // shown.
            Colunas(wb, c.y1, c.y2 + 1, false);
            if (p >= 4)
                return;
            // For example, with Y1 = 5, Y2 = 9 and p = 2, columns 7 to 9 hide and columns 5 and 6
            // stay.
            Colunas(wb, c.y1 + p, c.y2, true);
            // A row without a heading cell (H = 0) keeps its headings.
            if (p == 0) {
                if (c.h > 0)
                    wb.SetTextRC(c.h, c.y1 - 1, QStringLiteral("TOTAL"));
                Colunas(wb, c.y2 + 1, c.y2 + 1, true);
            } else {
                if (c.h > 0)
                    wb.SetTextRC(c.h, c.y1 - 1, QStringLiteral("Ano I"));
                Colunas(wb, c.y2 + 1, c.y2 + 1, false);
            }
        });
    });
}

bool EscAnoVisuPerPlan(Workbook& wb, int planilha, int p)
{
    SemRecalculo semRecalculo(wb);
    return protegido("EntDat", "EscAnoVisuPerPlan", [&] {
        percorre(wb, planilha, [&](const Controle& c) {
            if (c.b + 1 != 0 && c.y2)
                Colunas(wb, c.b + 1, c.y2 + 1, false);
            if (c.y1 && c.y2)
                escondeAnosEColunaSobra(wb, c, p);
            if (c.r1 && c.r2 && c.f == 1)
                Linhas(wb, c.r1, c.r2, false);
            // Moves the block of columns B+1 to B+4-p in rows R1 to R2 by p-4 columns; with p = 1,
            // columns B+1 to B+3 move three to the left.
            if (c.r1 && c.r2 && c.b + 1 != 0 && c.b + 4 - p != 0 && c.f == 1 && p < 4)
                wb.MoveRange(c.r1, c.b + 1, c.r2, c.b + 4 - p, 0, p - 4);
        });
    });
}

bool EscAnoImpressao(Workbook& wb, int planilha, int p)
{
    SemRecalculo semRecalculo(wb);
    return protegido("EDUniversal", "EscAnoVisu", [&] {
        percorre(wb, planilha, [&](const Controle& c) {
            if (c.y1 && c.y2)
                escondeAnosEColunaSobra(wb, c, p);
            if (c.r1 && c.r2)
                Linhas(wb, c.r1, c.r2, true);
        });
    });
}

bool EscAnoVisuMeses(Workbook& wb, int planilha, int)
{
    return protegido("EDUniversal", "EscAnoVisu", [&] {
        percorre(wb, planilha, [&](const Controle& c) {
            if (c.m1 && c.m2)
                Linhas(wb, c.m1, c.m2, true);
            // A month block that would end before it starts (B + 3 > Y2)
            // hides nothing.
            if (c.b + 3 != 0 && c.y2)
                Colunas(wb, c.b + 3, c.y2, true);
        });
    });
}

bool EscResumoLinhas(Workbook& wb, int planilha)
{
    return protegido("EDUniversal", "EscResumoLinhas", [&] {
        percorre(wb, planilha, [&](const Controle& c) {
            // Both blocks must be set, in order, and F must be 1; otherwise the control row does
            // nothing.
            if (!(c.m1 && c.m2 && c.r1 && c.r2 && c.f == 1) || c.m2 < c.m1 || c.r2 < c.r1)
                return;
            // Each summary row lies as far below its monthly row as the
            // summary's last row lies below the months' last.
            const int distancia = c.r2 - c.m2;
            // The sheet is current here because percorre made it so before calling the step.
            const int s = wb.Sheet();
            // Starting at R1 - distancia keeps every target row at or below R1. For example, with
            // M1 = 10, M2 = 20, R1 = 30 and R2 = 35, distancia is 15 and rows 15 to 20 map to rows
            // 30 to 35.
            for (int r = std::max(c.m1, c.r1 - distancia); r <= c.m2; ++r)
                if (wb.isRowHidden(s, r))
                    Linhas(wb, r + distancia, r + distancia, true);
        });
    });
}

namespace {
const char* const Romanos[] = {"I", "II", "III", "IV", "V"};
} // namespace

bool EscAnoLinhas(Workbook& wb, int planilha, int p)
{
    SemRecalculo semRecalculo(wb);
    return protegido("EntDat", "EscAnoLinhas", [&] {
        wb.SetSheet(planilha);
        const int ultima = wb.LastRow();
        for (int r = 1; r <= ultima; ++r) {
            const QString rotulo = wb.TextRC(r, 1).trimmed();
            // Romanos[0] is never used because the years start at "Ano II". With p = 2, "Ano II"
            // and "Ano III" show and "Ano IV" and "Ano V" hide.
            for (int ano = 2; ano <= 5; ++ano)
                if (rotulo == QStringLiteral("Ano ") + QLatin1String(Romanos[ano - 1]))
                    Linhas(wb, r, r, ano - 1 > p);
        }
    });
}

bool EscTitVis(Workbook& wb, int planilha, bool esconde)
{
    return protegido("EDUniversal", "EscTitVis", [&] {
        wb.SetSheet(planilha);
        wb.SetRowHidden(1, 2, esconde);
    });
}

bool SimpEscTitVis(Workbook& wb, int planilha, bool esconde)
{
    return protegido("EDSimplificado", "EscTitVis", [&] {
        wb.SetSheet(planilha);
        wb.SetRowHidden(1, 2, esconde);
    });
}

QVariant ValorOuZero(const QVariant& valor)
{
    // A blank string, such as "  ", gives a 16-bit integer zero, not a double.
    if (valor.toString().trimmed().isEmpty())
        return QVariant::fromValue<qint16>(0);
    return valor;
}

namespace {
QStringList seisPrimeiras()
{
    return {QStringLiteral("Projeção dos Resultados"),
            QStringLiteral("Despesas"),
            QStringLiteral("Equipe"),
            QStringLiteral("Custos de Produção"),
            QStringLiteral("Receitas"),
            QStringLiteral("Impostos & Taxas")};
}
QStringList produtos()
{
    QStringList r;
    for (int j = 1; j <= 10; ++j)
        r << QStringLiteral("ProdServ_%1").arg(j);
    return r;
}
const QString FluxoCaixa = QStringLiteral("Projeção Fluxo de Caixa");
const QStringList Cenarios{QStringLiteral("Cenário A"), QStringLiteral("Cenário B")};
} // namespace

// Each list is built once, on its first call, and kept as a function-local static. List A puts the
// cash-flow sheet right after the first six sheets, while C puts it after the products.
const QStringList& ListaAnosA()
{
    static const QStringList l = seisPrimeiras() + QStringList{FluxoCaixa} + produtos() + Cenarios;
    return l;
}

const QStringList& ListaAnosC()
{
    static const QStringList l = seisPrimeiras() + produtos() + QStringList{FluxoCaixa};
    return l;
}

const QStringList& ListaAnosB()
{
    // B is C with the two scenario sheets added at the end.
    static const QStringList l = ListaAnosC() + Cenarios;
    return l;
}

const QStringList& ListaAnosSemResumo()
{
    static const QStringList l{QStringLiteral("Investimentos")};
    return l;
}

const QStringList& ListaAnosLinhas()
{
    static const QStringList l{QStringLiteral("FINANCIAMENTO")};
    return l;
}

const QStringList& ListaAnosSimplificado()
{
    static const QStringList l{QStringLiteral("Projeção dos Resultados"),
                               QStringLiteral("Despesas"),
                               QStringLiteral("Equipe"),
                               QStringLiteral("Produção"),
                               QStringLiteral("Vendas"),
                               QStringLiteral("Projeção Fluxo de Caixa"),
                               QStringLiteral("Projeções - Cenario A"),
                               QStringLiteral("Projeções - Cenario B"),
                               QStringLiteral("Investimentos")};
    return l;
}
