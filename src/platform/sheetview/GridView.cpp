/*
 * Builds four GridTable panes over one GridModel (the body, the frozen title rows, the leading
 * columns and their corner) that share the body's selection model and column widths, with scroll
 * bars linked so the frozen panes move with the body. A workbook given to setWorkbook drives the
 * view: its layout changes run reloadTabs and reloadLayout, which size, hide and show each pane's
 * rows and columns from the current sheet, and its cell changes schedule a deferred recalc notice.
 * Selection passes both ways between the selection model and the sheet, with m_syncing stopping
 * each side from echoing back. Pasting, cutting and clearing check every target cell first and
 * report skipped cells through cellsLeftOut.
 */
#include "platform/sheetview/GridView.h"

#include "platform/sheet/ClipboardText.h"
#include "platform/sheet/SheetUnits.h"
#include "platform/sheetview/GridClipboard.h"
#include "platform/sheetview/GridDelegate.h"
#include "platform/sheetview/GridTable.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QValidator>
#include <utility>
#include <vector>

namespace bv::sheet {

namespace {

// A function-local static, so one handler serves every GridView; setBeepHandler sets it, and while
// it is empty beep() falls back to QApplication::beep.
std::function<void()>& beepHandler()
{
    static std::function<void()> handler;
    return handler;
}

// Turns a zero-based model range into a one-based sheet rectangle, x being the column and y the
// row: rows 0 to 2 and columns 1 to 3 give the corners (2,1) and (4,3), a rectangle 3 wide and 3
// tall.
QRect normalisedArea(const QItemSelectionRange& r)
{
    return QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() + 1, r.bottom() + 1));
}

// An empty cell beside a frozen pane as thick as the body's scroll bar
// along it while that bar shows: under the leading columns as tall as the
// horizontal bar, right of the title rows as wide as the vertical one. The
// pane then ends level with the body's cells (both scroll over the same
// length, to the last row or column), and the body's bar is the only one.
// The scroll area shows and hides the box that holds its bar, so that box
// is the one followed.
class PeDaBarra : public QObject {
public:
    // Owned by the layout, so that it goes with the cell it sizes.
    PeDaBarra(QScrollBar* barra, QSpacerItem* pe, QLayout* layout)
        : QObject(layout), m_caixa(barra->parentWidget()), m_tabela(barra->parentWidget()->parentWidget()),
          m_pe(pe), m_layout(layout), m_vertical(barra->orientation() == Qt::Vertical)
    {
        // The filter sits on the box that holds the bar, not on the bar, because the scroll area
        // shows and hides that box.
        m_caixa->installEventFilter(this);
    }

    // Returns false so the box still gets every event; each show, hide or resize measures the
    // thickness again.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::Resize)
            ajusta();
        return false;
    }

private:
    void ajusta()
    {
        // isVisibleTo the table follows the scroll area's own choice even while the whole view is
        // not yet shown; a hidden box gives a thickness of 0.
        const bool visivel = m_caixa->isVisibleTo(m_tabela);
        // A vertical bar's box gives its width, a horizontal one's its height: a shown vertical
        // box 17 pixels wide makes the spacer 17 by 0.
        const int espessura = visivel ? (m_vertical ? m_caixa->width() : m_caixa->height()) : 0;
        const QSize agora = m_pe->sizeHint();
        // An unchanged thickness returns here, so a resize that leaves the bar as it was does not
        // lay the grid out again.
        if (espessura == (m_vertical ? agora.width() : agora.height()))
            return;
        if (m_vertical)
            m_pe->changeSize(espessura, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        else
            m_pe->changeSize(0, espessura, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // changeSize alone does not lay the layout out again; the layout must be invalidated for
        // the new size to take effect.
        m_layout->invalidate();
    }

    QWidget* m_caixa;
    QWidget* m_tabela;
    QSpacerItem* m_pe;
    QLayout* m_layout;
    bool m_vertical;
};

} // namespace

// ---------------------------------------------------------------------------

