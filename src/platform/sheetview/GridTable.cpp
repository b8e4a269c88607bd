/*
 * Supplies the grid view's table and header widgets. The header shrinks its font so that each
 * section's label fits. The table routes edit triggers, keys, mouse presses, tooltips and focus
 * changes through its owning GridView, which signals listeners and decides locked cells,
 * validators and where Tab, Return and the arrows lead. It also sets the view's shared fields
 * m_movingByKey and m_tabRunColumn. An edit opens through edit, which checks the cell and asks the
 * sheet to begin it. It ends through closeEditor, which applies the movement the delegate asked
 * for with setMoveAfterEdit, or else the hint. With per-item scrolling, the headers' offsets are
 * kept at the start of a whole section.
 */
#include "platform/sheetview/GridTable.h"

#include "platform/sheet/CellPainter.h"
#include "platform/sheetview/GridDelegate.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QToolTip>

namespace bv::sheet {

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    // Without a model or a valid rect, the header paints as usual.
    if (!rect.isValid() || !model()) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    initStyleOptionForIndex(&opt, logical);
    const QString text = opt.text;
    // The room inside the section's padding and border, with a pixel
    // to spare on each side.
    const QRect room = rect.adjusted(4, 1, -4, -1);
    const int flags =
        int(opt.textAlignment) | ((defaultAlignment() & Qt::TextWordWrap) ? Qt::TextWordWrap : 0);
    // Sections in the on state are measured in bold.
    const bool bold = opt.state & QStyle::State_On;
    auto fits = [&](QFont f) {
        f.setBold(bold);
        const QRect need = QFontMetrics(f).boundingRect(room, flags, text);
        return need.width() <= room.width() && need.height() <= room.height();
    };
    QFont f = painter->font();
    // A font set in pixels reports no point size, so 9 pt is taken as the start.
    const double size = f.pointSizeF() > 0 ? f.pointSizeF() : 9.0;
    // The point size drops in half-point steps while the text does not fit, and stops below 70% of
    // the start. From 9 pt the tries are 8.5, 8, and so on down to 6 pt, and the label is drawn at
    // the last size even if it still overflows.
    for (double s = size; !text.isEmpty() && !fits(f) && s > size * 0.7; s -= 0.5)
        f.setPointSizeF(s - 0.5);
    painter->save();
    painter->setFont(f);
    QHeaderView::paintSection(painter, rect, logical);
    painter->restore();
}

bool GridTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid())
        return false;
    // A trigger the table is not set to honour, or a second edit while one is open, goes to the
    // base class unchanged.
    const bool wanted = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (!wanted || state() == EditingState)
        return QTableView::edit(index, trigger, event);
    const int row = index.row() + 1, col = index.column() + 1;
    QString firstKey;
    // Typing opens an editor only on a printable key without Control or Alt. That key becomes the
    // first key judged below.
    if (trigger == AnyKeyPressed) {
        auto* key = event && event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (!key || key->text().isEmpty() || !key->text().at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        firstKey = key->text();
    }
    // A locked cell on a protected sheet beeps and tells listeners instead of opening.
    bool cancel = m_owner->m_model->isLocked(row, col);
    if (cancel) {
        GridView::beep();
        emit m_owner->lockedCellTyped(row, col);
        return false;
    }
    // A first key the cell would refuse, or drop (a blank), opens no
    // editor; judging entries whole, only a blank.
    if (const QValidator* v = m_owner->cellValidator(row, col); v && !firstKey.isEmpty()) {
        QString t = firstKey;
        int pos = int(t.size());
        // The validator may turn the key into nothing, a blank it drops, and that refuses in both
        // modes. A key it calls Invalid refuses only when entries are judged key by key; judged
        // whole, the editor still opens.
        const bool refused = v->validate(t, pos) == QValidator::Invalid && !m_owner->m_wholeEntries;
        if (refused || t.isEmpty()) {
            GridView::beep();
            emit m_owner->entryRejected(row, col, firstKey, QString());
            return false;
        }
    }
    // Listeners hear of the edit before it begins, and the sheet's beginEdit may still decline it.
    emit m_owner->editStarting(row, col, cancel);
    if (cancel || !m_owner->m_model->sheet()->beginEdit(row, col))
        return false;
    // Read by the delegate's setEditorData, which clears the editor so that the typed key replaces
    // the entry.
    replaceOnEdit = trigger == AnyKeyPressed;
    if (!QTableView::edit(index, trigger, event))
        return false;
    // Editing in place (F2, double click) puts the caret after the entry;
    // a value shown in place of the program's formula stays selected.
    if (trigger != AnyKeyPressed && !m_owner->opensOnValue(row, col))
        if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index))) {
            line->deselect();
            line->end(false);
        }
    return true;
}

