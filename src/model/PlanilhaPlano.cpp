#include "model/PlanilhaPlano.h"

#include "foundation/mdlPlanFunc.h"
#include "model/ErroModelo.h"

bool PlanilhaPlano::CarWorkBook(const QString& valor)
{
    if (!LoadWBook(m_arquivoModelo, m_pasta))
        return false;
    return DPPFromTAG(m_pasta, valor, PlanilhaEntradaDados);
}

void PlanilhaPlano::EntrySRC(int planilha, int linha, int coluna, const QString& texto)
{
    if (planilha < 1 || planilha > m_pasta.NumSheets())
        throw ErroNumerado(erro::IndiceForaDoIntervalo, QStringLiteral("Planilha inexistente"));
    m_pasta.SetEntrySRC(planilha, linha, coluna, texto);
}

std::optional<QString> PlanilhaPlano::EntradaDados()
{
    // A readable sheet always gives 400 rows of fields; "" is a failure.
    const QString texto = TAGsFromDPP(m_pasta, PlanilhaEntradaDados);
    if (texto.isEmpty())
        return std::nullopt;
    return texto;
}