GridView::GridView(QWidget* parent) : QWidget(parent)
{
    // The view owns the one model; every pane is given this same model in configure.
    m_model = new GridModel(this);

    // Sets up one pane: its own GridHeader and GridDelegate, the shared model, extended selection
    // of single cells, and editing by double click, the edit key or any typed key. Tab navigation
    // is off here because GridTable handles Tab itself.
    auto configure = [this](GridTable* t) {
        auto* heading = new GridHeader(Qt::Horizontal, t);
        heading->setSectionsClickable(true); // as the table's own header: clicks select, selection shows
        t->setHorizontalHeader(heading);
        t->setModel(m_model);
        t->setItemDelegate(new GridDelegate(this, t));
        t->setShowGrid(false);
        t->setSelectionMode(QAbstractItemView::ExtendedSelection);
        t->setSelectionBehavior(QAbstractItemView::SelectItems);
        t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
        t->setTabKeyNavigation(false);
        t->setWordWrap(false);
        t->setCornerButtonEnabled(true);
        // A minimum of 0 lets a narrow sheet column or row show at its own pixel size instead of
        // being raised to the header's default minimum.
        t->horizontalHeader()->setMinimumSectionSize(0);
        t->verticalHeader()->setMinimumSectionSize(0);
        t->horizontalHeader()->setHighlightSections(true);
        t->verticalHeader()->setHighlightSections(true);
        t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        t->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
        // Row heights come from the sheet and cannot be dragged; column widths can.
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        t->setStyleSheet(QStringLiteral(
            "QTableView { background: white; border: none; }"
            "QHeaderView::section { background: #F3F3F3; color: #333; border: none;"
            " border-right: 1px solid #D0D0D0; border-bottom: 1px solid #D0D0D0; padding: 0 2px; }"
            "QHeaderView::section:checked { background: #D6E4F7; color: #1A56B0; }"
            "QTableCornerButton::section { background: #F3F3F3; border: none;"
            " border-right: 1px solid #D0D0D0; border-bottom: 1px solid #D0D0D0; }"));
    };

    m_corner = new GridTable(this, this);
    m_frozen = new GridTable(this, this);
    m_left = new GridTable(this, this);
    m_table = new GridTable(this, this);
    // The body is configured first so that its selection model exists before the other panes take
    // it.
    configure(m_table);
    for (GridTable* t : {m_corner, m_frozen, m_left}) {
        configure(t);
        // Must come after setModel inside configure, since setModel gives a view a fresh selection
        // model; afterwards all four panes show one current cell and one selection.
        t->setSelectionModel(m_table->selectionModel());
        // The body's bars are the only ones shown; the frozen panes scroll through follow below.
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The panes take focus by click or when the active cell moves into them, never by Tab, so
        // the Tab chain reaches the body only.
        t->setFocusPolicy(Qt::ClickFocus);
        t->hide();
    }
    // The title rows scroll sideways with the body, the leading columns up
    // and down with it; every pane shares the body's column widths.
    auto follow = [](QScrollBar* a, QScrollBar* b) {
        QObject::connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
        // Linked both ways; setValue with the value a bar already has emits nothing, so the pair
        // settles after one round.
        QObject::connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
    };
    follow(m_table->horizontalScrollBar(), m_frozen->horizontalScrollBar());
    follow(m_table->verticalScrollBar(), m_left->verticalScrollBar());
    // A width set in any pane is copied to the other three, which keeps the columns of the title
    // rows over those of the body.
    for (GridTable* from : panes())
        connect(from->horizontalHeader(), &QHeaderView::sectionResized, this, [this, from](int section, int, int size) {
            // Hiding a section reports it resized to nothing: not a width to share.
            if (size == 0 || from->horizontalHeader()->isSectionHidden(section))
                return;
            // The size check ends the copying: each copy fires sectionResized in its pane, whose
            // handler finds every pane already at that size.
            for (GridTable* to : panes())
                if (to->horizontalHeader()->sectionSize(section) != size)
                    to->horizontalHeader()->resizeSection(section, size);
            // A frozen column's width changes how wide the left panes must be.
            if (m_model->sheet() && section < m_model->sheet()->frozenCols())
                fitLeftPanes();
            // byUser is true only inside a GridHeader mouse handler, so widths set by
            // reloadLayout, setColumnPixels or the copying above are not reported; only the pane
            // dragged reports. Column numbers go out one-based: section 2 is column 3.
            if (static_cast<GridHeader*>(from->horizontalHeader())->byUser())
                emit columnResizedByUser(section + 1, size);
        });

    // Sheet tabs along the bottom, hidden until setSheetTabsVisible shows them.
    m_tabs = new QTabBar(this);
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    m_tabs->hide();
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        // While reloadTabs rebuilds the tabs their changes are ignored, and an index of -1 comes
        // when the last tab goes. Tab data holds the sheet number, not the index, since hidden
        // sheets have no tab.
        if (!m_reloadingTabs && i >= 0)
            setCurrentSheet(m_tabs->tabData(i).toInt());
    });

    // Row 0 holds the corner, the title rows and a spacer; row 1 the leading columns and the body;
    // row 2 a spacer under the leading columns; row 3 the sheet tabs.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_corner, 0, 0);
    layout->addWidget(m_frozen, 0, 1);
    auto* lado = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout->addItem(lado, 0, 2);
    // The spacer right of the title rows takes the width of the body's vertical bar, so the title
    // row cells end where the body's do.
    new PeDaBarra(m_table->verticalScrollBar(), lado, layout);
    layout->addWidget(m_left, 1, 0);
    auto* pe = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->addItem(pe, 2, 0);
    // The spacer under the leading columns takes the height of the body's horizontal bar, for the
    // same reason.
    new PeDaBarra(m_table->horizontalScrollBar(), pe, layout);
    // The body spans rows 1 and 2 and columns 1 and 2, so its bars lie level with the two spacers.
    layout->addWidget(m_table, 1, 1, 2, 2);
    layout->addWidget(m_tabs, 3, 0, 1, 3);
    // Spare space goes to the body; the frozen panes keep the fixed sizes reloadLayout and
    // fitLeftPanes give them.
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);
    // Focusing the view focuses the body.
    setFocusProxy(m_table);

    // checkTopLeft emits topLeftChanged only when the first shown row or column actually changes.
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, &GridView::checkTopLeft);
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridView::checkTopLeft);
    // Every selection change is written to the sheet; the three frozen panes are repainted whole.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        syncSelectionToSheet();
        for (GridTable* t : {m_corner, m_frozen, m_left})
            t->viewport()->update();
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                // Any other move ends a run of Tabs.
                if (!m_movingByKey)
                    m_tabRunColumn = 0;
                syncSelectionToSheet();
                // The old and the new current cell are repainted in each pane, since each pane may
                // show either.
                for (GridTable* t : panes()) {
                    t->update(before);
                    t->update(now);
                }
                // Keys follow the active cell into the pane that shows it.
                GridTable* shows = paneFor(now);
                bool ours = false;
                for (GridTable* t : panes())
                    ours = ours || t->hasFocus();
                // Focus moves only when one of the panes already has it, so setting the active
                // cell from code does not take the keys from another widget.
                if (ours && shows && !shows->hasFocus())
                    shows->setFocus(Qt::OtherFocusReason);
            });
}

