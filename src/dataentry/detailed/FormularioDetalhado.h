#pragma once
// The base of the detailed (monthly) family's screens.
//
// A detailed screen edits one fixed block of "EntradaDados": year I month by
// month and years II to V as yearly figures. This base holds what every
// screen of the family shares, so that a screen file holds only its own
// grids, fields and cells.
//
// The host calls a screen in this order (see IFormularioED):
//  1. the plan opens: the screen is created, hidden, and given its proxy;
//  2. its topic is shown: `RefreshEntDad` (when handed out again), then, the
//     first time only, `LeDadosPlanilha`, and the screen is embedded;
//  3. the user edits: the first change reports the activation (the plan is
//     marked modified), every change restarts the on-the-fly check;
//  4. the topic is stored (leaving it, saving, closing): `EscreveDadosPlanilha`;
//  5. checks: `ConsistenciaCompleta(true, lista)`;
//  6. the plan closes: the screen is released.
//
// Reading (`LeDadosPlanilha`): `Le` fills the grids and fields by value, the
// stored mode letter sets the mode, `CopiaPasso` brings the names and first
// months into the values grids, the constant fill runs in constant mode and
// the year columns beyond the planning period are hidden and zeroed
// (`EscondeColunasPeriodo`). Reading never changes the store.
//
// Writing (`EscreveDadosPlanilha`): `Escreve` stores the cells through the
// store, numbers by value (a blank is 0, and a zero over a blank stored cell
// leaves it blank; a text that is not a number is refused: the stored value
// stays and the check reports it), the later periods of the mode rows as
// following or typed (below); the years
// beyond the planning period are cleared in the block (`LimpaAnos`); one
// recalculation; the plan is marked modified only when a stored value
// changed. The plan workbook's current sheet never changes.
//
// The month layout of a values grid: column 1 the item's name, 2 to 13
// "Mês 1" to "Mês 12", 14 "Total Ano I" (computed on screen, never stored),
// 15 to 18 years II to V. A store row keeps the name in column 1, the
// months in 2 to 13 and years II to V in 14 to 17 (grid column - 1).
//
// Value mode ("CONSTANTES" / "VARIÁVEIS", `ModoValoresED`, shared with the
// simplified family): one letter in column 1 of the mode's store row, "F"
// constant, anything else variable; a new plan starts constant. In constant
// mode the period block (columns 3 to 18 of the mode's rows) is locked and
// grey and repeats month 1 (`CarValFix`): months 2 to 12 name the cell on
// their left, "Total Ano I" is twelve times month 12 or the sum of the
// months, and each later year repeats the one before. In variable mode the
// block is open but for "Total Ano I", which stays grey and sums the twelve
// months, and each later period keeps the constant fill's formula (it
// follows the period before it) until the user types over it, even with the
// value it shows; Delete on it puts the formula back. The store keeps which
// (model/PeriodosSeguidos.h: the formula naming the stored period before, or
// the value typed, a 0 included), so a plan opened again reads as it was
// left. A value typed into a period, or brought into month 1 by the copy
// step, thus reaches the periods after it up to the first one typed. A
// screen may
// hold more than one mode, each over rows of its own (the staff screen's
// food and transport follow a choice of their own).
//
// Checks (`ConsistenciaCompleta`): sheet 1 of each grid is first named after
// the caption of the tab page that holds it, so that every message names
// what the user sees; `Verifica` then runs the screen's checks through
// `VerPreenchimento`, `VerSequencia`, `VerNumeros`, `VerPercentuais` and
// `RelataCampo`: silently into the list ("<tab caption>: <message>",
// newest first), aloud in a box titled with the sheet's name, with the
// offending cell made active and its tab page shown.
//
// Failures are reported with the screen's module tag and the procedure tags
// "LeDadPla", "EscDadPla" and "Consistencia"; the member then answers false.
//
// How a screen uses this base (AddUni_frmEntCusfix is the plainest example;
// FormularioPessoas adds the names-grid pattern of the people screens):
//  - constructor: pass the form name, module tag and minimum size (twips);
//    for each tab, `AdicionaPagina(caption)` and fill its layout with
//    `Texto`, grids and fields; a values grid gets `MontaGradeMensal`
//    (month layout), `RegistraGrade(grade, page)` (names grids with
//    `nomes = true`), `AdicionaOpcoesModo(page, mode row)` on its page when
//    it has a value mode, then `DefineModoValores(grade, rows, ×12?)` and
//    `RegistraAnos`; finish with `ConcluiMontagem()`;
//  - override `Le` / `Escreve` with the block's cells, through `LeTexto`,
//    `LeNumero`, `LePercentual`, `LeSerie` and their `Escreve…` twins (by
//    value, never through displayed text), and `LimpaAnos` at the end of
//    `Escreve` when the block's later years follow the planning period;
//  - override `Verifica` with the checks in order (`VerPreenchimento`,
//    `VerSequencia`, `VerNumeros`, `VerPercentuais`, `RelataCampo`);
//  - `CopiaPasso` and `ValoresAlterados` when names or totals flow between
//    grids or into labels;
//  - list the screen in TelasDetalhado.cpp (a `TelaED` with its keys).
#include "dataentry/framework/FormularioED.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/framework/ModoValoresED.h"

