#pragma once
// The notes pane: free notes about the open plan, bound to its annotation.
// Loading the notes leaves the plan as it was; each edit of the user writes
// the annotation back and marks the plan modified.
#include "app/IJanelasPlano.h"

#include <QWidget>

class IAplicacao;
class QTextEdit;

class frmAnotacao : public QWidget {
    Q_OBJECT
public:
    explicit frmAnotacao(IAplicacao* aplicacao, QWidget* parent = nullptr);
    void Ativa();
    QTextEdit* tTexto() const { return m_texto; }
    // Shows the open plan's annotation: at creation, and again whenever a
    // plan has been opened, reopened or replaced, since the panes are made
    // before the plan is read. The stored note stays as it was until the
    // user edits the pane.
    void Carrega();
    // True while the notes text has the keyboard focus.
    bool TemFoco() const;
    // An edit command on the notes, when TMain::PainelDaEdicao chose them.
    void Edita(ComandoEdicao comando);
    // Whether the notes' selection (or input position) is all bold, italic
    // or underlined, for ComandoEdicao::Negrito, Italico or Sublinhado: the
    // check marks of the toolbar while the notes have the focus.
    bool Marcado(ComandoEdicao qual) const;

signals:
    // The character format at the input position changed.
    void formatoMudou();

private:
    void GravaAnotacao();

    IAplicacao* m_aplicacao;
    QTextEdit* m_texto;
    bool m_carregando = false;
};
