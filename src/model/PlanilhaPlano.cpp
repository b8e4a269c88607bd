#include "model/PlanilhaPlano.h"

#include "foundation/mdlPlanFunc.h"
#include "model/ErroModelo.h"

bool PlanilhaPlano::CarWorkBook(const QString& valor)
{
    if (!LoadWBook(m_arquivoModelo, m_pasta))
        return false;
    return DPPFromTAG(m_pasta, valor, PlanilhaEntradaDados);
}

namespace {
void confereFolha(const bv::sheet::Workbook& pasta, int planilha)
{
    if (planilha < 1 || planilha > pasta.NumSheets())
        throw ErroNumerado(erro::IndiceForaDoIntervalo, QStringLiteral("Planilha inexistente"));
}
} // namespace

void PlanilhaPlano::EntrySRC(int planilha, int linha, int coluna, const QString& texto)
{
    confereFolha(m_pasta, planilha);
    m_pasta.SetEntrySRC(planilha, linha, coluna, texto);
}

void PlanilhaPlano::TextSRC(int planilha, int linha, int coluna, const QString& texto)
{
    confereFolha(m_pasta, planilha);
    m_pasta.SetTextSRC(planilha, linha, coluna, texto);
}

std::optional<QString> PlanilhaPlano::EntradaDados()
{
    // A readable sheet always gives 400 rows of fields; "" is a failure.
    const QString texto = TAGsFromDPP(m_pasta, PlanilhaEntradaDados);
    if (texto.isEmpty())
        return std::nullopt;
    return texto;
}
