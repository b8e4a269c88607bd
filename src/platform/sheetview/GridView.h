#pragma once
// The workbook grid users see and type into: one sheet at a time in a
// table with column letters and row numbers, optional sheet tabs, the
// sheet's sizes, hidden rows and columns, frozen title rows and leading
// columns (panes of their own kept in step with the body), styles and
// gridlines, spreadsheet-like editing and the clipboard.
//
// Signals with reference arguments let handlers answer (cancel an edit,
// rewrite the text, swallow a key); connect them directly.
#include "platform/sheet/SheetAccess.h"
#include "platform/sheetview/GridModel.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QTabBar;
class QTableView;
class QValidator;

namespace bv::sheet {

class GridTable;

class GridView : public QWidget {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    void setWorkbook(WorkbookAccess* book); // not owned
    WorkbookAccess* workbook() const { return m_book; }
    SheetAccess* currentSheetAccess() const;

    int currentSheet() const { return m_sheet; }
    void setCurrentSheet(int number);

    void setSheetTabsVisible(bool visible);
    bool sheetTabsVisible() const;
    void setHeadingsVisible(bool visible);
    bool headingsVisible() const { return m_headings; }
    void setColumnHeadingHeight(int pixels);
    void setRowHeadingWidth(int pixels);

    // Top row and left column shown (1-based, frozen rows not counted).
    int topRow() const;
    int leftColumn() const;
    void setTopRow(int row);
    void setLeftColumn(int col);

    int activeRow() const;
    int activeColumn() const;
    void setActiveCell(int row, int col);
    void showActiveCell();

    // Selected areas as rectangles of 1-based columns (x) and rows (y).
    QList<QRect> selection() const;
    void setSelection(const QList<QRect>& areas);
    // "C1:R18", "B5", "C2:R11;C13:R13"; false when the text is not a reference.
    bool setSelection(const QString& reference);
    bool selectionLocked() const;

    // Clipboard and clearing on the selection; false when refused.
    bool copy();
    bool cut();
    bool paste();
    bool clearSelection();
    void selectAll();

    bool editActiveCell(); // as F2
    bool isEditing() const;

    QTableView* table() const;
    GridModel* model() const { return m_model; }

    // What a cell of the current sheet takes from the user (null: anything).
    // Its editor takes only what the validator lets through: a first key it
    // refuses opens no editor, and Return or Tab commits only an entry it
    // accepts (after its fixup), else the editor stays open. Each pasted
    // entry must be accepted alike, or nothing is pasted. Every refusal
    // beeps and is reported by entryRejected with an empty message. The
    // validators stay with the caller and must outlive the view.
    using CellValidator = std::function<const QValidator*(int row, int col)>;
    void setCellValidator(CellValidator validator);
    const QValidator* cellValidator(int row, int col) const;
    // Typed entries judged whole: the editor lets every key in (a first key
    // too), a key the validator refuses is reported at once by
    // entryRejected, and the entry is taken or refused as a whole when it
    // ends, so that a refused key in the middle never makes another entry
    // of the one typed ("12O,00" is not 12,00). Off by default.
    void setWholeEntries(bool whole) { m_wholeEntries = whole; }
    // For grids whose formulas are all the program's (the user never types
    // one): the editor of a cell holding a formula opens on the value the
    // cell shows, selected, so that what is typed replaces it. Off by
    // default: the editor opens on the formula, as a spreadsheet's does.
    void setProgramFormulas(bool program) { m_programFormulas = program; }

    // The sound of a refused action; the application may route it to its
    // own prompt service. Defaults to QApplication::beep().
    static void setBeepHandler(std::function<void()> handler);
    static void beep();

signals:
    void focusIn();
    void focusOut();
    void editStarting(int row, int col, bool& cancel);
    // A typed entry, and each entry pasted as text, before the sheet takes
    // it: handlers may rewrite it.
    void editEnding(int row, int col, QString& text);
    // The cell editor closed, whether its entry was taken or not.
    void editClosed();
    void modified();
    void keyDown(int& key, Qt::KeyboardModifiers& modifiers);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void contextMenuRequested(QPoint globalPosition);
    void topLeftChanged(int row, int col);
    void recalcFinished();
    void sheetChanged(int sheet);
    // A typed entry the sheet could not take (a formula that does not read),
    // or, with an empty message, an entry the cell's validator refused.
    void entryRejected(int row, int col, const QString& text, const QString& message);
    // A key typed into a locked cell, or its editor asked for (F2, a double
    // click): it beeps and opens no editor.
    void lockedCellTyped(int row, int col);

private:
    friend class GridTable;
    friend class GridDelegate;
    void reloadLayout();
    void reloadTabs();
    void scheduleRecalcNotice();
    void deliverRecalcNotice();
    void checkTopLeft();
    bool areaLocked(const QRect& area) const;
    QRect activeArea() const;
    void afterUserChange();
    void syncSelectionToSheet();
    void followSheetSelection();
    std::array<GridTable*, 4> panes() const;
    GridTable* paneFor(const QModelIndex& index) const;
    void fitLeftPanes();
    bool acceptEntry(int row, int col, QString& text) const;
    bool opensOnValue(int row, int col) const;
    // The next cell that takes input from `from`, a step of (dr, dc) at a
    // time past hidden rows and columns and locked cells; invalid when
    // there is none that way.
    QModelIndex nextInputCell(const QModelIndex& from, int dr, int dc) const;

    QPointer<WorkbookAccess> m_book;
    GridModel* m_model = nullptr;
    GridTable* m_table = nullptr;
    GridTable* m_frozen = nullptr; // title rows
    GridTable* m_left = nullptr;   // leading columns
    GridTable* m_corner = nullptr; // where both meet
    QTabBar* m_tabs = nullptr;
    int m_sheet = 0;
    bool m_headings = true;
    bool m_recalcPending = false;
    bool m_reloadingTabs = false;
    bool m_syncing = false;
    int m_lastTop = -1;
    int m_lastLeft = -1;
    CellValidator m_validator;
    bool m_wholeEntries = false;
    bool m_programFormulas = false;
};

} // namespace bv::sheet
