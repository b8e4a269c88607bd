#pragma once
// One line of the open plan's summary: the pairing of a topic's template item
// and plan item, with the line's position among the included topics. The
// summary (TSumario) holds the lines in outline order under their keys.
#include "model/ColecaoChave.h"
#include "model/TPlano.h"

#include <QString>
#include <QVariant>
#include <memory>

class TDAOBravento;
class TItem;
class TTopico;
using ColecaoItens = ColecaoChave<std::shared_ptr<TItem>>;

class TSumario;

class TItemSumario {
public:
    TItemSumario() = default;
    ~TItemSumario();
    TItemSumario(const TItemSumario&) = delete;
    TItemSumario& operator=(const TItemSumario&) = delete;

    void load(TDAOBravento* P_DAOBravento, std::shared_ptr<TItem> P_ItemModelo,
              std::shared_ptr<TItem> P_ItemPlano, qint16 P_OrdSum, const TSumario* P_Sumario = nullptr);
    bool carregado() const { return m_carregado; }

    qint16 OrdemModelo();
    qint16 OrdemSumario();
    qint16 Nivel();
    QString Tipo();
    ClasseTopico Classe();
    QString EntradaDadosKey();
    bool LoadForm();
    void SetLoadForm(bool P_Valor);
    // Template items of the subtopics that the summary holds.
    ColecaoItens* Filhos();
    std::shared_ptr<TItem> Pai();
    QString Key();
    ColecaoItens* Descendentes();
    ColecaoItens* Ascendentes();
    std::shared_ptr<TItem> Raiz();
    QString Nome();
    StatusTopico StatusEdicao();
    void SetStatusEdicao(StatusTopico P_Valor);
    QVariant Valor();
    void SetValor(const QVariant& P_Valor);
    std::shared_ptr<TTopico> Topico();
    QString Orientacao();
    QString Exemplo();
    QString Titulo();
    QString TituloCompleto();
    QString ContextID();
    QString TimeStamp();
    std::shared_ptr<TItem> ItemModelo();
    std::shared_ptr<TItem> ItemPlano();
    bool Sincronizado();
    void SetSincronizado(bool P_Sinc);
    StatusObjeto Status();
    void SetStatus(StatusObjeto P_Status);
    // The spelling the status helpers (LigaStatus, DefineStatus) use.
    void setStatus(StatusObjeto P_Status) { SetStatus(P_Status); }
    qint32 Pasta();
    // Writes the plan item, which then marks itself clean.
    bool Update();

private:
    bool testa(const char* processo);
    void ErroClasse(const char* processo, int tipo, long numero);
    std::unique_ptr<ColecaoItens> restringe(ColecaoItens* todos, const char* processo);

    TDAOBravento* m_dao = nullptr;
    std::shared_ptr<TItem> m_modelo;
    std::shared_ptr<TItem> m_plano;
    const TSumario* m_sumario = nullptr;
    qint16 m_ordem = 0;
    bool m_sincronizado = true;
    bool m_loadForm = false;
    std::unique_ptr<ColecaoItens> m_filhos;
    std::unique_ptr<ColecaoItens> m_descendentes;
    bool m_carregado = false;
};

// The open plan's summary: the included topics in outline order, each under
// its key (topic code + "T."); positions count from 1.
class TSumario : public ISumarioPlano {
public:
    using Linha = std::shared_ptr<TItemSumario>;

    void Add(const Linha& linha) { m_linhas.Add(linha->Key(), linha); }
    bool Existe(const QString& chave) const { return m_linhas.Existe(chave); }
    const Linha& Item(const QString& chave) const { return m_linhas.Item(chave); }
    const Linha& Item(long posicao) const { return m_linhas.Item(posicao); }
    long Count() const { return m_linhas.Count(); }
    void Clear() { m_linhas.Clear(); }
    auto begin() const { return m_linhas.begin(); }
    auto end() const { return m_linhas.end(); }

    int NumeroLinhas() const override { return static_cast<int>(m_linhas.Count()); }
    int NivelLinha(int posicao) const override;
    EstadoItemPlano* EstadoPlano(int posicao) const override;

private:
    ColecaoChave<Linha> m_linhas;
};
