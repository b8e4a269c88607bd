#pragma once
// The inconsistency report pane ("Resultado do Teste de Verificação dos
// Dados"): the data-entry topics the checks examined, each with its
// findings, a topic with findings in red, a consistent one followed by a
// green "Ok". A double click on a topic or a finding moves to the topic.
#include "panes/RelatorioInconsistencias.h"

#include <QWidget>
#include <functional>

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

signals:
    void tituloAlterado(const QString& titulo);

private:
    void redesenha(bool mostraAchados);
    void duploClique(QTreeWidgetItem* item);

    RelatorioInconsistencias m_relatorio;
    QTreeWidget* m_arvore;
};
