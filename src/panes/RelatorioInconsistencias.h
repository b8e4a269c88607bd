#pragma once
// What the inconsistency report pane shows, kept apart from the tree: the
// data-entry topics examined since the plan opened and, under each, the
// findings of its last check. Each check's list is merged in: the topics it
// examined are refreshed (findings gone since are dropped, new ones added,
// the same text kept once), the topics it did not examine keep theirs and
// still count. Staleness goes by a pass counter, so two checks in the same
// second behave like any two checks.
#include <QString>
#include <vector>

class TInconsistencia;

class RelatorioInconsistencias {
public:
    struct Achado {
        QString texto;
        int imagem = 3;
        long passe = 0; // the last pass that reported it
    };
    struct Topico {
        QString chave; // the topic code
        QString titulo;
        bool consistente = false; // its last check found nothing
        long passe = 0;           // the last pass that examined it
        std::vector<Achado> achados;
    };

    // Merges one check's list (per topic: its heading, then its findings or
    // "Todos os dados estão consistentes."); answers the findings left.
    int AtualizaAvisos(const TInconsistencia& lista);

    int NumInconsistencias() const { return m_total; }
    const std::vector<Topico>& Topicos() const { return m_topicos; }
    // "Relatório de Inconsistências (OK)", "(1 erro)", "(n erros)"; without a
    // suffix before the first check.
    QString Titulo() const;
    // The topic code of a node: the topic itself or the topic of a finding;
    // 0 when the position holds nothing.
    long CodigoTopico(int topico) const;
    void Limpa();

private:
    std::vector<Topico> m_topicos;
    long m_passe = 0;
    int m_total = 0;
};
