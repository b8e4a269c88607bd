// Navigation of the open plan: the navigator's nodes built from the
// summary, and the moves from topic to topic (by position, by topic code,
// first, last, next, previous), which write the topic being left back,
// load the one reached and keep the navigator's bold and highlighted node
// on it; opening and collapsing the navigator's branches.
#include "app/TMain.h"
#include "app/TMainApoio.h"
#include "foundation/MTrataErro.h"
#include "model/ErroModelo.h"
#include "model/Sumario.h"
#include "model/TItem.h"

#include <set>

using tmain::Ampulheta;

std::vector<NoNavegador> TMain::NosDoSumario()
{
    std::vector<NoNavegador> nos;
    TSumario* s = Sumario();
    if (!s)
        return nos;
    std::set<QString> incluidos;
    for (const auto& linha : *s) {
        NoNavegador no;
        no.chave = linha->Key();
        no.titulo = linha->TituloCompleto();
        no.classe = linha->Classe();
        no.cabecalho = linha->Tipo() == QStringLiteral("P");
        no.statusEdicao = linha->StatusEdicao();
        // The nearest ascendant that the summary holds.
        std::shared_ptr<TItem> pai = linha->ItemModelo() ? linha->ItemModelo()->Pai() : nullptr;
        while (pai) {
            if (incluidos.count(pai->Key())) {
                no.chavePai = pai->Key();
                break;
            }
            pai = pai->Pai();
        }
        incluidos.insert(no.chave);
        nos.push_back(no);
    }
    return nos;
}

bool TMain::NavegadorCarrega()
{
    if (!m_janelas)
        return false;
    if (!Sumario())
        return false;
    if (!m_janelas->CarregaNavegador(NosDoSumario()))
        return false;
    NavegadorMoverPrimeiro();
    return true;
}

bool TMain::NavegadorMoverPara(int P_Indice, bool P_ForcarPosicionamento)
{
    bool resultado = true;
    IJanelasPlano* j = m_janelas;
    try {
        Ampulheta ampulheta(j);
        TSumario* s = Sumario();
        const long total = s ? s->Count() : 0;
        if (P_Indice < 1 || P_Indice > total) {
            resultado = false;
        } else {
            const bool mover =
                !m_itemAtual || P_Indice != m_itemAtual->OrdemSumario() || P_ForcarPosicionamento;
            if (mover) {
                // A change of the screen being left that its check has not
                // seen yet is checked now, before another topic is current.
                if (m_itemAtual && j && m_itemAtual->Classe() == ClasseTopico::EntradaDados &&
                    j->VerificacaoPendente())
                    ConsisteEntradaDeDados(ModoConsistencia::Silencioso, AlcanceConsistencia::TelaAtual);
                if (m_itemAtual)
                    ItemSincroniza();
                if (m_itemAtual && j && m_itemAtual->Classe() == ClasseTopico::Texto)
                    m_posicoesTexto[m_itemAtual->Key()] = j->TextoPosicao();
                if (j) {
                    j->DefineDestaque(0);
                    j->LimpaSelecaoNavegador();
                    j->DefineNegrito(m_itemAtual ? m_itemAtual->OrdemSumario() : 1, false);
                    j->DefineNegrito(P_Indice, true);
                }
                m_itemAtual = s->Item(static_cast<long>(P_Indice));
                if (!ItemCarregar()) {
                    resultado = false;
                } else if (j) {
                    if (const auto editor = tmain::EditorDaClasse(m_itemAtual->Classe()))
                        j->InterfaceExibeEditor(*editor);
                }
                if (j) {
                    j->DefineNegrito(P_Indice, true);
                    j->ProcessaEventos();
                }
            }
        }
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("NavMovPara"), 0, NumeroErro(e));
        resultado = false;
    }
    // A failed move leaves every editor disabled, so that nothing can be
    // typed where it would not be stored; TMain.Edicao is left as the load
    // restored it.
    if (j) {
        if (j->TextoHabilitado() != resultado)
            j->TextoHabilita(resultado);
        j->PlanilhaHabilita(resultado);
        j->EntradaDadosHabilita(resultado);
    }
    return resultado;
}

bool TMain::NavegadorMoverParaTopico(qint64 P_CodigoTopico)
{
    try {
        TSumario* s = Sumario();
        if (!s)
            return false;
        for (long k = 1; k <= s->Count(); ++k) {
            const auto& linha = s->Item(k);
            std::shared_ptr<TItem> item = linha->ItemModelo();
            if (item && static_cast<qint64>(item->codigo()) == P_CodigoTopico) {
                NavegadorMoverPara(static_cast<int>(k), true);
                return true;
            }
        }
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("NavMovCodigo"), 0, NumeroErro(e));
    }
    return false;
}

void TMain::NavegadorMoverPrimeiro()
{
    NavegadorMoverPara(1);
    NavegadorMoverAcerta(1);
}

void TMain::NavegadorMoverUltimo()
{
    TSumario* s = Sumario();
    const int n = s ? static_cast<int>(s->Count()) : 0;
    NavegadorMoverPara(n);
    NavegadorMoverAcerta(n);
}

bool TMain::NavegadorMoverAvancar()
{
    if (!m_itemAtual)
        return false;
    if (!NavegadorMoverPara(m_itemAtual->OrdemSumario() + 1))
        return false;
    NavegadorMoverAcerta(m_itemAtual->OrdemSumario());
    return true;
}

bool TMain::NavegadorMoverAnterior()
{
    if (!m_itemAtual)
        return false;
    if (!NavegadorMoverPara(m_itemAtual->OrdemSumario() - 1))
        return false;
    NavegadorMoverAcerta(m_itemAtual->OrdemSumario());
    return true;
}

void TMain::NavegadorMoverAcerta(int P_Indice)
{
    TSumario* s = m_loadSum ? m_sumario.get() : nullptr;
    if (!s || !m_janelas || P_Indice < 1 || P_Indice > s->Count())
        return;
    m_janelas->DefineNegrito(P_Indice, true);
    m_janelas->DefineDestaque(P_Indice);
}

bool TMain::NavegadorAbrirAll()
{
    if (!m_janelas)
        return false;
    m_janelas->ExpandeNavegador();
    return true;
}

bool TMain::NavegadorFecharAll()
{
    // Only the branch down to the current topic stays open: without a
    // current topic there is no such branch to keep.
    if (!m_itemAtual) {
        TrataErro(erro::ObjetoNaoDefinido, QStringLiteral("Navegador"), QStringLiteral("FecNav"));
        return false;
    }
    if (!m_janelas)
        return false;
    m_janelas->RecolheNavegador(m_itemAtual->OrdemSumario());
    return true;
}

void TMain::NavegadorCollapse(int indice)
{
    TSumario* s = m_loadSum ? m_sumario.get() : nullptr;
    if (!s || !m_itemAtual || indice < 1 || indice > s->Count())
        return;
    const auto& no = s->Item(static_cast<long>(indice));
    if (no.get() == m_itemAtual.get()) {
        NavegadorMoverPara(indice);
        return;
    }
    // Does the current topic lie in the collapsed node's branch?
    std::shared_ptr<TItem> pai = m_itemAtual->ItemModelo() ? m_itemAtual->ItemModelo()->Pai() : nullptr;
    const QString chave = no->Key();
    while (pai) {
        if (pai->Key() == chave) {
            NavegadorMoverPara(indice);
            return;
        }
        pai = pai->Pai();
    }
}
