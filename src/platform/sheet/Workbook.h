#pragma once
// The headless workbook engine: sheets of typed cells with formulas and
// styles, incremental recalculation, selection and view state, page
// set-up, tab-separated transfer and the JSON file format. Rows, columns
// and sheets are numbered from 1 in this API.
//
// Member names follow the spreadsheet-control vocabulary the rest of the
// program speaks (TextSRC, NumberRC, SetColHidden...): S is sheet, R row,
// C column; the RC forms work on the current sheet.
#include "platform/sheet/CellRef.h"
#include "platform/sheet/Formula.h"
#include "platform/sheet/Functions.h"
#include "platform/sheet/SparseVector.h"
#include "platform/sheet/Style.h"
#include "platform/sheet/Value.h"
#include "platform/sheet/WorkbookRecalc.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace bv::sheet {

// Every failure of the engine: a bad sheet/row/column, a formula that
// cannot be read, a damaged file. `code` tells the kind.
class SheetError : public std::runtime_error {
public:
    enum Code {
        BadSheet = 20001,
        BadCell = 20002,
        BadFormula = 20003,
        BadFile = 20004,
        FileAccess = 20005,
        BadArgument = 20006,
        Locked = 20007,
    };
    SheetError(Code code, const QString& message)
        : std::runtime_error(message.toStdString()), code(code), message(message)
    {
    }
    Code code;
    QString message;
};

enum ClearType { ClearFormats = 1, ClearValues = 2, ClearAll = 3 };

struct PageSetup {
    enum Orientation { Portrait, Landscape };
    Orientation orientation = Portrait;
    QString paper = QStringLiteral("A4"); // A4 | Letter | Legal
    double marginLeft = 0.7, marginRight = 0.7, marginTop = 0.75, marginBottom = 0.75; // inches
    double marginHeader = 0.3, marginFooter = 0.3;
    bool centerH = false, centerV = false;
    int scale = 100;
    int fitWide = 0, fitTall = 0; // > 0: fit to that many pages
    QString header, footer;       // codes &L &C &R &P &P+n &N &D &A &T
    QString printArea;            // "A1:N60", empty for the used range
    QString printTitleRows;       // "1:2"
    QString printTitleCols;       // "A:B"
    // Rows that head the rows below them, "5,48": a page that starts below
    // one (and after the title rows) repeats the nearest one above it.
    QString printHeadingRows;
    // Page breaks set by hand, for spreadsheet programs that print the
    // sheet: "23,51" starts a page at rows 23 and 51; "9" at column 9.
    QString rowBreaks, colBreaks;
    bool gridlines = false, headings = false;
    bool operator==(const PageSetup&) const = default;
};

struct Cell {
    Value value;
    std::int32_t formula = -1; // slot in the workbook's formula table
    std::uint32_t style = 0;
    bool blank() const { return value.isEmpty() && formula < 0 && style == 0; }
};

// The stored cells of one row, by column.
using CellRow = SparseVector<Cell>;

// Tells apart every state of a sheet's cell storage: a new stamp whenever
// a cell is stored (cells may then move) and for every copy, never the same
// for two sheets, so that addresses of cells taken under one stamp hold as
// long as the stamp does.
class StorageStamp {
public:
    StorageStamp() : m_value(next()) {}
    StorageStamp(const StorageStamp&) : m_value(next()) {}
    StorageStamp& operator=(const StorageStamp&)
    {
        m_value = next();
        return *this;
    }
    void renew() { m_value = next(); }
    std::uint64_t value() const { return m_value; }

private:
    static std::uint64_t next();
    std::uint64_t m_value;
};

// One sheet's data. Read access is public for the grid widget and the
// paginator; change it through the Workbook so that recalculation and
// notifications follow.
struct SheetData {
    std::uint32_t id = 0;
    QString name;
    // Rows by number, cells by column; both hold only what was written, so
    // memory follows the stored cells, not the positions they name.
    SparseVector<CellRow> rows;
    StorageStamp stamp;                  // renewed by cellForWrite when it stores a cell
    int widest = 0;                      // highest column ever stored (an upper bound)
    int maxRow = 0, maxCol = 0;          // designed extent; 0 = the used extent
    bool hidden = false;
    bool protectedSheet = false;
    bool showGridlines = true, showHeadings = true;
    int frozenRows = 0, frozenCols = 0;
    double defaultColWidth = 10;  // characters
    double defaultRowHeight = 15; // points
    std::map<int, double> colWidths;
    std::map<int, double> rowHeights;
    std::set<int> hiddenCols, hiddenRows;
    std::map<int, QString> colTexts; // column headings other than the letters
    PageSetup pageSetup;
    // view state
    QList<RangePos> selection{RangePos{1, 1, 1, 1}};
    CellPos active{1, 1};
    int topRow = 1, leftCol = 1;

