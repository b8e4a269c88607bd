/*
 * Implements the outline item of both kinds. load checks that the topic exists in the DAO's topic
 * collection, then reads one row: from the template's TopicoModelo table for kind "M", or from the
 * plan's Informacao table for kind "P". After that, every accessor passes through testa, which
 * reports an error and returns an empty value when load has not succeeded or the kind is wrong.
 * Once a plan item's EstadoItemPlano is loaded, its reads and writes go to that state; until then
 * they use the item's own fields. Parent, children, descendants, ancestors and root are computed
 * on first request and cached until LiberaRelacoes, and guidance and example texts are located
 * once and then reached again by bookmark.
 */
#include "model/TItem.h"

#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/mdlStrInt.h"
#include "model/TDAOBravento.h"
#include "model/TTopico.h"

using bv::db::asInteger;
using bv::db::asLong;
using bv::db::asText;

namespace {
const QString ModuloItem = QStringLiteral("TItem");
}

TItem::TItem() = default;

// Any exception from releasing the cached relations is swallowed, because a destructor that let it
// escape would terminate the program.
TItem::~TItem()
{
    try {
        LiberaRelacoes();
    } catch (...) {
    }
}

// Clearing these breaks ownership cycles: a child holds its parent in m_pai while the parent's
// m_filhos holds the child, so neither would be freed without this call.
void TItem::LiberaRelacoes()
{
    m_pai.reset();
    m_raiz.reset();
    m_filhos.reset();
    m_descendentes.reset();
    m_ascendentes.reset();
}

void TItem::ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao)
{
    TrataErroClasse(ModuloItem, processo, tipo, numero, descricao);
}

// Gate for every accessor. It fails with number 2 when load has not succeeded, and with number 8
// when soModelo requires a template item or soPlano requires a plan item and the kind differs;
// each failure is reported under the given process name.
bool TItem::testa(const char* processo, bool soModelo, bool soPlano)
{
    if (!m_carregado) {
        ErroClasse(QString::fromLatin1(processo), 1, 2);
        return false;
    }
    if ((soModelo && m_tipoItem != QLatin1String("M")) || (soPlano && m_tipoItem != QLatin1String("P"))) {
        ErroClasse(QString::fromLatin1(processo), 1, 8);
        return false;
    }
    return true;
}

// Seeks the row keyed by chave1 plus this item's topic code: the template name and code for kind
// M, or the plan key and code for kind P.
bool TItem::Posiciona(bv::db::Table& tabela, const QVariant& chave1)
{
    return PosicionaChave(tabela, {chave1, m_codigo}, ModuloItem);
}

