#include "platform/sheetview/GridDelegate.h"

#include "platform/sheet/CellPainter.h"
#include "platform/sheetview/FocusLoss.h"
#include "platform/sheetview/GridTable.h"
#include "platform/sheetview/GridView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>
#include <memory>

namespace bv::sheet {

namespace {

const char* const kEditorFilled = "bvEditorFilled";
const char* const kEditorTaken = "bvEditorTaken"; // the text a save took from an open editor
const char* const kEditorTyped = "bvEditorTyped"; // opened by typing over the cell

// The step an arrow key asks for, with no modifier but the keypad's.
GridTable::Movement arrowStep(const QKeyEvent& key)
{
    if (key.modifiers() & ~Qt::KeypadModifier)
        return GridTable::NoMove;
    switch (key.key()) {
    case Qt::Key_Up:
        return GridTable::StepUp;
    case Qt::Key_Down:
        return GridTable::StepDown;
    case Qt::Key_Left:
        return GridTable::StepLeft;
    case Qt::Key_Right:
        return GridTable::StepRight;
    default:
        return GridTable::NoMove;
    }
}

// An editor's validator that lets every key in: the states of the cell's
// validator, a refused character counting as half-typed.
class WholeEntryValidator : public QValidator {
public:
    WholeEntryValidator(const QValidator* inner, QObject* parent) : QValidator(parent), m_inner(inner) {}
    State validate(QString& text, int& pos) const override
    {
        const State s = m_inner->validate(text, pos);
        return s == Invalid ? Intermediate : s;
    }
    void fixup(QString& text) const override { m_inner->fixup(text); }

private:
    const QValidator* m_inner;
};

} // namespace

bool validatorAccepts(const QValidator& validator, QString& text)
{
    QString t = text;
    int pos = int(t.size());
    QValidator::State state = validator.validate(t, pos);
    if (state != QValidator::Acceptable) {
        t = text;
        validator.fixup(t);
        pos = int(t.size());
        state = validator.validate(t, pos);
    }
    if (state != QValidator::Acceptable)
        return false;
    text = t;
    return true;
}

GridDelegate::GridDelegate(GridView* owner, GridTable* table)
    : QStyledItemDelegate(table), m_owner(owner), m_table(table)
{}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    SheetAccess* sheet = m_owner->m_model->sheet();
    if (!sheet)
        return;
    const int row = index.row() + 1, col = index.column() + 1;
    QHeaderView* h = m_table->horizontalHeader();
    QHeaderView* v = m_table->verticalHeader();
    const int cols = m_owner->m_model->columnCount(), rows = m_owner->m_model->rowCount();
    CellNeighbourhood around;
    around.nextColumn = [h, cols](int c) {
        for (int k = c + 1; k <= cols; ++k)
            if (!h->isSectionHidden(k - 1))
                return k;
        return 0;
    };
    around.previousColumn = [h](int c) {
        for (int k = c - 1; k >= 1; --k)
            if (!h->isSectionHidden(k - 1))
                return k;
        return 0;
    };
    around.nextRow = [v, rows](int r) {
        for (int k = r + 1; k <= rows; ++k)
            if (!v->isSectionHidden(k - 1))
                return k;
        return 0;
    };
    around.previousRow = [v](int r) {
        for (int k = r - 1; k >= 1; --k)
            if (!v->isSectionHidden(k - 1))
                return k;
        return 0;
    };
    const QRect cellRect = option.rect;
    around.cellRect = [h, cellRect](int, int c) {
        return QRectF(h->sectionViewportPosition(c - 1), cellRect.top(), h->sectionSize(c - 1),
                      cellRect.height());
    };
    SheetPaintOptions opts;
    opts.gridlines = sheet->showGridlines();
    opts.padding = GridView::CellPadding;
    paintSheetCell(*p, *sheet, row, col, QRectF(cellRect), around, opts);

