#pragma once
// The one access object over the template database: the current template
// and its data-entry contract object, the topic and parameter caches of the
// current template, and the collection key builder.
#include "model/AddIn_IEntDadProxy.h"
#include "model/ColecaoChave.h"
#include "platform/db/Database.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class TModelo;
class TTopico;
class TParametro;
class TPlano;
class TMain;

using ColecaoTopicos = ColecaoChave<std::shared_ptr<TTopico>>;
using ColecaoParametros = ColecaoChave<std::shared_ptr<TParametro>>;

class TDAOBravento {
public:
    TDAOBravento();
    ~TDAOBravento();
    TDAOBravento(const TDAOBravento&) = delete;
    TDAOBravento& operator=(const TDAOBravento&) = delete;

    // The current contract object, none before the first template.
    AddIn_IEntDadProxy* EntradasDeDados();
    // The plan set last; with none set, a new empty plan, kept from then on.
    std::shared_ptr<TPlano> PlanoAtual();
    void SetPlanoAtual(std::shared_ptr<TPlano> plano);
    std::shared_ptr<TModelo> ModeloAtual();
    // The template database; a closed handle (after a report) before load.
    bv::db::Database BD_DAOBravento();
    // Caches of the current template, filled on first read; none (nullptr)
    // when filling fails or before load.
    ColecaoTopicos* Topicos();
    ColecaoParametros* Parametros();

    void load(const bv::db::Database& bd);
    bool carregado() const { return m_carregado; }

    // Collection key: each supplied part followed by its suffix, in the
    // order topic code "T.", template name "M.", plan key "P.", parameter
    // code "PR."; a supplied Null adds its suffix alone.
    static QString BraventoKey(const std::optional<QVariant>& P_Topcod = std::nullopt,
                               const std::optional<QVariant>& P_ModNom = std::nullopt,
                               const std::optional<QVariant>& P_PlnSig = std::nullopt,
                               const std::optional<QVariant>& P_ParCod = std::nullopt);
    static QString ChaveTopico(long codigo) { return BraventoKey(QVariant(qlonglong(codigo))); }
    static QString ChaveParametro(const QString& codigo)
    {
        return BraventoKey(std::nullopt, std::nullopt, std::nullopt, QVariant(codigo));
    }

    bool Carrega_Modelo(const QString& P_ModNom);

    // The application object handed to each new contract object.
    void SetMain(TMain* principal) { m_main = principal; }

private:
    void ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao = QString());
    bool CarregaTopicos();
    bool CarregaParametros();
    bool CriaEntradaDados();

    bv::db::Database m_bd;
    std::shared_ptr<TModelo> m_modelo;
    std::shared_ptr<TPlano> m_plano;
    std::unique_ptr<ColecaoTopicos> m_topicos;
    std::unique_ptr<ColecaoParametros> m_parametros;
    std::unique_ptr<AddIn_IEntDadProxy> m_entradas;
    TMain* m_main = nullptr;
    bool m_carregado = false;
    bool m_topicosCarregados = false;
    bool m_parametrosCarregados = false;
};