    const Cell* cell(int row, int col) const
    {
        const CellRow* r = rows.find(row);
        return r ? r->find(col) : nullptr;
    }
    // The cell, stored from now on when it was not; `added` tells whether
    // storage grew (references to other cells may then be stale).
    Cell& cellForWrite(int row, int col, bool* added = nullptr);
    int lastRow() const;
    int lastCol() const;
    // The highest row stored (every row beyond is empty).
    int storedRows() const { return rows.lastIndex(); }
    // How many cell slots the sheet holds: what its cells cost in memory.
    std::size_t storedCells() const;
    // Visits the stored cells of a rectangle row by row: f(row, col, cell),
    // answering false to stop. f must not store new cells.
    template <typename F> bool forEachStored(int row1, int col1, int row2, int col2, F&& f) const
    {
        return rows.forEachIn(row1, row2, [&](int r, const CellRow& cells) {
            return cells.forEachIn(col1, col2, [&](int c, const Cell& cell) { return f(r, c, cell); });
        });
    }
};

class Workbook : public QObject, private EvalContext {
    Q_OBJECT
public:
    explicit Workbook(QObject* parent = nullptr);
    ~Workbook() override;

    // --- sheets
    int NumSheets() const { return int(m_d.sheets.size()); }
    int Sheet() const { return m_d.current; }
    void SetSheet(int sheet);
    QString SheetName(int sheet) const;
    void SetSheetName(int sheet, const QString& name);
    // Inserts `count` new empty sheets before `before` (NumSheets()+1 appends).
    void InsertSheets(int before, int count = 1);
    // Deletes `count` sheets from `first`; references to them become #REF!.
    void DeleteSheets(int first, int count = 1);
    // The first sheet with that name ignoring case (accented letters
    // included), or -1.
    int findSheet(const QString& name) const;
    const SheetData& sheetData(int sheet) const;

    // --- cells by sheet, row, column
    Value value(int sheet, int row, int col) const;
    QString TextSRC(int sheet, int row, int col) const;
    void SetTextSRC(int sheet, int row, int col, const QString& text);
    double NumberSRC(int sheet, int row, int col) const;
    void SetNumberSRC(int sheet, int row, int col, double number);
    QString EntrySRC(int sheet, int row, int col) const;
    void SetEntrySRC(int sheet, int row, int col, const QString& entry);
    QString FormulaSRC(int sheet, int row, int col) const;
    void SetFormulaSRC(int sheet, int row, int col, const QString& formula);
    void setValue(int sheet, int row, int col, const Value& v);
    void setBoolean(int sheet, int row, int col, bool b) { setValue(sheet, row, col, Value::fromBool(b)); }
    bool hasFormula(int sheet, int row, int col) const;
    // Displayed text and colour (for the grid); `widthChars` lets "*" fills pad.
    QString displayText(int sheet, int row, int col, int widthChars = -1, std::uint32_t* color = nullptr,
                        bool* hasColor = nullptr) const;

    // --- the same on the current sheet
    QString TextRC(int row, int col) const { return TextSRC(m_d.current, row, col); }
    void SetTextRC(int row, int col, const QString& t) { SetTextSRC(m_d.current, row, col, t); }
    double NumberRC(int row, int col) const { return NumberSRC(m_d.current, row, col); }
    void SetNumberRC(int row, int col, double d) { SetNumberSRC(m_d.current, row, col, d); }
    QString EntryRC(int row, int col) const { return EntrySRC(m_d.current, row, col); }
    void SetEntryRC(int row, int col, const QString& e) { SetEntrySRC(m_d.current, row, col, e); }
    QString FormulaRC(int row, int col) const { return FormulaSRC(m_d.current, row, col); }
    void SetFormulaRC(int row, int col, const QString& f) { SetFormulaSRC(m_d.current, row, col, f); }

    // --- extent
    // The designed extent of the current sheet (the used extent when none was set).
    int MaxRow() const { return maxRow(m_d.current); }
    int MaxCol() const { return maxCol(m_d.current); }
    int maxRow(int sheet) const;
    int maxCol(int sheet) const;
    void SetMaxRow(int rows);
    void SetMaxCol(int cols);
    // The last row and column holding a value or a formula (0 when none).
    int LastRow() const { return lastRow(m_d.current); }
    int LastCol() const { return lastCol(m_d.current); }
    int lastRow(int sheet) const;
    int lastCol(int sheet) const;

