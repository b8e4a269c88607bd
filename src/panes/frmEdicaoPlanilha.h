#pragma once
// The workbook pane: the plan workbook in a grid, one topic's sheet at a
// time, with the edit commands and a find dialog over its cells.
//
// Every figure shows whole: a column is as wide as the widest figure it
// holds, its width in the sheet being the least; a width the user drags
// stays, sheet by sheet, until another plan's workbook is given. A sheet's
// figures are measured once after they change (a recalculation, an entry,
// its rows or styles), not each time the sheet is shown.
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

namespace bv::sheet {
class GridView;
class Workbook;
class EngineWorkbookAccess;
class TextWidths;
} // namespace bv::sheet

class frmEdicaoPlanilha : public QWidget {
    Q_OBJECT
public:
    explicit frmEdicaoPlanilha(QWidget* parent = nullptr);
    ~frmEdicaoPlanilha() override;
    bool ManterCarregado() const { return true; }

    bv::sheet::GridView* fPlanilha() const { return m_grade; }
    // The workbook shown (not owned); call again after it was reloaded. The
    // widths dragged before are forgotten.
    void DefinePasta(bv::sheet::Workbook* pasta);
    // Brings a topic's sheet forward with the active cell at A1.
    void Exibe(int folha);

    void Copiar();
    void Colar();
    void Recortar();
    void Limpar();
    void SelTudo();
    // Finds the next cell after the active one whose shown text contains
    // `texto` (letter case ignored), on the shown sheet; true when found,
    // and that cell becomes active.
    bool LocalizaProxima(const QString& texto);
    // Replaces `texto` by `novo` in the typed entries of the sheet's
    // unlocked cells; answers how many cells changed.
    int SubstituiTodos(const QString& texto, const QString& novo);
    // Replaces the text in the active cell when it holds it and may be
    // changed; false otherwise.
    bool SubstituiAtual(const QString& texto, const QString& novo);
    void Localizar();
    void Substituir();

signals:
    void Modificada();

private:
    bool substituiNaCelula(int r, int c, const QString& texto, const QString& novo);
    // The shown sheet's columns as wide as their figures, or as dragged.
    void ajustaColunas();
    int larguraFiguras(int coluna);
    // The figures of a sheet's columns c1 to c2 (every column when either is
    // below 1; every sheet when `folha` is) may have changed.
    void esqueceFiguras(int folha, int c1 = 0, int c2 = 0);

    // Widths the user dragged, in pixels, by sheet and column.
    std::map<int, std::map<int, int>> m_arrastadas;
    // The room the widest figure of each column takes, by sheet, then by
    // column from 1 (index 0 unused); -1 where not measured since a change.
    std::map<int, std::vector<int>> m_figuras;
    // What the figures' texts take in each font, kept from sheet to sheet.
    std::unique_ptr<bv::sheet::TextWidths> m_larguras;
    bv::sheet::GridView* m_grade;
    bv::sheet::Workbook* m_pasta = nullptr;
    std::unique_ptr<bv::sheet::EngineWorkbookAccess> m_acesso;
};