// A missing topic or row returns false without a report and leaves m_carregado as it was; an
// exception is reported and clears m_carregado.
bool TItem::load(TDAOBravento* P_DAOBravento, qint32 P_Topcod, const QString& P_TipoItem,
                 const std::shared_ptr<TModelo>& P_Modelo, const std::shared_ptr<TPlano>& P_Plano,
                 const FonteItemPlano& P_Fonte)
{
    // The kind is upper-cased, so "m" and "p" are accepted as well.
    m_tipoItem = P_TipoItem.toUpper();
    m_codigo = P_Topcod;
    m_dao = P_DAOBravento;
    try {
        if (!m_dao)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Acesso ao banco de modelos não definido"));
        const QString chave = TDAOBravento::ChaveTopico(m_codigo);
        ColecaoTopicos* topicos = m_dao->Topicos();
        if (!topicos || !topicos->Existe(chave))
            return false;
        m_topico = topicos->Item(chave);
        // A null argument keeps the template or plan already held, so a reload may omit them.
        if (P_Modelo)
            m_modelo = P_Modelo;
        if (P_Plano)
            m_plano = P_Plano;

        if (m_tipoItem == QLatin1String("M")) {
            const auto modelo = m_modelo.lock();
            if (!modelo)
                throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Item sem modelo"));
            m_fonte = modelo->TopicoModelo();
            if (!m_fonte)
                throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Modelo não carregado"));
            // A missing TopicoModelo row for this template and code is a plain false, not a
            // reported error.
            if (!Posiciona(*m_fonte, modelo->Nome()))
                return false;
            const bv::db::Table& t = *m_fonte;
            m_tipo = asText(t.value(QStringLiteral("TmdTip")));
            m_ordem = asLong(t.value(QStringLiteral("TmdOrd")));
            m_codPai = asLong(t.value(QStringLiteral("TMdPai")));
            m_nivel = asInteger(t.value(QStringLiteral("TMdNiv")));
            m_minPro = asInteger(t.value(QStringLiteral("TMdMinPro")));
            m_titulo = asText(t.value(QStringLiteral("toptit")));
            const QVariant contexto = t.value(QStringLiteral("TopContextID"));
            // A row without TopContextID aborts the load with error 94 instead of leaving the
            // context empty.
            if (bv::db::isNull(contexto))
                throw ErroNumerado(94, QStringLiteral("TopContextID ausente"));
            m_contextId = asText(contexto);
            m_pasta = asLong(t.value(QStringLiteral("TopPlaInd")));
            const QVariant ori = t.value(QStringLiteral("orinum"));
            const QVariant exe = t.value(QStringLiteral("Exenum"));
            // Null guidance or example numbers become -1, which Orientacao and Exemplo treat as
            // having no text.
            m_oriNum = bv::db::isNull(ori) ? -1 : asLong(ori);
            m_exeNum = bv::db::isNull(exe) ? -1 : asLong(exe);
            // The parent cache is dropped so that a reloaded item looks its parent up again.
            m_pai.reset();
        } else if (m_tipoItem == QLatin1String("P")) {
            m_fonte = P_Fonte.informacao;
            m_sigla = P_Fonte.sigla;
            if (!m_fonte)
                throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Plano sem tabela de informações"));
            if (!Posiciona(*m_fonte, m_sigla))
                return false;
            const bv::db::Table& t = *m_fonte;
            m_statusEdicao = StatusTopicoDoArquivo(asInteger(t.value(QStringLiteral("InfSta"))));
            // The stored title is cut to the maximum length allowed for a plan item title.
            m_titulo = CortaTexto(asText(t.value(QStringLiteral("InfTopTit"))),
                                  EstadoItemPlano::TamanhoMaximoTitulo);
            const ClasseTopico classe = m_topico->Classe();
            const auto modelo = m_modelo.lock();
            // A spreadsheet topic counts as the workbook only when a loaded template names this
            // code as its spreadsheet topic.
            const bool pastaDeTrabalho = classe == ClasseTopico::Planilha && modelo && modelo->carregado() &&
                                         modelo->CodigoTopicoPlanilha() == m_codigo;
            // Text topics and the workbook keep the stored infval; data-entry topics start from an
            // empty string, and other spreadsheets from a null value.
            if (classe == ClasseTopico::Texto || pastaDeTrabalho)
                m_valor = t.value(QStringLiteral("infval"));
            else if (classe == ClasseTopico::EntradaDados)
                m_valor = QString();
            else
                m_valor = QVariant();
            // With a plan given, the row is also loaded into m_estadoPlano, which from then on
            // answers the status, title and value accessors.
            if (P_Fonte.plano)
                m_estadoPlano.carregaLinha(*P_Fonte.plano, m_codigo, NaturezaPlano(classe, m_codigo, modelo.get()),
                                           t.value(QStringLiteral("InfSta")), t.value(QStringLiteral("InfTopTit")),
                                           t.value(QStringLiteral("infval")));
        } else {
            throw ErroNumerado(erro::ChamadaInvalida, QStringLiteral("Tipo de item inválido: ") + P_TipoItem);
        }
        m_carregado = true;
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("Load"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        m_carregado = false;
        return false;
    }
}

// Getters passing true fail on plan items; Titulo, TipoItem, Topico and Key serve both kinds.
QString TItem::Tipo() { return testa("GetTipo", true) ? m_tipo : QString(); }
std::shared_ptr<TModelo> TItem::Modelo() { return testa("GetMod", true) ? m_modelo.lock() : nullptr; }
qint16 TItem::Nivel() { return testa("GetNivel", true) ? static_cast<qint16>(m_nivel) : 0; }
QString TItem::Titulo() { return testa("GetTit", false) ? m_titulo : QString(); }
qint16 TItem::MinimoProduto() { return testa("GetMinPro", true) ? m_minPro : 0; }
QString TItem::ContextID() { return testa("GetContID", true) ? m_contextId : QString(); }
QString TItem::TimeStamp() { return testa("GetTStamp", false) ? QString() : QString(); }
QVariant TItem::Pasta() { return testa("GetPasta", true) ? QVariant(m_pasta) : QVariant(); }
QString TItem::TipoItem() { return testa("GetTipItem", false) ? m_tipoItem : QString(); }
qint16 TItem::Ordem() { return testa("GetOrd", true) ? static_cast<qint16>(m_ordem) : 0; }
std::shared_ptr<TTopico> TItem::Topico() { return testa("GetTopico", false) ? m_topico : nullptr; }
QString TItem::Key() { return testa("GetKey", false) ? TDAOBravento::ChaveTopico(m_codigo) : QString(); }

// Only plan items can be retitled. When plan state is loaded, that state records the change;
// otherwise the Alterado bit is set on this item's own status.
void TItem::SetTitulo(const QString& P_Value)
{
    if (!testa("LetTit", false, true))
        return;
    m_titulo = P_Value;
    if (m_estadoPlano.carregado()) {
        m_estadoPlano.setTitulo(P_Value);
        return;
    }
    LigaStatus(*this, StatusBits::Alterado);
}

StatusTopico TItem::StatusEdicao()
{
    if (!testa("GetStatusEdi", false))
        return StatusTopico::Nenhum;
    return m_estadoPlano.carregado() ? m_estadoPlano.StatusEdicao() : m_statusEdicao;
}

// Unlike the title and value setters, this one accepts both kinds.
void TItem::SetStatusEdicao(StatusTopico P_Valor)
{
    if (!testa("LetStatusEdi", false))
        return;
    m_statusEdicao = P_Valor;
    if (m_estadoPlano.carregado()) {
        m_estadoPlano.setStatusEdicao(P_Valor);
        return;
    }
    LigaStatus(*this, StatusBits::Alterado);
}

StatusObjeto TItem::Status()
{
    if (!testa("GetStatus", false))
        return {};
    return m_estadoPlano.carregado() ? m_estadoPlano.Status() : m_status;
}

// The status is stored locally and also mirrored into loaded plan state.
void TItem::setStatus(StatusObjeto P_Status)
{
    if (!testa("LetStatus", false))
        return;
    m_status = P_Status;
    if (m_estadoPlano.carregado())
        m_estadoPlano.setStatus(P_Status);
}

QVariant TItem::Valor()
{
    if (!testa("GetValor", false, true))
        return QVariant();
    return m_estadoPlano.carregado() ? m_estadoPlano.Valor() : m_valor;
}

void TItem::SetValor(const QVariant& P_Valor)
{
    if (!testa("LetValor", false, true))
        return;
    m_valor = P_Valor;
    if (m_estadoPlano.carregado())
        m_estadoPlano.setValor(P_Valor);
}

// ----------------------------------------------------------- relations

std::shared_ptr<TItem> TItem::Pai()
{
    // Items at level 1 or below have no parent. For deeper items the parent is looked up once and
    // kept in m_pai.
    if (!testa("GetPai", true))
        return nullptr;
    if (m_nivel < 2)
        return nullptr;
    if (!m_pai)
        m_pai = CarregaPai();
    return m_pai;
}

std::shared_ptr<TItem> TItem::CarregaPai()
{
    // An item at level 2 or deeper with no parent code is reported as number 7. The parent is
    // taken by key from the template's item collection, so it is the object the template holds.
    if (m_codPai <= 0) {
        ErroClasse(QStringLiteral("CarPai"), 1, 7);
        return nullptr;
    }
    try {
        const auto modelo = m_modelo.lock();
        ColecaoItens* itens = modelo ? modelo->Itens() : nullptr;
        if (!itens)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Sumário do modelo não carregado"));
        return itens->Item(TDAOBravento::ChaveTopico(m_codPai));
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CarPai"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return nullptr;
    }
}

ColecaoItens* TItem::Filhos()
{
    if (!testa("GetFilhos", true))
        return nullptr;
    // A failed load leaves m_filhos empty, so the next call queries again.
    if (!m_filhos && !CarregaFilhos())
        return nullptr;
    return m_filhos.get();
}

bool TItem::CarregaFilhos()
{
    try {
        const auto modelo = m_modelo.lock();
        ColecaoItens* itens = modelo ? modelo->Itens() : nullptr;
        if (!itens)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Sumário do modelo não carregado"));
        // Children are the rows whose TMdPai is this item's code, sorted by outline order; each
        // one is fetched by key from the template's collection.
        auto q = m_dao->BD_DAOBravento().query(
            QStringLiteral("SELECT TopCod FROM TopicoModelo WHERE ModNom = ? AND TMdPai = ? ORDER BY TmdOrd"),
            {modelo->Nome(), m_codigo});
        // The collection is built aside and moved in only on success, so an exception leaves no
        // partial cache.
        auto filhos = std::make_unique<ColecaoItens>();
        while (q.next()) {
            const QString chave = TDAOBravento::ChaveTopico(asLong(q.value(0)));
            filhos->Add(chave, itens->Item(chave));
        }
        m_filhos = std::move(filhos);
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CarFilhos"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return false;
    }
}

// The walks below follow the outline in order (the template's items in
// ascending TmdOrd) and by level, so a gap in the stored order cannot send
// them to the wrong item.
ColecaoItens* TItem::Descendentes()
{
    if (!testa("GetDesc", false))
        return nullptr;
    if (m_tipoItem != QLatin1String("M")) {
        Filhos();  // reports the wrong kind
        return nullptr;
    }
    if (!m_descendentes)
        CarregaDescendentes();
    return m_descendentes.get();
}

// Descendants are the items that follow this one in the template's collection while their level is
// deeper. Example: for an item at position 4, level 2, followed by levels 3, 3, 4, 2, positions 5
// to 7 are taken and position 8 ends the walk.
void TItem::CarregaDescendentes()
{
    try {
        auto desc = std::make_unique<ColecaoItens>();
        ColecaoItens* filhos = Filhos();
        // A leaf gets an empty collection without scanning the template list.
        if (filhos && filhos->Count() > 0) {
            const auto modelo = m_modelo.lock();
            ColecaoItens* itens = modelo ? modelo->Itens() : nullptr;
            if (!itens)
                throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Sumário do modelo não carregado"));
            const long eu = itens->Posicao(Key());
            // A non-positive position for this item's key ends the loop at once, leaving the
            // collection empty.
            for (long p = eu + 1; eu > 0 && p <= itens->Count(); ++p) {
                const auto& item = itens->Item(p);
                if (item->m_nivel <= m_nivel)
                    break;
                desc->Add(item->Key(), item);
            }
        }
        m_descendentes = std::move(desc);
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("GetDesc"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        // On failure the cache stays empty, so the caller gets null and the next call retries.
        m_descendentes.reset();
    }
}

ColecaoItens* TItem::Ascendentes()
{
    if (!testa("GetAsc", false))
        return nullptr;
    if (m_tipoItem != QLatin1String("M")) {
        Nivel();  // reports the wrong kind
        return nullptr;
    }
    if (!m_ascendentes)
        CarregaAscendentes();
    return m_ascendentes.get();
}

// Climbs through Pai from this item, nearest parent first: a level-3 item yields its parent, then
// its grandparent. A parent that cannot be found ends the walk early. shared_from_this requires
// the item to be owned by a shared_ptr.
void TItem::CarregaAscendentes()
{
    try {
        auto asc = std::make_unique<ColecaoItens>();
        std::shared_ptr<TItem> atual = shared_from_this();
        while (atual->m_nivel > 1) {
            std::shared_ptr<TItem> pai = atual->Pai();
            if (!pai)
                break;
            asc->Add(pai->Key(), pai);
            atual = pai;
        }
        m_ascendentes = std::move(asc);
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("GetAsc"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        m_ascendentes.reset();
    }
}

std::shared_ptr<TItem> TItem::Raiz()
{
    if (!testa("GetRaiz", false))
        return nullptr;
    if (m_tipoItem != QLatin1String("M")) {
        Nivel();  // reports the wrong kind
        return nullptr;
    }
    // An item at level 1 or below is its own root and is not cached in m_raiz, which would then
    // hold a reference to itself.
    if (m_nivel <= 1)
        return shared_from_this();
    if (!m_raiz)
        m_raiz = CarregaRaiz();
    return m_raiz;
}

// A missing parent on the way up makes atual null, so the result is null.
std::shared_ptr<TItem> TItem::CarregaRaiz()
{
    try {
        std::shared_ptr<TItem> atual = shared_from_this();
        while (atual && atual->m_nivel > 1)
            atual = atual->Pai();
        return atual;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("GetRaiz"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return nullptr;
    }
}

// ----------------------------------------------------- guidance, example

bool TItem::CarregaTexto(bool orientacao)
{
    // Locates the guidance row (orientacao true) or the example row by its number and keeps a
    // bookmark, so later reads reposition without seeking; a missing row is reported as number 1.
    const QString processo = orientacao ? QStringLiteral("CarOri") : QStringLiteral("CarExe");
    try {
        const auto modelo = m_modelo.lock();
        bv::db::Table* tabela = modelo ? (orientacao ? modelo->Orientacao() : modelo->Exemplo()) : nullptr;
        if (!tabela)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Modelo não carregado"));
        // The seek key is a primary-key value, so that index is selected before seeking.
        tabela->setIndex(QStringLiteral("primarykey"));
        if (!tabela->seek({orientacao ? m_oriNum : m_exeNum})) {
            ErroClasse(processo, 1, 1);
            return false;
        }
        (orientacao ? m_marcaOri : m_marcaExe) = tabela->bookmark();
        return true;
    } catch (const std::exception& e) {
        ErroClasse(processo, 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return false;
    }
}

QString TItem::Orientacao()
{
    // Unlike Exemplo, an unloaded item returns an empty string without a report; -1 means the item
    // has no guidance.
    if (!m_carregado || m_oriNum == -1)
        return QString();
    if (!m_marcaOri && !CarregaTexto(true))
        return QString();
    try {
        const auto modelo = m_modelo.lock();
        bv::db::Table* tabela = modelo ? modelo->Orientacao() : nullptr;
        if (!tabela)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Modelo não carregado"));
        // The table is the template's, shared by its items, so the cursor is repositioned by
        // bookmark on every read.
        tabela->setBookmark(*m_marcaOri);
        return asText(tabela->value(QStringLiteral("OriTxt")));
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CarOri"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return QString();
    }
}

// Works like Orientacao for the example text, except that an unloaded item is reported as number
// 2.
QString TItem::Exemplo()
{
    if (!m_carregado) {
        ErroClasse(QStringLiteral("GetExe"), 1, 2);
        return QString();
    }
    if (m_exeNum == -1)
        return QString();
    if (!m_marcaExe && !CarregaTexto(false))
        return QString();
    try {
        const auto modelo = m_modelo.lock();
        bv::db::Table* tabela = modelo ? modelo->Exemplo() : nullptr;
        if (!tabela)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Modelo não carregado"));
        tabela->setBookmark(*m_marcaExe);
        return asText(tabela->value(QStringLiteral("ExeDsc")));
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CarExe"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return QString();
    }
}