#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <vector>

class QRadioButton;
class QTabWidget;

class FormularioDetalhado : public FormularioED {
    Q_OBJECT
public:
    // --- the month layout ---------------------------------------------------------------
    static constexpr int ColunaNome = 1;
    static constexpr int PrimeiroMes = 2;
    static constexpr int UltimoMes = 13;
    static constexpr int ColunaAnoI = 14; // "Total Ano I": shown, never stored
    static constexpr int PrimeiroAno = 15; // "Total Ano II" in the grid
    static constexpr int UltimoAno = 18;   // "Total Ano V" in the grid
    static constexpr int PrimeiroAnoED = 14; // year II in the store (grid column - 1)
    static constexpr int UltimoAnoED = 17;

    // The money format of the grids: currency sign, two decimals, grouping,
    // negatives red in parentheses, zero as a dash.
    static const QString FormatoMoeda;

    // `modulo`: the tag of the screen's error reports ("EntEquipe").
    FormularioDetalhado(const QString& nomeFormulario, const char* modulo, int alturaMinimaTwips,
                        int larguraMinimaTwips, QWidget* parent = nullptr);
    ~FormularioDetalhado() override;

    bool LeDadosPlanilha() override;
    bool EscreveDadosPlanilha() override;
    bool ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia) override;
    // Hides and zeroes the years beyond the planning period again (in
    // constant mode the shown years repeat month 1 again).
    void RefreshEntDad() override;

    QTabWidget* TabEd() const { return m_tabEd; }
    // The screen's (first) value mode and its options; null on screens
    // without one.
    ModoValoresED* Modo() const { return m_modos.empty() ? nullptr : m_modos.front(); }
    QRadioButton* oValFix() const;
    QRadioButton* oCreVar() const;
    bool ValoresConstantes() const;

