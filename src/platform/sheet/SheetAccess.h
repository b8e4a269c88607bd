#pragma once
// What the grid, the sheet printer and the xlsx writer need of a workbook:
// a narrow, read-mostly view of its sheets, cells, styles, sizes and page
// set-up, with the few edits a grid makes. The workbook engine is reached
// through an adapter that implements it (see EngineAccess.h).
#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPageSize>
#include <QPoint>
#include <QRect>
#include <QString>

namespace bv::sheet {

enum class TextAlign { General, Left, Center, Right, Fill, Justify, CenterAcross };
enum class VerticalAlign { Top, Center, Bottom };
enum class BorderLine { None, Thin, Medium, Thick, Dashed, Dotted, Double };

struct CellStyle {
    QString numFmt = QStringLiteral("General");
    QString fontName = QStringLiteral("Liberation Sans");
    double fontSize = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor fontColor = Qt::black;
    QColor fill; // invalid: no fill
    BorderLine left = BorderLine::None;
    BorderLine right = BorderLine::None;
    BorderLine top = BorderLine::None;
    BorderLine bottom = BorderLine::None;
    QColor borderColor = Qt::black;
    TextAlign hAlign = TextAlign::General;
    VerticalAlign vAlign = VerticalAlign::Bottom;
    bool wrap = false;
    int indent = 0;
    bool locked = true;
    bool keepFraction = false; // numFmt shows the fraction of a number that has one
};

enum class CellType { Empty, Number, Text, Boolean, Error };

struct CellData {
    CellType type = CellType::Empty;
    double number = 0;   // Number; Boolean as 0/1
    QString text;        // Text value, or the error code ("#N/A")
    QString formula;     // without "=", empty for a constant (may be left out by cell())
    QString display;     // the text a user sees, through the number format
    QColor displayColor; // colour asked by the format ([Red]); invalid: the font's
};

struct PrintSetup {
    bool landscape = false;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QMarginsF margins{0.7, 0.75, 0.7, 0.75}; // inches: left, top, right, bottom
    double headerMargin = 0.3;               // inches from the top edge
    double footerMargin = 0.3;               // inches from the bottom edge
    bool centerH = false;
    bool centerV = false;
    int scale = 100; // per cent
    int fitWide = 0; // > 0: fit to that many pages across (with fitTall)
    int fitTall = 0;
    QString header;
    QString footer;
    QString printArea;      // "A1:N60"; empty: the used range
    QString printTitleRows; // "1:2"
    QString printTitleCols; // "A:B"
    // Rows that head the rows below them, "5,48": a page that starts below
    // one repeats the nearest one above it, under the title rows.
    QString printHeadingRows;
    // Page breaks set by hand for other programs (this one paginates on
    // its own): the first row or column of each page after the first.
    QList<int> rowBreaks;
    QList<int> colBreaks;
    bool gridlines = false;
    bool headings = false;
};

class SheetAccess {
public:
    virtual ~SheetAccess() = default;

    virtual QString name() const = 0;
    virtual int maxRow() const = 0; // designed extent
    virtual int maxCol() const = 0;
    virtual int lastUsedRow() const = 0;
    virtual int lastUsedCol() const = 0;

    virtual double columnWidth(int col) const = 0; // in character widths
    virtual double rowHeight(int row) const = 0;   // in points
    virtual bool isColumnHidden(int col) const = 0;
    virtual bool isRowHidden(int row) const = 0;
    virtual bool showGridlines() const = 0;
    virtual bool showHeadings() const = 0;
    virtual int frozenRows() const = 0;
    virtual int frozenCols() const = 0;
    virtual bool isProtected() const = 0;
    // The heading a column shows in place of its letters; empty: the letters.
    virtual QString columnHeading(int /*col*/) const { return {}; }

    // A cell's value and displayed text; the formula comes apart (formula()),
    // as views that only paint need not pay for it.
    virtual CellData cell(int row, int col) const = 0;
    // Whether a cell holds a value a reader would see (not empty, not
    // blanks only); cheaper than cell() where nothing is drawn.
    virtual bool hasValue(int row, int col) const
    {
        const CellData d = cell(row, col);
        return d.type != CellType::Empty && !(d.type == CellType::Text && d.text.trimmed().isEmpty());
    }
    // A cell's value alone, its displayed text left empty: cheaper than
    // cell() for readers that only test values.
    virtual CellData value(int row, int col) const { return cell(row, col); }
    virtual QString formula(int row, int col) const { return cell(row, col).formula; }
    virtual CellStyle style(int row, int col) const = 0;
    virtual PrintSetup pageSetup() const = 0;

    // The entry a user edits: "=" and the formula, or the constant.
    virtual QString entry(int row, int col) const
    {
        CellData d = cell(row, col);
        if (d.formula.isEmpty())
            d.formula = formula(row, col);
        return defaultEntryText(d);
    }

    // Edits a grid makes. An entry is what the user typed, parsed as a
    // Brazilian user types it ("12,5", "=SUM(A1:A3)"); false, with the
    // reason, when it cannot be taken (a formula that does not read).
    virtual bool setEntry(int row, int col, const QString& entry, QString* error = nullptr) = 0;
    // Around a user's edit in a view: the start may be refused by the
    // sheet's own handlers, the end enters the text (handlers may rewrite it).
    virtual bool beginEdit(int, int) { return true; }
    virtual bool commitEdit(int row, int col, const QString& text, QString* error)
    {
        return setEntry(row, col, text, error);
    }
    virtual void setValue(int row, int col, const CellData& value) = 0; // exact value, no parsing
    virtual void clearContents(int row1, int col1, int row2, int col2) = 0;
    virtual void setSelection(const QList<QRect>& areas, int activeRow, int activeCol) = 0;
    // The selection the sheet holds (set by the program), x = column, y = row.
    virtual QList<QRect> selection() const { return {}; }
    virtual QPoint activeCell() const { return {}; }

    // Number formats that pad with "*" need the column width to render.
    static QString defaultEntryText(const CellData& cell);
};

// A workbook seen through SheetAccess. Sheets are numbered from 1.
class WorkbookAccess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual int sheetCount() const = 0;
    virtual SheetAccess* sheet(int number) = 0;
    virtual const SheetAccess* sheet(int number) const = 0;
    virtual bool isSheetHidden(int number) const = 0;
    virtual int currentSheet() const = 0;
    virtual void setCurrentSheet(int number) = 0;
    virtual QString fileName() const { return {}; }

signals:
    // Cell values or formats changed (a recalculation included). Several
    // notices may come for one batch of changes; views coalesce them.
    void cellsChanged(int sheet);
    // Sheets added, removed or renamed, sizes, hidden state or set-up changed.
    void layoutChanged();
    // The program moved the selection or the active cell of a sheet.
    void selectionChanged(int sheet);
    // The program asks the views to bring the active cell into view.
    void showActiveCellRequested();
};

} // namespace bv::sheet
