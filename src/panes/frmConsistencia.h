#pragma once
// The inconsistency report pane ("Resultado do Teste de Verificação dos
// Dados"): the data-entry topics the checks examined, each with its
// findings, a topic with findings in red, a consistent one followed by a
// green "Ok". A double click on a topic or a finding moves to the topic.
//
// The pane also owns the on-the-fly check: five seconds after it is created,
// and five seconds after each change of a data-entry screen restarts it, one
// silent check of the current screen runs. A cell edit that starts pauses
// it; the check stays owed until it runs, so that leaving the screen can
// run it first rather than let the report keep a finding the screen no
// longer has.
#include "panes/RelatorioInconsistencias.h"

#include <QWidget>
#include <functional>

class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class frmConsistencia : public QWidget {
    Q_OBJECT
public:
    explicit frmConsistencia(QWidget* parent = nullptr);

    // Merges one check's list, redraws the tree and answers the findings left.
    int AtualizaAvisos(const TInconsistencia& lista);
    int NumInconsistencias() const { return m_relatorio.NumInconsistencias(); }
    QString Titulo() const { return m_relatorio.Titulo(); }
    const RelatorioInconsistencias& Relatorio() const { return m_relatorio; }
    QTreeWidget* tvwInconsistencias() const { return m_arvore; }

    // The move to a topic by its code, which the application carries out.
    std::function<void(long codigo)> MoveParaTopico;
    // The silent check of the current screen, which the application runs
    // when the on-the-fly timer fires.
    std::function<void()> VerificaTelaAtual;

    static constexpr int IntervaloOnTheFlyMs = 5000;
    QTimer* tmrConsistenciaOnTheFly() const { return m_onTheFly; }
    // A change of a screen: the five seconds count anew.
    void ReiniciaOnTheFly();
    // A cell edit starts: no check while it lasts; the check stays owed.
    void PausaOnTheFly();
    // Whether a change has not been checked yet (the timer counts or is
    // paused).
    bool VerificacaoDevida() const { return m_devida; }
    // The owed check, now (the timer stops).
    void VerificaAgora();
    // A check of the current screen ran by other means: nothing is owed.
    void VerificacaoFeita();

signals:
    void tituloAlterado(const QString& titulo);

private:
    void redesenha(bool mostraAchados);
    void duploClique(QTreeWidgetItem* item);

    RelatorioInconsistencias m_relatorio;
    QTreeWidget* m_arvore;
    QTimer* m_onTheFly;
    bool m_devida = true;
};
