/*
 * Loads one template's Modelo row through the access object and keeps its scalar columns, its
 * ModeloPropriedade name/value pairs, and the Exemplo, Orientacao and TopicoModelo tables opened
 * on the same database. load must succeed before anything else is read: every getter goes through
 * testaCarregado, which reports a class error and makes the getter return an empty value. The
 * outline is built only on the first Itens call, as TItem objects that each receive
 * shared_from_this, so the template must be owned by a shared_ptr. Descricao and Figura are not
 * cached but read again from the saved row bookmark.
 */
#include "model/TModelo.h"

#include "foundation/MTrataErro.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"

using bv::db::asInteger;
using bv::db::asLong;
using bv::db::asText;

namespace {
const QString ModuloModelo = QStringLiteral("TModelo");
}

TModelo::TModelo() = default;

TModelo::~TModelo()
{
    // Each outline item is asked to LiberaRelacoes before the collection is dropped, and every
    // exception is swallowed because a destructor must not throw.
    try {
        if (m_itens)
            for (const auto& item : *m_itens)
                item->LiberaRelacoes();
        m_itens.reset();
        m_propriedades.Clear();
    } catch (...) {
    }
}

void TModelo::ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao)
{
    TrataErroClasse(ModuloModelo, processo, tipo, numero, descricao);
}

// Reports error type 1, number 2 under the calling getter's tag, then returns the flag so the
// caller can pick its own empty value.
bool TModelo::testaCarregado(const char* processo)
{
    if (!m_carregado)
        ErroClasse(QString::fromLatin1(processo), 1, 2);
    return m_carregado;
}

