#pragma once
// The spelling dialog "Corretor Ortográfico": for each word of a spell-check
// run that no dictionary knows, it shows the word with its suggestions and
// answers the run with the button the user presses. The text editor pane
// creates it for one run and calls Executar for every misspelt word.
#include "panes/frmEdicaoTexto.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmCorretor : public QDialog, public IDialogoCorretor {
    Q_OBJECT
public:
    explicit frmCorretor(QWidget* parent = nullptr);
    ~frmCorretor() override;

    // The run being answered (valid while Executar runs) and the text
    // control under check (held for the run, not otherwise used).
    bv::spell::SpellCheckRun* M_Spell = nullptr;
    QPointer<QObject> RTFObject;

    // Shows the current misspelt word of the run modally; returns when one
    // of the actions answered it.
    void Executar(bv::spell::SpellCheckRun& run) override;
    bool Cancelado() const override { return m_cancelado; }
    // Fills the suggestion list from the run, the first entry selected and
    // copied into the replacement field.
    void CarregaSugestoes();

    // The actions; each answers the run and hides the dialog, except the
    // replace and add actions when their field is empty.
    void btnIgnorar_Click();
    void btnIgnorarTudo_Click();
    void AddTo_Click();
    void btnSubstitui_Click();
    void btnSubstituirTudo_Click();
    void btnVolta_Click();

    QLineEdit* Misspell = nullptr;
    QLineEdit* ReplaceWith = nullptr;
    QListWidget* SuggestList = nullptr;
    QLabel* lblMisspell = nullptr;
    QLabel* lblReplaceWith = nullptr;
    QLabel* lblSuggestList = nullptr;
    QPushButton* btnIgnorar = nullptr;
    QPushButton* btnIgnorarTudo = nullptr;
    QPushButton* AddTo = nullptr;
    QPushButton* btnSubstitui = nullptr;
    QPushButton* btnSubstituirTudo = nullptr;
    QPushButton* btnVolta = nullptr;

    // The list's single entry for a word without suggestions.
    static QString TextoSemSugestoes();

protected:
    // Escape and the window's close box cancel the run, as "&Cancelar".
    void reject() override;

private:
    void responde();

    bool m_cancelado = false;
};
