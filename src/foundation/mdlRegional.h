#pragma once
// Dates and numbers turned into text, and read from what the user types, in
// one place. The program reads and writes them the Brazilian way whatever
// language the desktop is set to (LANG, LC_ALL): every parser and formatter
// goes through this module, never through Qt's default or system locale.
// Tests may install another locale. The stamps the program stores and
// compares are ISO 8601 texts, so that comparing two stamps as texts
// compares their moments.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

// The user's locale for formatting and for reading typed numbers and dates:
// Brazilian Portuguese unless another was installed.
QLocale LocalUsuario();
// Installs another locale (tests, or a future preference) and answers the
// previous one.
QLocale DefineLocalUsuario(const QLocale& local);
// Makes Qt's default locale the user's, for what Qt's own widgets and
// dialogs show and read (calendars, spin boxes, the print dialog); the
// program calls it once at start.
void AplicaLocalUsuarioAoQt();

// The user's short-date pattern as a format pattern: "DD/MM/YYYY" for
// Brazilian Portuguese, "YYYY-MM-DD" for ISO locales.
QString PadraoDataLocal();

// The stored stamp of a date: "yyyy-MM-dd", or "yyyy-MM-ddTHH:mm:ss" with the
// time (24-hour clock). An invalid date gives an empty text.
QString FormataDataBanco(const QDateTime& valor, bool comHora);
QString FormataDataBanco(const QDate& valor, bool comHora);
// Reads a stored stamp back: ISO texts, and the older "yyyy/MM/dd hh:mm:ss"
// form. Invalid when the text is neither.
QDateTime LeDataBanco(const QString& texto);

// A date in the user's order and separator, two-digit day and month, and a
// two-digit year unless `anoQuatroDigitos`.
QString FormataData(const QDate& valor, bool anoQuatroDigitos);
QString FormataData(const QDateTime& valor, bool anoQuatroDigitos);
// A value read from a database or a screen: a date, a stored stamp or a date
// as the user types it. Null or empty gives an empty text; a text that is no
// date shows "Error on data conversion, from value '...' to format '...'"
// and gives an empty text.
QString FormataData(const QVariant& valor, bool anoQuatroDigitos);

// A number with `decimais` decimals (a negative count counts as 0) and the
// user's thousands grouping when `agrupa`: 1234.5, 2, true gives "1.234,50"
// in Brazilian Portuguese.
QString FormataNumero(double valor, int decimais, bool agrupa);

// The user's currency sign: "R$" in Brazilian Portuguese, "$" in American
// English. Captions that name the currency use it.
QString SimboloMoeda();

// Reads a number or a date the way the user types them (user's separators,
// surrounding blanks ignored). nullopt-like: `ok` false when not accepted.
double LeNumeroUsuario(const QString& texto, bool* ok);
QDate LeDataUsuario(const QString& texto);
