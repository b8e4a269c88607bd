#include "dataentry/framework/clsEntDadProxy.h"

#include "app/TMain.h"
#include "dataentry/framework/FormularioED.h"
#include "dataentry/framework/mdlAnosPlanilha.h"
#include "dataentry/framework/mdlConsistenciaED.h"
#include "dataentry/framework/mdlEscondeLinhas.h"
#include "dataentry/framework/mdlFormaPlanilha.h"
#include "dataentry/framework/mdlZeraPeriodo.h"
#include "model/TModelo.h"
#include "model/TPlano.h"

#include <algorithm>

using bv::sheet::Workbook;
using namespace formaplanilha;

namespace {

int periodoValido(int p)
{
    return std::clamp(p, 0, 4);
}

// Runs the per-sheet step on every listed sheet, each found by name: a
// missing sheet is handed -1, its step reports it, and the next ones run.
// The current sheet is the same afterwards.
template <typename Passo> bool porPlanilha(Workbook& wb, const QStringList& nomes, Passo passo)
{
    MantemPlanilha mantem(wb);
    bool ok = true;
    for (const QString& nome : nomes)
        ok = passo(Planilha(wb, nome)) && ok;
    return ok;
}

template <typename Passo> bool todasPlanilhas(Workbook& wb, Passo passo)
{
    MantemPlanilha mantem(wb);
    const int n = wb.NumSheets();
    bool ok = true;
    for (int s = 1; s <= n; ++s)
        ok = passo(s) && ok;
    return ok;
}

} // namespace

// --- both families -------------------------------------------------------------------

clsEntDadProxyComum::clsEntDadProxyComum(const std::vector<TelaED>& telas, bool avisaChaveDesconhecida)
    : m_registro(telas, avisaChaveDesconhecida)
{}

int clsEntDadProxyComum::PrimeiraPastaED() const
{
    TMain* m = MainObject();
    const auto plano = m && m->PlanoAberto() ? m->Plano() : nullptr;
    return plano && plano->Modelo() ? plano->Modelo()->EntradaDadosPasta() : 0;
}

bool clsEntDadProxyComum::PlanoAtual(Workbook*& wb, ProdutosPlano& prod, int& periodo) const
{
    TMain* m = MainObject();
    if (!m || !m->Carregado() || !m->PlanoAberto())
        return false;
    const auto plano = m->Plano();
    wb = m->Planilha();
    if (!plano || !wb || wb->NumSheets() == 0)
        return false;
    prod.q = plano->QTDProdutos();
    prod.m = plano->Modelo() ? plano->Modelo()->NumeroMaximoProdutos() : prod.q;
    periodo = periodoValido(plano->PeriodoPlanejamento());
    return true;
}

void clsEntDadProxyComum::MensagemEntradaDeDadosAtivada()
{
    TMain* m = MainObject();
    if (!m)
        return;
    if (const auto item = m->ItemAtual())
        item->SetSincronizado(false);
    m->EventoEdicao_Change();
}

IFormularioED* clsEntDadProxyComum::GetFormularioEntradaDeDados(const QString& P_key, bool P_Novo)
{
    FormularioED* f = m_registro.Cria(P_key, P_Novo);
    if (f)
        f->SetProxy(this);
    return f;
}

IFormularioED* clsEntDadProxyComum::GetFormularioConsulta(const QString& P_key)
{
    FormularioED* f = m_registro.Consulta(P_key);
    if (f)
        f->SetProxy(this);
    return f;
}

bool clsEntDadProxyComum::AtualizaED(Workbook& P_F1Ori, Workbook& P_F1Dest)
{
    return AtualizaPlanilhasED(P_F1Ori, P_F1Dest, PrimeiraPastaED());
}

bool clsEntDadProxyComum::PreparaPlanilhaED(Workbook& P_F1Ori, Workbook& P_F1Dest)
{
    return PrePlanAux(P_F1Ori, P_F1Dest, PrimeiraPastaED());
}

