#pragma once
// The grid of a data-entry screen: a workbook of its own (sheet 1 holds the
// screen's rows; some screens use more sheets) shown in the grid widget,
// with the behaviour every screen grid shares:
//  - a locked cell refuses the edit with a beep, and every edit start
//    pauses the on-the-fly consistency check;
//  - the typed text loses tabs and line breaks before the grid takes it;
//  - each column takes only what its kind allows (TipoColuna), typed or
//    pasted: a number where a number goes, as the number fields take it,
//    a date where a date goes; an entry is judged whole when it ends (a
//    refused key stays in sight with the tip, never dropped to make
//    another number); a refused entry beeps and a tip beside the cell
//    says what the column takes; a key typed into a locked (grey) cell says
//    so too, and Tab and Enter go from cell to cell past the locked ones
//    (Tab from a row's last such cell to the next row's first; Enter after
//    Tabs to the next row, under the cell the Tabs began in);
//  - a name's editor keeps one line: a line break pasted into it is the
//    blank it shows;
//  - the editor of a cell the program fills with a formula opens on the
//    number shown, never on the formula;
//  - Ctrl+C, Ctrl+V, Ctrl+X and Delete act on the selection (TeclaPlanilhaED),
//    on its white cells: the tip says what a paste left out (values on grey
//    or hidden cells, past the grid's edges) and that grey cells were left
//    as they were; one value pasted into several cells fills each; a
//    cleared cell may take a formula of the screen's (DefineAposLimpeza);
//  - grids that must not scroll go back to their top-left corner;
//  - a column widens to show every number it holds whole, never "###"
//    (a grid fitted to its content is fitted again).
// The screen builds the grid's design (column headings, formats, computed
// cells, extent) in code and listens to `recalculada` (values settled after
// any change, the program's included) and `alteradaPeloUsuario` (a typed,
// pasted, cut or cleared change). The entry being typed, its take
// by a save and its give-up by Escape are the grid's EntradaGradeED
// (`Entrada`), where the screen registers the rows of other grids that
// the grid's entries feed.
#include "dataentry/framework/EntradaGradeED.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheetview/GridView.h"

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace bv::sheet {
class EngineWorkbookAccess;
} // namespace bv::sheet

class QValidator;
class ValidadorDataED;
class ValidadorNumeroED;
class ValidadorTextoLinha;

class GradeED : public QWidget {
    Q_OBJECT
public:
    // How far a grid may scroll away from its top-left corner.
    enum class Rolagem { Livre, SoHorizontal, Nenhuma };
    // What a column takes from the user. Cells the program fills are not
    // filtered: the screens' checks report what does not belong.
    enum class TipoColuna {
        Numero,         // amounts and rates: a number of zero or more (every column unless said)
        NumeroComSinal, // a number that may be negative
        Inteiro,        // counts (people, units sold): a whole number of zero or more; a count
                        // stored with a fraction by an older plan shows it
        Texto,          // names and units: anything, kept as typed
        Data,           // a date, or a month and year for its first day
        Percentual,     // a rate in per cent, of zero or more (the tip gives a per cent as its example)
    };

    explicit GradeED(QWidget* parent = nullptr);
    ~GradeED() override;

    bv::sheet::Workbook& Pasta() { return *m_pasta; }
    const bv::sheet::Workbook& Pasta() const { return *m_pasta; }
    bv::sheet::GridView& Grade() { return *m_grade; }

