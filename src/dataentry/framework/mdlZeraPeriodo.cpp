/*
 * Clears, block by block, the year columns of the stored plan that lie past the planning period.
 * Each topic function gives limpaAnos its sheet, its row runs and its column window.
 * ZeraEDsPerPlan and SimpZeraEDsPerPlan choose the topics from the key inside protegido, so the
 * first throw stops the remaining blocks and the answer becomes false. A key that matches no
 * branch clears nothing and the answer is true.
 */
#include "dataentry/framework/mdlZeraPeriodo.h"

#include "dataentry/framework/mdlEmprestimos.h"
#include "dataentry/framework/mdlFormaPlanilha.h"

using bv::sheet::Workbook;
using namespace formaplanilha;

namespace {

// The loan series are recomputed from the stored loans; a failure reaches
// the caller's trap like the clearing steps' own.
void recalculaFinanciamentos(Workbook& wb, int p)
{
    // The loan series are rebuilt from the start date that emprestimos::InicioDoPlano reads from
    // the same workbook.
    AtualizaDados_FinanciamentosInvestimentos(wb, emprestimos::InicioDoPlano(wb), p);
}

// Clears the year columns p+primeira .. ultima of each row run of a sheet.
void limpaAnos(Workbook& wb, const QString& nome, int p, std::initializer_list<std::pair<int, int>> linhas,
               int primeira, int ultima)
{
    // A period outside 0..3 clears nothing (4: every year is in use).
    if (p < 0 || p > 3)
        return;
    // The sheet is looked up by name on each call, case ignored.
    const int s = Planilha(wb, nome);
    // Example with primeira 14 and ultima 17: p 0 clears columns 14-17, p 2 clears 16-17, and p 3
    // clears only 17.
    const int c1 = p + primeira;
    if (c1 > ultima)
        return;
    for (auto [r1, r2] : linhas)
        wb.clearRange(s, r1, c1, r2, ultima, bv::sheet::ClearAll);
}

// The sheet name shared by every block except the loan series.
const QString PlanilhaEDZera = QStringLiteral("EntradaDados");

void custosFixos(Workbook& wb, int p)
{
    limpaAnos(wb, PlanilhaEDZera, p, {{88, 105}}, 14, 17);
}
void pessoal(Workbook& wb, int p)
{
    limpaAnos(wb, PlanilhaEDZera, p, {{112, 131}}, 14, 17);
}
void autonomos(Workbook& wb, int p)
{
    limpaAnos(wb, PlanilhaEDZera, p, {{140, 144}}, 14, 17);
}
void socios(Workbook& wb, int p)
{
    limpaAnos(wb, PlanilhaEDZera, p, {{150, 154}}, 14, 17);
}
void receitas(Workbook& wb, int p)
{
    limpaAnos(wb, PlanilhaEDZera, p, {{180, 189}, {191, 200}, {201, 201}}, 14, 17);
}
void seriesEmprestimos(Workbook& wb, int p)
{
    // The loan series use the window 15-18. Row 2 is also cleared along with the four series runs.
    limpaAnos(wb, QStringLiteral("ED - Emprestimos"), p, {{4, 8}, {10, 14}, {16, 20}, {22, 36}, {2, 2}}, 15,
              18);
}
// The second run stops at row 87: row 88 opens the fixed-cost block, whose
// column 18 (a tax-credit percentage) belongs to the fixed-cost screen.
void investimentos(Workbook& wb, int p)
{
    // The same two row runs are cleared in three column groups: 18-21, 36-39 and 54-57.
    for (int base : {18, 36, 54})
        limpaAnos(wb, PlanilhaEDZera, p, {{6, 55}, {59, 87}}, base, base + 3);
}

} // namespace

bool ZeraEDsPerPlan(Workbook& wb, int p, const QString& chave)
{
    return protegido("EDUniversal", "ZeraEDsPerPlan", [&] {
        if (chave.isEmpty()) {
            custosFixos(wb, p);
            pessoal(wb, p);
            autonomos(wb, p);
            socios(wb, p);
            receitas(wb, p);
            seriesEmprestimos(wb, p);
            investimentos(wb, p);
            // The recalculation runs last, so it reads the store after every block has been
            // cleared.
            recalculaFinanciamentos(wb, p);
            return;
        }
        // Only the first matching key is acted on. ENTMOD and ENTMOI both clear the personnel
        // block.
        if (chave == QLatin1String("ENTCUSFIX"))
            custosFixos(wb, p);
        else if (chave == QLatin1String("ENTMOD") || chave == QLatin1String("ENTMOI"))
            pessoal(wb, p);
        else if (chave == QLatin1String("AUTONOMOS"))
            autonomos(wb, p);
        else if (chave == QLatin1String("DIRETORIA"))
            socios(wb, p);
        else if (chave == QLatin1String("ENTREC"))
            receitas(wb, p);
        else if (chave == QLatin1String("ESTCAP")) {
            // Clearing comes first so that the rebuilt series are written over columns already
            // emptied.
            seriesEmprestimos(wb, p);
            recalculaFinanciamentos(wb, p);
        } else if (chave == QLatin1String("ENTINV"))
            investimentos(wb, p);
    });
}

bool SimpZeraEDsPerPlan(Workbook& wb, int p, const QString& chave)
{
    // The simplified blocks use the window 4-7; revenues are cleared in two windows, 5-8 and
    // 11-14, over the same rows.
    auto pessoalS = [&] { limpaAnos(wb, PlanilhaEDZera, p, {{26, 45}}, 4, 7); };
    auto autonomosS = [&] { limpaAnos(wb, PlanilhaEDZera, p, {{50, 54}}, 4, 7); };
    auto custosS = [&] { limpaAnos(wb, PlanilhaEDZera, p, {{66, 78}}, 4, 7); };
    auto receitasS = [&] {
        limpaAnos(wb, PlanilhaEDZera, p, {{101, 110}}, 5, 8);
        limpaAnos(wb, PlanilhaEDZera, p, {{101, 110}}, 11, 14);
    };
    return protegido("EDSimplificado", "SimpZeraEDsPerPlan", [&] {
        if (chave.isEmpty()) {
            pessoalS();
            autonomosS();
            custosS();
            receitasS();
            recalculaFinanciamentos(wb, p);
            return;
        }
        // The simplified routine has no branch for ESTCAP or ENTINV, so those keys clear nothing
        // here.
        if (chave == QLatin1String("ENTMOD") || chave == QLatin1String("ENTMOI"))
            pessoalS();
        else if (chave == QLatin1String("AUTONOMOS"))
            autonomosS();
        else if (chave == QLatin1String("ENTCUSFIX"))
            custosS();
        else if (chave == QLatin1String("ENTREC"))
            receitasS();
    });
}
