/*
 * Implements the summary line and two of TSumario's position lookups. load stores the pair of
 * template and plan items and marks the line loaded. After that, each accessor passes testa and
 * then forwards to one of the two items: outline data, texts and relations come from the template
 * item, while status, value and edit status go to the plan item. Children and descendants are the
 * template item's, narrowed to the keys the summary holds and cached on first use.
 */
#include "model/TItemSumario.h"

#include "foundation/MTrataErro.h"
#include "model/ErroModelo.h"
#include "model/EstadoItemPlano.h"
#include "model/TItem.h"
#include "model/TTopico.h"

namespace {
const QString ModuloItemSumario = QStringLiteral("TItemSumario");
} // namespace

TItemSumario::~TItemSumario() = default;

void TItemSumario::ErroClasse(const char* processo, int tipo, long numero)
{
    TrataErroClasse(ModuloItemSumario, QLatin1String(processo), tipo, numero);
}

// Every accessor except Update fails with number 2 until load has run.
bool TItemSumario::testa(const char* processo)
{
    if (m_carregado)
        return true;
    ErroClasse(processo, 1, 2);
    return false;
}

// Earlier filtered caches are dropped, because the new pair or summary may narrow them
// differently.
void TItemSumario::load(TDAOBravento* P_DAOBravento, std::shared_ptr<TItem> P_ItemModelo,
                        std::shared_ptr<TItem> P_ItemPlano, qint16 P_OrdSum, const TSumario* P_Sumario)
{
    m_dao = P_DAOBravento;
    m_modelo = std::move(P_ItemModelo);
    m_plano = std::move(P_ItemPlano);
    m_ordem = P_OrdSum;
    m_sumario = P_Sumario;
    m_filhos.reset();
    m_descendentes.reset();
    m_carregado = true;
}

qint16 TItemSumario::OrdemModelo()
{
    return testa("GetOrdMod") ? m_modelo->Ordem() : qint16(0);
}
qint16 TItemSumario::OrdemSumario()
{
    return testa("GetOrdSum") ? m_ordem : qint16(0);
}
qint16 TItemSumario::Nivel()
{
    return testa("GetNivel") ? m_modelo->Nivel() : qint16(0);
}
QString TItemSumario::Tipo()
{
    return testa("GetTipo") ? m_modelo->Tipo() : QString();
}

// Class, name and data-entry key come from the template item's topic, while Topico returns the
// plan item's topic.
ClasseTopico TItemSumario::Classe()
{
    if (!testa("GetClasse"))
        return ClasseTopico::Nenhuma;
    const auto t = m_modelo->Topico();
    return t ? t->Classe() : ClasseTopico::Nenhuma;
}

QString TItemSumario::EntradaDadosKey()
{
    if (!testa("GetEntDadkey"))
        return QString();
    const auto t = m_modelo->Topico();
    return t ? t->EntradaDadosKey() : QString();
}

bool TItemSumario::LoadForm()
{
    return testa("getLoadForm") ? m_loadForm : false;
}
void TItemSumario::SetLoadForm(bool P_Valor)
{
    if (testa("LetLoadForm"))
        m_loadForm = P_Valor;
}

std::unique_ptr<ColecaoItens> TItemSumario::restringe(ColecaoItens* todos, const char* processo)
{
    try {
        auto r = std::make_unique<ColecaoItens>();
        if (todos) {
            for (const auto& item : *todos) {
                const QString k = item->Key();
                if (m_sumario && m_sumario->Existe(k))
                    r->Add(k, item);
            }
        }
        return r;
    } catch (const std::exception& e) {
        ErroClasse(processo, 0, NumeroErro(e));
        return nullptr;
    }
}

ColecaoItens* TItemSumario::Filhos()
{
    if (!testa("GetFil"))
        return nullptr;
    // A null result after a failure is not cached, so the next call tries again.
    if (!m_filhos)
        m_filhos = restringe(m_modelo->Filhos(), "CarFilhos");
    return m_filhos.get();
}

ColecaoItens* TItemSumario::Descendentes()
{
    if (!testa("GetDesc"))
        return nullptr;
    if (!m_descendentes)
        m_descendentes = restringe(m_modelo->Descendentes(), "CarDes");
    return m_descendentes.get();
}

