#pragma once
// Row validators and grid helpers shared by every data-entry screen of both
// families. A validator checks one sheet of one screen grid and reports in
// one of two modes:
//  - silent: each finding goes into the list as "<sheet name>: <message>";
//    nothing is shown;
//  - aloud: a box with the exclamation icon, titled with the sheet's name,
//    shows the message, and the offending cell becomes the active cell,
//    scrolled into view.
// Row numbers in messages count from the first row checked. Cells are
// judged by value: a number is a number whatever its format shows, and a
// numeric zero counts as "0". The validators never change the grid.
// Failures are reported with the module tag "EntDat".
#include "platform/sheet/Value.h"

#include <Qt>
#include <QString>

class TInconsistencia;
namespace bv::sheet {
class GridView;
class Workbook;
} // namespace bv::sheet

// The messages, before their placeholders are filled.
namespace MensagensED {
inline constexpr const char* LinhaIncompleta = "Entre com todas as informações para a %1%ª linha.";
inline constexpr const char* LinhaEmBranco =
    "Não podem existir linhas em branco entre as informações.%nl%Por favor, entre com as informações em "
    "seqüência.";
inline constexpr const char* ValorNaoNumerico = "O valor da coluna [%1%] na %2%ª linha deve ser numérico. Verifique.";
inline constexpr const char* PercentualForaDaFaixa =
    "O valor da coluna [%1%] na %2%ª linha deve estar entre Zero e 100. Verifique.";
inline constexpr const char* ValorNegativo =
    "O valor da coluna [%1%] na %2%ª linha deve ser maior ou igual a ZERO. Verifique.";
// Beside the findings of a product with nothing typed at all: a new plan
// starts with the template's largest product count, and the slots a business
// does not use are mended by lowering the count, not by filling them.
// Short, so that the report's line shows where to go.
inline constexpr const char* ProdutoVazio = "Produto %1%: em branco. Se o negócio tem menos produtos, reduza a "
                                            "quantidade em Arquivo > Propriedades/Configurações...";
} // namespace MensagensED

// A row whose listed columns ("1;2;4") hold anything but blanks and zeros
// must have every listed cell filled (a zero counts as filled).
bool VerPreenchiLin(bv::sheet::Workbook& grade, const QString& colunas, int linha, int primeiraLinha, int planilha,
                    bool silencioso, TInconsistencia* lista);
// VerPreenchiLin on every row from `primeira` to `ultima` (-1: MaxRow).
// Silently every row is checked; aloud it stops at the first failing row.
bool PlaVerPreenchiLin(bv::sheet::Workbook& grade, const QString& colunas, int primeira, int planilha,
                       bool silencioso, int ultima = -1, TInconsistencia* lista = nullptr);
// No blank row in column 1 before a filled one (-1: row 1 / MaxRow); stops
// at the first gap.
bool PlaVerCol(bv::sheet::Workbook& grade, int planilha, bool silencioso, int primeira = -1, int ultima = -1,
               TInconsistencia* lista = nullptr);
// Every cell of the column holds a number or is blank (a blank is written
// as 0 when the screen stores it). Never shows a box.
bool PlaVerValNum(bv::sheet::Workbook& grade, int planilha, int coluna, int primeira = -1, bool silencioso = true,
                  int ultima = -1, TInconsistencia* lista = nullptr);
// Every numeric cell of the column lies between 0 and 100; blanks and
// texts are left to PlaVerValNum. Aloud, one box per failing cell.
bool PlaVerPer(bv::sheet::Workbook& grade, int planilha, int coluna, int primeira, bool silencioso,
               int ultima = -1, TInconsistencia* lista = nullptr);

// Counts and quantities: no numeric cell of the column below 0; blanks and
// texts are left to PlaVerValNum. Silently every cell is reported; aloud,
// one box for the first failing cell, which becomes the active cell.
bool PlaVerNaoNegativo(bv::sheet::Workbook& grade, int planilha, int coluna, int primeira, bool silencioso,
                       int ultima = -1, TInconsistencia* lista = nullptr);

// Constant mode of a monthly grid, on its current sheet: in each row from
// `primeira` to `ultima` (0 or less: MaxRow) every column from 3 on repeats
// the cell on its left; then column 14 holds "M<r>*12" (`anual`) or
// "sum(B<r>:M<r>)".
void CarValFix(bv::sheet::Workbook& grade, bool anual, int primeira, int ultima);
// Constant mode of a yearly grid: every column from 3 on repeats the cell
// on its left, rows 1 to MaxRow of the current sheet.
void CarValFixAno(bv::sheet::Workbook& grade);

// The clipboard keys of every screen grid: Ctrl alone with C, V or X copies,
// pastes or cuts; Delete without Ctrl clears the selection (locked cells
// refuse with a beep). A handled key is set to 0.
void TeclaPlanilhaED(bv::sheet::GridView& grade, int& tecla, Qt::KeyboardModifiers& modificadores);

// The value itself, or the number 0 when it is blank (empty, or a text of
// blanks only).
bv::sheet::Value ValorOuZero(const bv::sheet::Value& valor);
// The value of a grid cell as what the user typed (NumeroDigitado): a
// number, or a text that reads as one the way the user types numbers. `ok`
// tells whether it was one (blank counts as not numeric).
double NumeroDaCelula(const bv::sheet::Workbook& grade, int planilha, int linha, int coluna, bool* ok = nullptr);
// True when the cell holds nothing but blanks.
bool CelulaEmBranco(const bv::sheet::Workbook& grade, int planilha, int linha, int coluna);
// The heading text of a column of a sheet, trimmed (its letters unless set).
QString TituloColuna(const bv::sheet::Workbook& grade, int planilha, int coluna);

// Before a rate is written into a cell of the plan workbook as a fraction:
// a cell formatted as text would keep the number as text, so its format
// goes back to the general one. The current sheet and selection stay.
void PreparaCelulaED(int planilha, int linha, int coluna);
