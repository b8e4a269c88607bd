/*
 * MemorySheet keeps contents, styles, sizes and view flags in public hashes and sets that tests
 * fill directly, and it answers every SheetAccess query from them, with defaults for keys that are
 * absent. Writes go through put, which fills in the display text in Brazilian Portuguese format,
 * removes cells that are empty and then calls the changed callback. MemoryWorkbook owns its
 * sheets, numbered from 1. When a sheet is added, its changed callback is wired to emit
 * cellsChanged with that sheet's number.
 */
#pragma once
// A small in-memory workbook behind the sheet access interface, for tests
// of the views that must not depend on formulas.
#include "platform/sheet/SheetAccess.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <memory>

namespace bvtest {

using namespace bv::sheet;

class MemorySheet : public SheetAccess {
public:
    QString sheetName = QStringLiteral("Plan1");
    int rows = 50, cols = 20;
    // Keyed by (row, column). Writes made through put never store an Empty cell, so only filled
    // cells are present.
    QHash<QPair<int, int>, CellData> cells;
    QHash<QPair<int, int>, CellStyle> styles;
    QHash<int, double> widths, heights;
    QHash<int, QString> headingTexts; // column headings in place of the letters
    QSet<int> hiddenRows, hiddenCols;
    bool gridlines = true, headings = true, isProtectedSheet = false;
    int frozen = 0, frozenColumns = 0;
    PrintSetup setup;
    QList<QRect> lastSelection;
    // When set, this runs after each put and after each clearContents.
    std::function<void()> changed;

    QString name() const override { return sheetName; }
    int maxRow() const override { return rows; }
    int maxCol() const override { return cols; }
    // Scans every stored cell, skipping Empty ones, and gives 0 when there are none.
    int lastUsedRow() const override
    {
        int m = 0;
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it->type != CellType::Empty)
                m = std::max(m, it.key().first);
        return m;
    }
    int lastUsedCol() const override
    {
        int m = 0;
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it->type != CellType::Empty)
                m = std::max(m, it.key().second);
        return m;
    }
    // Columns without an entry are 10 wide and rows without an entry are 15 high.
    double columnWidth(int c) const override { return widths.value(c, 10); }
    double rowHeight(int r) const override { return heights.value(r, 15); }
    bool isColumnHidden(int c) const override { return hiddenCols.contains(c); }
    bool isRowHidden(int r) const override { return hiddenRows.contains(r); }
    bool showGridlines() const override { return gridlines; }
    bool showHeadings() const override { return headings; }
    int frozenRows() const override { return frozen; }
    int frozenCols() const override { return frozenColumns; }
    bool isProtected() const override { return isProtectedSheet; }
    QString columnHeading(int c) const override { return headingTexts.value(c); }
    // A cell with no entry comes back as a default-built CellData.
    CellData cell(int r, int c) const override { return cells.value({r, c}); }
    CellStyle style(int r, int c) const override { return styles.value({r, c}); }
    PrintSetup pageSetup() const override { return setup; }

    // Numbers always show two decimals in Brazilian format, so 1234.5 shows as "1.234,50". A
    // boolean shows VERDADEIRO when its number is nonzero and FALSO otherwise. Text and errors
    // show their own text.
    static QString show(const CellData& d)
    {
        QLocale br(QLocale::Portuguese, QLocale::Brazil);
        switch (d.type) {
        case CellType::Number:
            return br.toString(d.number, 'f', 2);
        case CellType::Text:
        case CellType::Error:
            return d.text;
        case CellType::Boolean:
            return d.number != 0 ? "VERDADEIRO" : "FALSO";
        case CellType::Empty:
            break;
        }
        return {};
    }
    // The display text is always recomputed here, replacing whatever the caller passed in.
    void put(int r, int c, CellData d)
    {
        d.display = show(d);
        if (d.type == CellType::Empty)
            cells.remove({r, c});
        else
            cells.insert({r, c}, d);
        if (changed)
            changed();
    }
    // CellData fields are given in order: type, number and text, then three left at their
    // defaults.
    void number(int r, int c, double v) { put(r, c, CellData{CellType::Number, v, {}, {}, {}, {}}); }
    void text(int r, int c, const QString& t) { put(r, c, CellData{CellType::Text, 0, t, {}, {}, {}}); }
    // A leading '=' is refused, with a message when an error pointer is given. Otherwise the
    // trimmed entry is read as a Brazilian number such as "1.234,5". Blank text clears the cell,
    // and anything else is stored as text without trimming. Every entry that reaches this branch
    // returns true.
    bool setEntry(int r, int c, const QString& entry, QString* error = nullptr) override
    {
        if (entry.startsWith(u'=')) {
            if (error)
                *error = QStringLiteral("sem fórmulas");
            return false;
        }
        bool ok = false;
        QString e = entry.trimmed();
        const double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(e, &ok);
        if (e.isEmpty())
            put(r, c, {});
        else if (ok)
            number(r, c, v);
        else
            text(r, c, entry);
        return true;
    }
    void setValue(int r, int c, const CellData& value) override { put(r, c, value); }
    // The rectangle includes both corners. changed fires once, whether or not any cell was
    // removed.
    void clearContents(int r1, int c1, int r2, int c2) override
    {
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                cells.remove({r, c});
        if (changed)
            changed();
    }
    // Only the areas are recorded; the two int arguments are ignored.
    void setSelection(const QList<QRect>& areas, int, int) override { lastSelection = areas; }
};

class MemoryWorkbook : public WorkbookAccess {
public:
    // Sheet number n lives at index n-1.
    std::vector<std::unique_ptr<MemorySheet>> sheets;
    int current = 1;

    MemorySheet& add(const QString& name)
    {
        sheets.push_back(std::make_unique<MemorySheet>());
        MemorySheet& s = *sheets.back();
        s.sheetName = name;
        const int n = int(sheets.size());
        // Captures the sheet's 1-based position at the time it is added, together with this
        // workbook, which owns the sheet.
        s.changed = [this, n] { emit cellsChanged(n); };
        return s;
    }
    int sheetCount() const override { return int(sheets.size()); }
    // at() throws std::out_of_range for any number outside 1..sheetCount().
    SheetAccess* sheet(int n) override { return sheets.at(n - 1).get(); }
    const SheetAccess* sheet(int n) const override { return sheets.at(n - 1).get(); }
    // No sheet is ever reported as hidden.
    bool isSheetHidden(int) const override { return false; }
    int currentSheet() const override { return current; }
    void setCurrentSheet(int n) override { current = n; }
};

} // namespace bvtest