    if (option.state & QStyle::State_Selected) {
        const bool current = m_table->currentIndex() == index;
        if (!current)
            p->fillRect(cellRect, QColor(0x21, 0x73, 0xE6, 48));
    }
    if (m_table->currentIndex() == index && m_owner->m_book) {
        p->save();
        p->setPen(QPen(QColor(0x1A, 0x56, 0xB0), 2));
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(cellRect).adjusted(1, 1, -1, -1));
        p->restore();
    }
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = static_cast<QLineEdit*>(editor);
    // An open editor keeps what is typed in it: the cell changing under
    // it (its entry taken by a save, a recalculation) never rewrites it.
    if (edit->property(kEditorFilled).toBool())
        return;
    edit->setProperty(kEditorFilled, true);
    if (m_table->replaceOnEdit) {
        edit->clear();
        edit->setProperty(kEditorTyped, true);
        m_table->replaceOnEdit = false;
    } else if (m_owner->opensOnValue(index.row() + 1, index.column() + 1)) {
        CellData value = m_owner->m_model->sheet()->cell(index.row() + 1, index.column() + 1);
        value.formula.clear();
        edit->setText(GridModel::entryText(value));
        edit->selectAll();
    } else {
        edit->setText(index.data(Qt::EditRole).toString());
        edit->deselect();
        edit->end(false);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* line = static_cast<QLineEdit*>(editor);
    // Left as a save took it: the cell holds it already.
    const QVariant taken = line->property(kEditorTaken);
    if (taken.isValid() && taken.toString() == line->text())
        return;
    take(*line, line->text(), model, index);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(object);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // An entry typed over the cell ends on an arrow key, which steps on
        // as a spreadsheet does; in place (F2, a double click) the arrows
        // move the caret.
        const GridTable::Movement step =
            line && line->property(kEditorTyped).toBool() ? arrowStep(*key) : GridTable::NoMove;
        if (step != GridTable::NoMove) {
            if (!settle(*line) && line->isModified()) {
                refuse(*line);
                return true;
            }
            m_table->setMoveAfterEdit(step);
            emit commitData(line);
            emit closeEditor(line, QAbstractItemDelegate::NoHint);
            return true;
        }
        if ((enter || tab) && line && !settle(*line)) {
            // Left as it was: the edit ends without a change; a refused
            // entry keeps the editor open.
            if (line->isModified()) {
                refuse(*line);
                return true;
            }
            if (enter)
                m_table->setMoveAfterEdit((key->modifiers() & Qt::ShiftModifier) ? GridTable::GoUp
                                                                                 : GridTable::GoDown);
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            emit closeEditor(line, enter  ? QAbstractItemDelegate::NoHint
                                   : back ? QAbstractItemDelegate::EditPreviousItem
                                          : QAbstractItemDelegate::EditNextItem);
            return true;
        }
        if (enter) {
            auto* editor = qobject_cast<QWidget*>(object);
            m_table->setMoveAfterEdit((key->modifiers() & Qt::ShiftModifier) ? GridTable::GoUp
                                                                             : GridTable::GoDown);
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Another window brought up, a menu opened over the editor or the
        // menu bar taking the keys, the window disabled while a long task
        // runs: no departure. The entry stays open, to be typed on when
        // the keys come back.
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && isPassingFocusLoss(*static_cast<QFocusEvent*>(event), *editor))
            return false;
        // The editor closes; an entry the cell refuses is dropped.
        QString t = line ? line->text() : QString();
        if (line && line->isModified() && line->validator() && QApplication::focusWidget() != line &&
            !validatorAccepts(*line->validator(), t))
            refuse(*line);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool GridDelegate::settle(QLineEdit& line)
{
    const QValidator* v = line.validator();
    if (!v)
        return true;
    QString t = line.text();
    if (!validatorAccepts(*v, t))
        return false;
    if (t != line.text()) {
        const bool modified = line.isModified();
        line.setText(t);
        line.setModified(modified);
    }
    return true;
}

void GridDelegate::refuse(QLineEdit& line) const
{
    GridView::beep();
    const QModelIndex at = m_table->currentIndex();
    emit m_owner->entryRejected(at.row() + 1, at.column() + 1, line.text(), QString());
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    const int row = index.row() + 1, col = index.column() + 1;
    if (SheetAccess* sheet = m_owner->m_model->sheet())
        edit->setFont(fontFor(sheet->style(row, col), 1.0));
    const QValidator* v = m_owner->cellValidator(row, col);
    if (v && m_owner->m_wholeEntries) {
        edit->setValidator(new WholeEntryValidator(v, edit));
        // A refused key is told at once, once while it stays.
        auto refusing = std::make_shared<bool>(false);
        connect(edit, &QLineEdit::textEdited, edit, [this, v, edit, row, col, refusing](const QString& text) {
            QString t = text;
            int pos = int(t.size());
            const bool invalid = v->validate(t, pos) == QValidator::Invalid;
            if (invalid && !*refusing) {
                GridView::beep();
                emit m_owner->entryRejected(row, col, edit->text(), QString());
            }
            *refusing = invalid;
        });
    } else {
        edit->setValidator(v);
    }
    return edit;
}

bool GridDelegate::take(const QLineEdit& line, const QString& entry, QAbstractItemModel* model,
                        const QModelIndex& index) const
{
    QString text = entry;
    emit m_owner->editEnding(index.row() + 1, index.column() + 1, text);
    // A program's formula shown as its value and left without a key
    // typed stays a formula: the cell goes on following its source.
    if (!line.isModified() && text == entry && m_owner->opensOnValue(index.row() + 1, index.column() + 1))
        return true;
    if (model->setData(index, text, Qt::EditRole)) {
        m_owner->afterUserChange();
        return true;
    }
    if (!m_owner->m_model->lastError().isEmpty()) {
        GridView::beep();
        emit m_owner->entryRejected(index.row() + 1, index.column() + 1, text, m_owner->m_model->lastError());
    }
    return false;
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const
{
    editor->setGeometry(option.rect.adjusted(1, 1, -1, -1));
}

bool GridDelegate::takeOpen(QLineEdit& line, const QString& entry, QAbstractItemModel* model,
                            const QModelIndex& index) const
{
    if (!take(line, entry, model, index))
        return false;
    line.setProperty(kEditorTaken, line.text());
    return true;
}

} // namespace bv::sheet
