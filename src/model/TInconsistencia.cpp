#include "model/TInconsistencia.h"

#include "model/ErroModelo.h"

void TInconsistencia::AddInconsistencia(const QString& P_descricao, const QString& P_key, long P_Codigo,
                                        int P_ImageIndex)
{
    auto item = std::make_shared<TItemInconsistencia>();
    item->Descricao = P_descricao;
    item->Key = P_key;
    item->codigo = P_Codigo;
    item->ImageIndex = P_ImageIndex;
    m_itens.insert(m_itens.begin(), std::move(item));
}

std::shared_ptr<TItemInconsistencia> TInconsistencia::Item(long P_Item) const
{
    if (P_Item < 1 || P_Item > Count())
        throw ErroNumerado(erro::IndiceForaDoIntervalo,
                           QStringLiteral("Posição fora da lista de inconsistências"));
    return m_itens[static_cast<size_t>(P_Item - 1)];
}

int ContaInconsistencias(const TInconsistencia& lista)
{
    int n = 0;
    for (long k = 1; k <= lista.Count(); ++k)
        if (lista.Item(k)->ImageIndex == 3)
            ++n;
    return n;
}
