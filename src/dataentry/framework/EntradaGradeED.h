#pragma once
// The entry being typed into a cell of a screen grid (GradeED), from the
// opening of the cell's editor to its end; the grid owns one.
//
// It records once, when the editor opens, the sheet, the row and the
// column of the entry, the row as the editor found it (values and
// formulas), and the rows of other grids that the screen registered as
// fed by this grid's entries (the values rows whose first period copies an
// item's value), as they were then.
//
// A save takes the entry with the editor open (Toma): the cell gets the
// text typed so far and the typing goes on. Every take of the entry, the
// save's and the final one (Return, a click elsewhere), is told
// (Tomada); from the second take on, what the
// ones before carried into the row and the fed rows is put back first, so
// that the entry carries the same with or without a save in the middle of
// its typing. Escape gives the entry up (Desiste): after a take, the row
// and the fed rows go back to what the editor found, on the sheet the
// editor opened on whatever sheet is shown by then, the plan's data-entry
// store to what it held before the first save took the entry, and the
// screen hears of it as of any change: the plan differs from the file
// holding the part taken, and the next save writes the screen as the same
// keys with no save between them leave it (a blank the entry never
// reached stays blank, never a 0).
#include "platform/sheet/Value.h"

#include <QString>
#include <functional>
#include <vector>

namespace bv::sheet {
class GridView;
class Workbook;
} // namespace bv::sheet

class EntradaGradeED {
public:
    // A row of a grid's workbook.
    struct LinhaDeGrade {
        bv::sheet::Workbook* pasta;
        int planilha;
        int linha;
    };

    EntradaGradeED(bv::sheet::GridView& vista, bv::sheet::Workbook& pasta);

    // The rows of other grids fed by this grid's entries, asked for at each
    // editor's opening and at each change made without an editor.
    void RegistraAlimentadas(std::function<std::vector<LinhaDeGrade>()> linhas);

    // The editor opened on a cell of the sheet the grid shows.
    void Abre(int linha, int coluna);
    // The editor closed, its entry taken or given up.
    void Fecha();
    bool Aberta() const { return m_estado != Estado::Nenhuma; }
    int Planilha() const { return m_planilha; }
    int Linha() const { return m_linha; }
    int Coluna() const { return m_coluna; }

    // A save takes the entry being typed, the editor left open with its
    // text and cursor; false, the sheet unchanged, when the cell refuses it
    // (told with the tip when `avisa`). True when no entry is being typed.
    bool Toma(bool avisa);
    // The cell took the entry (a save's take or the final one): what an
    // earlier take carried is put back first.
    void Tomada();
    // Escape: an entry a save took part of goes back, with what it carried,
    // to what the editor found; `avisa` then tells the screen of the change.
    void Desiste(const std::function<void()>& avisa);

private:
    enum class Estado { Nenhuma, Aberta, Desistindo };
    struct Celula {
        bv::sheet::Value valor;
        QString formula;
    };
    using Celulas = std::vector<Celula>; // index: column; 0 unused
    struct LinhaGuardada {
        LinhaDeGrade onde;
        Celulas celulas;
    };

    static Celulas le(const LinhaDeGrade& l, int colunas = 0);
    // The cells of `l` that differ from `celulas` go back to them, but for
    // column `exceto`.
    static void poeDeVolta(const LinhaDeGrade& l, const Celulas& celulas, int exceto = 0);
    void desfazLevadas(bool inclusiveEntrada);
    void guardaArmazem();
    void devolveArmazem();

    bv::sheet::GridView& m_vista;
    bv::sheet::Workbook& m_pasta;
    std::function<std::vector<LinhaDeGrade>()> m_alimentadas;
    Estado m_estado = Estado::Nenhuma;
    int m_planilha = 0, m_linha = 0, m_coluna = 0;
    Celulas m_encontrada;                 // the entry's row as the editor found it
    std::vector<LinhaGuardada> m_feitas;  // the fed rows as the editor found them
    bool m_tomada = false;                // the cell took the entry at least once
    bool m_salvando = false;              // a save is taking the entry
    std::vector<LinhaGuardada> m_armazem; // the store's rows before the first save took the entry
};
