#pragma once
// One template of the template database: its Modelo row, its named
// properties and its outline of topics. It keeps the tables that its
// outline items read by key open for its whole life.
#include "model/ColecaoChave.h"
#include "platform/db/Database.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class TDAOBravento;
class TItem;

using ColecaoItens = ColecaoChave<std::shared_ptr<TItem>>;

// The title a template gives the plans made from it ("SIMPLIFICADO",
// "UNIVERSAL", "EVTEC", "PIC", compared in capitals), on their cover.
QString TituloCapa(const QString& nomeModelo);

struct TLayout {
    QString Altura = QStringLiteral("0");
    QString Largura = QStringLiteral("0");
};

class TModelo : public std::enable_shared_from_this<TModelo> {
public:
    TModelo();
    ~TModelo();
    TModelo(const TModelo&) = delete;
    TModelo& operator=(const TModelo&) = delete;

    QString Key();
    // The value of a property (name without regard to letter case); Null
    // when the template has no such property.
    QVariant Propriedades(const QString& P_NomePropriedade);
    qint16 NumeroMaximoProdutos();
    qint16 NumeroTopicos();
    QString Nome();
    QString HelpFile();
    QString DescricaoResumida();
    qint32 CodigoTopicoPlanilha();
    qint32 EntradaDadosPasta();
    std::shared_ptr<TItem> TopicoPlanilha();
    QString Descricao();
    QVariant Figura();
    bv::db::Table* Orientacao();
    bv::db::Table* Exemplo();
    QString PlanilhaExemplo();
    QString Planilha();
    QString ClasseActivex();
    bv::db::Table* TopicoModelo();
    bool load(TDAOBravento* P_DAOBravento, const QString& P_ModNom);
    bool Sistema();
    bv::db::Database BDModelo();
    // The outline in ascending order, built on first read; none (nullptr)
    // when building fails.
    ColecaoItens* Itens();

    bool carregado() const { return m_carregado; }

private:
    bool testaCarregado(const char* processo);
    void ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao = QString());
    bool CarregaPropriedades();
    bool CarregaItens();
    QVariant colunaDoRegistro(const char* coluna);

    QString m_nome;
    bool m_sistema = false;
    QString m_dscRes;
    qint32 m_codTopPla = 0;
    qint32 m_entDadPasta = 0;
    QString m_planilha;
    QString m_planilhaExemplo;
    QString m_classe;
    qint16 m_maxPro = 0;
    QString m_helpFile;
    ColecaoChave<QVariant> m_propriedades;
    std::unique_ptr<ColecaoItens> m_itens;
    std::optional<bv::db::Bookmark> m_registro;
    std::optional<bv::db::Table> m_tabModelo, m_tabTopicoModelo, m_tabOrientacao, m_tabExemplo;
    bv::db::Database m_bd;
    TDAOBravento* m_dao = nullptr;
    bool m_carregado = false;
    bool m_itensCarregados = false;
};