std::unique_ptr<TInconsistencia> clsEntDadProxyComum::ConsisteED(bool)
{
    return ConEntDad();
}

std::unique_ptr<TInconsistencia> clsEntDadProxyComum::ConsisteTodasED()
{
    return ConEntDadTodas(*this);
}

// --- detailed family ---------------------------------------------------------------------

bool AddUni_clsEntDadProxy::EscondeLinhasColunasNaoUsadas(bool P_EscondeProdutos, bool P_EscondeEmprestimos)
{
    Workbook* wb = nullptr;
    ProdutosPlano prod;
    int p = 0;
    if (!PlanoAtual(wb, prod, p))
        return true;
    MantemPlanilha mantem(*wb);
    return EscLinCol(*wb, prod, P_EscondeProdutos, P_EscondeEmprestimos);
}

bool AddUni_clsEntDadProxy::EscondeLinhasImpressaoPlanilha(Workbook& P_Planilha)
{
    Workbook* plano = nullptr;
    ProdutosPlano prod;
    int p = 0;
    if (!PlanoAtual(plano, prod, p))
        prod = ProdutosPlano{};
    MantemPlanilha mantem(P_Planilha);
    // The expense step traps nothing: its failure is reported here rather
    // than left to the print command.
    const bool ok = protegido("EDUniversal", "EscLinImpressao", [&] { EscLinImpressao(P_Planilha, prod); });
    // The yearly summaries leave out what the months leave out (a sheet the
    // workbook lacks is the year steps' to report).
    return porPlanilha(P_Planilha, ListaAnosA(),
                       [&](int s) { return s < 1 || EscResumoLinhas(P_Planilha, s); }) &&
           ok;
}

bool AddUni_clsEntDadProxy::EscondeLinhasOcultas(Workbook& P_Planilha)
{
    return EscLinOcultas(P_Planilha, Planilha(P_Planilha, QStringLiteral("Projeção Fluxo de Caixa")), 42, 53);
}

// Besides the projections of the lists, the sheets without a yearly
// summary keep the years of the period as on screen, and the loans' years,
// which run down the rows, follow the period too: no year beyond the plan
// is shown or printed.
bool AddUni_clsEntDadProxy::EscondeAnosVisualizacao(Workbook& P_Planilha, int P_Periodo)
{
    const int p = periodoValido(P_Periodo);
    const bool a = porPlanilha(P_Planilha, ListaAnosA(), [&](int s) { return EscAnoVisu(P_Planilha, s, p); });
    const bool b =
        porPlanilha(P_Planilha, ListaAnosSemResumo(), [&](int s) { return EscAnoVisu(P_Planilha, s, p); });
    return porPlanilha(P_Planilha, ListaAnosLinhas(),
                       [&](int s) { return EscAnoLinhas(P_Planilha, s, p); }) &&
           a && b;
}

bool AddUni_clsEntDadProxy::EscondeAnosPerPlanejamentoImpressao(Workbook& P_Planilha, int P_Periodo)
{
    const int p = periodoValido(P_Periodo);
    const bool a =
        porPlanilha(P_Planilha, ListaAnosA(), [&](int s) { return EscAnoVisuPerPlan(P_Planilha, s, p); });
    const bool b =
        porPlanilha(P_Planilha, ListaAnosSemResumo(), [&](int s) { return EscAnoVisu(P_Planilha, s, p); });
    return porPlanilha(P_Planilha, ListaAnosLinhas(),
                       [&](int s) { return EscAnoLinhas(P_Planilha, s, p); }) &&
           a && b;
}

bool AddUni_clsEntDadProxy::EscondeAnosImpressao(Workbook& P_Planilha, int P_Periodo)
{
    const int p = periodoValido(P_Periodo);
    const bool a =
        porPlanilha(P_Planilha, ListaAnosB(), [&](int s) { return EscAnoImpressao(P_Planilha, s, p); });
    const bool b = porPlanilha(P_Planilha, ListaAnosSemResumo(),
                               [&](int s) { return EscAnoImpressao(P_Planilha, s, p); });
    // The first year alone.
    return porPlanilha(P_Planilha, ListaAnosLinhas(),
                       [&](int s) { return EscAnoLinhas(P_Planilha, s, 0); }) &&
           a && b;
}

