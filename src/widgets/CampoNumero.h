#pragma once
// The number field controller shared by the fields of the data-entry screens
// (dataentry/framework/CampoNumeroED.h) and of the plan's dialogs
// (panes/CampoNumeroDialogo.h): what the user types and pastes into a number
// field is taken as the grid cells take it, with the same validator and tips
// (foundation/ValidadorNumeroED.h).
//
// Every key goes into the field; a character that never belongs in a number
// of the field's kind brings the tip at once, with a beep when it first
// appears. A paste that would make no such number is refused whole, with a
// beep and the tip. The entry is judged whole (Confirma) when the field is
// left, a window left or a menu opened over it being no departure, or when
// Enter is pressed: Enter on a refused entry goes no further, so that it does
// not confirm a dialog. A refused entry puts back the text the field held
// before the entry began.
//
// How an entry is judged and what an accepted one shows belong to each kind
// of field (Confirma); the controller holds the typing, the paste and the
// events.
#include "foundation/ValidadorNumeroED.h"

#include <QObject>
#include <QPoint>
#include <QString>

class QLineEdit;
class QWidget;

class CampoNumero : public QObject {
public:
    // Takes over `campo`, which owns the controller. `foco` is the widget that
    // takes the focus and the keys for the field (an editable combo box for
    // its line edit), the field itself when null.
    CampoNumero(QLineEdit* campo, NumeroED tipo, QWidget* foco = nullptr);

    // The controller a field was given, or null.
    static CampoNumero* De(const QLineEdit* campo);

    QLineEdit* Campo() const { return m_campo; }
    ValidadorNumeroED& Validador() const { return *m_validador; }
    // The tip given at the last refusal (empty when none yet).
    const QString& UltimaDica() const { return m_ultimaDica; }

    // Judges the entry typed since the text was set or judged; false when it
    // is refused.
    virtual bool Confirma() = 0;

protected:
    // The field's own steps: it got the focus (`motivo`: how it came, the
    // focus coming back from a menu or a dialog too); it was left, after
    // the entry was judged; a key changed its text; an entry was refused.
    virtual void AoEntrar(Qt::FocusReason /*motivo*/) {}
    virtual void AoSair() {}
    virtual void AoDigitar() {}
    virtual void AoRecusar() {}

    // Typed into since the text was set or judged.
    bool Editado() const { return m_editado; }
    // Puts a text into the field with no entry under way (a value given, or
    // an entry accepted and shown in the field's form).
    void DefineTexto(const QString& texto);
    // Refuses `entrada`: a beep, the tip beside the field and the text from
    // before the entry back in it.
    void Recusa(const QString& entrada);
    // Tells that `entrada` would be refused (a beep and the tip) and leaves
    // it in the field as typed.
    void Avisa(const QString& entrada);

    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void digitado(const QString& texto);
    bool colaRecusada();

    QLineEdit* m_campo;
    QWidget* m_foco;
    ValidadorNumeroED* m_validador;
    QString m_ultimaDica;
    // The text before the user began the entry (what a refusal puts back,
    // also when the program set the text itself), and the text as it stood
    // before the change being made (a user's edit is told before the text).
    QString m_base, m_atual;
    bool m_editado = false;   // typed into since the text was set or judged
    bool m_recusando = false; // the typed text holds a character never taken
};

// Shows a tip beside a widget once the focus has gone where it goes, since a
// focus change hides a tip; nothing when the widget is gone or hidden by then.
void MostraDica(QWidget* alvo, const QString& dica);
// Shows the tip of the refused field or cell `recusado` (global) for the
// widget `dono`, by it: under it, else above, right or left of it, else
// under or above the fields next to it; where it covers neither it, nor
// where the focus went, nor the other fields of the window, nor the mouse
// pointer (a tip that appears under the pointer is gone at once). When no
// place keeps all of them clear, fewer: the pointer always.
void MostraDicaEm(const QRect& recusado, const QString& dica, QWidget* dono);
// The tip broken into lines that fit between `onde` (global) and the right
// edge of the screen: a tip wider than that is put by Qt to the left of the
// point, across the window (over the navigator), far from the field.
QString DicaQueCabe(const QString& dica, const QPoint& onde, const QWidget* alvo);
// The tip Qt shows, when one is in sight.
QWidget* DicaVisivel();
