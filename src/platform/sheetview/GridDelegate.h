#pragma once
// The cells of the grid view as the panes paint them, and their editor: a
// line edit that takes only what the cell's validator lets through (every
// key, judging entries whole), keeps what is typed in it while the cell
// changes under it, and ends with Return, Tab or a departure (a window or
// a menu over it, the window disabled for a while, are none). Private to
// the grid view.
#include <QStyledItemDelegate>

class QLineEdit;
class QValidator;

namespace bv::sheet {

class GridTable;
class GridView;

// Whether a validator accepts a text, after its fixup if need be; the
// accepted text is left in `text`.
bool validatorAccepts(const QValidator& validator, QString& text);

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridView* owner, GridTable* table);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The cell takes `text`, the entry of `line`; false when the sheet
    // refused it.
    bool take(const QLineEdit& line, const QString& entry, QAbstractItemModel* model,
              const QModelIndex& index) const;

    // The same for an entry a save takes with the editor open: what the
    // save took is not taken again when the editor closes on it.
    bool takeOpen(QLineEdit& line, const QString& entry, QAbstractItemModel* model,
                  const QModelIndex& index) const;

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Whether the editor's entry is one its cell takes; the entry the
    // validator settled on replaces the typed one.
    static bool settle(QLineEdit& line);

    void refuse(QLineEdit& line) const;

    GridView* m_owner;
    GridTable* m_table;
};

} // namespace bv::sheet
