#pragma once
// The plan's own state of one topic (the plan kind of an outline item): its
// edit status, its title override, its stored value and the change status
// that drives saving, with its row of the plan file's Informacao table.
// Reports go out under the outline item's module tag, "TItem".
#include "foundation/Objetos.h"
#include "platform/db/Database.h"

#include <QString>
#include <QVariant>

class TPlano;

class EstadoItemPlano {
public:
    // The longest title the topic title dialog lets a user type; a longer one
    // from a file is cut to it on load.
    static constexpr int TamanhoMaximoTitulo = 50;

    // What the topic stores in the plan file.
    enum class Natureza {
        Texto,         // text topic: its rich text
        Planilha,      // the workbook topic: the data-entry store
        EntradaDados,  // data-entry topic: status and title only (value "")
        OutraPlanilha, // other spreadsheet topics: status and title only (no value)
    };

    // Reads the topic's row of the plan file. False when the row is not
    // there (reported as a missing row) or cannot be read.
    bool carrega(TPlano& plano, long codigo, Natureza natureza);
    // The same from a row already read (plan loading reads all rows at once).
    void carregaLinha(TPlano& plano, long codigo, Natureza natureza, const QVariant& infSta,
                      const QVariant& infTopTit, const QVariant& infval);
    // A new plan item, not in the file yet: status new, value "".
    void criaNovo(TPlano& plano, long codigo, Natureza natureza, StatusTopico statusEdicaoPadrao);

    bool carregado() const { return m_carregado; }
    long codigo() const { return m_codigo; }
    Natureza natureza() const { return m_natureza; }
    TPlano* plano() const { return m_plano; }

    StatusObjeto Status() const { return m_status; }
    // StatusModificado marks the plan modified and stamps its last change.
    void setStatus(StatusObjeto v);
    StatusTopico StatusEdicao() const { return m_statusEdicao; }
    void setStatusEdicao(StatusTopico v);
    QString Titulo() const { return m_titulo; }
    void setTitulo(const QString& v);
    QVariant Valor() const { return m_valor; }
    void setValor(const QVariant& v) { m_valor = v; }

    // Writes the row when the item is modified. P_Retorna: the caller marks
    // the item clean once the whole save succeeded. The disk refusing the
    // write (RecusaDoDisco) leaves as the exception, for the save to say.
    bool Update(bool P_Retorna = false);
    // Moves the workbook topic's temporary file to the new plan name.
    bool TrocaTemp(const QString& P_OldPlnSig, const QString& P_NewPlnSig);

    // Default edit status of a topic in a template: TopStaDef (in edit when
    // empty), none when the topic is not in the template.
    static StatusTopico StatusEdicaoPadrao(bv::db::Database& bdModelo, const QString& modelo, long codigo);

private:
    bool Posiciona(bv::db::Table& t);
    void ErroClasse(const char* processo, int tipo, long numero) const;
    void marcaModificado();
    void gravaValor(QVariantMap& linha, bool inserindo) const;

    bool m_carregado = false;
    TPlano* m_plano = nullptr;
    long m_codigo = 0;
    Natureza m_natureza = Natureza::Texto;
    StatusObjeto m_status;
    StatusTopico m_statusEdicao = StatusTopico::Nenhum;
    QString m_titulo;
    QVariant m_valor;
};
