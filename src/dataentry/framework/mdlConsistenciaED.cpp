#include "dataentry/framework/mdlConsistenciaED.h"

#include "app/TMain.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "model/AddIn_IEntDadProxy.h"
#include "model/TDAOBravento.h"
#include "model/TItemSumario.h"
#include "model/TTopico.h"
#include "platform/sheet/Workbook.h"

using bv::sheet::Workbook;
using formaplanilha::protegido;

namespace {

// The hourglass and, for a check of all screens, the main window disabled
// for the length of the run; both come back on every path.
class EsperaVerificacao {
public:
    EsperaVerificacao(IJanelasPlano* j, bool desabilita) : m_j(j), m_desabilita(desabilita)
    {
        if (!m_j)
            return;
        if (m_desabilita)
            m_j->HabilitaJanela(false);
        m_j->Ampulheta(true);
    }
    ~EsperaVerificacao()
    {
        if (!m_j)
            return;
        m_j->Ampulheta(false);
        if (m_desabilita)
            m_j->HabilitaJanela(true);
    }
    EsperaVerificacao(const EsperaVerificacao&) = delete;
    EsperaVerificacao& operator=(const EsperaVerificacao&) = delete;

private:
    IJanelasPlano* m_j;
    bool m_desabilita;
};

// Checks one topic's screen into the list: its findings, the "all
// consistent" line when there are none, then the topic's heading.
void verifica(TItemSumario& item, IFormularioED& tela, TInconsistencia& lista)
{
    if (tela.ConsistenciaCompleta(true, &lista))
        lista.AddInconsistencia(QString::fromUtf8(TodosConsistentes), QString(), 0, 2);
    const auto topico = item.Topico();
    const QString codigo = topico ? topico->codigo() : QString();
    lista.AddInconsistencia(item.Titulo(), codigo, codigo.toLong(), 1);
}

IFormularioED* telaDe(AddIn_IEntDadProxy& contrato, TItemSumario& item)
{
    IFormularioED* tela = contrato.GetFormularioEntradaDeDados(item.EntradaDadosKey(), false);
    if (!tela)
        throw std::runtime_error("O tópico não tem tela de entrada de dados.");
    return tela;
}

} // namespace

std::unique_ptr<TInconsistencia> ConEntDad()
{
    auto lista = std::make_unique<TInconsistencia>();
    TMain* m = MainObjectED();
    if (!m || !m->PlanoAberto())
        return lista;
    EsperaVerificacao espera(m->Janelas(), false);
    const bool ok = protegido("EntDat", "ConEntDad", [&] {
        const auto item = m->ItemAtual();
        if (!item || item->Classe() != QLatin1String("E"))
            return;
        AddIn_IEntDadProxy* contrato = m->DaoBravento() ? m->DaoBravento()->EntradasDeDados() : nullptr;
        if (!contrato)
            throw std::runtime_error("O modelo do plano não tem entrada de dados.");
        verifica(*item, *telaDe(*contrato, *item), *lista);
    });
    return ok ? std::move(lista) : nullptr;
}

std::unique_ptr<TInconsistencia> ConEntDadTodas(AddIn_IEntDadProxy& contrato)
{
    TMain* m = MainObjectED();
    if (!m || !m->PlanoAberto())
        return nullptr;
    auto lista = std::make_unique<TInconsistencia>();
    int verificados = 0;
    EsperaVerificacao espera(m->Janelas(), true);
    const bool ok = protegido("EntDat", "ConEntDad", [&] {
        TSumario* sumario = m->Sumario();
        if (!sumario)
            return;
        // Each topic's entries go in front of the list: walking the outline
        // from the bottom up leaves it reading from the top down.
        for (long p = sumario->Count(); p >= 1; --p) {
            const auto& item = sumario->Item(p);
            if (!item || item->Classe() != QLatin1String("E"))
                continue;
            IFormularioED* tela = telaDe(contrato, *item);
            tela->SetProxy(&contrato);
            if (!item->LoadForm() && !tela->LeDadosPlanilha())
                throw std::runtime_error("Não foi possível ler a tela de entrada de dados.");
            verifica(*item, *tela, *lista);
            ++verificados;
        }
    });
    if (!ok || verificados == 0)
        return nullptr;
    return lista;
}

bool PrePlanAux(const Workbook& origem, Workbook& destino, int primeiraPastaED)
{
    return protegido("EntDat", "PrePlanAux", [&] {
        destino.copyAll(origem);
        const int antes = std::max(0, primeiraPastaED - 1);
        if (antes > 0)
            destino.DeleteSheets(1, std::min(antes, destino.NumSheets() - 1));
        if (destino.NumSheets() > 2)
            destino.DeleteSheets(destino.NumSheets() - 1, 2);
    });
}

bool AtualizaPlanilhasED(Workbook& origem, Workbook& destino, int primeiraPastaED)
{
    const int d = destino.NumSheets() - origem.NumSheets() - 2;
    if (d > 0)
        origem.InsertSheets(1, d);
    bv::sheet::BatchUpdate lote(destino);
    for (int s = primeiraPastaED; s <= origem.NumSheets() && s <= destino.NumSheets(); ++s) {
        const int linhas = origem.lastRow(s), colunas = origem.lastCol(s);
        if (linhas > 0 && colunas > 0)
            destino.CopyRangeEx(s, 1, 1, origem, s, 1, 1, linhas, colunas);
    }
    return true;
}