    // --- ranges (current sheet unless a sheet is given)
    // col1 = col2 = -1 clears whole rows; row1 = row2 = -1 whole columns.
    void ClearRange(int row1, int col1, int row2, int col2, int clearType = ClearAll);
    void clearRange(int sheet, int row1, int col1, int row2, int col2, int clearType = ClearAll);
    // Copies a range of `src` (which may be this workbook) to dstRow/dstCol
    // of dstSheet: values, formulas (relative references shifted), styles.
    void CopyRangeEx(int dstSheet, int dstRow, int dstCol, const Workbook& src, int srcSheet, int srcRow1,
                     int srcCol1, int srcRow2, int srcCol2);
    // Moves a range by an offset; references to the moved cells follow them.
    void MoveRange(int row1, int col1, int row2, int col2, int dRow, int dCol);
    // Replaces this workbook by a deep copy of `src`; no edit notifications.
    void copyAll(const Workbook& src);

    // --- rows and columns
    void SetRowHidden(int row1, int row2, bool hidden);
    void SetColHidden(int col1, int col2, bool hidden);
    bool isRowHidden(int sheet, int row) const;
    bool isColHidden(int sheet, int col) const;
    void setColWidth(int sheet, int col1, int col2, double chars);
    double colWidth(int sheet, int col) const;
    void setRowHeight(int sheet, int row1, int row2, double points);
    double rowHeight(int sheet, int row) const;

    // --- styles
    const Style& style(int sheet, int row, int col) const;
    const Style& styleAt(std::uint32_t index) const { return m_d.styles[index]; }
    int styleCount() const { return int(m_d.styles.size()); }
    // Applies a change to the style of every cell of a range.
    void modifyStyle(int sheet, const RangePos& range, const std::function<void(Style&)>& change);
    void setStyle(int sheet, const RangePos& range, const Style& s);
    void setNumberFormat(int sheet, const RangePos& range, const QString& code);
    void setLocked(int sheet, const RangePos& range, bool locked);

    // --- sheet settings
    void setSheetProtected(int sheet, bool on);
    bool sheetProtected(int sheet) const;
    void setSheetHidden(int sheet, bool hidden);
    void setShowGridlines(int sheet, bool on);
    void setShowHeadings(int sheet, bool on);
    void setFrozen(int sheet, int rows, int cols);
    void setDefaultColWidth(int sheet, double chars);
    void setDefaultRowHeight(int sheet, double points);
    const PageSetup& pageSetup(int sheet) const;
    void setPageSetup(int sheet, const PageSetup& p);

    // --- selection and view (current sheet)
    // "C2:R11" or several areas "C2:R11;C13:R13"; throws on a bad text.
    void setSelection(const QString& ranges);
    void setSelection(int row1, int col1, int row2, int col2);
    QList<RangePos> selection() const;
    QString selectionText() const;
    void SetActiveCell(int row, int col);
    CellPos activeCell() const;
    // Asks the views to scroll the active cell into view.
    void ShowActiveCell();
    void setTopLeft(int row, int col);
    // Whether the current selection holds a locked cell; hidden is the
    // formula-hidden state (never set by this engine).
    void GetProtection(bool& locked, bool& hidden) const;
    void setSelectionLocked(bool locked);
    void setSelectionNumberFormat(const QString& code);
    // Fill colour of the selection ("#RRGGBB"; empty removes the fill).
    void setSelectionFill(const QString& color);
    // Heading text of a column of the current sheet: its letters unless set.
    QString ColText(int col) const;
    void SetColText(int col, const QString& text);

    // Whether views show the sheet tabs.
    bool showTabs() const { return m_d.showTabs; }
    void setShowTabs(bool on);

    // --- recalculation
    bool AutoRecalc() const { return m_d.autoRecalc; }
    void SetAutoRecalc(bool on);
    // Recalculates what changed since the last recalculation.
    void Recalc();
    // Recalculates every formula.
    void recalcAll();
    // Every IRR of the sheet's formulas that gives a rate here takes that
    // rate as its guess. Spreadsheet programs iterate from the guess a
    // limited number of times and give up where this engine still finds
    // the rate (a negative one from a guess of 10 %); from the rate itself
    // they land on it at once, and this engine gives the same rate for the
    // rewritten formula. Answers how many formulas changed.
    int pinIrrGuesses(int sheet);

