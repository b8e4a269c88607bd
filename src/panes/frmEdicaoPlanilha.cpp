/*
 * Shows a workbook one sheet at a time in a grid, fits each column to its widest figure, and runs
 * find and replace over the shown sheet. DefinePasta connects the workbook's change signals to
 * esqueceFiguras, which marks cached widths as stale. The grid's layout and recalculation signals
 * then call ajustaColunas, which measures only the stale columns through larguraFiguras. Widths
 * the user drags are kept per sheet and take the place of fitted ones. Find reads cells through
 * the workbook, while replacements are written through the grid's sheet access.
 */
#include "panes/frmEdicaoPlanilha.h"

#include "panes/DialogoLocalizar.h"
#include "platform/sheet/CellPainter.h"
#include "platform/sheet/EngineAccess.h"
#include "platform/sheet/SheetUnits.h"
#include "platform/sheet/TextWidths.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheetview/GridView.h"

#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

frmEdicaoPlanilha::frmEdicaoPlanilha(QWidget* parent)
    : QWidget(parent), m_larguras(std::make_unique<bv::sheet::TextWidths>()),
      m_grade(new bv::sheet::GridView(this))
{
    setObjectName(QStringLiteral("frmEdicaoPlanilha"));
    m_grade->setObjectName(QStringLiteral("fPlanilha"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_grade);
    connect(m_grade, &bv::sheet::GridView::modified, this, &frmEdicaoPlanilha::Modificada);
    // The grid takes its widths from the sheet whenever it lays the sheet
    // out again; figures recalculated may need more room.
    connect(m_grade, &bv::sheet::GridView::layoutReloaded, this, &frmEdicaoPlanilha::ajustaColunas);
    // While the pane is hidden the refit is skipped; the stale marks stay and are measured at the
    // next fit.
    connect(m_grade, &bv::sheet::GridView::recalcFinished, this, [this] {
        if (isVisible())
            ajustaColunas();
    });
    // Recorded under the sheet shown now, so a drag on one sheet never changes another sheet's
    // widths.
    connect(m_grade, &bv::sheet::GridView::columnResizedByUser, this,
            [this](int coluna, int largura) { m_arrastadas[m_grade->currentSheet()][coluna] = largura; });
}

frmEdicaoPlanilha::~frmEdicaoPlanilha()
{
    // The grid is a child widget and outlives m_acesso, which is destroyed before the base
    // destructor deletes children; detaching here keeps the grid from holding a freed access
    // object.
    m_grade->setWorkbook(nullptr);
}

void frmEdicaoPlanilha::DefinePasta(bv::sheet::Workbook* pasta)
{
    // Without this, the old workbook's signals would keep clearing the caches of the new one.
    if (m_pasta)
        disconnect(m_pasta, nullptr, this, nullptr);
    // The grid lets go of the old access object before reset frees it.
    m_grade->setWorkbook(nullptr);
    m_acesso.reset();
    // Both caches are keyed by sheet number of the previous workbook, so they would not match the
    // new one.
    m_arrastadas.clear();
    m_figuras.clear();
    m_pasta = pasta;
    if (pasta) {
        // What the figures' widths follow; heard before the grid lays the
        // sheet out again.
        using bv::sheet::Workbook;
        connect(pasta, &Workbook::recalcFinished, this, [this] { esqueceFiguras(0); });
        connect(pasta, &Workbook::sheetsChanged, this, [this] { esqueceFiguras(0); });
        // The default column range makes this forget the whole sheet.
        connect(pasta, &Workbook::structureChanged, this, [this](int folha) { esqueceFiguras(folha); });
        // Only the column range matters; rows are ignored because a width is kept per column.
        connect(pasta, &Workbook::cellsChanged, this,
                [this](int folha, int, int c1, int, int c2) { esqueceFiguras(folha, c1, c2); });
        // Later calls see no workbook and return early.
        connect(pasta, &QObject::destroyed, this, [this] { m_pasta = nullptr; });
        m_acesso = std::make_unique<bv::sheet::EngineWorkbookAccess>(*pasta);
        m_grade->setWorkbook(m_acesso.get());
    }
}

void frmEdicaoPlanilha::esqueceFiguras(int folha, int c1, int c2)
{
    if (folha < 1) {
        m_figuras.clear();
        return;
    }
    // A sheet never measured has nothing to forget.
    const auto it = m_figuras.find(folha);
    if (it == m_figuras.end())
        return;
    if (c1 < 1 || c2 < 1) {
        m_figuras.erase(it);
        return;
    }
    std::vector<int>& figuras = it->second;
    // Columns past the vector were never measured; ajustaColunas fills them with -1 when it grows
    // it. With c1 = 3, c2 = 5 and a vector of size 4, only index 3 is reset.
    for (int c = std::max(c1, 1); c <= c2 && c < int(figuras.size()); ++c)
        figuras[size_t(c)] = -1;
}

void frmEdicaoPlanilha::Exibe(int folha)
{
    if (!m_pasta || folha < 1 || folha > m_pasta->NumSheets())
        return;
    // One fixed presentation for every topic sheet: no tabs, headings shown.
    m_grade->setSheetTabsVisible(false);
    m_grade->setHeadingsVisible(true);
    // Another sheet is laid out with its columns fitted; the same one shown
    // again may hold other figures than when it was left.
    const bool mesma = m_grade->currentSheet() == folha;
    m_grade->setCurrentSheet(folha);
    if (mesma)
        ajustaColunas();
    m_grade->setTopRow(1);
    m_grade->setLeftColumn(1);
    m_grade->setActiveCell(1, 1);
    m_grade->showActiveCell();
    m_grade->raise();
}

void frmEdicaoPlanilha::ajustaColunas()
{
    bv::sheet::SheetAccess* folha = m_grade->currentSheetAccess();
    if (!folha)
        return;
    const auto arrastadas = m_arrastadas.find(m_grade->currentSheet());
    // operator[] creates the sheet's entry on first use.
    std::vector<int>& figuras = m_figuras[m_grade->currentSheet()];
    if (figuras.size() < size_t(folha->maxCol()) + 1)
        figuras.resize(size_t(folha->maxCol()) + 1, -1);
    for (int c = 1; c <= folha->maxCol(); ++c) {
        // Hidden columns keep their stale marks and are measured once shown.
        if (folha->isColumnHidden(c))
            continue;
        int& figura = figuras[size_t(c)];
        if (figura < 0)
            figura = larguraFiguras(c);
        // For example, a sheet width of 64 pixels and a figure of 80 give 80; a dragged width of
        // 50 then wins, even though it is narrower.
        int largura = std::max(bv::sheet::units::columnPixels(folha->columnWidth(c)), figura);
        if (arrastadas != m_arrastadas.end())
            if (const auto it = arrastadas->second.find(c); it != arrastadas->second.end())
                largura = it->second;
        // Width is set only on a change, so a refit that finds nothing new leaves the grid alone.
        if (m_grade->columnPixels(c) != largura)
            m_grade->setColumnPixels(c, largura);
    }
}

// The room the widest figure of a column takes in the grid (0 when it holds
// none): numbers, and texts that stand in a figure's place (aligned right or
// centred, on one line), which are cut rather than run into the next cell.
int frmEdicaoPlanilha::larguraFiguras(int coluna)
{
    // Relies on ajustaColunas having checked that the sheet access exists.
    const bv::sheet::SheetAccess& folha = *m_grade->currentSheetAccess();
    bv::sheet::CellPaintOptions opcoes;
    opcoes.padding = bv::sheet::GridView::CellPadding;
    // Text is measured on the grid's viewport, so its widths follow the fonts the grid paints
    // with.
    m_larguras->setDevice(m_grade->table()->viewport());
    double maior = 0;
    for (int r = 1; r <= folha.maxRow(); ++r) {
        if (folha.isRowHidden(r))
            continue;
        const bv::sheet::CellData d = folha.cell(r, coluna);
        if (d.display.isEmpty() ||
            (d.type != bv::sheet::CellType::Number && d.type != bv::sheet::CellType::Text))
            continue;
        const bv::sheet::CellStyle estilo = folha.style(r, coluna);
        // Wrapped, centred-across and filled cells, and text that runs into the next cell, do not
        // need a wider column.
        if (estilo.wrap || estilo.hAlign == bv::sheet::TextAlign::CenterAcross ||
            estilo.hAlign == bv::sheet::TextAlign::Fill ||
            (d.type == bv::sheet::CellType::Text && bv::sheet::overflowsRight(d, estilo)))
            continue;
        maior = std::max(maior, m_larguras->width(d, estilo, opcoes));
    }
    // And the gridline on the right edge.
    return maior > 0 ? int(std::ceil(maior)) + 1 : 0;
}

void frmEdicaoPlanilha::Copiar() { m_grade->copy(); }
void frmEdicaoPlanilha::Colar() { m_grade->paste(); }
void frmEdicaoPlanilha::Recortar() { m_grade->cut(); }
void frmEdicaoPlanilha::Limpar() { m_grade->clearSelection(); }
void frmEdicaoPlanilha::SelTudo() { m_grade->selectAll(); }

bool frmEdicaoPlanilha::LocalizaProxima(const QString& texto)
{
    if (!m_pasta || texto.isEmpty())
        return false;
    const int folha = m_grade->currentSheet();
    const int linhas = m_pasta->lastRow(folha);
    const int colunas = m_pasta->sheetData(folha).lastCol();
    const int r0 = m_grade->activeRow(), c0 = m_grade->activeColumn();
    // Row by row from the cell after the active one, wrapping round once.
    const long total = static_cast<long>(linhas) * std::max(colunas, 1);
    // With 4 columns and the active cell at row 2, column 3, inicio is 7, which decodes to row 2,
    // column 4. The wrap ends at index 6, so the active cell itself is the last one checked.
    long inicio = static_cast<long>(r0 - 1) * std::max(colunas, 1) + c0; // index after the active cell
    for (long k = 0; k < total; ++k) {
        const long i = (inicio + k) % total;
        const int r = static_cast<int>(i / std::max(colunas, 1)) + 1;
        const int c = static_cast<int>(i % std::max(colunas, 1)) + 1;
        if (m_pasta->displayText(folha, r, c).contains(texto, Qt::CaseInsensitive)) {
            m_grade->setActiveCell(r, c);
            m_grade->showActiveCell();
            return true;
        }
    }
    return false;
}

int frmEdicaoPlanilha::SubstituiTodos(const QString& texto, const QString& novo)
{
    if (!m_pasta || texto.isEmpty())
        return 0;
    const int folha = m_grade->currentSheet();
    int n = 0;
    const int linhas = m_pasta->lastRow(folha);
    const int colunas = m_pasta->sheetData(folha).lastCol();
    for (int r = 1; r <= linhas; ++r)
        for (int c = 1; c <= colunas; ++c)
            if (substituiNaCelula(r, c, texto, novo))
                ++n;
    // One notification covers every cell changed.
    if (n > 0)
        emit Modificada();
    return n;
}

// Formulas and locked cells of a protected sheet are never rewritten.
bool frmEdicaoPlanilha::substituiNaCelula(int r, int c, const QString& texto, const QString& novo)
{
    const int folha = m_grade->currentSheet();
    auto* folhaVista = m_grade->currentSheetAccess();
    if (!folhaVista || m_pasta->hasFormula(folha, r, c))
        return false;
    if (folhaVista->isProtected() && folhaVista->style(r, c).locked)
        return false;
    // The typed entry is searched rather than the shown text, so a cell counts only when that
    // entry holds the text and setEntry accepts the change.
    const QString atual = m_pasta->EntrySRC(folha, r, c);
    if (!atual.contains(texto, Qt::CaseInsensitive))
        return false;
    QString trocado = atual;
    // Every occurrence in the cell is replaced, with letter case ignored as in the search.
    trocado.replace(texto, novo, Qt::CaseInsensitive);
    return folhaVista->setEntry(r, c, trocado);
}

bool frmEdicaoPlanilha::SubstituiAtual(const QString& texto, const QString& novo)
{
    if (!m_pasta || texto.isEmpty())
        return false;
    if (!substituiNaCelula(m_grade->activeRow(), m_grade->activeColumn(), texto, novo))
        return false;
    emit Modificada();
    return true;
}

void frmEdicaoPlanilha::Localizar()
{
    // When Aberto reports a dialog already open, no second one is made.
    if (DialogoLocalizar::Aberto(this, false))
        return;
    auto* d = new DialogoLocalizar(false, this);
    connect(d, &DialogoLocalizar::LocalizarProxima, this, [this, d](const QString& t) {
        if (!LocalizaProxima(t))
            d->NaoEncontrado();
    });
    d->show();
}

void frmEdicaoPlanilha::Substituir()
{
    if (DialogoLocalizar::Aberto(this, true))
        return;
    auto* d = new DialogoLocalizar(true, this);
    connect(d, &DialogoLocalizar::LocalizarProxima, this, [this, d](const QString& t) {
        if (!LocalizaProxima(t))
            d->NaoEncontrado();
    });
    connect(d, &DialogoLocalizar::SubstituirAtual, this, [this, d](const QString& t, const QString& n) {
        // After the replacement the search moves on; since it starts after the active cell, the
        // cell just changed is checked last.
        SubstituiAtual(t, n);
        if (!LocalizaProxima(t))
            d->NaoEncontrado();
    });
    connect(d, &DialogoLocalizar::SubstituirTodos, this,
            [this, d](const QString& t, const QString& n) { d->Substituidos(SubstituiTodos(t, n)); });
    d->show();
}