protected:
    // --- what a screen supplies -----------------------------------------------------------
    // Fills the grids and fields from the block (by value; never writes).
    virtual void Le(const ArmazemED& armazem) = 0;
    // Writes the grids and fields into the block (not the mode letter).
    virtual void Escreve(ArmazemED& armazem) = 0;
    // The screen's checks, in order; true when all passed.
    virtual bool Verifica() = 0;
    // The copy step: names and first-month values from the names grid into
    // the values grids, and the labels that follow them. Runs after reading
    // and after every user change of the names grid, before the constant fill.
    virtual void CopiaPasso() {}
    // The values grid changed (typed, filled, reshaped): dependent figures
    // shown elsewhere on the screen follow here.
    virtual void ValoresAlterados() {}

    // --- building ---------------------------------------------------------------------------
    // A page of `TabEd` holding one frame ("frameazul"); the frame's layout.
    QVBoxLayout* AdicionaPagina(const QString& titulo);
    // A text of a page: plain, or bold, wrapped.
    static QLabel* Texto(const QString& texto, bool negrito = false);
    // A value mode (its text and two options) added to a page's layout,
    // its letter stored in column 1 of `linhaModo`.
    ModoValoresED* AdicionaOpcoesModo(QVBoxLayout* pagina, int linhaModo);
    // A grid of a page: its user changes report to the screen, sheet 1 is
    // named after the page's caption when checking, and a failed loud check
    // shows its page. `nomes`: a names grid, whose changes run the copy step
    // and the constant fill.
    void RegistraGrade(GradeED& grade, int pagina, bool nomes = false);
    // Lays out a values grid in the month layout on sheet 1: `linhas` item
    // rows (plus a "Total" row when `linhaTotal`), the heading of column 1,
    // the year headings ("Total Ano II" or "Ano II" and so on), money format,
    // "Total Ano I" summing the months, columns 1 and 2 locked (they follow
    // the names grid), the rest open.
    void MontaGradeMensal(GradeED& grade, int linhas, const QString& tituloNome, const QString& prefixoAnos,
                          bool linhaTotal);
    // A locked "Total" row under rows 1..linhas summing each of the columns
    // (kept through the zeroing of hidden years).
    void DefineLinhaTotal(GradeED& grade, int linhas, const std::vector<int>& colunas);
    // Finishes the screen: minimum size (the larger of the design's and the
    // layout's) and the first mode display.
    void ConcluiMontagem();
    // The minimum size again, once the screen has hidden or shown parts
    // (the products beyond the plan's count) or fitted its grids to them.
    void AtualizaTamanhoMinimo();

    // --- value mode -------------------------------------------------------------------------
    // The grid rows (month layout) a mode acts on, rows 1 to `linhas` or
    // `primeira` to `ultima`; `anoIDozeVezes`: in constant mode "Total Ano I"
    // is twelve times month 12, else the sum. `modo`: the screen's first
    // mode unless given.
    void DefineModoValores(GradeED& grade, int linhas, bool anoIDozeVezes);
    void DefineModoValores(GradeED& grade, int primeira, int ultima, bool anoIDozeVezes, ModoValoresED* modo);
    // The display step of every mode: lock and grey the period block
    // (constant), or open it keeping "Total Ano I" grey and summing the
    // months (variable).
    void AplicaModoValores();
    // The constant fill of every mode in constant mode.
    void RepeteValoresConstantes();

    // --- planning period ---------------------------------------------------------------------
    // A grid whose year columns follow the planning period: hidden and zeroed
    // (`zera`), or only hidden (years kept in the store whatever the period).
    void RegistraAnos(GradeED& grade, bool zera);
    // Hides (and zeroes) the years beyond the period in every registered
    // grid; totals rows and, in constant mode, the repeated years follow.
    void AplicaPeriodo();

    // --- transfer by value ---------------------------------------------------------------------
    // A stored cell into a grid cell, as a number cell shows it
    // (ValorNumericoArmazenado): a blank as 0; a text that is not a number
    // stays text (the check reports it).
    static void LeNumero(const ArmazemED& armazem, int linha, int coluna, GradeED& grade, int linhaGrade,
                         int colunaGrade);
    // A grid cell into a stored cell: its value (a formula's result), a
    // blank as 0. A text that is not a number is not stored: the cell keeps
    // its number and the check names the grid cell.
    static void EscreveNumero(ArmazemED& armazem, int linha, int coluna, const GradeED& grade, int linhaGrade,
                              int colunaGrade);
    // A number into the store; a zero over a blank cell leaves it blank
    // (ArmazemED::ZeroSobreBranco: both read as 0, and the plan is not
    // marked modified for nothing).
    static void DefineNumeroArmazem(ArmazemED& armazem, int linha, int coluna, double valor);
    // Rates: stored as fractions, shown in per cent.
    static void LePercentual(const ArmazemED& armazem, int linha, int coluna, GradeED& grade, int linhaGrade,
                             int colunaGrade);
    static void EscrevePercentual(ArmazemED& armazem, int linha, int coluna, const GradeED& grade, int linhaGrade,
                                  int colunaGrade);
    // Names: text as typed; an empty name empties the cell.
    static void LeTexto(const ArmazemED& armazem, int linha, int coluna, GradeED& grade, int linhaGrade,
                        int colunaGrade);
    static void EscreveTexto(ArmazemED& armazem, int linha, int coluna, const GradeED& grade, int linhaGrade,
                             int colunaGrade);
    // A stored series (months 2..13, years 14..17) into a grid row of the
    // month layout, and back; the write stops at the planning period unless
    // `todosOsAnos`. In a mode row each later period comes and goes as
    // following or typed (LePeriodo, EscrevePeriodo).
    void LeSerie(const ArmazemED& armazem, int linhaED, GradeED& grade, int linhaGrade) const;
    void EscreveSerie(ArmazemED& armazem, int linhaED, const GradeED& grade, int linhaGrade,
                      bool todosOsAnos = false) const;
    // A later period of a mode row, read by value: when the store says it
    // follows the period before it (periodos::Segue), the grid cell gets
    // the formula following the cell on its left.
    static void LePeriodo(const ArmazemED& armazem, int linha, int coluna, GradeED& grade, int linhaGrade,
                          int colunaGrade);
    // And back: a grid cell holding a formula follows (the store gets the
    // formula naming the period before); a value is typed and kept as
    // typed, a 0 included (`percentual`: a rate, stored as a fraction). A
    // text that is not a number is not stored, as by EscreveNumero.
    static void EscrevePeriodo(ArmazemED& armazem, int linha, int coluna, const GradeED& grade,
                               int linhaGrade, int colunaGrade, bool percentual = false);
    // Clears the stored years beyond the planning period of rows l1..l2.
    void LimpaAnos(ArmazemED& armazem, int linha1, int linha2) const;
    // A percentage read from a stored fraction: f × 100 without the binary
    // noise of the product (0,07 reads as 7, not 7,000000000000001).
    static double PercentualDaFracao(double fracao);

    // --- checks (inside Verifica) ------------------------------------------------------------------
    bool VerPreenchimento(GradeED& grade, const QString& colunas, int primeira, int ultima);
    bool VerSequencia(GradeED& grade, int primeira, int ultima);
    bool VerNumeros(GradeED& grade, int coluna, int primeira, int ultima);
    bool VerPercentuais(GradeED& grade, int coluna, int primeira, int ultima);
    // Counts and quantities: none below zero.
    bool VerNaoNegativos(GradeED& grade, int coluna, int primeira, int ultima);
    // A check of a field outside the grids: the bare message into the list
    // (when one is given); aloud, a box titled with the page's caption and
    // the field focused. Always false.
    bool RelataCampo(QWidget* campo, int pagina, const QString& mensagem);
    bool Silencioso() const { return m_silencioso; }

    const char* Modulo() const { return m_modulo; }

