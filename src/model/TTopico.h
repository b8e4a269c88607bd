#pragma once
// One topic of the template database, shared by every template whose
// outline uses it: its class, its data-entry key and the parameters it
// produces (Saida) and consumes (Entrada).
#include "foundation/Objetos.h"
#include "model/ColecaoChave.h"

#include <QString>
#include <memory>

class TDAOBravento;
class TTopicoParametro;

using ColecaoTopicoParametros = ColecaoChave<std::shared_ptr<TTopicoParametro>>;

class TTopico {
public:
    TTopico();
    ~TTopico();
    TTopico(const TTopico&) = delete;
    TTopico& operator=(const TTopico&) = delete;

    QString Key();
    QString Nome();
    QString codigo(); // the code in decimal digits
    QString EntradaDadosKey();
    ClasseTopico Classe();
    bool Sistema();
    bool load(TDAOBravento* P_DAOBravento, qint32 P_Topcod);
    // Output and input parameters, read together on first use; none
    // (nullptr) when reading fails.
    ColecaoTopicoParametros* Saida();
    ColecaoTopicoParametros* Entrada();

    bool carregado() const { return m_carregado; }

private:
    bool testaCarregado(const char* processo);
    void ErroClasse(const QString& processo, int tipo, long numero, const QString& descricao = QString());
    bool CarregaSaidaEntrada();

    qint32 m_codigo = 0;
    QString m_nome;
    ClasseTopico m_classe = ClasseTopico::Nenhuma;
    QString m_entDadKey;
    bool m_sistema = false;
    std::unique_ptr<ColecaoTopicoParametros> m_saida;
    std::unique_ptr<ColecaoTopicoParametros> m_entrada;
    TDAOBravento* m_dao = nullptr;
    bool m_carregado = false;
    bool m_parametrosCarregados = false;
};