bool TModelo::load(TDAOBravento* P_DAOBravento, const QString& P_ModNom)
{
    // The flag is cleared first, so a failed reload leaves the object unloaded while m_nome
    // already holds the new name.
    m_carregado = false;
    m_nome = P_ModNom;
    try {
        m_dao = P_DAOBravento;
        if (!m_dao || !m_dao->carregado())
            throw ErroNumerado(erro::ObjetoNaoDefinido,
                               QStringLiteral("Acesso ao banco de modelos não carregado"));
        m_bd = m_dao->BD_DAOBravento();
        m_tabModelo = m_bd.openTable(QStringLiteral("Modelo"));
        // A name with no Modelo row returns false here, with no class error of its own, and
        // m_carregado stays false.
        if (!PosicionaChave(*m_tabModelo, {m_nome}, ModuloModelo))
            return false;
        // The bookmark lets colunaDoRegistro come back to this row after the shared cursor has
        // moved.
        m_registro = m_tabModelo->bookmark();
        m_sistema = bv::db::asBool(m_tabModelo->value(QStringLiteral("ModSis")));
        m_dscRes = asText(m_tabModelo->value(QStringLiteral("ModDscRes")));
        m_codTopPla = asLong(m_tabModelo->value(QStringLiteral("ModTopPla")));
        m_entDadPasta = asLong(m_tabModelo->value(QStringLiteral("ModEntDadPla")));
        m_planilha = asText(m_tabModelo->value(QStringLiteral("ModWBNom")));
        m_planilhaExemplo = asText(m_tabModelo->value(QStringLiteral("ModWBENom")));
        m_classe = asText(m_tabModelo->value(QStringLiteral("ModClsNom")));
        m_maxPro = asInteger(m_tabModelo->value(QStringLiteral("ModMaxpro")));
        m_helpFile = asText(m_tabModelo->value(QStringLiteral("ModhelpFile")));
        m_tabExemplo = m_bd.openTable(QStringLiteral("Exemplo"));
        m_tabOrientacao = m_bd.openTable(QStringLiteral("Orientacao"));
        m_tabTopicoModelo = m_bd.openTable(QStringLiteral("TopicoModelo"));
        // The load counts as done only if the properties load as well.
        m_carregado = CarregaPropriedades();
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("Load"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        m_carregado = false;
    }
    return m_carregado;
}

bool TModelo::CarregaPropriedades()
{
    try {
        auto q = m_bd.query(QStringLiteral("SELECT PrpNom, PrpVal FROM ModeloPropriedade WHERE ModNom = ?"),
                            {m_nome});
        // The collection is emptied first, so a second call does not add the pairs twice.
        m_propriedades.Clear();
        while (q.next())
            m_propriedades.Add(asText(q.value(0)), q.value(1));
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("LoadProp"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return false;
    }
}

bool TModelo::CarregaItens()
{
    try {
        auto q = m_bd.query(
            QStringLiteral("SELECT TopCod FROM TopicoModelo WHERE ModNom = ? ORDER BY TmdOrd"), {m_nome});
        // Each call replaces the whole collection. If one item fails, the call returns false and
        // leaves the partly filled collection in place, but Itens then answers nullptr.
        m_itens = std::make_unique<ColecaoItens>();
        while (q.next()) {
            auto item = std::make_shared<TItem>();
            // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns this template, and
            // the catch below reports that as a CarItens error.
            if (!item->load(m_dao, asLong(q.value(0)), QStringLiteral("M"), shared_from_this()))
                return false;
            m_itens->Add(item->Key(), item);
        }
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CarItens"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return false;
    }
}

ColecaoItens* TModelo::Itens()
{
    if (!testaCarregado("GetItens"))
        return nullptr;
    // A failed build leaves the flag false, so the next call tries again.
    if (!m_itensCarregados) {
        m_itensCarregados = false;
        m_itensCarregados = CarregaItens();
    }
    return m_itensCarregados ? m_itens.get() : nullptr;
}

QString TModelo::Key()
{
    return testaCarregado("GetKey") ? TDAOBravento::BraventoKey(std::nullopt, QVariant(m_nome)) : QString();
}

QVariant TModelo::Propriedades(const QString& P_NomePropriedade)
{
    if (!testaCarregado("GetProp"))
        return QVariant();
    // Existe is checked first, so a missing name gives a Null QVariant rather than calling Item on
    // an absent key.
    return m_propriedades.Existe(P_NomePropriedade) ? m_propriedades.Item(P_NomePropriedade) : QVariant();
}

qint16 TModelo::NumeroMaximoProdutos()
{
    return testaCarregado("GetNumMaxPro") ? m_maxPro : 0;
}

qint16 TModelo::NumeroTopicos()
{
    if (!testaCarregado("GetNumTop"))
        return 0;
    const ColecaoItens* itens = Itens();
    return itens ? static_cast<qint16>(itens->Count()) : 0;
}

QString TModelo::Nome()
{
    return testaCarregado("GetNom") ? m_nome : QString();
}
QString TModelo::HelpFile()
{
    return testaCarregado("GetHelpFile") ? m_helpFile : QString();
}
QString TModelo::DescricaoResumida()
{
    return testaCarregado("GetDscRes") ? m_dscRes : QString();
}
qint32 TModelo::CodigoTopicoPlanilha()
{
    return testaCarregado("GetCodTopPla") ? m_codTopPla : 0;
}
qint32 TModelo::EntradaDadosPasta()
{
    return testaCarregado("GetEntDadPas") ? m_entDadPasta : 0;
}
QString TModelo::PlanilhaExemplo()
{
    return testaCarregado("GetPlaExe") ? m_planilhaExemplo : QString();
}
QString TModelo::Planilha()
{
    return testaCarregado("GetPla") ? m_planilha : QString();
}
QString TModelo::ClasseActivex()
{
    return testaCarregado("GetCls") ? m_classe : QString();
}
bool TModelo::Sistema()
{
    return testaCarregado("GetSis") ? m_sistema : false;
}
bv::db::Database TModelo::BDModelo()
{
    return testaCarregado("GetBdModelo") ? m_bd : bv::db::Database();
}
bv::db::Table* TModelo::Orientacao()
{
    return testaCarregado("GetOri") ? &*m_tabOrientacao : nullptr;
}
bv::db::Table* TModelo::Exemplo()
{
    return testaCarregado("GetExe") ? &*m_tabExemplo : nullptr;
}
bv::db::Table* TModelo::TopicoModelo()
{
    return testaCarregado("GetTopMod") ? &*m_tabTopicoModelo : nullptr;
}

// Unlike the other getters, this one throws when the outline cannot be built, instead of returning
// nullptr.
std::shared_ptr<TItem> TModelo::TopicoPlanilha()
{
    if (!testaCarregado("GetTopPla"))
        return nullptr;
    ColecaoItens* itens = Itens();
    if (!itens)
        throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Sumário do modelo não carregado"));
    // A workbook topic missing from the outline reaches the reader's trap.
    return itens->Item(TDAOBravento::ChaveTopico(m_codTopPla));
}

QVariant TModelo::colunaDoRegistro(const char* coluna)
{
    // The cursor is moved back to the template's own row first, so the column comes from this
    // template wherever the table was last positioned.
    m_tabModelo->setBookmark(*m_registro);
    return m_tabModelo->value(QString::fromLatin1(coluna));
}

QString TModelo::Descricao()
{
    if (!testaCarregado("GetDsc"))
        return QString();
    try {
        const QString texto = asText(colunaDoRegistro("ModDsc"));
        // A text made only of blanks counts as absent and is returned as an empty QString.
        return texto.trimmed().isEmpty() ? QString() : texto;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("GetDsc"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return QString();
    }
}

QVariant TModelo::Figura()
{
    if (!testaCarregado("GetFig"))
        return QVariant();
    try {
        const QVariant v = colunaDoRegistro("ModIco");
        // The value is tested as text but returned as the original QVariant when it is not blank.
        return asText(v).trimmed().isEmpty() ? QVariant() : v;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("GetFig"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return QVariant();
    }
}

// The name is trimmed and put in capitals, so " evtec " matches EVTEC. Any other name, the empty
// one included, gets "Plano de Negócio".
QString TituloCapa(const QString& nomeModelo)
{
    const QString m = nomeModelo.trimmed().toUpper();
    if (m == QLatin1String("SIMPLIFICADO"))
        return QStringLiteral("Apresentação Preliminar de Empreendimento");
    if (m == QLatin1String("EVTEC"))
        return QStringLiteral("Estudo de Viabilidade Técnica, Econômica e Comercial");
    if (m == QLatin1String("PIC"))
        return QStringLiteral("Projeto de Inovação");
    return QStringLiteral("Plano de Negócio");
}
