#pragma once
// The notes pane: free notes about the open plan, bound to its annotation.
// Loading the notes leaves the plan as it was; each edit of the user writes
// the annotation back and marks the plan modified.
#include <QWidget>

class IAplicacao;
class QTextEdit;

class frmAnotacao : public QWidget {
    Q_OBJECT
public:
    explicit frmAnotacao(IAplicacao* aplicacao, QWidget* parent = nullptr);
    void Ativa();
    QTextEdit* tTexto() const { return m_texto; }
    // Loads the open plan's annotation (called at creation).
    void Carrega();

private:
    void GravaAnotacao();

    IAplicacao* m_aplicacao;
    QTextEdit* m_texto;
    bool m_carregando = false;
};
