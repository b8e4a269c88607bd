/*
 * Adapts a Workbook engine to the WorkbookAccess and SheetAccess interfaces that views read and
 * edit through. The owner keeps one Sheet adapter per sheet number. Each adapter checks alive()
 * before touching the engine and falls back to neutral defaults once its number exceeds the
 * workbook's sheet count. The constructor forwards engine signals as view signals. A change to the
 * sheet list grows the adapter list and drops the style cache, and structure changes are folded
 * into one deferred layoutChanged. Engine styles become view CellStyles lazily, cached by style
 * index, and page setups are converted to PrintSetups on request.
 */
#include "platform/sheet/EngineAccess.h"

#include <QTimer>
#include <algorithm>

namespace bv::sheet {

namespace {

// Parses a colour name or code with QColor::fromString. Empty or unparseable text gives the
// fallback, which defaults to an invalid QColor meaning no colour.
QColor colorOf(const QString& text, const QColor& fallback = QColor())
{
    if (text.isEmpty())
        return fallback;
    const QColor c = QColor::fromString(text);
    return c.isValid() ? c : fallback;
}

// Both BorderStyle::None and any value outside the listed cases end in BorderLine::None.
BorderLine lineOf(BorderStyle b)
{
    switch (b) {
    case BorderStyle::Thin:
        return BorderLine::Thin;
    case BorderStyle::Medium:
        return BorderLine::Medium;
    case BorderStyle::Thick:
        return BorderLine::Thick;
    case BorderStyle::Dashed:
        return BorderLine::Dashed;
    case BorderStyle::Dotted:
        return BorderLine::Dotted;
    case BorderStyle::Double:
        return BorderLine::Double;
    case BorderStyle::None:
        break;
    }
    return BorderLine::None;
}

// Booleans travel as CellType::Boolean with number 1 or 0, and errors as their text from
// errorText. An Empty value leaves the default CellData.
CellData dataOf(const Value& v)
{
    CellData d;
    switch (v.type) {
    case ValueType::Number:
        d.type = CellType::Number;
        d.number = v.number;
        break;
    case ValueType::Text:
        d.type = CellType::Text;
        d.text = v.text;
        break;
    case ValueType::Boolean:
        d.type = CellType::Boolean;
        d.number = v.boolean ? 1 : 0;
        break;
    case ValueType::Error:
        d.type = CellType::Error;
        d.text = errorText(v.error);
        break;
    case ValueType::Empty:
        break;
    }
    return d;
}

// Inverse of dataOf. Empty text becomes an empty Value rather than an empty string. A Boolean is
// true for any nonzero number, so 2 reads as true. Error text is mapped back through
// errorFromText.
Value valueOf(const CellData& d)
{
    switch (d.type) {
    case CellType::Number:
        return Value::fromNumber(d.number);
    case CellType::Text:
        return d.text.isEmpty() ? Value() : Value::fromText(d.text);
    case CellType::Boolean:
        return Value::fromBool(d.number != 0);
    case CellType::Error:
        return Value::fromError(errorFromText(d.text));
    case CellType::Empty:
        break;
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------

class EngineWorkbookAccess::Sheet : public SheetAccess {
public:
    // Extent offered by a sheet with no designed size, as a floor on its used area; see maxRow and
    // maxCol.
    static constexpr int kBlankRows = 1000;
    static constexpr int kBlankCols = 52;

    Sheet(EngineWorkbookAccess& owner, int number) : m_owner(owner), m_n(number) {}

    // Sheet numbers are 1-based. An adapter can outlive its sheet because the owner's list never
    // shrinks, so every accessor checks this first.
    bool alive() const { return m_n >= 1 && m_n <= book().NumSheets(); }
    Workbook& book() const { return m_owner.m_book; }
    const SheetData& data() const { return book().sheetData(m_n); }

    QString name() const override { return alive() ? book().SheetName(m_n) : QString(); }
    // A sheet without a designed extent offers the room of a blank sheet.
    int maxRow() const override
    {
        // With a designed extent (maxRow > 0 in the sheet data) the workbook's maxRow is used.
        // Otherwise, a last used row of 40 gives max(40, 1000) = 1000, and a last used row of 1500
        // gives 1500.
        return !alive()            ? 0
               : data().maxRow > 0 ? book().maxRow(m_n)
                                   : std::max(book().lastRow(m_n), kBlankRows);
    }
    int maxCol() const override
    {
        return !alive()            ? 0
               : data().maxCol > 0 ? book().maxCol(m_n)
                                   : std::max(book().lastCol(m_n), kBlankCols);
    }
    int lastUsedRow() const override { return alive() ? book().lastRow(m_n) : 0; }
    int lastUsedCol() const override { return alive() ? book().lastCol(m_n) : 0; }
    // A dead adapter reports a column width of 10 and a row height of 15.
    double columnWidth(int col) const override { return alive() ? book().colWidth(m_n, col) : 10; }
    double rowHeight(int row) const override { return alive() ? book().rowHeight(m_n, row) : 15; }
    bool isColumnHidden(int col) const override { return alive() && book().isColHidden(m_n, col); }
    bool isRowHidden(int row) const override { return alive() && book().isRowHidden(m_n, row); }
    // A dead sheet reports gridlines and headings as shown.
    bool showGridlines() const override { return !alive() || data().showGridlines; }
    bool showHeadings() const override { return !alive() || data().showHeadings; }
    int frozenRows() const override { return alive() ? data().frozenRows : 0; }
    int frozenCols() const override { return alive() ? data().frozenCols : 0; }
    bool isProtected() const override { return alive() && data().protectedSheet; }
    QString columnHeading(int col) const override
    {
        if (!alive())
            return {};
        // Only columns listed in colTexts have a heading text; other columns get an empty string.
        const auto it = data().colTexts.find(col);
        return it != data().colTexts.end() ? it->second : QString();
    }

    // Unlike value(), this returns default CellData for a stored cell whose value is empty. The
    // display text is formatted for the column width truncated to an int, and it may bring a
    // colour from the number format.
    CellData cell(int row, int col) const override
    {
        if (!alive() || row < 1 || col < 1)
            return {};
        const Cell* c = data().cell(row, col);
        if (!c || c->value.isEmpty())
            return {};
        CellData d = dataOf(c->value);
        std::uint32_t color = 0;
        bool hasColor = false;
        const int width = int(book().colWidth(m_n, col));
        d.display = book().displayText(m_n, row, col, width, &color, &hasColor);
        if (hasColor)
            d.displayColor = QColor::fromRgb(QRgb(0xFF000000u | color));
        return d;
    }

    // The raw value only, without display text or colour.
    CellData value(int row, int col) const override
    {
        if (!alive() || row < 1 || col < 1)
            return {};
        const Cell* c = data().cell(row, col);
        return c ? dataOf(c->value) : CellData();
    }

    bool hasValue(int row, int col) const override
    {
        if (!alive() || row < 1 || col < 1)
            return false;
        const Cell* c = data().cell(row, col);
        return c && !c->value.isBlank();
    }

    QString formula(int row, int col) const override
    {
        // Cells without a formula give an empty string instead of asking the engine for formula
        // source.
        if (!alive() || row < 1 || col < 1 || !book().hasFormula(m_n, row, col))
            return {};
        return book().FormulaSRC(m_n, row, col);
    }

    QString entry(int row, int col) const override
    {
        return alive() ? book().EntrySRC(m_n, row, col) : QString();
    }

    CellStyle style(int row, int col) const override
    {
        // Coordinates below 1, and positions with no stored cell, take engine style 0.
        if (!alive() || row < 1 || col < 1)
            return m_owner.viewStyle(0);
        const Cell* c = data().cell(row, col);
        return m_owner.viewStyle(c ? c->style : 0);
    }

    PrintSetup pageSetup() const override
    {
        return alive() ? toPrintSetup(book().pageSetup(m_n)) : PrintSetup();
    }

    bool setEntry(int row, int col, const QString& entry, QString* error) override
    {
        // The engine reports a rejected entry by throwing SheetError. That becomes a false return,
        // and the message is copied into error when a target is given.
        try {
            book().SetEntrySRC(m_n, row, col, entry);
            return true;
        } catch (const SheetError& e) {
            if (error)
                *error = e.message;
            return false;
        }
    }

    // Only the workbook's current sheet goes through the engine's edit session. On any other sheet
    // beginEdit reports success, and commitEdit writes straight through setEntry.
    bool beginEdit(int row, int col) override { return m_n != book().Sheet() || book().beginEdit(row, col); }

    bool commitEdit(int row, int col, const QString& text, QString* error) override
    {
        if (m_n != book().Sheet())
            return setEntry(row, col, text, error);
        try {
            book().endEdit(row, col, text);
            return true;
        } catch (const SheetError& e) {
            if (error)
                *error = e.message;
            return false;
        }
    }

    void setValue(int row, int col, const CellData& value) override
    {
        if (alive())
            book().setValue(m_n, row, col, valueOf(value));
    }

    void clearContents(int row1, int col1, int row2, int col2) override
    {
        if (alive())
            book().clearRange(m_n, row1, col1, row2, col2, ClearValues);
    }

    // Only the current sheet takes a selection. Each QRect uses x as the column and y as the row,
    // becomes a range address, and the addresses are joined with ';'. The engine is called only
    // when the text or the active cell differs from what it holds. An active row or column below 1
    // leaves the active cell untouched.
    void setSelection(const QList<QRect>& areas, int activeRow, int activeCol) override
    {
        if (m_n != book().Sheet() || areas.isEmpty())
            return;
        QStringList parts;
        for (const QRect& a : areas)
            parts.append(rangeAddress(RangePos{a.top(), a.left(), a.bottom(), a.right()}));
        const QString text = parts.join(u';');
        if (text != book().selectionText())
            book().setSelection(text);
        if (activeRow >= 1 && activeCol >= 1 && (book().activeCell() != CellPos{activeRow, activeCol}))
            book().SetActiveCell(activeRow, activeCol);
    }

    QList<QRect> selection() const override
    {
        QList<QRect> out;
        if (!alive())
            return out;
        // Builds each QRect with columns as x and rows as y, the same mapping setSelection reads.
        for (const RangePos& r : data().selection)
            out.append(QRect(QPoint(r.col1, r.row1), QPoint(r.col2, r.row2)));
        return out;
    }

    QPoint activeCell() const override
    {
        return alive() ? QPoint(data().active.col, data().active.row) : QPoint();
    }

private:
    EngineWorkbookAccess& m_owner;
    int m_n;
};

// ---------------------------------------------------------------------------

EngineWorkbookAccess::EngineWorkbookAccess(Workbook& book, QObject* parent)
    : WorkbookAccess(parent), m_book(book)
{
    // Adapters must exist before any view asks sheet() for a pointer.
    syncSheets();
    // The engine's row and column bounds are dropped; views learn only the sheet number. A
    // finished recalculation is reported with sheet 0.
    connect(&book, &Workbook::cellsChanged, this,
            [this](int sheet, int, int, int, int) { emit cellsChanged(sheet); });
    connect(&book, &Workbook::recalcFinished, this, [this] { emit cellsChanged(0); });
    connect(&book, &Workbook::sheetsChanged, this, [this] {
        syncSheets();
        emit layoutChanged();
    });
    // Hiding rows or columns one by one fires many structure changes; scheduleLayoutNotice folds
    // them into one layoutChanged.
    connect(&book, &Workbook::structureChanged, this, [this](int) { scheduleLayoutNotice(); });
    connect(&book, &Workbook::selectionChanged, this, [this] { emit selectionChanged(m_book.Sheet()); });
    connect(&book, &Workbook::showActiveCellRequested, this, [this] { emit showActiveCellRequested(); });
}

EngineWorkbookAccess::~EngineWorkbookAccess() = default;

void EngineWorkbookAccess::syncSheets()
{
    // Adapters are only appended, numbered 1 to NumSheets. After sheets are removed the extra
    // adapters stay, and alive() reports them as dead.
    while (int(m_sheets.size()) < m_book.NumSheets())
        m_sheets.push_back(std::make_unique<Sheet>(*this, int(m_sheets.size()) + 1));
    // A new style table (a workbook loaded or copied in) renumbers styles.
    m_styles.clear();
    // The flags are cleared together with the styles so that viewStyle rebuilds each entry from
    // the new table.
    m_styleKnown.clear();
}

void EngineWorkbookAccess::scheduleLayoutNotice()
{
    // Shaping a sheet hides rows and columns one call at a time: the views
    // lay out once, when control returns to the event loop.
    if (m_layoutPending)
        return;
    // Set before the timer starts, so every structure change until it fires returns early. For
    // example, hiding 50 rows gives 50 calls but a single layoutChanged.
    m_layoutPending = true;
    // A zero-delay single shot with this as context runs once control returns to the event loop,
    // and not after this object is destroyed.
    QTimer::singleShot(0, this, [this] {
        m_layoutPending = false;
        // Styles can change along with layout, so the cached view styles are rebuilt after the
        // notice.
        m_styles.clear();
        m_styleKnown.clear();
        emit layoutChanged();
    });
}

int EngineWorkbookAccess::sheetCount() const
{
    return m_book.NumSheets();
}

SheetAccess* EngineWorkbookAccess::sheet(int number)
{
    // Numbers run from 1 to sheetCount and index number - 1; anything outside that range gives
    // nullptr.
    return number >= 1 && number <= sheetCount() ? m_sheets[std::size_t(number - 1)].get() : nullptr;
}

const SheetAccess* EngineWorkbookAccess::sheet(int number) const
{
    return number >= 1 && number <= sheetCount() ? m_sheets[std::size_t(number - 1)].get() : nullptr;
}

bool EngineWorkbookAccess::isSheetHidden(int number) const
{
    return number >= 1 && number <= sheetCount() && m_book.sheetData(number).hidden;
}

int EngineWorkbookAccess::currentSheet() const
{
    return m_book.Sheet();
}

void EngineWorkbookAccess::setCurrentSheet(int number)
{
    // Out-of-range numbers and the sheet already current are ignored, so SetSheet is called only
    // for a real change.
    if (number >= 1 && number <= sheetCount() && number != m_book.Sheet())
        m_book.SetSheet(number);
}

// An index at or beyond styleCount falls back to style 0. The cache grows to styleCount and
// converts each style on first use. A reference returned earlier may not survive a later call that
// grows the cache or a clear of it, so callers should not hold it across such calls.
const CellStyle& EngineWorkbookAccess::viewStyle(std::uint32_t index) const
{
    if (index >= std::uint32_t(m_book.styleCount()))
        index = 0;
    if (m_styles.size() < std::size_t(m_book.styleCount())) {
        m_styles.resize(std::size_t(m_book.styleCount()));
        m_styleKnown.resize(std::size_t(m_book.styleCount()), false);
    }
    if (!m_styleKnown[index]) {
        const Style& s = m_book.styleAt(index);
        CellStyle v;
        v.numFmt = s.numFmt;
        v.fontName = s.font.name;
        v.fontSize = s.font.size;
        v.bold = s.font.bold;
        v.italic = s.font.italic;
        v.underline = s.font.underline;
        // Font and border colours default to black when absent or unparseable, while a missing
        // fill stays invalid, meaning no fill.
        v.fontColor = colorOf(s.font.color, Qt::black);
        v.fill = colorOf(s.fill);
        v.left = lineOf(s.border.left);
        v.right = lineOf(s.border.right);
        v.top = lineOf(s.border.top);
        v.bottom = lineOf(s.border.bottom);
        v.borderColor = colorOf(s.border.color, Qt::black);
        // Alignments are converted by integer value, so the engine and view enums must list their
        // members in the same order.
        v.hAlign = TextAlign(int(s.hAlign));
        v.vAlign = VerticalAlign(int(s.vAlign));
        v.wrap = s.wrap;
        v.indent = s.indent;
        v.locked = s.locked;
        v.keepFraction = s.keepFraction;
        m_styles[index] = v;
        m_styleKnown[index] = true;
    }
    return m_styles[index];
}

PrintSetup EngineWorkbookAccess::toPrintSetup(const PageSetup& p)
{
    PrintSetup s;
    s.landscape = p.orientation == PageSetup::Landscape;
    // Paper names are compared without case. Any name other than Letter or Legal, including an
    // empty one, becomes A4.
    if (p.paper.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        s.paper = QPageSize::Letter;
    else if (p.paper.compare(QLatin1String("Legal"), Qt::CaseInsensitive) == 0)
        s.paper = QPageSize::Legal;
    else
        s.paper = QPageSize::A4;
    s.margins = QMarginsF(p.marginLeft, p.marginTop, p.marginRight, p.marginBottom);
    s.headerMargin = p.marginHeader;
    s.footerMargin = p.marginFooter;
    s.centerH = p.centerH;
    s.centerV = p.centerV;
    s.scale = p.scale;
    s.fitWide = p.fitWide;
    s.fitTall = p.fitTall;
    s.header = p.header;
    s.footer = p.footer;
    s.printArea = p.printArea;
    s.printTitleRows = p.printTitleRows;
    s.printTitleCols = p.printTitleCols;
    s.printHeadingRows = p.printHeadingRows;
    // Reads comma-separated break positions and keeps only numbers above 1, sorted and without
    // repeats. For example, "5, 3,,1,5,x" gives the parts 5, 3, 1, 5 and x. Here x reads as 0, so
    // 0 and 1 are dropped, leaving 5, 3, 5, which sorts and deduplicates to 3, 5.
    auto numbers = [](const QString& text) {
        QList<int> list;
        for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
            if (const int n = part.trimmed().toInt(); n > 1)
                list.append(n);
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        return list;
    };
    s.rowBreaks = numbers(p.rowBreaks);
    s.colBreaks = numbers(p.colBreaks);
    s.gridlines = p.gridlines;
    s.headings = p.headings;
    return s;
}

} // namespace bv::sheet
