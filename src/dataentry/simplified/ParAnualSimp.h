#pragma once
// The pair of yearly grids of the simplified family, with its
// constant/variable choice.
//
// The items grid (`F1Cargos`) holds, per item row, one or two text columns
// (the item's name; the revenue screen adds the unit), the monthly average
// of year I ("Média Mensal", typed) and the total of year I ("Total Ano I",
// twelve times the average, computed). The values grid (`F1Valores`)
// repeats the name in column 1, holds the copied year-I total in column 2
// ("Ano I") and years II to V in columns 3 to 6. Each grid has one sheet
// per measure (the revenue screen: "Vendas" and "Faturamento"); the copy,
// the constant fill, the locking and the hiding of the years act on every
// sheet, so a sheet shown later is already right.
//
// Below the item rows, outside what the grids show, row N+1 of each grid
// sums the item rows; the screens read their totals there.
//
// In the constant mode years II to V repeat year I (formulas), locked and
// grey; in the variable mode they are white and each keeps its formula (it
// follows the year before it) until the user types over it, even with the
// value it shows; Delete puts the formula back. The store keeps which
// (model/PeriodosSeguidos.h; `LeAno`, `EscreveAno`), so a year typed, or
// year I brought by the copy, reaches the later years up to the first one
// typed, before a save and after the plan is opened again.
// Neither grid ever scrolls.
//
// The name column of each grid takes the width the others leave. The
// screens place the two grids (with what goes under each) in the layout
// `NovaDisposicao` gives: side by side where both names have room to be
// read, one above the other on a narrower screen, so that a long name is
// read whole at 1024 x 768 as well.
#include "dataentry/framework/GradeED.h"
#include "dataentry/framework/ModoValoresED.h"

#include <QObject>
#include <QStringList>

class QBoxLayout;

class ParAnualSimp : public QObject {
    Q_OBJECT
public:
    struct Desenho {
        QStringList planilhas;      // one name per sheet
        QStringList titulosTexto;   // headings of the items grid's text columns
        int linhas = 0;             // item rows
        bool textosBloqueados = false; // names (and units) come from another screen
        QStringList formatos;       // number format per sheet
    };

    ParAnualSimp(const Desenho& desenho, QWidget* paiGrades);

    GradeED* Itens() const { return m_itens; }
    GradeED* Valores() const { return m_valores; }
    ModoValoresED* Modo() const { return m_modo; }
    int Linhas() const { return m_desenho.linhas; }
    int Planilhas() const { return int(m_desenho.planilhas.size()); }
    int ColunasTexto() const { return int(m_desenho.titulosTexto.size()); }
    int ColunaMedia() const { return ColunasTexto() + 1; }
    int ColunaTotalAno1() const { return ColunasTexto() + 2; }
    static constexpr int ColunaAno1 = 2;     // in the values grid
    static constexpr int ColunaAno2 = 3;
    static constexpr int ColunaAno5 = 6;

    // The sheet both grids show.
    void MostraPlanilha(int planilha);
    int PlanilhaMostrada() const;

    // Names (and year-I totals) into the values grid.
    void CopiaPrimeiroAno();
    // Constant mode: years II to V repeat the year on their left.
    void RepeteValoresConstantes();
    // Locks and greys years II to V (constant) or unlocks and whitens them.
    void AplicaModoValores();
    // Shows the year columns of the planning period and hides (and zeroes)
    // the others, on every sheet; the constant fill comes back first, so a
    // longer period shows repeating years again.
    void EscondeAnos(int periodo);
    // Shows the item rows 1 to `quantidade` and hides the others, on every
    // sheet of both grids (the products beyond the plan's count).
    void MostraLinhas(int quantidade);
    // Everything that follows from the averages and the mode, after the
    // program filled the grids: copy, constant fill, lock state.
    void Sincroniza();

    // The totals row (N+1) of a column, on a sheet (0: the one shown).
    double TotalItens(int coluna, int planilha = 0) const;
    double TotalValores(int coluna, int planilha = 0) const;

    // Fits both grids' heights to their visible rows.
    void AjustaAlturas();

    // A new layout for the items grid's column and then the values grid's.
    QBoxLayout* NovaDisposicao() const;
    // The width from which the two grids stand side by side.
    int LarguraLadoALado() const;

    // A later year of the values grid (columns 3 to 6, a sheet, a row) from
    // its store cell and back: following the year before it (the store says
    // so, periodos::Segue; the grid holds the formula naming the cell on
    // its left) or typed, a 0 included. A text that is no number is stored
    // as 0, which the check reports, as the other columns are.
    void LeAno(const ArmazemED& armazem, int linha, int coluna, int planilha, int linhaGrade,
               int colunaGrade);
    void EscreveAno(ArmazemED& armazem, int linha, int coluna, int planilha, int linhaGrade,
                    int colunaGrade) const;

signals:
    // The user changed the items grid (the copy and the constant fill are
    // done), the values grid, or the mode option (applied).
    void itensAlterados();
    void valoresAlterados();
    void modoAlterado();

private:
    void desenhaItens();
    void desenhaValores();
    void ajustaLargurasMinimas();
    static int larguraMinima(GradeED& g, double caracteresNome);
    template <typename Passo> void emCadaPlanilha(GradeED& g, Passo passo);

    Desenho m_desenho;
    GradeED* m_itens;
    GradeED* m_valores;
    ModoValoresED* m_modo;
};