    // --- design, on sheet 1 unless a sheet is given ---------------------------
    // The rows and columns the grid shows (its MaxRow and MaxCol).
    void DefineExtensao(int linhas, int colunas, int planilha = 1);
    // Heading text of a column (shown in place of the letters).
    void DefineTituloColuna(int coluna, const QString& titulo, int planilha = 1);
    void DefineLarguraColuna(int primeira, int ultima, double caracteres, int planilha = 1);
    void DefineFormato(int linha1, int coluna1, int linha2, int coluna2, const QString& formato,
                       int planilha = 1);
    // Locks (grey) or unlocks (white) a block; locked cells refuse edits.
    void Bloqueia(int linha1, int coluna1, int linha2, int coluna2, bool bloqueado, int planilha = 1);
    // A grid that must not scroll also shows no scroll bars.
    void DefineRolagem(Rolagem r);
    void DefineTipoColuna(int coluna, TipoColuna tipo, int planilha = 1);
    // The kind of a column of a sheet (0: the one shown).
    TipoColuna Tipo(int coluna, int planilha = 0) const;
    // A block of cells of another kind than their column's (a column whose
    // rows hold quantities and money); the block given last wins, and
    // giving a block again replaces it.
    void DefineTipoCelulas(int linha1, int coluna1, int linha2, int coluna2, TipoColuna tipo,
                           int planilha = 1);
    // What a cell takes: its block's kind, else its column's.
    TipoColuna TipoCelula(int linha, int coluna, int planilha = 0) const;
    // Entries typed into the column stay texts ("007", "=1+1", "12/3"), as
    // names and units must.
    void DefineColunaTexto(int coluna, int planilha = 1)
    {
        DefineTipoColuna(coluna, TipoColuna::Texto, planilha);
    }
    // The formula (without "=") a cell cleared by the user (Delete, a cut)
    // takes instead of nothing: a period that follows the one before it
    // unless typed over follows it again. Empty: the cell is emptied.
    void DefineAposLimpeza(std::function<QString(int planilha, int linha, int coluna)> formula);
    // The entry being typed into a cell, from its editor's opening to its end.
    EntradaGradeED& Entrada() { return m_entrada; }
    const EntradaGradeED& Entrada() const { return m_entrada; }
    // The tip shown beside the cell at the last refusal.
    const QString& UltimaDica() const { return m_ultimaDica; }
    // The first `colunas` columns stay in view while the grid scrolls
    // sideways (0: none), so each row's name is always beside its values.
    void DefineColunasFixas(int colunas, int planilha = 1);
    // The column that takes whatever width the others leave (0: none),
    // never less than `minimo` characters and, when `maximo` is given, never
    // more. A grid fitted to its width (AjustaAoConteudo(true)) with such a
    // column is measured with the column at its widest and may then narrow,
    // on a small screen, until the column reaches its minimum.
    void DefineColunaElastica(int coluna, double minimo = 4, double maximo = 0);
    // A column as wide as its longest text shown (names that come from
    // another grid or screen), never less than `minimo` characters nor more
    // than `maximo`; it follows every change of the grid.
    void DefineColunaAoTexto(int coluna, double minimo, double maximo);
    // Fixes the grid's height to show the heading and every visible row of
    // the current sheet (with room for the horizontal scroll bar when the
    // grid may scroll sideways) and, with `largura`, its width to show every
    // column, no longer scrolling sideways: for grids that never scroll up
    // and down. Call it once the design is complete, and again after
    // hiding or showing rows or changing the sheet shown.
    void AjustaAoConteudo(bool largura);
    // Long column headings wrap onto two lines rather than widen their
    // columns (for grids without fixed columns); the headings themselves,
    // which the checks quote, stay as they are.
    void TitulosEmDuasLinhas();
    // A grid fitted to its content asks for the whole of it.
    QSize sizeHint() const override;
    // Grids of one sheet hide the sheet tabs (the default).
    void MostraAbas(bool mostrar);

    // --- values (the current sheet unless a sheet is given) ------------------
    double Numero(int linha, int coluna, int planilha = 0) const;
    QString Texto(int linha, int coluna, int planilha = 0) const;
    void DefineNumero(int linha, int coluna, double valor, int planilha = 0);
    void DefineTexto(int linha, int coluna, const QString& valor, int planilha = 0);

    // The tip of a key typed into a locked cell.
    static constexpr const char* DicaBloqueada =
        "Esta célula é preenchida pelo programa e não recebe digitação.";
    // The tip of a paste, a cut or a clear that left cells or values out
    // (empty when there is nothing to tell).
    static QString DicaDeixadas(const bv::sheet::GridView::LeftOut& deixadas);

    // The grey of the blocks that follow the constant mode.
    static constexpr const char* CorBloqueada = "#E3E3E3";

signals:
    // The grid's values settled after a change (typed or set by the program).
    void recalculada();
    // The user typed, pasted, cut or cleared cells.
    void alteradaPeloUsuario();
    void focoRecebido();
    void focoPerdido();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int planilha(int p) const { return p > 0 ? p : m_pasta->Sheet(); }
    void ajustaLarguras();
    void voltaAoCanto(int linha, int coluna);
    const QValidator* validador(int linha, int coluna) const;
    void arrumaEntrada(int linha, int coluna, QString& texto) const;
    void recusada(int linha, int coluna, const QString& texto);
    void mostraDica(int linha, int coluna, const QString& dica);
    void ajustaAoTexto();
    // Each column as wide as the widest figure it shows, never narrower
    // than its designed width.
    void ajustaAosNumeros();
    void mostraFracoes(int planilha, int linha1, int coluna1, int linha2, int coluna2, TipoColuna tipo);
    void alterada();

    std::unique_ptr<bv::sheet::Workbook> m_pasta;
    std::unique_ptr<bv::sheet::EngineWorkbookAccess> m_acesso;
    bv::sheet::GridView* m_grade;
    Rolagem m_rolagem = Rolagem::Livre;
    int m_elastica = 0;
    double m_elasticaMinima = 4, m_elasticaMaxima = 0;               // characters; 0: no maximum
    std::vector<std::pair<std::pair<int, int>, TipoColuna>> m_tipos; // (sheet, column): kind
    struct BlocoTipo {
        int planilha, linha1, coluna1, linha2, coluna2;
        TipoColuna tipo;
    };
    std::vector<BlocoTipo> m_blocos; // cells of another kind than their column's
    ValidadorNumeroED* m_numero;
    ValidadorNumeroED* m_comSinal;
    ValidadorNumeroED* m_inteiro;
    ValidadorNumeroED* m_percentual;
    ValidadorDataED* m_data;
    ValidadorTextoLinha* m_texto;
    QString m_ultimaDica;
    int m_aoTexto = 0;                               // column fitted to its texts (0: none)
    std::optional<bool> m_ajusteConteudo;            // the last AjustaAoConteudo (its `largura`)
    double m_aoTextoMinimo = 0, m_aoTextoMaximo = 0; // characters
    EntradaGradeED m_entrada;
    std::map<std::pair<int, int>, double> m_larguraDesenho; // (sheet, column): designed width, characters
};