    // --- tabbed text
    // Cells of the rectangle: fields separated by tab, rows by CR LF.
    // Numbers in invariant form, formulas as "=...", texts that would read
    // back as something else are prefixed with "'".
    QString tabbedText(int sheet, int row1, int col1, int row2, int col2) const;
    // Writes tabbed text from (row, col) rightwards and downwards; an empty
    // field empties its cell. A text that would reach past the last row or
    // column of a sheet fails with BadCell before anything is written.
    void setTabbedText(int sheet, int row, int col, const QString& text);
    // Whether tabbed text placed at (row, col) stays within a sheet's rows
    // and columns; one pass over the text, nothing allocated.
    static bool tabbedTextFits(int row, int col, const QString& text);

    // --- files
    void load(const QString& path);
    void loadFromBytes(const QByteArray& bytes);
    void save(const QString& path) const;
    QByteArray saveToBytes() const;
    // An empty workbook with one sheet "Planilha1".
    void reset();

    // --- state
    bool isModified() const { return m_d.modified; }
    void setModified(bool on);

    // --- edit events for views: a view calls these around a user edit.
    // beginEdit answers false when a handler cancelled the edit;
    // endEdit lets handlers rewrite the text, then enters it.
    bool beginEdit(int row, int col);
    void endEdit(int row, int col, QString text);

    // Sheet names as the formula compiler sees them.
    SheetNames sheetNames() const;

signals:
    void editStarting(int sheet, int row, int col, bool* cancel);
    void editEnding(int sheet, int row, int col, QString* text);
    void cellsChanged(int sheet, int row1, int col1, int row2, int col2);
    void modifiedChanged(bool modified);
    void recalcFinished();
    void sheetsChanged();
    void structureChanged(int sheet); // widths, heights, hidden state, styles
    void selectionChanged();
    void showActiveCellRequested();

private:
    struct Data {
        std::vector<std::shared_ptr<SheetData>> sheets; // copy-on-write not needed: deep-copied by copyAll
        int current = 1;
        std::uint32_t nextSheetId = 1;
        std::vector<Style> styles{Style()};
        QHash<Style, std::uint32_t> styleIndex{{Style(), 0u}};
        std::vector<FormulaSlot> formulas;
        std::vector<int> freeFormulas;
        std::vector<SheetData*> byId; // sheet by id; rebuilt when sheets change
        WorkbookRecalc calc;
        bool autoRecalc = true;
        bool modified = false;
        bool showTabs = true;
    };

    // EvalContext
    const Value* cell(std::uint32_t sheet, int row, int col) const override;
    bool sheetExists(std::uint32_t sheet) const override;
    int usedRows(std::uint32_t sheet) const override;
    int usedCols(std::uint32_t sheet) const override;
    bool forEachStored(const RangeRef& range, void* state, StoredCellVisitor visit) const override;

    SheetData& sheetRef(int sheet);
    const SheetData& sheetRef(int sheet) const;
    SheetData* sheetById(std::uint32_t id) const;
    void checkCell(int row, int col) const;
    std::uint32_t internStyle(const Style& s);
    std::uint32_t sheetIdByName(const QString& name) const;

    void putValue(SheetData& s, int row, int col, const Value& v);
    void putFormula(SheetData& s, int row, int col, CompiledFormula code);
    // Answers the rank the formula had in the calculation plan (-1: none).
    int removeFormula(SheetData& s, int row, int col);
    void touch(int sheetIndex, int r1, int c1, int r2, int c2);
    void afterChange();
    void finishBatch() noexcept;
    int indexOf(std::uint32_t id) const;
    void rebuildIdIndex();
    void adoptStyles(const Workbook& src, std::vector<std::uint32_t>& map) const;
    // What recalculation works on.
    FormulaStore formulaStore() { return {m_d.formulas, m_d.byId, *this}; }

    friend class WorkbookFile;
    friend class BatchUpdate;

    Data m_d;
    int m_batch = 0;
    bool m_silent = false;
};

// Defers recalculation and notifications until the outermost batch ends.
class BatchUpdate {
public:
    explicit BatchUpdate(Workbook& wb) : m_wb(wb) { ++m_wb.m_batch; }
    ~BatchUpdate()
    {
        if (--m_wb.m_batch == 0)
            m_wb.finishBatch();
    }
    BatchUpdate(const BatchUpdate&) = delete;
    BatchUpdate& operator=(const BatchUpdate&) = delete;

private:
    Workbook& m_wb;
};

} // namespace bv::sheet
