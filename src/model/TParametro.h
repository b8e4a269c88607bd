#pragma once
// A parameter passed between topics through cells of the plan workbook
// (TParametro, one per code in the access object's cache) and one topic's
// use of it (TTopicoParametro, with that topic's cells).
#include "model/ColecaoChave.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class TDAOBravento;
class TTopico;

using ColecaoTopicos = ColecaoChave<std::shared_ptr<TTopico>>;

class TParametro {
public:
    TParametro();
    ~TParametro();
    TParametro(const TParametro&) = delete;
    TParametro& operator=(const TParametro&) = delete;

    ColecaoTopicos* Origem();
    // The current values: none (nullptr) until ValorValido is first set
    // True; a constant parameter answers a new list from the open plan on
    // every read.
    std::shared_ptr<QVariantList> Valores();
    ColecaoTopicos* Dependentes();
    QString Nome();
    QString Key();
    bool ValorValido();
    void SetValorValido(bool P_Valor);
    QString Constante(); // the constant flag as text ("True"/"False")
    bool load(TDAOBravento* P_DAOBravento, const QString& P_ParCod);

    bool carregado() const { return m_carregado; }

private:
    bool testaCarregado(const char* processo);
    void ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao = QString());
    bool CarregaOrigemDependentes();

    QString m_nome;
    bool m_constante = false;
    bool m_valido = false;
    std::shared_ptr<QVariantList> m_valores;
    std::unique_ptr<ColecaoTopicos> m_origem;
    std::unique_ptr<ColecaoTopicos> m_dependentes;
    TDAOBravento* m_dao = nullptr;
    bool m_carregado = false;
    bool m_topicosCarregados = false;
};

class TTopicoParametro {
public:
    TTopicoParametro();
    ~TTopicoParametro();
    TTopicoParametro(const TTopicoParametro&) = delete;
    TTopicoParametro& operator=(const TTopicoParametro&) = delete;

    bool Constante();
    ColecaoTopicos* Origem();
    std::shared_ptr<QVariantList> Valores();
    ColecaoTopicos* Dependentes();
    // This topic's cells of the parameter (A1 references), read on first
    // use; none (nullptr) when reading fails.
    const QStringList* Celulas();
    QString Nome();
    bool ValorValido();
    void SetValorValido(bool P_Valor);
    bool load(TDAOBravento* P_DAOBravento, TTopico* P_Topico, const QString& P_ParCod);
    QString Key();

    bool carregado() const { return m_carregado; }

private:
    bool testaCarregado(const char* processo);
    void ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao = QString());
    bool CarregaCelulas();

    TTopico* m_topico = nullptr;
    std::shared_ptr<TParametro> m_parametro;
    QStringList m_celulas;
    TDAOBravento* m_dao = nullptr;
    bool m_carregado = false;
    bool m_celulasCarregadas = false;
};

// Splits a cell list at ";": no trimming, an empty cell between two
// separators, none after a final separator.
QStringList SeparaCelulas(const QString& texto);
