#pragma once
// One node of a plan's outline. Kind "M" is a template item (a TopicoModelo
// row: position, level, parent, title, sheet, guidance and example); kind
// "P" is the plan's own state of one topic (an Informacao row of the plan
// file). Tree relations of template items follow the outline by order and
// level and are cached on first use.
#include "foundation/Objetos.h"
#include "model/EstadoItemPlano.h"
#include "model/TModelo.h"
#include "platform/db/Database.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class TDAOBravento;
class TTopico;
class TPlano;

// Where a plan item is read from: the open plan's Informacao table and the
// plan's key (PlnSig).
struct FonteItemPlano {
    bv::db::Table* informacao = nullptr;
    QString sigla;
    // The plan whose state the item carries (its changes mark the plan).
    TPlano* plano = nullptr;
};

class TItem : public std::enable_shared_from_this<TItem> {
public:
    TItem();
    ~TItem();
    TItem(const TItem&) = delete;
    TItem& operator=(const TItem&) = delete;

    qint32 codigo() const { return m_codigo; }
    ColecaoItens* Descendentes();
    ColecaoItens* Ascendentes();
    std::shared_ptr<TItem> Raiz();
    bool load(TDAOBravento* P_DAOBravento, qint32 P_Topcod, const QString& P_TipoItem,
              const std::shared_ptr<TModelo>& P_Modelo = nullptr, const std::shared_ptr<TPlano>& P_Plano = nullptr,
              const FonteItemPlano& P_Fonte = {});
    QString Tipo();
    std::shared_ptr<TModelo> Modelo();
    qint16 Nivel();
    QString Titulo();
    void SetTitulo(const QString& P_Value);
    qint16 MinimoProduto();
    QString ContextID();
    QString Orientacao();
    QString Exemplo();
    QString TimeStamp();
    StatusTopico StatusEdicao();
    void SetStatusEdicao(StatusTopico P_Valor);
    StatusObjeto Status();
    void setStatus(StatusObjeto P_Status);
    QVariant Valor();
    void SetValor(const QVariant& P_Valor);
    QVariant Pasta();
    QString TipoItem();
    qint16 Ordem();
    std::shared_ptr<TItem> Pai();
    std::shared_ptr<TTopico> Topico();
    ColecaoItens* Filhos();
    QString Key();

    bool carregado() const { return m_carregado; }

    // Plan kind: a new plan item of the topic (status new, value "", the
    // topic's default edit status); writing its Informacao row during a
    // save; moving the workbook topic's temporary file on "save as".
    bool CreateNew(TDAOBravento* P_DAOBravento, const std::shared_ptr<TTopico>& P_Topico, TPlano* P_Plano);
    bool Update(bool P_Retorna = false);
    bool TrocaTemp(const QString& P_OldPlnSig, const QString& P_NewPlnSig);
    // The plan kind's state and storage.
    EstadoItemPlano& EstadoPlano() { return m_estadoPlano; }
    // What a plan item of the topic stores, by its class and the template's
    // spreadsheet topic.
    static EstadoItemPlano::Natureza NaturezaPlano(ClasseTopico classe, qint32 codigo, TModelo* modelo);
    // Drops the cached relations (the template does it when it ends, so
    // that items that refer to one another are released).
    void LiberaRelacoes();

private:
    bool testa(const char* processo, bool soModelo, bool soPlano = false);
    void ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao = QString());
    bool Posiciona(bv::db::Table& tabela, const QVariant& chave1);
    std::shared_ptr<TItem> CarregaPai();
    bool CarregaFilhos();
    void CarregaDescendentes();
    void CarregaAscendentes();
    std::shared_ptr<TItem> CarregaRaiz();
    bool CarregaTexto(bool orientacao);

    QString m_tipoItem;
    qint32 m_codigo = 0;
    TDAOBravento* m_dao = nullptr;
    std::shared_ptr<TTopico> m_topico;
    std::weak_ptr<TModelo> m_modelo;
    std::shared_ptr<TPlano> m_plano;
    bv::db::Table* m_fonte = nullptr;
    QString m_sigla;

    QString m_tipo;
    qint32 m_ordem = 0;
    qint32 m_codPai = 0;
    qint32 m_nivel = 0;
    qint16 m_minPro = 0;
    QString m_titulo;
    QString m_contextId;
    qint32 m_pasta = 0;
    qint32 m_oriNum = -1;
    qint32 m_exeNum = -1;
    std::optional<bv::db::Bookmark> m_marcaOri, m_marcaExe;
    StatusTopico m_statusEdicao = StatusTopico::Nenhum;
    StatusObjeto m_status;
    QVariant m_valor;
    EstadoItemPlano m_estadoPlano;

    std::shared_ptr<TItem> m_pai, m_raiz;
    std::unique_ptr<ColecaoItens> m_filhos, m_descendentes, m_ascendentes;
    bool m_carregado = false;
};