std::shared_ptr<TItem> TItemSumario::Pai()
{
    return testa("GetPai") ? m_modelo->Pai() : nullptr;
}
QString TItemSumario::Key()
{
    return testa("GetKey") ? m_modelo->Key() : QString();
}
ColecaoItens* TItemSumario::Ascendentes()
{
    return testa("GetAsc") ? m_modelo->Ascendentes() : nullptr;
}
std::shared_ptr<TItem> TItemSumario::Raiz()
{
    return testa("GetRaiz") ? m_modelo->Raiz() : nullptr;
}

QString TItemSumario::Nome()
{
    if (!testa("GetNome"))
        return QString();
    const auto t = m_modelo->Topico();
    return t ? t->Nome() : QString();
}

StatusTopico TItemSumario::StatusEdicao()
{
    return testa("GetStaEdi") ? m_plano->StatusEdicao() : StatusTopico::Nenhum;
}

void TItemSumario::SetStatusEdicao(StatusTopico P_Valor)
{
    if (testa("LetStaEdi"))
        m_plano->SetStatusEdicao(P_Valor);
}

QVariant TItemSumario::Valor()
{
    return testa("GetVal") ? m_plano->Valor() : QVariant();
}
void TItemSumario::SetValor(const QVariant& P_Valor)
{
    if (testa("LetVal"))
        m_plano->SetValor(P_Valor);
}

std::shared_ptr<TTopico> TItemSumario::Topico()
{
    return testa("GetTop") ? m_plano->Topico() : nullptr;
}
QString TItemSumario::Orientacao()
{
    return testa("GetOri") ? m_modelo->Orientacao() : QString();
}
QString TItemSumario::Exemplo()
{
    return testa("GetExe") ? m_modelo->Exemplo() : QString();
}

// The plan's own title wins only when it is non-empty and differs from the template's: plan
// "Sales" over template "Vendas" gives "Sales", and an empty plan title gives "Vendas".
QString TItemSumario::Titulo()
{
    if (!testa("GetTit"))
        return QString();
    const QString proprio = m_plano->Titulo();
    const QString modelo = m_modelo->Titulo();
    return !proprio.isEmpty() && proprio != modelo ? proprio : modelo;
}

// An own title is shown with the template title in brackets, e.g. "Sales [Vendas]"; otherwise only
// the template title is shown.
QString TItemSumario::TituloCompleto()
{
    if (!testa("GetTitComp"))
        return QString();
    const QString proprio = m_plano->Titulo();
    const QString modelo = m_modelo->Titulo();
    if (proprio.isEmpty() || proprio == modelo)
        return modelo;
    return proprio + QStringLiteral(" [") + modelo + QLatin1Char(']');
}

QString TItemSumario::ContextID()
{
    return testa("GetHelpID") ? m_modelo->ContextID() : QString();
}
QString TItemSumario::TimeStamp()
{
    return testa("GetTStamp") ? m_plano->TimeStamp() : QString();
}
std::shared_ptr<TItem> TItemSumario::ItemModelo()
{
    return testa("GetItMod") ? m_modelo : nullptr;
}
std::shared_ptr<TItem> TItemSumario::ItemPlano()
{
    return testa("GetItPln") ? m_plano : nullptr;
}
bool TItemSumario::Sincronizado()
{
    return testa("GetSinc") ? m_sincronizado : false;
}
void TItemSumario::SetSincronizado(bool P_Sinc)
{
    if (testa("LetSinc"))
        m_sincronizado = P_Sinc;
}
StatusObjeto TItemSumario::Status()
{
    return testa("GetSta") ? m_plano->Status() : StatusObjeto();
}
void TItemSumario::SetStatus(StatusObjeto P_Status)
{
    if (testa("LetSta"))
        m_plano->setStatus(P_Status);
}

// A null value from the template item, as when its own check fails, converts to 0.
qint32 TItemSumario::Pasta()
{
    if (!testa("GetPas"))
        return 0;
    return m_modelo->Pasta().toInt();
}

// Not gated by testa: a line without a plan item returns false; otherwise the plan item's own
// checks decide.
bool TItemSumario::Update()
{
    return m_plano && m_plano->Update();
}

// Positions count from 1, as in the summary.
int TSumario::NivelLinha(int posicao) const
{
    return Item(posicao)->Nivel();
}

// Null when the line has no plan item or has not been loaded.
EstadoItemPlano* TSumario::EstadoPlano(int posicao) const
{
    const auto item = Item(posicao)->ItemPlano();
    return item ? &item->EstadoPlano() : nullptr;
}