private:
    struct GradeRegistrada {
        GradeED* grade;
        int pagina;
    };
    struct GradeAnos {
        GradeED* grade;
        bool zera;
    };
    struct Total {
        GradeED* grade;
        int linhas;
        std::vector<int> colunas;
    };
    // The rows of a grid that follow a mode.
    struct BlocoModo {
        ModoValoresED* modo;
        GradeED* grade;
        int primeira;
        int ultima;
        bool anoIDozeVezes;
    };

    // The later periods of a mode's rows hold values the constant fill
    // would replace.
    bool valoresProprios(const ModoValoresED* modo) const;
    // The rows of every mode block, in order: what the names grids feed.
    std::vector<EntradaGradeED::LinhaDeGrade> linhasModo() const;
    void nomesAlterados();
    void opcaoClicada();
    // The mode block a row of a grid belongs to; null when none.
    const BlocoModo* blocoDe(const GradeED& grade, int linha) const;
    // A grid column of the month layout that follows the one on its left
    // in a mode row: months 2 to 12 and years II to V.
    static bool periodoSeguinte(int coluna);
    bool confere(GradeED& grade, bool ok);
    void nomeiaPlanilhas();
    void restauraTotais();

    const char* m_modulo;
    int m_alturaMinima;
    QTabWidget* m_tabEd;
    std::vector<ModoValoresED*> m_modos;
    std::vector<BlocoModo> m_blocosModo;
    std::vector<GradeRegistrada> m_grades;
    std::vector<GradeAnos> m_anos;
    std::vector<Total> m_totais;
    bool m_silencioso = true;
    TInconsistencia* m_lista = nullptr;
};
