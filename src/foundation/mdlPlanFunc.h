#pragma once
// Utilities shared by everything that drives a workbook or a data-entry
// grid: sheets by name, column letters, year columns of the planning
// period, the grid event helpers, and the transfer of workbook content to
// and from text and files. Module tag "mdlPlanFunc".
#include "platform/sheet/Workbook.h"

#include <QDate>
#include <QString>
#include <QVariant>

// A cell as a number. The program reads a cell's value as a number in one of
// two ways, each named here once; every reader of a cell uses one of them.
// (The formula engine reads its own operands by the spreadsheet rules, and
// Workbook::NumberSRC, the control's own call, takes any text as 0: neither
// is for reading what the user or the store holds.)
//
// A value the program stored (the plan workbook's data-entry store, a cell
// the screens wrote): a number as it is, a boolean as 1 or 0, a blank as 0,
// and a text as the number it reads as the way the user types numbers
// (LeNumeroUsuario: a text in a number cell is what a user typed and the
// store kept, such as an older plan's "12,5"). Any other text, or an error,
// is 0 with `ok` false.
double NumeroArmazenado(const bv::sheet::Value& valor, bool* ok = nullptr);
// What the user typed into a cell: a number as it is, a text read the way
// the user types numbers. Anything else (a blank, a boolean, an error, a
// text that is no number) is no number: 0 with `ok` false.
double NumeroDigitado(const bv::sheet::Value& valor, bool* ok = nullptr);
// Whether two stored figures are the same figure: equal but for the noise
// of binary arithmetic (a relative 1e-9, absolute below 1). Every
// comparison of stored figures, by the screens and by the template change,
// uses this one tolerance.
bool MesmoNumero(double a, double b);
// Whether a stored cell shows something: neither blank nor zero. A value
// that reads as a number (NumeroArmazenado) counts when it is not 0, since
// the screens store 0 for a figure left empty ("0,0" kept as text by an
// older plan is a zero too); any other value (a text that is no number, a
// boolean, an error) counts.
bool Preenchido(const bv::sheet::Value& valor);
// Whether a stored cell holds a figure: a value that reads as a number
// (NumeroArmazenado) other than 0, an older plan's "12,5" included. A text
// that is no number (a label) is none.
bool NumeroNaoNulo(const bv::sheet::Value& valor);
// A stored value as a number cell or field shows it: the number it reads as
// (NumeroArmazenado: a blank 0, a boolean 1 or 0, "12,5" 12.5), a text that
// reads as none as it stands, for the check to name, and an error as 0.
bv::sheet::Value ValorNumericoArmazenado(const bv::sheet::Value& valor);
// A stored date, as the screens and the template change read it: the
// screens store a date's serial number; an older plan may keep a date typed
// as text ("15/03/2031", "15/3/31"), read the way the user types dates
// (LeDataUsuario), or written the ISO way ("2031-03-15"). Invalid for
// anything else.
QDate DataArmazenada(const bv::sheet::Value& valor);

// Number of the first sheet whose name equals `nome` ignoring case; -1 when none.
long NumeroPlanilhaPorNome(const bv::sheet::Workbook& controle, const QString& nome);
// Column letters: 1 "A", 27 "AA", 703 "AAA"; 0 gives "".
QString LetraColuna(long coluna);
// Column number of the letters before the first digit ("B3" 2, "aa10" 27).
long NumeroColuna(const QString& referencia);
// Row number formed by the digits of a reference ("B12" 12); 0, reported
// once, when it holds no digit.
long PegLin(const QString& referencia);
// Shows the first `periodo` columns of the block first..last and hides the
// rest, zeroing the hidden cells, rows 1 to MaxRow (periodo 4 shows all).
void EscondeColunasPeriodo(bv::sheet::Workbook& grade, int periodo, int primeira, int ultima);
// True, with a beep, when the current selection holds a locked cell.
bool CelulaProtegida(bv::sheet::Workbook& grade);
// Hands a grid's cell event to the control; errors are ignored.
void ExecutaAcaoPlanilha(bv::sheet::Workbook& grade);
// Removes tab, CR and LF, makes the other line breaks (U+000B...) blanks and
// drops the other control characters (TextoEmUmaLinha), then trims
// (AparaValor). Always leaves a text.
void LimpaTabulacoes(QVariant& valor);
// Replaces the value by its text without leading and trailing blanks.
void AparaValor(QVariant& valor);

// Rows 1-400, columns 1-20 of the named sheet as tabbed text; "" on failure.
QString TAGsFromDPP(bv::sheet::Workbook& controle, const QString& planilha);
// Writes tabbed text into the named sheet from A1; true on success.
bool DPPFromTAG(bv::sheet::Workbook& controle, const QString& texto, const QString& planilha);
// Reads a workbook file into the control, replacing its workbook.
bool LoadWBook(const QString& caminho, bv::sheet::Workbook& controle);
// Writes the text as the whole file, one byte per character.
bool PlaGeraArq(const QString& caminho, const QString& texto);
// The whole file as text, one character per byte; "" on failure.
QString PlaLeArq(const QString& caminho);
// Writes the topic's name into row 3, column 1 of the sheet.
void AtuNomTop(bv::sheet::Workbook& controle, int planilha, const QString& nome);

// The fixed rectangle of the data-entry sheet's tabbed text.
inline constexpr int LinhasTabulacao = 400;
inline constexpr int ColunasTabulacao = 20;
