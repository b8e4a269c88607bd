#pragma once
// The application's loaded forms and small helpers on forms and text fields.
// Forms register themselves when they load, in load order (index 0 is the
// main window once the start-up window has gone); a destroyed form leaves
// the list by itself. Only QObject is used here, so the list works without
// widgets (the forms are widgets, found by their properties and slots).
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

void RegistraForm(QObject* form);
void RetiraForm(QObject* form);
// The loaded forms, in load order.
QList<QObject*> FormsCarregados();

// The name a form is found by: its object name, or its class name when it has
// none.
QString NomeForm(const QObject* form);

// True when a form of that name (without regard to case) is loaded; the form
// at index 0 is never examined.
bool FormCarregado(const QString& nome);
// That form, or nullptr.
QObject* ObtemForm(const QString& nome);

// Closes a loaded form (its "close" slot) and takes it off the list. Nothing
// for a null form or one that is not listed.
void DescarregaForm(QObject* form);

// Moves a dialog laid out for a 640 x 480 screen to the same relative place
// on the screen it shows on (the form's "pos" property).
void ReposicionaForm(QObject* form);
void ReposicionaForm(QObject* form, const QSize& tela);

// Selects the whole text of a field (its "selectAll" slot).
void SelecionaTexto(QObject* campo);

// True when a folder or file of that name exists; failures give False.
bool PastaExiste(const QString& caminho);