GridView::~GridView() = default;

void GridView::beep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

void GridView::setBeepHandler(std::function<void()> handler)
{
    beepHandler() = std::move(handler);
}

QTableView* GridView::table() const
{
    return m_table;
}

SheetAccess* GridView::currentSheetAccess() const
{
    return m_model->sheet();
}

void GridView::setWorkbook(WorkbookAccess* book)
{
    // Every connection from the old workbook to this view is dropped, so only the new book's
    // signals reach it.
    if (m_book)
        disconnect(m_book, nullptr, this, nullptr);
    m_book = book;
    m_sheet = 0;
    if (book) {
        connect(book, &WorkbookAccess::cellsChanged, this, [this](int sheet) {
            // A sheet number of zero or below is handled like the current sheet's; changes on
            // other sheets are ignored. Many changes in one turn give one notice.
            if (sheet == m_sheet || sheet <= 0)
                scheduleRecalcNotice();
        });
        connect(book, &WorkbookAccess::layoutChanged, this, [this] {
            reloadTabs();
            reloadLayout();
        });
        // When the workbook goes, the model drops its sheet.
        connect(book, &QObject::destroyed, this, [this] { m_model->setSheet(nullptr); });
        connect(book, &WorkbookAccess::selectionChanged, this, [this](int sheet) {
            if (sheet == m_sheet)
                followSheetSelection();
        });
        connect(book, &WorkbookAccess::showActiveCellRequested, this, &GridView::showActiveCell);
        // The book's current sheet kept in range: a current sheet of 0 in a book of 3 gives 1, and
        // an empty book gives 1.
        m_sheet = std::clamp(book->currentSheet(), 1, std::max(1, book->sheetCount()));
    }
    reloadTabs();
    reloadLayout();
}

void GridView::setCurrentSheet(int number)
{
    // A missing book, a number out of range or the sheet already shown returns at once, so the tab
    // bar reporting the current tab changes nothing.
    if (!m_book || number < 1 || number > m_book->sheetCount() || number == m_sheet)
        return;
    // An entry being typed ends in the sheet it was typed on, as leaving
    // the cell ends it, whether or not the window has the keys.
    for (GridTable* t : panes())
        t->endEdit();
    m_sheet = number;
    // The book is told only when it shows another sheet, so a change begun by the book does not go
    // back to it.
    if (m_book->currentSheet() != number)
        m_book->setCurrentSheet(number);
    reloadLayout();
    reloadTabs();
    emit sheetChanged(number);
}

void GridView::reloadTabs()
{
    // The visible sheets, by number and caption.
    std::vector<std::pair<int, QString>> sheets;
    if (m_book)
        for (int i = 1; i <= m_book->sheetCount(); ++i)
            if (!m_book->isSheetHidden(i))
                sheets.emplace_back(i, QString(m_book->sheet(i)->name()).replace(u'&', QStringLiteral("&&")));
    m_reloadingTabs = true;
    // Tabs made again only when the sheets changed: going to another sheet
    // only moves the current tab.
    bool same = m_tabs->count() == int(sheets.size());
    for (int t = 0; same && t < m_tabs->count(); ++t)
        same = m_tabs->tabData(t).toInt() == sheets[std::size_t(t)].first &&
               m_tabs->tabText(t) == sheets[std::size_t(t)].second;
    if (!same) {
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
        for (const auto& [i, name] : sheets)
            m_tabs->setTabData(m_tabs->addTab(name), i);
    }
    // The sheet shown, or the first when it has no tab.
    int current = 0;
    for (int t = 0; t < m_tabs->count(); ++t)
        if (m_tabs->tabData(t).toInt() == m_sheet)
            current = t;
    if (m_tabs->count() > 0)
        m_tabs->setCurrentIndex(current);
    m_reloadingTabs = false;
}

void GridView::setSheetTabsVisible(bool visible)
{
    m_tabs->setVisible(visible);
}
bool GridView::sheetTabsVisible() const
{
    return !m_tabs->isHidden();
}

void GridView::setHeadingsVisible(bool visible)
{
    m_headings = visible;
    reloadLayout();
}

void GridView::setColumnHeadingHeight(int pixels)
{
    for (GridTable* t : panes())
        t->horizontalHeader()->setFixedHeight(pixels);
}

void GridView::setRowHeadingWidth(int pixels)
{
    for (GridTable* t : panes())
        t->verticalHeader()->setFixedWidth(pixels);
}

