/*
 * Reads one row of the template database's Topico table by code and serves its fields. Each
 * accessor reports an error and returns an empty value until a load has succeeded. The topic's
 * parameters come later, on the first call to Saida or Entrada, where one query over
 * TopicoParametro fills both collections through the access object that load kept.
 */
#include "model/TTopico.h"

#include "foundation/MTrataErro.h"
#include "model/TDAOBravento.h"
#include "model/TParametro.h"

using bv::db::asText;

namespace {
const QString ModuloTopico = QStringLiteral("TTopico");
}

TTopico::TTopico() = default;
TTopico::~TTopico() = default;

void TTopico::ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao)
{
    TrataErroClasse(ModuloTopico, processo, tipo, numero, descricao);
}

bool TTopico::testaCarregado(const char* processo)
{
    // Reports tipo 1, numero 2 each time an unloaded topic is read, and the caller returns its
    // empty default.
    if (!m_carregado)
        ErroClasse(QString::fromLatin1(processo), 1, 2);
    return m_carregado;
}

bool TTopico::load(TDAOBravento* P_DAOBravento, qint32 P_Topcod)
{
    // The code is kept even when the load fails, but m_carregado then stays false, so codigo() and
    // Key() do not return it.
    m_codigo = P_Topcod;
    bool ok = false;
    try {
        if (!P_DAOBravento)
            throw ErroNumerado(erro::ObjetoNaoDefinido,
                               QStringLiteral("Acesso ao banco de modelos não definido"));
        bv::db::Table tabela = P_DAOBravento->BD_DAOBravento().openTable(QStringLiteral("Topico"));
        if (PosicionaChave(tabela, {m_codigo}, ModuloTopico)) {
            // The access object is kept only once the row is found. CarregaSaidaEntrada relies on
            // it, and it runs only after testaCarregado passed, so it is set there.
            m_dao = P_DAOBravento;
            m_sistema = bv::db::asBool(tabela.value(QStringLiteral("Topsis")));
            m_nome = asText(tabela.value(QStringLiteral("TopNom")));
            m_classe = ClasseTopicoDoBanco(asText(tabela.value(QStringLiteral("TopTip"))));
            m_entDadKey = asText(tabela.value(QStringLiteral("TopEntDadKey")));
            ok = true;
        }
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("Load"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        ok = false;
    }
    m_carregado = ok;
    return ok;
}

QString TTopico::Key()
{
    return testaCarregado("GetKey") ? TDAOBravento::ChaveTopico(m_codigo) : QString();
}
QString TTopico::Nome()
{
    return testaCarregado("GetNom") ? m_nome : QString();
}
QString TTopico::codigo()
{
    return testaCarregado("GetCod") ? QString::number(m_codigo) : QString();
}
QString TTopico::EntradaDadosKey()
{
    return testaCarregado("GetEntDadKey") ? m_entDadKey : QString();
}
ClasseTopico TTopico::Classe()
{
    return testaCarregado("GetClasse") ? m_classe : ClasseTopico::Nenhuma;
}
bool TTopico::Sistema()
{
    return testaCarregado("GetSis") ? m_sistema : false;
}

ColecaoTopicoParametros* TTopico::Saida()
{
    if (!testaCarregado("GetSaida"))
        return nullptr;
    // A failed read leaves m_parametrosCarregados false, so the next call to Saida or Entrada
    // queries again. A successful read serves both from then on.
    if (!m_parametrosCarregados)
        m_parametrosCarregados = CarregaSaidaEntrada();
    return m_parametrosCarregados ? m_saida.get() : nullptr;
}

ColecaoTopicoParametros* TTopico::Entrada()
{
    if (!testaCarregado("GetEntrada"))
        return nullptr;
    if (!m_parametrosCarregados)
        m_parametrosCarregados = CarregaSaidaEntrada();
    return m_parametrosCarregados ? m_entrada.get() : nullptr;
}

bool TTopico::CarregaSaidaEntrada()
{
    try {
        auto q = m_dao->BD_DAOBravento().query(
            QStringLiteral("SELECT ParCod, TpaSai FROM TopicoParametro WHERE TopCod = ?"), {m_codigo});
        // Both collections are replaced before the rows are read, so a retry starts from empty
        // ones instead of adding to what an earlier failed pass left.
        m_saida = std::make_unique<ColecaoTopicoParametros>();
        m_entrada = std::make_unique<ColecaoTopicoParametros>();
        while (q.next()) {
            const QString cod = asText(q.value(0));
            auto tp = std::make_shared<TTopicoParametro>();
            tp->load(m_dao, this, cod);
            const QVariant sai = q.value(1);
            // A topic parameter that did not load keeps its code as key.
            const QString chave = TDAOBravento::ChaveParametro(cod);
            // Only a true TpaSai puts the parameter in Saida. For example, TpaSai null or false
            // sends it to Entrada.
            if (!bv::db::isNull(sai) && bv::db::asBool(sai))
                m_saida->Add(chave, tp);
            else
                m_entrada->Add(chave, tp);
        }
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CarSaiEnt"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return false;
    }
}
