#include "dataentry/framework/mdlFormaPlanilha.h"

#include "foundation/MTrataErro.h"
#include "foundation/mdlPlanFunc.h"
#include "model/ErroModelo.h"

namespace formaplanilha {

int Planilha(const bv::sheet::Workbook& wb, const QString& nome)
{
    return int(NumeroPlanilhaPorNome(wb, nome));
}

void Linhas(bv::sheet::Workbook& wb, int primeira, int ultima, bool esconde)
{
    if (primeira < 1 || ultima < primeira)
        return;
    wb.SetRowHidden(primeira, ultima, esconde);
}

void Colunas(bv::sheet::Workbook& wb, int primeira, int ultima, bool esconde)
{
    if (primeira < 1 || ultima < primeira)
        return;
    wb.SetColHidden(primeira, ultima, esconde);
}

void Relata(const std::exception& e, const char* modulo, const char* processo)
{
    // The engine's errors carry its own numbers (a missing sheet, a cell
    // outside the sheet); the rest map as everywhere else.
    long numero = NumeroErro(e);
    if (const auto* s = dynamic_cast<const bv::sheet::SheetError*>(&e))
        numero = s->code;
    TrataErro(numero, QLatin1String(modulo), QLatin1String(processo), 0, QString::fromUtf8(e.what()));
}

void RelataDesconhecido(const char* modulo, const char* processo)
{
    TrataErro(0, QLatin1String(modulo), QLatin1String(processo), 0);
}

} // namespace formaplanilha