void GridView::reloadLayout()
{
    // No sheet when there is no workbook or no sheet number yet.
    SheetAccess* sheet = m_book && m_sheet > 0 ? m_book->sheet(m_sheet) : nullptr;
    const QModelIndex keep = m_table->currentIndex();
    // A column hidden or widened keeps the cell being typed, and the selection.
    const bool reset = m_model->follow(sheet);
    if (!sheet) {
        // With no sheet the three frozen panes are hidden and the rest of the layout is skipped.
        for (GridTable* t : {m_corner, m_frozen, m_left})
            t->hide();
        return;
    }
    const int rows = m_model->rowCount(), cols = m_model->columnCount();
    // Frozen counts are clamped to the model: 5 frozen rows on a sheet of 3 rows give 3.
    const int frozen = std::clamp(sheet->frozenRows(), 0, rows);
    const int frozenCols = std::clamp(sheet->frozenCols(), 0, cols);
    const bool headings = m_headings && sheet->showHeadings();
    // Rows at this default height are not resized one by one; only others are.
    const int defaultRow = units::rowPixels(15);

    for (GridTable* t : panes()) {
        // upper marks the two panes of the title rows, leftSide the two of the leading columns.
        const bool upper = t == m_frozen || t == m_corner, leftSide = t == m_left || t == m_corner;
        QHeaderView* h = t->horizontalHeader();
        QHeaderView* v = t->verticalHeader();
        v->setDefaultSectionSize(defaultRow);
        for (int c = 1; c <= cols; ++c) {
            h->resizeSection(c - 1, units::columnPixels(sheet->columnWidth(c)));
            // The columns left of the frozen line live in the left panes only.
            const bool inFrozen = c <= frozenCols;
            // Each column shows in one side only: with 2 frozen columns, column 2 shows in the
            // left and corner panes and is hidden in the others, column 3 the reverse. A hidden
            // sheet column is hidden everywhere. Hiding reports a size of 0, which the width
            // copying ignores.
            h->setSectionHidden(c - 1, sheet->isColumnHidden(c) || inFrozen != leftSide);
        }
        for (int r = 1; r <= rows; ++r) {
            const int px = units::rowPixels(sheet->rowHeight(r));
            if (px != defaultRow)
                v->resizeSection(r - 1, px);
        }
        // The rows above the frozen line live in the upper table only.
        for (int r = 1; r <= rows; ++r) {
            const bool inFrozen = r <= frozen;
            // Rows split the same way: a row at or above the frozen line shows only in the title
            // row and corner panes.
            const bool hidden = sheet->isRowHidden(r) || inFrozen != upper;
            v->setSectionHidden(r - 1, hidden);
        }
    }
    // Each heading shown or hidden once: a heading that changes lays its
    // table out again.
    for (GridTable* t : {m_table, m_left})
        t->horizontalHeader()->setVisible(headings && frozen == 0);
    m_frozen->horizontalHeader()->setVisible(headings);
    m_corner->horizontalHeader()->setVisible(headings);
    // Row numbers are shown once, at the far left.
    for (GridTable* t : {m_table, m_frozen})
        t->verticalHeader()->setVisible(headings && frozenCols == 0);
    for (GridTable* t : {m_left, m_corner})
        t->verticalHeader()->setVisible(headings);
    if (frozen > 0) {
        // The upper panes are as tall as their heading and their shown frozen rows: a heading of
        // 20 and two rows of 20 give 60, set as 61.
        int height = headings ? m_frozen->horizontalHeader()->sizeHint().height() : 0;
        for (int r = 1; r <= frozen; ++r)
            if (!sheet->isRowHidden(r))
                height += m_frozen->verticalHeader()->sectionSize(r - 1);
        m_frozen->setFixedHeight(height + 1);
        m_corner->setFixedHeight(height + 1);
        // Both row-number columns get the body's hinted width, so when they show, the title rows'
        // cells start where the body's do.
        m_frozen->verticalHeader()->setFixedWidth(m_table->verticalHeader()->sizeHint().width());
        m_table->verticalHeader()->setFixedWidth(m_table->verticalHeader()->sizeHint().width());
        m_frozen->show();
    } else {
        m_frozen->hide();
    }
    m_left->setVisible(frozenCols > 0);
    m_corner->setVisible(frozenCols > 0 && frozen > 0);
    // Run after the headings are shown or hidden, since it measures the row numbers.
    fitLeftPanes();
    // Without a reset the current cell and the selection stay as they were.
    if (reset || !keep.isValid()) {
        // The current cell is kept where it still lies in the sheet; else the first unfrozen cell
        // is taken: 2 frozen rows and 1 frozen column give the model index (2,1), row 3 column 2.
        // std::min keeps it inside when all is frozen.
        if (keep.isValid() && keep.row() < rows && keep.column() < cols)
            m_table->setCurrentIndex(m_model->index(keep.row(), keep.column()));
        else if (rows > 0 && cols > 0)
            m_table->selectionModel()->setCurrentIndex(
                m_model->index(std::min(frozen, rows - 1), std::min(frozenCols, cols - 1)),
                QItemSelectionModel::ClearAndSelect);
    }
    // Set to -1 so the following checkTopLeft records the position without emitting
    // topLeftChanged.
    m_lastTop = m_lastLeft = -1;
    checkTopLeft();
    // The selection stored on the sheet then takes over from the one just set.
    followSheetSelection();
    emit layoutReloaded();
}

