#include "model/TDAOBravento.h"

#include "foundation/MTrataErro.h"
#include "model/TModelo.h"
#include "model/TParametro.h"
#include "model/TPlano.h"
#include "model/TTopico.h"

namespace {
const QString ModuloDAO = QStringLiteral("TDAOBravento");
}

TDAOBravento::TDAOBravento() = default;

TDAOBravento::~TDAOBravento()
{
    // Every error of the release is ignored.
    try {
        m_topicos.reset();
        m_parametros.reset();
        m_modelo.reset();
        m_plano.reset();
        if (m_entradas)
            m_entradas->Free();
        m_entradas.reset();
        m_bd = bv::db::Database();
    } catch (...) {
    }
}

void TDAOBravento::ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao)
{
    TrataErroClasse(ModuloDAO, processo, tipo, numero, descricao);
}

AddIn_IEntDadProxy* TDAOBravento::EntradasDeDados()
{
    if (!m_carregado) {
        ErroClasse(QStringLiteral("GetED"), 1, 2);
        return nullptr;
    }
    return m_entradas.get();
}

std::shared_ptr<TPlano> TDAOBravento::PlanoAtual()
{
    if (!m_carregado) {
        ErroClasse(QStringLiteral("GetPln"), 1, 2);
        return nullptr;
    }
    // Asked with no plan set, it hands out an empty plan, which it keeps.
    if (!m_plano)
        m_plano = std::make_shared<TPlano>();
    return m_plano;
}

void TDAOBravento::SetPlanoAtual(std::shared_ptr<TPlano> plano)
{
    if (!m_carregado) {
        ErroClasse(QStringLiteral("setPlnAtu"), 1, 2);
        return;
    }
    m_plano = std::move(plano);
}

std::shared_ptr<TModelo> TDAOBravento::ModeloAtual()
{
    if (!m_carregado) {
        ErroClasse(QStringLiteral("GetModAtu"), 1, 2);
        return nullptr;
    }
    return m_modelo;
}

bv::db::Database TDAOBravento::BD_DAOBravento()
{
    if (!m_carregado) {
        ErroClasse(QStringLiteral("GetBD"), 1, 2);
        return bv::db::Database();
    }
    return m_bd;
}

void TDAOBravento::load(const bv::db::Database& bd)
{
    try {
        if (!bd.isOpen())
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Banco de dados não aberto"));
        m_bd = bd;
        m_carregado = true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("Load"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
    }
}

QString TDAOBravento::BraventoKey(const std::optional<QVariant>& P_Topcod,
                                  const std::optional<QVariant>& P_ModNom,
                                  const std::optional<QVariant>& P_PlnSig,
                                  const std::optional<QVariant>& P_ParCod)
{
    QString chave;
    const auto parte = [&chave](const std::optional<QVariant>& v, const char* sufixo) {
        if (v)
            chave += bv::db::asText(*v) + QLatin1String(sufixo);
    };
    parte(P_Topcod, "T.");
    parte(P_ModNom, "M.");
    parte(P_PlnSig, "P.");
    parte(P_ParCod, "PR.");
    return chave;
}

bool TDAOBravento::Carrega_Modelo(const QString& P_ModNom)
{
    if (!m_carregado) {
        ErroClasse(QStringLiteral("CarMod"), 1, 2);
        return false;
    }
    m_modelo.reset();
    m_modelo = std::make_shared<TModelo>();
    m_modelo->load(this, P_ModNom); // a template that fails stays current, unloaded
    m_topicos.reset();
    m_parametros.reset();
    m_topicosCarregados = false;
    m_parametrosCarregados = false;
    return CriaEntradaDados();
}

bool TDAOBravento::CriaEntradaDados()
{
    try {
        if (m_entradas)
            m_entradas->Free();
        m_entradas = CriaEntradaDeDados(m_modelo->ClasseActivex());
        if (!m_entradas)
            throw ErroNumerado(erro::ObjetoNaoDefinido,
                               QStringLiteral("Classe de entrada de dados desconhecida"));
        m_entradas->SetMainObject(m_main);
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CargAddED"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return false;
    }
}

ColecaoTopicos* TDAOBravento::Topicos()
{
    if (!m_carregado) {
        ErroClasse(QStringLiteral("GetTopicos"), 1, 2);
        return nullptr;
    }
    if (!m_topicosCarregados)
        m_topicosCarregados = CarregaTopicos();
    return m_topicosCarregados ? m_topicos.get() : nullptr;
}

bool TDAOBravento::CarregaTopicos()
{
    try {
        if (!m_modelo)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Nenhum modelo carregado"));
        auto q =
            m_bd.query(QStringLiteral("SELECT TopCod FROM TopicoModelo WHERE ModNom = ? ORDER BY TmdOrd"),
                       {m_modelo->Nome()});
        m_topicos = std::make_unique<ColecaoTopicos>();
        while (q.next()) {
            const qint32 cod = bv::db::asLong(q.value(0));
            auto topico = std::make_shared<TTopico>();
            if (!topico->load(this, cod))
                return false;
            m_topicos->Add(ChaveTopico(cod), topico);
        }
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CargTopic"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return false;
    }
}

ColecaoParametros* TDAOBravento::Parametros()
{
    if (!m_carregado) {
        ErroClasse(QStringLiteral("GetPararametros"), 1, 2);
        return nullptr;
    }
    if (!m_parametrosCarregados)
        m_parametrosCarregados = CarregaParametros();
    return m_parametrosCarregados ? m_parametros.get() : nullptr;
}

bool TDAOBravento::CarregaParametros()
{
    try {
        if (!m_modelo)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Nenhum modelo carregado"));
        auto q = m_bd.query(QStringLiteral("SELECT DISTINCT ParCod FROM TopicoParametro WHERE TopCod IN "
                                           "(SELECT TopCod FROM TopicoModelo WHERE ModNom = ?)"),
                            {m_modelo->Nome()});
        m_parametros = std::make_unique<ColecaoParametros>();
        while (q.next()) {
            const QString cod = bv::db::asText(q.value(0));
            auto parametro = std::make_shared<TParametro>();
            parametro->load(this, cod); // an unknown code stays, unloaded
            m_parametros->Add(ChaveParametro(cod), parametro);
        }
        return true;
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("CargPar"), 0, NumeroErro(e), QString::fromUtf8(e.what()));
        return false;
    }
}
