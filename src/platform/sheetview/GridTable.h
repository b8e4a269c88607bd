#pragma once
// The panes of the grid view (the body, the frozen title rows, the leading
// columns and the corner where both meet): tables over the view's one
// model that carry the keys, the clicks and the edits to the view, and
// the column headings they show. Private to the grid view.
#include <QHeaderView>
#include <QTableView>

namespace bv::sheet {

class GridView;

// Column headings that always fit their section: a heading too long for it
// in its face (bold while its column is selected, wrapped when the header
// asks for it) is set a little smaller rather than cut.
class GridHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

    // Whether the mouse is at work on the header: a section resized now is
    // a width the user dragged (or asked for with a double click).
    bool byUser() const { return m_mouse > 0; }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        withMouse([&] { QHeaderView::mousePressEvent(e); });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        withMouse([&] { QHeaderView::mouseMoveEvent(e); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        withMouse([&] { QHeaderView::mouseReleaseEvent(e); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        withMouse([&] { QHeaderView::mouseDoubleClickEvent(e); });
    }

    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    template <typename F> void withMouse(F&& f)
    {
        ++m_mouse;
        f();
        --m_mouse;
    }
    int m_mouse = 0;
};

class GridTable : public QTableView {
public:
    GridTable(GridView* owner, QWidget* parent) : QTableView(parent), m_owner(owner) {}

    bool replaceOnEdit = false;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    bool focusNextPrevChild(bool) override { return false; } // Tab moves between cells

    // A text cut short by its column shows whole in a tip under the mouse.
    bool viewportEvent(QEvent* event) override;
    // A key that opens no editor (a locked or refusing cell) does not go
    // looking for a cell that starts with it.
    void keyboardSearch(const QString&) override {}

    // With frozen panes each table hides the others' rows or columns, so a
    // plain step would stop at the pane's edge; steps follow the sheet.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers mods) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

    // Scrolled to its end, a table lines its last column up with its right
    // edge (and its last row with its bottom), which leaves the first one
    // shown cut on its left, under the frozen columns or the row numbers:
    // "13.164.000,00" would read "164.000,00". Every scroll position here
    // starts at a whole column and row, the end one too; the range of the
    // bars already leaves the last ones whole in view from there.
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

public:
    // Go*: to the next cell that takes input; Step*: to the next cell, as
    // an arrow key steps.
    enum Movement { NoMove, GoUp, GoDown, GoLeft, GoRight, StepUp, StepDown, StepLeft, StepRight };
    using QTableView::edit;
    bool editing() const { return state() == EditingState; }
    void setMoveAfterEdit(Movement m) { m_moveAfterEdit = m; }

    // Tab and Enter go to the next cell that takes input, as a spreadsheet
    // skips the locked cells of a protected sheet; none that way, they stay.
    // Tab past a row's last such cell goes on to the next row's first, and
    // Enter after a run of Tabs goes to the next row under the cell where
    // the run began, as a spreadsheet's data entry does.
    void moveActive(Movement m);
    // Ends the entry being typed as leaving the cell does: the cell takes
    // it when it would, else it is dropped with the tip.
    void endEdit();

    // The view's own paint of the current-cell frame is replaced by ours.
    int sizeHintForColumn(int) const override { return 0; }

private:
    void startAtWholeSections();

    GridView* m_owner;
    Movement m_moveAfterEdit = NoMove;
};

} // namespace bv::sheet