// Widths are shared, so the first pane that shows the column gives it; a column hidden in every
// pane, or a number below 1, gives 0.
int GridView::columnPixels(int col) const
{
    for (GridTable* t : panes())
        if (col >= 1 && !t->horizontalHeader()->isSectionHidden(col - 1))
            return t->horizontalHeader()->sectionSize(col - 1);
    return 0;
}

// Only the first pane that shows the column is resized; the sectionResized handler copies the
// width to the others. A hidden column or one out of range is left as it is.
void GridView::setColumnPixels(int col, int pixels)
{
    // The pane that shows the column tells the others.
    for (GridTable* t : panes())
        if (col >= 1 && col <= m_model->columnCount() && !t->horizontalHeader()->isSectionHidden(col - 1)) {
            t->horizontalHeader()->resizeSection(col - 1, pixels);
            return;
        }
}

std::array<GridTable*, 4> GridView::panes() const
{
    // The body comes first, so lookups that take the first pane showing a column prefer it.
    return {m_table, m_frozen, m_left, m_corner};
}

// Row and column indexes are zero-based against frozen counts: with 2 frozen rows, rows 0 and 1
// (sheet rows 1 and 2) are in the upper panes. No sheet or an invalid index gives the body.
GridTable* GridView::paneFor(const QModelIndex& index) const
{
    SheetAccess* sheet = m_model->sheet();
    if (!sheet || !index.isValid())
        return m_table;
    const bool upper = index.row() < sheet->frozenRows();
    const bool leftSide = index.column() < sheet->frozenCols();
    return upper ? (leftSide ? m_corner : m_frozen) : (leftSide ? m_left : m_table);
}

void GridView::fitLeftPanes()
{
    SheetAccess* sheet = m_model->sheet();
    const int frozenCols = sheet ? std::clamp(sheet->frozenCols(), 0, m_model->columnCount()) : 0;
    if (frozenCols == 0)
        return;
    for (GridTable* t : {m_left, m_corner}) {
        // The row numbers' width as they will show: a pane laid out while
        // hidden has no header geometry yet.
        const QHeaderView* rowNumbers = t->verticalHeader();
        // Each left pane is as wide as its frame on both sides, its row numbers and its shown
        // frozen columns: frame 1, row numbers 30 and columns of 64 and 80 give 176.
        int width =
            2 * t->frameWidth() +
            (rowNumbers->isHidden() ? 0 : std::max(rowNumbers->width(), rowNumbers->sizeHint().width()));
        for (int c = 0; c < frozenCols; ++c)
            if (!t->horizontalHeader()->isSectionHidden(c))
                width += t->horizontalHeader()->sectionSize(c);
        t->setFixedWidth(width);
    }
}

int GridView::topRow() const
{
    // rowAt(0) is the first row at the top of the body's viewport, the first unfrozen one shown;
    // -1 when none is there, which gives 0. Rows go out one-based.
    const int r = m_table->rowAt(0);
    return r < 0 ? 0 : r + 1;
}

int GridView::leftColumn() const
{
    const int c = m_table->columnAt(0);
    return c < 0 ? 0 : c + 1;
}

void GridView::setTopRow(int row)
{
    if (row < 1 || row > m_model->rowCount())
        return;
    // Scrolls to the row while keeping the present left column.
    const int col = std::max(0, leftColumn() - 1);
    m_table->scrollTo(m_model->index(row - 1, col), QAbstractItemView::PositionAtTop);
    checkTopLeft();
}

void GridView::setLeftColumn(int col)
{
    if (col < 1 || col > m_model->columnCount())
        return;
    // Counts only columns the body shows, so frozen and hidden columns are skipped: column 5 with
    // column 2 hidden and none frozen gives 3.
    QScrollBar* bar = m_table->horizontalScrollBar();
    // Per-item scrolling counts visible columns before the one asked for.
    int value = 0;
    for (int c = 1; c < col; ++c)
        if (!m_table->isColumnHidden(c - 1))
            ++value;
    bar->setValue(value);
    checkTopLeft();
}

void GridView::checkTopLeft()
{
    const int top = topRow(), left = leftColumn();
    if (top != m_lastTop || left != m_lastLeft) {
        // The first call after a reset only records the position.
        const bool first = m_lastTop < 0;
        m_lastTop = top;
        m_lastLeft = left;
        if (!first)
            emit topLeftChanged(top, left);
    }
}

int GridView::activeRow() const
{
    const QModelIndex i = m_table->currentIndex();
    // One-based, and 0 when there is no current cell.
    return i.isValid() ? i.row() + 1 : 0;
}

