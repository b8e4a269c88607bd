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
    // Room between a cell's edges and its text, in pixels.
    static constexpr double CellPadding = 3;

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

    // Clipboard and clearing on the selection; false when refused. They
    // act on the cells that take input (neither locked nor hidden) and leave
    // the others as they are, telling which by cellsLeftOut; with none to
    // act on they are refused. A block pasted keeps its shape (a value that
    // falls on a locked or hidden cell, or past the sheet's extent, is left
    // out); one value pasted into a selection of several cells fills each.
    bool copy();
    bool cut();
    bool paste();
    bool clearSelection();
    void selectAll();

    // What a paste or a clear left as it was: the cells it took, and the
    // values or cells left out because they fall on locked or hidden cells
    // or past the sheet's extent.
    struct LeftOut {
        enum Action { Paste, Fill, Clear } action = Paste;
        int taken = 0;
        int locked = 0;
        int hidden = 0;
        int outside = 0;
    };

    bool editActiveCell(); // as F2
    bool isEditing() const;
    // The entry being typed in the cell's editor, taken into the sheet as
    // Return takes it, the editor left open with its text, selection and
    // cursor as they are, so that typing goes on (Escape then leaves the
    // cell as taken, and tells editCancelled for the owner to put it back).
    // False, the sheet unchanged, when the cell would refuse
    // the entry; the refusal is reported by entryRejected when `announce`.
    // True when no entry is being typed.
    bool takePendingEntry(bool announce);

    // The width a column is shown with, in pixels (0 while hidden). Set,
    // it holds until the layout is next taken from the sheet (layoutReloaded).
    int columnPixels(int col) const;
    void setColumnPixels(int col, int pixels);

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
    // What a cell cleared by the user (Delete, a cut) holds afterwards: the
    // entry this gives for it, such as the formula of a cell that follows
    // another unless typed over; none (or no function): nothing.
    using ClearedEntry = std::function<QString(int sheet, int row, int col)>;
    void setClearedEntry(ClearedEntry entry) { m_clearedEntry = std::move(entry); }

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
    // The cell editor closed by Escape, its entry dropped (an entry taken
    // before by takePendingEntry stays in the cell). Told before editClosed.
    void editCancelled(int row, int col);
    // The cell editor closed, whether its entry was taken or not.
    void editClosed();
    void modified();
    void keyDown(int& key, Qt::KeyboardModifiers& modifiers);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void contextMenuRequested(QPoint globalPosition);
    void topLeftChanged(int row, int col);
    void recalcFinished();
    // The sizes, hidden rows and columns and frozen panes taken anew from
    // the sheet (another sheet shown, the sheet's layout changed).
    void layoutReloaded();
    // The user dragged a column heading's edge (or double-clicked it).
    void columnResizedByUser(int col, int pixels);
    void sheetChanged(int sheet);
    // A typed entry the sheet could not take (a formula that does not read),
    // or, with an empty message, an entry the cell's validator refused.
    void entryRejected(int row, int col, const QString& text, const QString& message);
    // A key typed into a locked cell, or its editor asked for (F2, a double
    // click): it beeps and opens no editor.
    void lockedCellTyped(int row, int col);
    // A paste, a cut or a clear at (row, col) left some cells or values
    // out (refused when it took none).
    void cellsLeftOut(int row, int col, const bv::sheet::GridView::LeftOut& what);

private:
    friend class GridTable;
    friend class GridDelegate;
    void reloadLayout();
    void reloadTabs();
    void scheduleRecalcNotice();
    void deliverRecalcNotice();
    void checkTopLeft();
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
    // Tab's next cell: the next input cell of the row, else the first of
    // the next row that has one (backwards, the last of the one before).
    QModelIndex nextTabCell(const QModelIndex& from, bool forward) const;
    // Enter's next cell after a run of Tabs: under the cell the run began in.
    QModelIndex nextRowAfterTabs(const QModelIndex& from, bool down) const;
    bool takesInput(int row, int col) const;
    // Counts the cells of the areas that take input, and the others.
    void countInputCells(const QList<QRect>& areas, LeftOut& report) const;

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
    ClearedEntry m_clearedEntry;
    int m_tabRunColumn = 0;     // where the Tabs since the last other move began (0: none)
    bool m_movingByKey = false; // Tab or Enter is moving the active cell
};

} // namespace bv::sheet