void GridTable::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    Qt::KeyboardModifiers mods = event->modifiers();
    // Listeners see every key first, even the keys handled here.
    emit m_owner->keyDown(key, mods);
    // A key with code 0 is accepted and goes no further.
    if (key == 0) {
        event->accept();
        return;
    }
    // Control held together with Alt is not taken as Control here.
    const bool ctrl = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    if (ctrl && key == Qt::Key_C) {
        m_owner->copy();
    } else if (ctrl && key == Qt::Key_V) {
        m_owner->paste();
    } else if (ctrl && key == Qt::Key_X) {
        m_owner->cut();
    } else if (ctrl && key == Qt::Key_A) {
        m_owner->selectAll();
    } else if (key == Qt::Key_Delete && !ctrl) {
        m_owner->clearSelection();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Outside an editor, Return and Tab move the active cell without editing, and Shift
        // reverses the direction.
        moveActive((mods & Qt::ShiftModifier) ? GoUp : GoDown);
    } else if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        moveActive(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier) ? GoLeft : GoRight);
    } else {
        // Every other key, typing included, goes to QTableView, which may open an editor through
        // edit.
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool GridTable::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex at = indexAt(help->pos());
        SheetAccess* sheet = m_owner->m_model->sheet();
        if (at.isValid() && sheet) {
            const QString shown = sheet->cell(at.row() + 1, at.column() + 1).display;
            const QFont font = fontFor(sheet->style(at.row() + 1, at.column() + 1), 1.0);
            // The whole shown text appears as a tooltip only when it is wider than the cell with 6
            // pixels to spare: text 100 px wide in a 104 px cell shows one.
            if (!shown.isEmpty() &&
                QFontMetrics(font).horizontalAdvance(shown) + 6 > visualRect(at).width()) {
                QToolTip::showText(help->globalPos(), shown, viewport(), visualRect(at));
                return true;
            }
        }
        // Elsewhere any tooltip is hidden and the event still counts as handled, so the base class
        // shows none of its own.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QTableView::viewportEvent(event);
}

QModelIndex GridTable::moveCursor(CursorAction action, Qt::KeyboardModifiers mods)
{
    SheetAccess* sheet = m_owner->m_model->sheet();
    const QModelIndex at = currentIndex();
    const bool step = action == MoveLeft || action == MoveRight || action == MoveUp || action == MoveDown;
    // Only plain arrow steps on a sheet with frozen rows or columns are handled here. Control
    // moves and sheets without frozen panes use QTableView's own.
    if (!sheet || !at.isValid() || !step || (mods & Qt::ControlModifier) ||
        (sheet->frozenRows() <= 0 && sheet->frozenCols() <= 0))
        return QTableView::moveCursor(action, mods);
    const int dr = action == MoveUp ? -1 : action == MoveDown ? 1 : 0;
    const int dc = action == MoveLeft ? -1 : action == MoveRight ? 1 : 0;
    int r = at.row() + 1 + dr, c = at.column() + 1 + dc;
    const int rows = m_owner->m_model->rowCount(), cols = m_owner->m_model->columnCount();
    // Steps on past hidden rows or columns in the direction of the move: from row 3 down, with
    // rows 4 and 5 hidden, it lands on row 6.
    while (r >= 1 && r <= rows && c >= 1 && c <= cols &&
           (sheet->isRowHidden(r) || sheet->isColumnHidden(c))) {
        r += dr;
        c += dc;
    }
    // Running off the sheet keeps the current cell.
    if (r < 1 || r > rows || c < 1 || c > cols)
        return at;
    return m_owner->m_model->index(r - 1, c - 1);
}

void GridTable::mousePressEvent(QMouseEvent* event)
{
    emit m_owner->mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    // A right click on an unselected cell makes it current, so the menu acts on it; on a selected
    // cell the selection is kept. The base class never sees the right press.
    if (event->button() == Qt::RightButton) {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid() && !selectionModel()->isSelected(at))
            setCurrentIndex(at);
        emit m_owner->contextMenuRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void GridTable::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    emit m_owner->focusIn();
}

void GridTable::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // Focus moving into our own editor is not leaving the grid.
    if (!isAncestorOf(QApplication::focusWidget()))
        emit m_owner->focusOut();
}

void GridTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Read and reset first, so that a later close with no request moves nothing.
    const Movement after = m_moveAfterEdit;
    m_moveAfterEdit = NoMove;
    const QModelIndex at = currentIndex();
    // RevertModelCache is the hint for an abandoned edit, as with Escape. Listeners hear of it
    // after any move.
    const bool cancelled = hint == QAbstractItemDelegate::RevertModelCache;
    // Tab in the editor moves without opening the next cell.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        // Closed with NoHint so that QTableView does not open the next cell itself. The move goes
        // through moveActive, with its Tab-run rules.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        moveActive(hint == QAbstractItemDelegate::EditNextItem ? GoRight : GoLeft);
    } else {
        QTableView::closeEditor(editor, hint);
        if (after != NoMove)
            moveActive(after);
    }
    if (cancelled && at.isValid())
        emit m_owner->editCancelled(at.row() + 1, at.column() + 1);
    emit m_owner->editClosed();
}

void GridTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    startAtWholeSections();
}

void GridTable::updateGeometries()
{
    QTableView::updateGeometries();
    startAtWholeSections();
}

void GridTable::startAtWholeSections()
{
    // The header's offset put at the start of the section the bar names;
    // the pixels it moved by.
    const auto align = [](QHeaderView* h, const QScrollBar* bar, ScrollMode mode) {
        // Only per-item scrolling is aligned; per pixel, the header's offset is left alone.
        if (mode != ScrollPerItem || h->count() == 0)
            return 0;
        const int before = h->offset();
        // Per item, the bar's value counts sections, so its position is where a whole section
        // starts.
        h->setOffsetToSectionPosition(bar->value());
        return before - h->offset();
    };
    const int dx = align(horizontalHeader(), horizontalScrollBar(), horizontalScrollMode());
    const int dy = align(verticalHeader(), verticalScrollBar(), verticalScrollMode());
    // The viewport shifts by the same pixels so that the painted cells follow the header. In a
    // right-to-left layout the horizontal shift is reversed.
    if (dx != 0 || dy != 0)
        viewport()->scroll(isRightToLeft() ? -dx : dx, dy);
}

void GridTable::moveActive(Movement m)
{
    if (m == NoMove)
        return;
    const QModelIndex from = currentIndex();
    QModelIndex next;
    int run = 0;
    // Arrow steps that end an edit follow moveCursor, so they skip hidden cells too; at the
    // sheet's edge nothing moves.
    if (m == StepUp || m == StepDown || m == StepLeft || m == StepRight) {
        const CursorAction step = m == StepUp     ? MoveUp
                                  : m == StepDown ? MoveDown
                                  : m == StepLeft ? MoveLeft
                                                  : MoveRight;
        next = moveCursor(step, Qt::NoModifier);
        if (next == from)
            return;
    } else if (m == GoLeft || m == GoRight) {
        // m_tabRunColumn holds the 1-based column a run of Tabs began in. A Tab that lands on
        // another row starts a new run at the landing column. A Tab on the same row keeps the
        // run's start, or starts a run at the cell it left: from column 2 with no run, the run
        // column becomes 2.
        next = m_owner->nextTabCell(from, m == GoRight);
        if (next.row() != from.row())
            run = next.column() + 1;
        else
            run = m_owner->m_tabRunColumn > 0 ? m_owner->m_tabRunColumn : from.column() + 1;
    } else {
        // Return after a run of Tabs goes to the next row at the run's column when the view finds
        // one. Otherwise, or with no run, it goes to the next input cell up or down.
        if (m_owner->m_tabRunColumn > 0)
            next = m_owner->nextRowAfterTabs(from, m == GoDown);
        if (!next.isValid())
            next = m_owner->nextInputCell(from, m == GoUp ? -1 : 1, 0);
    }
    if (!next.isValid())
        return;
    // Set only around the change of current cell, marking that change as made by a key.
    m_owner->m_movingByKey = true;
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    m_owner->m_movingByKey = false;
    // Any move but a Tab leaves run at 0, which ends the run.
    m_owner->m_tabRunColumn = run;
}

void GridTable::endEdit()
{
    // Ends an open edit from outside the editor's keys. An entry the validator accepts, or an
    // unmodified one, is committed through the delegate's setModelData. A refused one beeps, is
    // reported and is dropped, and the editor closes either way.
    auto* line = editing() ? qobject_cast<QLineEdit*>(indexWidget(currentIndex())) : nullptr;
    if (!line)
        return;
    QString text = line->text();
    if (line->isModified() && line->validator() && !validatorAccepts(*line->validator(), text)) {
        GridView::beep();
        emit m_owner->entryRejected(currentIndex().row() + 1, currentIndex().column() + 1, line->text(),
                                    QString());
    } else {
        commitData(line);
    }
    closeEditor(line, QAbstractItemDelegate::NoHint);
}

} // namespace bv::sheet