int GridView::activeColumn() const
{
    const QModelIndex i = m_table->currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void GridView::setActiveCell(int row, int col)
{
    if (row < 1 || col < 1 || row > m_model->rowCount() || col > m_model->columnCount())
        return;
    // ClearAndSelect leaves the new active cell as the whole selection; a cell outside the sheet
    // is ignored.
    m_table->selectionModel()->setCurrentIndex(m_model->index(row - 1, col - 1),
                                               QItemSelectionModel::ClearAndSelect);
}

void GridView::showActiveCell()
{
    const QModelIndex i = m_table->currentIndex();
    if (i.isValid())
        m_table->scrollTo(i, QAbstractItemView::EnsureVisible);
    checkTopLeft();
}

QList<QRect> GridView::selection() const
{
    QList<QRect> areas;
    for (const QItemSelectionRange& r : m_table->selectionModel()->selection())
        areas.append(normalisedArea(r));
    // With nothing selected but a current cell, the active cell counts as a 1 by 1 area, so
    // callers still have a target.
    if (areas.isEmpty() && m_table->currentIndex().isValid())
        areas.append(QRect(activeColumn(), activeRow(), 1, 1));
    return areas;
}

void GridView::setSelection(const QList<QRect>& areas)
{
    QItemSelection sel;
    QModelIndex first;
    for (QRect a : areas) {
        // Areas are clipped to the sheet, and areas wholly outside it are dropped: with 10
        // columns, columns 8 to 12 become 8 to 10.
        a = a.intersected(QRect(1, 1, m_model->columnCount(), m_model->rowCount()));
        if (a.isEmpty())
            continue;
        const QModelIndex tl = m_model->index(a.top() - 1, a.left() - 1);
        sel.select(tl, m_model->index(a.bottom() - 1, a.right() - 1));
        if (!first.isValid())
            first = tl;
    }
    // With no area inside the sheet the selection and current cell are left as they were.
    if (!first.isValid())
        return;
    // The first area's top left cell becomes current without touching the selection, then the
    // whole selection is replaced.
    m_table->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    m_table->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

bool GridView::setSelection(const QString& reference)
{
    QList<RangePos> ranges;
    // Returns false for a reference that does not parse or names no range, and true otherwise,
    // even when every range falls outside the sheet.
    if (!parseRangeList(reference, ranges) || ranges.isEmpty())
        return false;
    QList<QRect> areas;
    for (const RangePos& r : ranges)
        areas.append(QRect(QPoint(r.col1, r.row1), QPoint(r.col2, r.row2)));
    setSelection(areas);
    return true;
}

// The area that holds the active cell; else the last area; an empty rectangle when there is none.
QRect GridView::activeArea() const
{
    const QList<QRect> areas = selection();
    const QPoint active(activeColumn(), activeRow());
    for (const QRect& a : areas)
        if (a.contains(active))
            return a;
    return areas.isEmpty() ? QRect() : areas.last();
}

void GridView::syncSelectionToSheet()
{
    // m_syncing stops the loop: the sheet's setSelection can report a change whose handler calls
    // followSheetSelection, which then returns.
    if (m_syncing)
        return;
    m_syncing = true;
    if (SheetAccess* sheet = m_model->sheet())
        sheet->setSelection(selection(), activeRow(), activeColumn());
    m_syncing = false;
}

void GridView::followSheetSelection()
{
    SheetAccess* sheet = m_model->sheet();
    if (m_syncing || !sheet)
        return;
    m_syncing = true;
    const QList<QRect> areas = sheet->selection();
    if (!areas.isEmpty())
        setSelection(areas);
    // The sheet's active cell becomes current without changing the selection; one outside the
    // sheet is ignored.
    const QPoint active = sheet->activeCell();
    if (active.x() >= 1 && active.y() >= 1 && active.x() <= m_model->columnCount() &&
        active.y() <= m_model->rowCount())
        m_table->selectionModel()->setCurrentIndex(m_model->index(active.y() - 1, active.x() - 1),
                                                   QItemSelectionModel::NoUpdate);
    m_syncing = false;
}

bool GridView::copy()
{
    SheetAccess* sheet = m_model->sheet();
    // Only the area around the active cell is copied, not every selected area.
    const QRect area = activeArea();
    if (!sheet || area.isEmpty())
        return false;
    QApplication::clipboard()->setMimeData(mimeForCells(*sheet, area));
    return true;
}

bool GridView::cut()
{
    LeftOut report;
    report.action = LeftOut::Clear;
    // Before anything is copied the selection must hold at least one cell that takes input; else
    // the cut is refused and reported.
    countInputCells(selection(), report);
    if (report.taken == 0) {
        beep();
        emit cellsLeftOut(activeRow(), activeColumn(), report);
        return false;
    }
    // Cleared only when the copy succeeded.
    return copy() && clearSelection();
}

bool GridView::paste()
{
    SheetAccess* sheet = m_model->sheet();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!sheet || !mime)
        return false;
    const QRect target = activeArea();
    if (target.isEmpty())
        return false;

    // Exact values from another grid, or text from any program.
    const ClipboardBlock pasted = blockFromMime(*mime);
    const QList<QList<CellData>>& values = pasted.values;
    const TextBlock& entries = pasted.entries;
    const int height = pasted.height, width = pasted.width;
    // An empty clipboard block pastes nothing.
    if (height == 0 || width == 0)
        return false;

    // One value pasted into a selection of several cells fills each of
    // them; a block keeps its shape from the selection's top left cell.
    const bool fill = height == 1 && width == 1 && (target.width() > 1 || target.height() > 1);
    const QRect block = fill ? target : QRect(target.left(), target.top(), width, height);
    const QRect extent(1, 1, m_model->columnCount(), m_model->rowCount());
    LeftOut report;
    report.action = fill ? LeftOut::Fill : LeftOut::Paste;
    // Every entry checked before any goes in: a block is pasted whole or
    // not at all. Exact numbers stay exact; texts go in as entries. A value
    // that falls where nothing is typed (a locked or hidden cell, past the
    // sheet's extent) is left out.
    struct Paste {
        int row, col;
        CellData value;
        QString entry;
        bool exact;
    };
    QList<Paste> plan;
    for (int r = block.top(); r <= block.bottom(); ++r) {
        const int i = fill ? 0 : r - block.top();
        for (int c = block.left(); c <= block.right(); ++c) {
            // Cells past the sheet's extent are counted and skipped, not refused.
            if (!extent.contains(c, r)) {
                ++report.outside;
                continue;
            }
            if (sheet->isRowHidden(r) || sheet->isColumnHidden(c)) {
                ++report.hidden;
                continue;
            }
            if (m_model->isLocked(r, c)) {
                ++report.locked;
                continue;
            }
            const int j = fill ? 0 : c - block.left();
            Paste p{r, c, {}, {}, false};
            if (!values.isEmpty()) {
                // Rows shorter than the block's width give empty values for the missing cells.
                p.value = j < values[i].size() ? values[i][j] : CellData{};
                // A text goes in as typed where the cell checks what it takes.
                p.exact = p.value.type != CellType::Text || !cellValidator(r, c);
                p.entry = p.exact ? GridModel::entryText(p.value) : p.value.text;
            } else {
                p.entry = j < entries[i].size() ? entries[i][j] : QString();
            }
            const QString pasted = p.entry;
            // acceptEntry may rewrite the entry; the text as pasted is kept for the rejection
            // signal. One refused cell ends the whole paste before anything is written.
            if (!acceptEntry(r, c, p.entry)) {
                beep();
                emit entryRejected(r, c, pasted, QString());
                return false;
            }
            // Only entries, not exact values, are announced through editEnding.
            if (!p.exact)
                emit editEnding(r, c, p.entry);
            plan.append(p);
        }
    }
    report.taken = int(plan.size());
    // A paste where every cell was skipped beeps and reports instead.
    if (plan.isEmpty()) {
        beep();
        emit cellsLeftOut(activeRow(), activeColumn(), report);
        return false;
    }
    // Written only now, after every cell has passed its checks.
    for (const Paste& p : plan) {
        if (p.exact)
            sheet->setValue(p.row, p.col, p.value);
        else
            sheet->setEntry(p.row, p.col, p.entry);
    }
    // The selection becomes the block written, clipped to the sheet.
    setSelection(QList<QRect>{block.intersected(extent)});
    afterUserChange();
    // Skipped cells are reported even when the paste went in.
    if (report.locked + report.hidden + report.outside > 0)
        emit cellsLeftOut(activeRow(), activeColumn(), report);
    return true;
}

void GridView::setCellValidator(CellValidator validator)
{
    m_validator = std::move(validator);
}

const QValidator* GridView::cellValidator(int row, int col) const
{
    // No validator function means no cell has a validator.
    return m_validator ? m_validator(row, col) : nullptr;
}

bool GridView::acceptEntry(int row, int col, QString& text) const
{
    const QValidator* v = cellValidator(row, col);
    // A cell without a validator takes any text; validatorAccepts gets the text to change.
    return !v || validatorAccepts(*v, text);
}

bool GridView::opensOnValue(int row, int col) const
{
    SheetAccess* sheet = m_model->sheet();
    // True only when program formulas are on and the cell holds a formula.
    return m_programFormulas && sheet && !sheet->formula(row, col).isEmpty();
}

QModelIndex GridView::nextInputCell(const QModelIndex& from, int dr, int dc) const
{
    SheetAccess* sheet = m_model->sheet();
    if (!sheet || !from.isValid() || (dr == 0 && dc == 0))
        return {};
    const int rows = m_model->rowCount(), cols = m_model->columnCount();
    // Steps from the cell after from by (dr, dc), one-based, until it leaves the sheet; the first
    // cell that takes input is returned. From row 3 column 2 with (0, 1) it tries columns 3, 4 and
    // on. A zero step or no such cell gives an invalid index.
    for (int r = from.row() + 1 + dr, c = from.column() + 1 + dc; r >= 1 && r <= rows && c >= 1 && c <= cols;
         r += dr, c += dc)
        if (takesInput(r, c))
            return m_model->index(r - 1, c - 1);
    return {};
}

bool GridView::takesInput(int row, int col) const
{
    SheetAccess* sheet = m_model->sheet();
    // A cell takes input when its row and column are shown and it is not locked; without a sheet
    // none does.
    return sheet && !sheet->isRowHidden(row) && !sheet->isColumnHidden(col) && !m_model->isLocked(row, col);
}

QModelIndex GridView::nextTabCell(const QModelIndex& from, bool forward) const
{
    const int step = forward ? 1 : -1;
    const QModelIndex same = nextInputCell(from, 0, step);
    if (same.isValid() || !from.isValid())
        return same;
    const int rows = m_model->rowCount(), cols = m_model->columnCount();
    // Past the row's last input cell the search goes on through the following rows from column 1
    // forward, or the preceding rows from the last column backward.
    for (int r = from.row() + 1 + step; r >= 1 && r <= rows; r += step)
        for (int c = forward ? 1 : cols; c >= 1 && c <= cols; c += step)
            if (takesInput(r, c))
                return m_model->index(r - 1, c - 1);
    return {};
}

QModelIndex GridView::nextRowAfterTabs(const QModelIndex& from, bool down) const
{
    if (!from.isValid() || m_tabRunColumn < 1 || m_tabRunColumn > m_model->columnCount())
        return {};
    // From the run's starting column in the current row, the next input cell down or up that
    // column.
    return nextInputCell(m_model->index(from.row(), m_tabRunColumn - 1), down ? 1 : -1, 0);
}

void GridView::countInputCells(const QList<QRect>& areas, LeftOut& report) const
{
    SheetAccess* sheet = m_model->sheet();
    if (!sheet)
        return;
    // Hidden outranks locked: a locked cell in a hidden row counts as hidden. Overlapping areas
    // count shared cells once per area.
    for (const QRect& a : areas)
        for (int r = a.top(); r <= a.bottom(); ++r)
            for (int c = a.left(); c <= a.right(); ++c) {
                if (sheet->isRowHidden(r) || sheet->isColumnHidden(c))
                    ++report.hidden;
                else if (m_model->isLocked(r, c))
                    ++report.locked;
                else
                    ++report.taken;
            }
}

bool GridView::clearSelection()
{
    SheetAccess* sheet = m_model->sheet();
    if (!sheet)
        return false;
    const QList<QRect> areas = selection();
    LeftOut report;
    report.action = LeftOut::Clear;
    countInputCells(areas, report);
    if (report.taken == 0) {
        beep();
        emit cellsLeftOut(activeRow(), activeColumn(), report);
        return false;
    }
    // Row by row, each run of cells that take input at once.
    for (const QRect& a : areas)
        for (int r = a.top(); r <= a.bottom(); ++r)
            for (int c = a.left(); c <= a.right(); ++c) {
                if (!takesInput(r, c))
                    continue;
                int last = c;
                while (last < a.right() && takesInput(r, last + 1))
                    ++last;
                sheet->clearContents(r, c, r, last);
                // A cleared-entry function can give a cleared cell its entry back; an empty result
                // leaves it cleared.
                if (m_clearedEntry)
                    for (int k = c; k <= last; ++k) {
                        const QString entry = m_clearedEntry(m_sheet, r, k);
                        if (!entry.isEmpty())
                            sheet->setEntry(r, k, entry);
                    }
                // The loop's own step then moves past the run.
                c = last;
            }
    afterUserChange();
    if (report.locked + report.hidden > 0)
        emit cellsLeftOut(activeRow(), activeColumn(), report);
    return true;
}

void GridView::selectAll()
{
    m_table->selectAll();
}

bool GridView::editActiveCell()
{
    const QModelIndex i = m_table->currentIndex();
    if (!i.isValid())
        return false;
    // Edited in the pane that shows the cell; the result says whether an editor is open.
    paneFor(i)->edit(i);
    return isEditing();
}

bool GridView::isEditing() const
{
    for (GridTable* t : panes())
        if (t->editing())
            return true;
    return false;
}

bool GridView::takePendingEntry(bool announce)
{
    for (GridTable* t : panes()) {
        if (!t->editing())
            continue;
        const QModelIndex at = t->currentIndex();
        auto* line = qobject_cast<QLineEdit*>(t->indexWidget(at));
        // With no line editor, or nothing typed, there is nothing to take and the call succeeds.
        if (!line || !line->isModified())
            return true;
        // Judged as Return judges it; the editor keeps the text as typed.
        QString text = line->text();
        // A refused text gives false, and is announced only when asked for; the editor stays open
        // with its text.
        if (line->validator() && !validatorAccepts(*line->validator(), text)) {
            if (announce) {
                beep();
                emit entryRejected(at.row() + 1, at.column() + 1, line->text(), QString());
            }
            return false;
        }
        // takeOpen writes the text to the cell; its failure gives false.
        if (!static_cast<GridDelegate*>(t->itemDelegate())->takeOpen(*line, text, m_model, at))
            return false;
        // Whatever follows the cell (totals, the copies a screen makes of it)
        // follows it now, before the caller reads the sheet.
        if (m_recalcPending)
            deliverRecalcNotice();
        return true;
    }
    return true;
}

void GridView::afterUserChange()
{
    emit modified();
    scheduleRecalcNotice();
}

void GridView::scheduleRecalcNotice()
{
    // Changes in one pass of the event loop share one notice.
    if (m_recalcPending)
        return;
    m_recalcPending = true;
    // A zero timer delivers it once the events now queued have run.
    QTimer::singleShot(0, this, &GridView::deliverRecalcNotice);
}

void GridView::deliverRecalcNotice()
{
    // Cleared first, so a change made while refreshing schedules a new notice.
    m_recalcPending = false;
    m_model->refreshAll();
    for (GridTable* t : panes())
        t->viewport()->update();
    emit recalcFinished();
}

} // namespace bv::sheet
