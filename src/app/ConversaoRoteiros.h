#pragma once
// Conversion of a plan's data-entry store ("EntradaDados", rows 1 to 400 and
// columns 1 to 20 as tabbed text) between the layouts of the two template
// families, by the field map that comes with the program
// (Bin/ConversaoRoteiros.csv; its rules are described beside its source in
// data/conversao). The output starts from the new template's own store, so
// that every cell the map does not write keeps the template's default, and
// ends with the formulas the new family's screens keep in the store.
//
// A plan that goes back to a family it had before gets back what that
// family held and the other could not (the months of year I, the input
// names, the partners...): the plan file keeps the store it had there and
// the store that change wrote, and each part of the plan (the map's "U=S"
// lines) not changed since comes back as it was kept. The kept stores are
// checked before that (whole, of their family's layout, formulas only where
// the map says); when they are missing or fail, the list of changes says
// so and the plan comes back converted.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace bv::sheet {
class Workbook;
}

class ConversaoRoteiros {
public:
    // The rows of the plan file's Informacao table, under codes no topic
    // has, that keep the store of the family the plan left at its last
    // change of family (InfTopTit: the workbook file of that layout) and
    // the store that change wrote (InfTopTit: "F" when the plan typed its
    // turnover then, else "Q").
    static constexpr qint32 TopicoArmazemGuardado = -300;
    static constexpr qint32 TopicoArmazemConvertido = -301;
    // The row that says the plan changed family and kept both stores
    // (infval: the version of the field map they were written under), so
    // that a kept store gone from the file is told, not taken for a plan
    // that never changed family.
    static constexpr qint32 TopicoTrocaDeFamilia = -302;

    // What the last change of family kept, for a change back to it, as the
    // plan file holds it.
    struct Guardado {
        std::optional<QString> armazem;    // the store in the family the plan goes back to
        std::optional<QString> convertido; // the store that change wrote
        bool porFaturamento = false;       // the plan's revenue basis then
        QString pasta;                     // the workbook file of the kept store's layout
        int versao = 1;                    // of the field map (0: unreadable)
    };

    // `tabela`: the field map; `pastaModeloDestino`: the workbook file of the
    // template the plan moves to; `inicioPlano`: the plan's start date, given
    // to the investments and loans that the simplified layout keeps undated;
    // `produtos`: the plan's product count (the rows of the products beyond
    // it hold nothing of the plan); `porFaturamento`: the plan types its
    // turnover rather than its quantities sold (`ReceitaPorFaturamento`),
    // which says the revenue series the new family derives by formulas.
    ConversaoRoteiros(const QString& tabela, const QString& pastaModeloDestino, const QDate& inicioPlano,
                      int produtos = 10, bool porFaturamento = false);

    // What the plan kept when it left the family it now goes back to.
    void DefineGuardado(const Guardado& guardado) { m_guardado = guardado; }

    // After a conversion: the version of the field map it ran under, which
    // the plan file keeps with the stores of this change.
    int VersaoMapa() const { return m_versaoMapa; }

    // Converts `P_De`; on success `P_Para` receives the converted text. True
    // converts from the simplified to the detailed layout, false back. False,
    // with `P_Para` unchanged, when the map or the template's workbook cannot
    // be read or the text cannot be written into the input sheet; the cause
    // is reported through the error routine.
    bool ConverteRoteiros(const QString& P_De, QString& P_Para, bool P_DeResumidoParaUniversal = true);

    // After a conversion: what the plan loses or has changed by it, one
    // short line each (in Portuguese, for the user), only for what this
    // plan holds; empty when the other family keeps everything.
    const QStringList& Perdas() const { return m_perdas; }

    struct Regra {
        int linha = 0; // of the map file, for messages
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;     // origin
        int dr1 = 0, dc1 = 0, dr2 = 0, dc2 = 0; // destination (0 when none)
        QString nome;                           // copia, soma, mapa...
        QString argumento;                      // after the ":" of the rule
    };
    // The rules of one direction ("S>U" or "U>S") of a map text; throws
    // std::runtime_error naming the line of a malformed one.
    static std::vector<Regra> LeRegras(const QString& texto, const QString& sentido);

    struct Faixa {
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    };
    // One part of the plan: its cells in each family's store (none in one
    // of them for what the other family cannot hold) and its name as the
    // user reads it.
    struct Parte {
        QString nome;
        std::vector<Faixa> detalhado, simplificado;
    };
    // The parts of a map text ("U=S" lines), a "linhas" line giving one
    // part per row; throws std::runtime_error as LeRegras.
    static std::vector<Parte> LePartes(const QString& texto);

    // The cells where a store of each family keeps formulas, and which
    // ("receita": the revenue series the plan does not type, over the
    // prices; "anterior": a period that follows the one before it).
    struct Formulas {
        QString regra;
        std::vector<Faixa> detalhado, simplificado;
    };
    // The rest of a map text: its "formulas" lines, its "produtos" line
    // (row k of each range is product k's; nome says nothing) and its
    // version (1 without a "versao" line); throw as LeRegras.
    static std::vector<Formulas> LeFormulas(const QString& texto);
    static Parte LeProdutos(const QString& texto);
    static int LeVersao(const QString& texto);

private:
    struct Mapa {
        std::vector<Regra> regras;
        std::vector<Parte> partes;
        std::vector<Formulas> formulas;
        Parte produtos;
        int versao = 1;
    };
    std::optional<Mapa> leMapa(bool paraDetalhado) const;
    // The store the rules give from `entrada`, over the new template's own
    // store `padroes`, with the revenue formulas of the basis given.
    std::unique_ptr<bv::sheet::Workbook> converte(const std::vector<Regra>& regras,
                                                  const bv::sheet::Workbook& entrada, const QString& padroes,
                                                  bool paraDetalhado, bool porFaturamento) const;
    // Brings the kept store back into `saida` for each part that `atual`
    // still holds as the last change wrote it, but for the rows of a
    // product the kept store does not have; names the others that held
    // more than the rules give. Kept stores that cannot come back are told
    // and left aside.
    void reuneGuardado(bv::sheet::Workbook& saida, const bv::sheet::Workbook& atual, const Mapa& mapa,
                       const QString& padroes, bool paraDetalhado);
    // A kept store of the given family read as the plan's own store is
    // when the plan opens, and checked as a whole (see the .cpp); null
    // when it fails.
    static std::unique_ptr<bv::sheet::Workbook> armazemGuardado(const QString& texto, const Mapa& mapa,
                                                                bool detalhado);
    // The kept stores cannot come back: `motivo` and what the conversion
    // changes go to the head of the list.
    void guardadoNaoVolta(const bv::sheet::Workbook& atual, bool paraDetalhado, const QString& motivo);

    QString m_tabela;
    QString m_modeloDestino;
    QDate m_inicio;
    int m_produtos = 10;
    bool m_porFaturamento = false;
    std::optional<Guardado> m_guardado;
    QStringList m_perdas;
    int m_versaoMapa = 1;
};