// The yearly totals alone on every projection: the scenarios, which have
// their yearly summary like the others, leave their months out too.
bool AddUni_clsEntDadProxy::EscondeMesesImpressao(Workbook& P_Planilha, int P_Periodo)
{
    const int p = periodoValido(P_Periodo);
    const bool a =
        porPlanilha(P_Planilha, ListaAnosB(), [&](int s) { return EscAnoVisuMeses(P_Planilha, s, p); });
    return porPlanilha(P_Planilha, ListaAnosSemResumo(),
                       [&](int s) { return EscAnoVisuMeses(P_Planilha, s, p); }) &&
           a;
}

bool AddUni_clsEntDadProxy::EscondeTituloVisualizacao(Workbook& P_Planilha, bool P_Esconde)
{
    return todasPlanilhas(P_Planilha, [&](int s) { return EscTitVis(P_Planilha, s, P_Esconde); });
}

bool AddUni_clsEntDadProxy::ZeraEDsPerPlanejamento()
{
    Workbook* wb = nullptr;
    ProdutosPlano prod;
    int p = 0;
    if (!PlanoAtual(wb, prod, p))
        return true;
    return ZeraEDsPerPlan(*wb, p);
}

// --- simplified family ----------------------------------------------------------------------

bool AddSimp_clsEntDadProxy::EscondeLinhasColunasNaoUsadas(bool, bool)
{
    Workbook* wb = nullptr;
    ProdutosPlano prod;
    int p = 0;
    if (!PlanoAtual(wb, prod, p))
        return true;
    MantemPlanilha mantem(*wb);
    return SimpEscLinCol(*wb, prod);
}

bool AddSimp_clsEntDadProxy::EscondeLinhasImpressaoPlanilha(Workbook& P_Planilha)
{
    Workbook* plano = nullptr;
    ProdutosPlano prod;
    int p = 0;
    if (!PlanoAtual(plano, prod, p))
        prod = ProdutosPlano{};
    MantemPlanilha mantem(P_Planilha);
    return protegido("EDSimplificado", "EscLinImpressao", [&] { SimpEscLinImpressao(P_Planilha, prod); });
}

bool AddSimp_clsEntDadProxy::EscondeAnosVisualizacao(Workbook& P_Planilha, int P_Periodo)
{
    const int p = periodoValido(P_Periodo);
    return porPlanilha(P_Planilha, ListaAnosSimplificado(),
                       [&](int s) { return EscAnoVisu(P_Planilha, s, p); });
}

// The yearly sheets have no month block to trade for a yearly summary:
// printed by period they show the period's years, as on screen.
bool AddSimp_clsEntDadProxy::EscondeAnosPerPlanejamentoImpressao(Workbook& P_Planilha, int P_Periodo)
{
    return EscondeAnosVisualizacao(P_Planilha, P_Periodo);
}

bool AddSimp_clsEntDadProxy::EscondeAnosImpressao(Workbook& P_Planilha, int P_Periodo)
{
    const int p = periodoValido(P_Periodo);
    return porPlanilha(P_Planilha, ListaAnosSimplificado(),
                       [&](int s) { return EscAnoImpressao(P_Planilha, s, p); });
}

bool AddSimp_clsEntDadProxy::EscondeTituloVisualizacao(Workbook& P_Planilha, bool P_Esconde)
{
    return todasPlanilhas(P_Planilha, [&](int s) { return SimpEscTitVis(P_Planilha, s, P_Esconde); });
}

bool AddSimp_clsEntDadProxy::ZeraEDsPerPlanejamento()
{
    Workbook* wb = nullptr;
    ProdutosPlano prod;
    int p = 0;
    if (!PlanoAtual(wb, prod, p))
        return true;
    return SimpZeraEDsPerPlan(*wb, p);
}
