// The workbook's storage and its public API: sheets, their cells and
// formula table, extent, ranges, rows and columns, styles, sheet settings,
// selection and tabbed text. Recalculation is WorkbookRecalc, which the
// edits here tell what they changed.
#include "platform/sheet/Workbook.h"

#include "platform/sheet/DateSerial.h"
#include "platform/sheet/EntryParser.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/sheet/SheetUnits.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace bv::sheet {

namespace {

// Builds the message for a sheet index that names no sheet. sheetRef, InsertSheets and
// DeleteSheets all use it.
QString sheetMsg(int sheet) { return QStringLiteral("Planilha inexistente: %1").arg(sheet); }

} // namespace

// ---------------------------------------------------------------- SheetData

std::uint64_t StorageStamp::next()
{
    // There is one counter for the whole process. It is atomic, so stamps taken on any thread stay
    // distinct: the first call gives 1 and each later call gives a larger value than any before
    // it.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Gets the cell at row, col, creating its row and cell storage when they are missing. widest only
// grows here, so it holds the highest column ever stored, even after that cell is emptied. The
// stamp is renewed only when storage was added, not when an existing cell is rewritten, and added
// (when given) reports the same fact.
Cell& SheetData::cellForWrite(int row, int col, bool* added)
{
    bool newRow = false, newCell = false;
    Cell& c = rows.get(row, &newRow).get(col, &newCell);
    if (newCell)
        widest = std::max(widest, col);
    if (newRow || newCell)
        stamp.renew();
    if (added)
        *added = newRow || newCell;
    return c;
}

// Returns the highest row holding a value or a formula, or 0 when there is none. Rows are walked
// from the bottom, and both callbacks return false once last is set, which ends the walk at the
// first such row. A stored cell with an empty value and no formula does not count.
int SheetData::lastRow() const
{
    int last = 0;
    rows.forEachReverse([&](int r, const CellRow& cells) {
        cells.forEach([&](int, const Cell& c) {
            if (!c.value.isEmpty() || c.formula >= 0)
                last = r;
            return last == 0;
        });
        return last == 0;
    });
    return last;
}

// Returns the highest column holding a value or a formula, or 0 when there is none. Each row is
// walked from its right end, and the walk of a row stops at the first column not past the best
// found so far, since nothing further left can beat it. Example: with last at 5 and a row whose
// cells are at 7 (empty) and 3 (a value), column 7 is passed over, 3 stops the row, and last stays
// 5.
int SheetData::lastCol() const
{
    int last = 0;
    rows.forEach([&](int, const CellRow& cells) {
        cells.forEachReverse([&](int c, const Cell& cell) {
            if (c <= last)
                return false;
            if (!cell.value.isEmpty() || cell.formula >= 0) {
                last = c;
                return false;
            }
            return true;
        });
    });
    return last;
}

// Counts storage slots, not values, so cells that were created and later emptied still count.
std::size_t SheetData::storedCells() const
{
    std::size_t n = 0;
    rows.forEach([&n](int, const CellRow& cells) { n += cells.slotCount(); });
    return n;
}

// ---------------------------------------------------------------- Workbook

Workbook::Workbook(QObject* parent) : QObject(parent) { reset(); }

Workbook::~Workbook() = default;

// Drops every sheet, formula and style and starts over with one sheet under the default name,
// which is made current. The id index is rebuilt because the new sheet's id comes from the fresh
// Data's counter.
void Workbook::reset()
{
    m_d = Data();
    auto s = std::make_shared<SheetData>();
    s->id = m_d.nextSheetId++;
    s->name = QStringLiteral("Planilha1");
    m_d.sheets.push_back(s);
    m_d.current = 1;
    rebuildIdIndex();
    if (!m_silent)
        emit sheetsChanged();
}

// Sheets are addressed here by 1-based position. Anything outside 1..NumSheets() throws BadSheet
// instead of returning null.
SheetData& Workbook::sheetRef(int sheet)
{
    if (sheet < 1 || sheet > NumSheets())
        throw SheetError(SheetError::BadSheet, sheetMsg(sheet));
    return *m_d.sheets[std::size_t(sheet - 1)];
}

const SheetData& Workbook::sheetRef(int sheet) const
{
    if (sheet < 1 || sheet > NumSheets())
        throw SheetError(SheetError::BadSheet, sheetMsg(sheet));
    return *m_d.sheets[std::size_t(sheet - 1)];
}

const SheetData& Workbook::sheetData(int sheet) const { return sheetRef(sheet); }

// Looks a sheet up by its stable id, not its position. Ids never issued, and ids of deleted sheets
// once rebuildIdIndex has run, give nullptr, so readers by id treat a missing sheet as empty
// instead of failing.
SheetData* Workbook::sheetById(std::uint32_t id) const
{
    return id < m_d.byId.size() ? m_d.byId[id] : nullptr;
}

// byId is sized to nextSheetId so that every id ever issued has a slot, but only live sheets get a
// pointer. It holds raw pointers into the shared SheetData objects, so it must be rebuilt after
// each change to the sheet list.
void Workbook::rebuildIdIndex()
{
    m_d.byId.assign(m_d.nextSheetId, nullptr);
    for (const auto& s : m_d.sheets)
        m_d.byId[s->id] = s.get();
}

// Returns the 1-based position of the sheet with this id, found by linear search, or -1 if no
// sheet has it.
int Workbook::indexOf(std::uint32_t id) const
{
    for (std::size_t i = 0; i < m_d.sheets.size(); ++i)
        if (m_d.sheets[i]->id == id)
            return int(i) + 1;
    return -1;
}

void Workbook::checkCell(int row, int col) const
{
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols)
        throw SheetError(SheetError::BadCell, QStringLiteral("Célula inválida: linha %1, coluna %2").arg(row).arg(col));
}

// Read access by sheet id for formula evaluation. It gives nullptr for an unknown sheet or an
// unstored cell, never throws, and does no bounds check on row or col.
const Value* Workbook::cell(std::uint32_t sheet, int row, int col) const
{
    const SheetData* s = sheetById(sheet);
    if (!s)
        return nullptr;
    const Cell* c = s->cell(row, col);
    return c ? &c->value : nullptr;
}

// An unknown sheet counts as a finished walk over nothing and returns true. Otherwise the result
// is the sheet walk's own, which the visitor can cut short; state is passed through to it
// untouched.
bool Workbook::forEachStored(const RangeRef& range, void* state, StoredCellVisitor visit) const
{
    const SheetData* s = sheetById(range.sheet);
    if (!s)
        return true;
    return s->forEachStored(range.r1, range.c1, range.r2, range.c2,
                            [&](int r, int c, const Cell& cell) { return visit(state, r, c, cell.value); });
}

bool Workbook::sheetExists(std::uint32_t sheet) const { return sheetById(sheet) != nullptr; }

int Workbook::usedRows(std::uint32_t sheet) const
{
    const SheetData* s = sheetById(sheet);
    return s ? s->storedRows() : 0;
}

// widest is the highest column ever stored, so this can exceed the columns that hold anything now.
int Workbook::usedCols(std::uint32_t sheet) const
{
    const SheetData* s = sheetById(sheet);
    return s ? s->widest : 0;
}

// Gives 0 when no sheet has this name, because findSheet returns -1 then.
std::uint32_t Workbook::sheetIdByName(const QString& name) const
{
    const int i = findSheet(name);
    return i > 0 ? m_d.sheets[std::size_t(i - 1)]->id : 0;
}

// Both lambdas capture this, so the returned SheetNames must not be used after the workbook is
// gone. Names are looked up at call time, so a later rename shows up through them.
SheetNames Workbook::sheetNames() const
{
    SheetNames n;
    n.idByName = [this](const QString& name) { return sheetIdByName(name); };
    n.nameById = [this](std::uint32_t id) {
        const SheetData* s = sheetById(id);
        return s ? s->name : QString();
    };
    return n;
}

void Workbook::SetSheet(int sheet)
{
    // Called only for its check, so an invalid index throws before current changes.
    sheetRef(sheet);
    if (m_d.current != sheet) {
        m_d.current = sheet;
        if (!m_silent)
            emit selectionChanged();
    }
}

QString Workbook::SheetName(int sheet) const { return sheetRef(sheet).name; }

void Workbook::SetSheetName(int sheet, const QString& name)
{
    SheetData& s = sheetRef(sheet);
    const QString n = name.trimmed();
    if (n.isEmpty() || n.size() > 100 || n.contains(u'[') || n.contains(u']') || n.contains(u'!') ||
        n.contains(u'*') || n.contains(u'?') || n.contains(u'/') || n.contains(u'\\') || n.contains(u':'))
        throw SheetError(SheetError::BadArgument, QStringLiteral("Nome de planilha inválido: %1").arg(name));
    // findSheet ignores case, so uniqueness does too. Renaming a sheet to another case of its own
    // name passes, because the match found is that same sheet.
    const int other = findSheet(n);
    if (other > 0 && other != sheet)
        throw SheetError(SheetError::BadArgument, QStringLiteral("Já existe uma planilha chamada %1").arg(n));
    if (s.name == n)
        return;
    s.name = n; // formulas keep sheet ids, so they follow the new name
    setModified(true);
    if (!m_silent)
        emit sheetsChanged();
}

// The result always equals the first case-insensitive match. The exact pass is only a shortcut:
// before returning its hit, it still looks for an earlier sheet that matches without case.
// Example: with sheets "dados" and "Dados", looking up "Dados" gives 1. Returns -1 when no sheet
// matches.
int Workbook::findSheet(const QString& name) const
{
    // formulas mostly spell names exactly: try that cheap match first
    for (std::size_t i = 0; i < m_d.sheets.size(); ++i)
        if (m_d.sheets[i]->name == name) {
            for (std::size_t j = 0; j < i; ++j) // an earlier sheet may match ignoring case
                if (m_d.sheets[j]->name.compare(name, Qt::CaseInsensitive) == 0)
                    return int(j) + 1;
            return int(i) + 1;
        }
    for (std::size_t i = 0; i < m_d.sheets.size(); ++i)
        if (m_d.sheets[i]->name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return -1;
}

void Workbook::InsertSheets(int before, int count)
{
    // Up to 1000 sheets per call. before may be NumSheets()+1 to append at the end.
    if (before < 1 || before > NumSheets() + 1 || count < 1 || count > 1000)
        throw SheetError(SheetError::BadSheet, sheetMsg(before));
    for (int k = 0; k < count; ++k) {
        auto s = std::make_shared<SheetData>();
        s->id = m_d.nextSheetId++;
        // The default name's number starts at the current sheet count plus one and rises past any
        // name already in use. Example: with three sheets, one of which already holds number 4's
        // name, the new sheet gets number 5. NumSheets() grows with each insert, so later sheets
        // in the same call get later numbers.
        int n = NumSheets() + 1;
        while (findSheet(QStringLiteral("Planilha%1").arg(n)) > 0)
            ++n;
        s->name = QStringLiteral("Planilha%1").arg(n);
        // Inserting at before-1+k keeps the new sheets together and in order.
        m_d.sheets.insert(m_d.sheets.begin() + (before - 1 + k), s);
    }
    rebuildIdIndex();
    // current moves right with the sheet it pointed at, so it still names the same sheet.
    if (m_d.current >= before)
        m_d.current += count;
    setModified(true);
    if (!m_silent)
        emit sheetsChanged();
}

void Workbook::DeleteSheets(int first, int count)
{
    if (first < 1 || count < 1 || first + count - 1 > NumSheets())
        throw SheetError(SheetError::BadSheet, sheetMsg(first));
    // A workbook must keep at least one sheet, so deleting all of them throws.
    if (count >= NumSheets())
        throw SheetError(SheetError::BadSheet, QStringLiteral("Um pasta de trabalho precisa de ao menos uma planilha"));
    // One batch covers every deleted sheet, so the formula removals and calculator notices end in
    // a single recalculation when the batch ends.
    BatchUpdate batch(*this);
    for (int k = 0; k < count; ++k) {
        // Always the sheet at position first, because each erase shifts the later sheets of the
        // block down into that place.
        SheetData& s = *m_d.sheets[std::size_t(first - 1)];
        // the sheet's own formulas go away with it
        std::vector<CellPos> withFormulas;
        // The formula cells are gathered before any removal so the walk and the edits do not
        // interleave. Removing each formula frees its slot and tells the calculator before the
        // sheet and its cells go away.
        s.forEachStored(1, 1, kMaxRows, kMaxCols, [&](int r, int c, const Cell& cell) {
            if (cell.formula >= 0)
                withFormulas.push_back({r, c});
            return true;
        });
        for (const CellPos& p : withFormulas)
            removeFormula(s, p.row, p.col);
        m_d.calc.sheetDeleted(s.id);
        m_d.sheets.erase(m_d.sheets.begin() + (first - 1));
        // Rebuilt after each erase so byId never keeps a pointer to a SheetData that has just been
        // dropped.
        rebuildIdIndex();
    }
    // A current sheet after the block moves down by count. One inside the block becomes the sheet
    // now at position first, clamped to the last sheet. Example: with 5 sheets, deleting 4..5
    // while 5 is current gives min(4, 3) = 3.
    if (m_d.current >= first + count)
        m_d.current -= count;
    else if (m_d.current >= first)
        m_d.current = std::min(first, NumSheets());
    setModified(true);
    if (!m_silent)
        emit sheetsChanged();
}

// ---------------------------------------------------------------- cells

Value Workbook::value(int sheet, int row, int col) const
{
    // Returns a copy of the value. An unstored but valid cell reads as an empty Value.
    const SheetData& s = sheetRef(sheet);
    checkCell(row, col);
    const Cell* c = s.cell(row, col);
    return c ? c->value : Value();
}

// Returns the text shown in a cell widthChars wide, formatted with the number format of the cell's
// style, or empty for unstored or empty cells. hasColor is reset first, so it is false on those
// early returns; color is written only when given and only after formatting.
QString Workbook::displayText(int sheet, int row, int col, int widthChars, std::uint32_t* color, bool* hasColor) const
{
    const SheetData& s = sheetRef(sheet);
    checkCell(row, col);
    const Cell* c = s.cell(row, col);
    if (hasColor)
        *hasColor = false;
    if (!c || c->value.isEmpty())
        return {};
    const Style& style = m_d.styles[c->style];
    const FormattedValue f =
        formatValue(c->value, cellFormat(style.numFmt, style.keepFraction, c->value), widthChars);
    if (hasColor)
        *hasColor = f.hasColor;
    if (color)
        *color = f.color;
    return f.text;
}

QString Workbook::TextSRC(int sheet, int row, int col) const { return displayText(sheet, row, col); }

void Workbook::SetTextSRC(int sheet, int row, int col, const QString& text)
{
    // An empty text clears the cell instead of storing an empty text value.
    setValue(sheet, row, col, text.isEmpty() ? Value() : Value::fromText(text));
}

// Booleans read as 1 or 0. Text, errors and empty cells read as 0.
double Workbook::NumberSRC(int sheet, int row, int col) const
{
    const Value v = value(sheet, row, col);
    if (v.isNumber())
        return v.number;
    if (v.isBool())
        return v.boolean ? 1 : 0;
    return 0;
}

void Workbook::SetNumberSRC(int sheet, int row, int col, double number)
{
    // NaN and infinities are refused, so no cell ever stores them through this path.
    if (!std::isfinite(number))
        throw SheetError(SheetError::BadArgument, QStringLiteral("Número inválido"));
    setValue(sheet, row, col, Value::fromNumber(number));
}

bool Workbook::hasFormula(int sheet, int row, int col) const
{
    // No checkCell here, so coordinates out of range just find no cell and give false.
    const Cell* c = sheetRef(sheet).cell(row, col);
    return c && c->formula >= 0;
}

// Returns the formula text without its leading '='. For a constant cell it returns the value
// spelled as in a formula: numbers in invariant form, texts in quotes with inner quotes doubled
// (He said "hi" becomes "He said ""hi"""), TRUE or FALSE, the error text, or empty.
QString Workbook::FormulaSRC(int sheet, int row, int col) const
{
    const SheetData& s = sheetRef(sheet);
    checkCell(row, col);
    const Cell* c = s.cell(row, col);
    if (!c)
        return {};
    if (c->formula >= 0)
        return decompileFormula(m_d.formulas[std::size_t(c->formula)].code, s.id, sheetNames());
    const Value& v = c->value;
    switch (v.type) {
    case ValueType::Number:
        return invariantNumber(v.number);
    case ValueType::Text: {
        QString t = v.text;
        t.replace(u'"', QStringLiteral("\"\""));
        return u'"' + t + u'"';
    }
    case ValueType::Boolean:
        return v.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ValueType::Error:
        return errorText(v.error);
    case ValueType::Empty:
        break;
    }
    return {};
}

// Takes invariant formula syntax, with one optional leading '=' after trimming; empty text clears
// the cell. A compile error throws BadFormula with the cell address, the text and the compiler's
// message, and the cell keeps what it had.
void Workbook::SetFormulaSRC(int sheet, int row, int col, const QString& formula)
{
    SheetData& s = sheetRef(sheet);
    checkCell(row, col);
    QString f = formula.trimmed();
    if (f.startsWith(u'='))
        f = f.mid(1);
    if (f.isEmpty()) {
        setValue(sheet, row, col, Value());
        return;
    }
    CompiledFormula code;
    try {
        code = compileFormula(f, s.id, sheetNames());
    } catch (const FormulaError& e) {
        throw SheetError(SheetError::BadFormula, QStringLiteral("Fórmula inválida em %1: %2 (%3)")
                                                     .arg(cellAddress(row, col), f, QString::fromStdString(e.what())));
    }
    putFormula(s, row, col, std::move(code));
    touch(sheet, row, col, row, col);
    afterChange();
}

// Returns the text a user would type to get this cell back. Whole numbers of at least 1 in a
// date-formatted cell show as dd/mm/yyyy, and other numbers in general form with up to 15 digits.
// Booleans use the words this entry form reads, not the TRUE/FALSE of FormulaSRC.
QString Workbook::EntrySRC(int sheet, int row, int col) const
{
    const SheetData& s = sheetRef(sheet);
    checkCell(row, col);
    const Cell* c = s.cell(row, col);
    if (!c)
        return {};
    if (c->formula >= 0)
        return u'=' + FormulaSRC(sheet, row, col);
    const Value& v = c->value;
    switch (v.type) {
    case ValueType::Number: {
        const QString& fmt = m_d.styles[c->style].numFmt;
        if (isDateFormat(fmt) && v.number >= 1 && v.number == std::floor(v.number))
            return formatValue(v, QStringLiteral("dd/mm/yyyy")).text;
        return formatGeneral(v.number, 15);
    }
    case ValueType::Text: {
        // A text that parseEntry would not give back as the same text gets a leading apostrophe.
        // Example: the text "12" would parse as a number, so it shows as '12.
        const Entry e = parseEntry(v.text);
        if (e.kind != Entry::Constant || !e.value.isText() || e.value.text != v.text)
            return u'\'' + v.text;
        return v.text;
    }
    case ValueType::Boolean:
        return v.boolean ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    case ValueType::Error:
        return errorText(v.error);
    case ValueType::Empty:
        break;
    }
    return {};
}

void Workbook::SetEntrySRC(int sheet, int row, int col, const QString& entry)
{
    SheetData& s = sheetRef(sheet);
    checkCell(row, col);
    // The entry is parsed as typed. Formulas go to the formula store, and anything else becomes a
    // plain value.
    const Entry e = parseEntry(entry);
    if (e.kind == Entry::Formula) {
        // typed formulas may use ';' between arguments and ',' as decimal point
        bool local = false;
        bool inString = false;
        // Quote marks toggle the in-string state, so a ';' inside a string literal does not count.
        // A doubled quote toggles twice and leaves the state as it was.
        for (QChar ch : e.formula) {
            if (ch == u'"')
                inString = !inString;
            else if (ch == u';' && !inString)
                local = true;
        }
        CompiledFormula code;
        try {
            // When a ';' is present, only the local syntax is tried, and its failure stands.
            // Otherwise invariant syntax is tried first and the local one second. The outer catch
            // turns whichever failure is last into BadFormula.
            try {
                code = compileFormula(e.formula, s.id, sheetNames(), CompileOptions{local});
            } catch (const FormulaError&) {
                if (local)
                    throw;
                // "=1,5*2": a decimal comma without any ';'
                code = compileFormula(e.formula, s.id, sheetNames(), CompileOptions{true});
            }
        } catch (const FormulaError& err) {
            throw SheetError(SheetError::BadFormula,
                             QStringLiteral("Fórmula inválida em %1: %2 (%3)")
                                 .arg(cellAddress(row, col), e.formula, QString::fromStdString(err.what())));
        }
        putFormula(s, row, col, std::move(code));
    } else {
        putValue(s, row, col, e.value);
        // impliedFormat is the format the entry's form suggests. It is applied only while the
        // cell's format is General, so a format set earlier is kept. Interning the style lets
        // equal styles share one index.
        if (!e.impliedFormat.isEmpty()) {
            Cell& c = s.cellForWrite(row, col);
            if (m_d.styles[c.style].numFmt == u"General") {
                Style st = m_d.styles[c.style];
                st.numFmt = e.impliedFormat;
                c.style = internStyle(st);
            }
        }
    }
    touch(sheet, row, col, row, col);
    afterChange();
}

// Public write of a value. It applies the same finite-number rule as SetNumberSRC, reports the
// change, and recalculates when outside a batch with auto recalc on.
void Workbook::setValue(int sheet, int row, int col, const Value& v)
{
    SheetData& s = sheetRef(sheet);
    checkCell(row, col);
    if (v.isNumber() && !std::isfinite(v.number))
        throw SheetError(SheetError::BadArgument, QStringLiteral("Número inválido"));
    putValue(s, row, col, v);
    touch(sheet, row, col, row, col);
    afterChange();
}

void Workbook::putValue(SheetData& s, int row, int col, const Value& v0)
{
    // Writing empty to an unstored cell creates no storage.
    if (s.cell(row, col) == nullptr && v0.isEmpty())
        return;
    // Texts longer than kMaxTextLength are cut before they are stored.
    const Value& v = v0.isText() && v0.text.size() > kMaxTextLength ? capped(v0) : v0;
    Cell& c = s.cellForWrite(row, col);
    // Any formula in the cell is dropped first, and its last value stays in place until the
    // comparison below.
    if (c.formula >= 0)
        removeFormula(s, row, col);
    // The reference is taken again after removeFormula, which works on the cell itself, so the
    // write below uses one obtained after that call.
    Cell& c2 = s.cellForWrite(row, col);
    // An equal value changes nothing and sends no notice to the calculator.
    if (c2.value == v)
        return;
    c2.value = v;
    m_d.calc.cellChanged(s.id, row, col);
}

// Stores compiled code as a cell's formula, replacing any formula already there. The old formula's
// rank, or -1, goes to formulaAdded together with the new slot. Freed slots are reused, last freed
// first; otherwise the table grows by one.
void Workbook::putFormula(SheetData& s, int row, int col, CompiledFormula code)
{
    const int oldRank = s.cellForWrite(row, col).formula >= 0 ? removeFormula(s, row, col) : -1;
    int slot;
    if (!m_d.freeFormulas.empty()) {
        slot = m_d.freeFormulas.back();
        m_d.freeFormulas.pop_back();
    } else {
        slot = int(m_d.formulas.size());
        m_d.formulas.emplace_back();
    }
    FormulaSlot& f = m_d.formulas[std::size_t(slot)];
    f.code = std::move(code);
    f.sheet = s.id;
    f.row = row;
    f.col = col;
    f.alive = true;
    s.cellForWrite(row, col).formula = slot;
    m_d.calc.formulaAdded(slot, oldRank, formulaStore());
}

// Detaches the cell's formula and returns the rank the calculator reports for it, or -1 if the
// cell had none. formulaRemoved is called while the code is still in the slot; only then is the
// slot emptied and put on the free list for putFormula.
int Workbook::removeFormula(SheetData& s, int row, int col)
{
    Cell& c = s.cellForWrite(row, col);
    const int slot = c.formula;
    if (slot < 0)
        return -1;
    FormulaSlot& f = m_d.formulas[std::size_t(slot)];
    const int rank = m_d.calc.formulaRemoved(slot, f.code);
    f.alive = false;
    f.code = CompiledFormula();
    m_d.freeFormulas.push_back(slot);
    c.formula = -1;
    // the cell keeps its last value until overwritten; dependents recalc
    m_d.calc.cellChanged(s.id, row, col);
    return rank;
}

// Marks the workbook modified and, unless silent or inside a batch, tells views which rectangle
// changed. sheetIndex is the 1-based position.
void Workbook::touch(int sheetIndex, int r1, int c1, int r2, int c2)
{
    if (!m_d.modified)
        setModified(true);
    if (!m_silent && m_batch == 0)
        emit cellsChanged(sheetIndex, r1, c1, r2, c2);
}

void Workbook::finishBatch() noexcept
{
    // Runs when a batch ends. Because it is noexcept, the caller ending the batch never sees an
    // exception from it.
    try {
        afterChange();
    } catch (...) {
        // The batch's changes are in place; only their recalculation failed
        // (memory ran out). The next recalculation redoes every formula.
        m_d.calc.redoAll();
    }
}

void Workbook::afterChange()
{
    // Nothing is recalculated during a batch; the end of the batch calls this again. With auto
    // recalc off, changes wait for an explicit Recalc.
    if (m_batch > 0)
        return;
    if (m_d.autoRecalc)
        Recalc();
}

void Workbook::SetAutoRecalc(bool on)
{
    m_d.autoRecalc = on;
    // Turning auto recalc back on catches up at once on the edits made while it was off.
    if (on)
        afterChange();
}

void Workbook::Recalc()
{
    // recalcFinished is emitted only when the calculator reports that it did some work.
    if (m_d.calc.recalc(formulaStore()) && !m_silent)
        emit recalcFinished();
}

void Workbook::recalcAll()
{
    if (m_d.calc.recalcAll(formulaStore()) && !m_silent)
        emit recalcFinished();
}

void Workbook::setModified(bool on)
{
    // modifiedChanged fires only when the flag really changes.
    if (m_d.modified == on)
        return;
    m_d.modified = on;
    if (!m_silent)
        emit modifiedChanged(on);
}

// ---------------------------------------------------------------- formulas

int Workbook::pinIrrGuesses(int sheet)
{
    // Rewrites each IRR call on the sheet that has one or two arguments, so that its guess
    // argument becomes the rate the call gives now. Returns the number of formulas rewritten.
    // Recalc runs first so the cells the calls read hold current values.
    const SheetData& s = sheetRef(sheet);
    const int irr = functionId(QStringLiteral("IRR"));
    Recalc();
    // Where each operand of the code starts: an IRR's arguments are the
    // last operands before it.
    auto operandStarts = [](const std::vector<Token>& code, std::size_t end) {
        // Simulates the postfix code up to end, keeping, for each operand on the stack, the index
        // where its tokens start. Leaf tokens push their own index and unary ones change nothing.
        // A function pops its argc operands and pushes the start of the first (its own index when
        // it has no arguments). A binary operator merges the top two into the lower one. Example:
        // A1, 2, *, 5, SUM with 2 arguments gives [0, 3] before SUM and [0] after it.
        std::vector<std::size_t> st;
        for (std::size_t i = 0; i < end; ++i) {
            const Token& t = code[i];
            switch (t.op) {
            case Op::Num:
            case Op::Str:
            case Op::Bool:
            case Op::Err:
            case Op::Ref:
            case Op::Area:
            case Op::Missing:
                st.push_back(i);
                break;
            case Op::Neg:
            case Op::Plus:
            case Op::Percent:
            case Op::Paren:
                break;
            case Op::Func: {
                const std::size_t n = std::min<std::size_t>(t.argc, st.size());
                const std::size_t first = n ? st[st.size() - n] : i;
                st.resize(st.size() - n);
                st.push_back(first);
                break;
            }
            default: // binary operators
                if (st.size() >= 2)
                    st.pop_back();
                break;
            }
        }
        return st;
    };
    std::vector<std::pair<std::pair<int, int>, QString>> changes;
    std::vector<Operand> stack;
    // The slots are walked by reference, so rewritten texts are gathered in changes and stored
    // only after the loop. Storing them here would change the table being walked.
    for (const FormulaSlot& f : m_d.formulas) {
        if (!f.alive || f.sheet != s.id)
            continue;
        // Edits a copy; the live slot changes only later, through SetFormulaSRC.
        CompiledFormula code = f.code;
        bool changed = false;
        // From the last call back, so that the earlier ones keep their place.
        for (std::size_t i = code.code.size(); i-- > 0;) {
            const Token& t = code.code[i];
            if (t.op != Op::Func || t.a != irr || t.argc < 1 || t.argc > 2)
                continue;
            const std::vector<std::size_t> st = operandStarts(code.code, i);
            // Code that does not hold enough operands before the call is left alone.
            if (st.size() < t.argc)
                continue;
            const std::size_t first = st[st.size() - t.argc];
            // The call is cut out as its own small formula, from its first argument through the
            // IRR token, sharing the string table. It is evaluated with hostRow and hostCol set to
            // the formula's cell.
            CompiledFormula call;
            call.strings = code.strings;
            call.code.assign(code.code.begin() + std::ptrdiff_t(first),
                             code.code.begin() + std::ptrdiff_t(i) + 1);
            hostRow = f.row;
            hostCol = f.col;
            const Value rate = evaluateFormula(call, *this, stack);
            // A call that gives an error, a text or a non-finite number is left untouched.
            if (!rate.isNumber() || !std::isfinite(rate.number))
                continue;
            // The values: the first argument as it was, then the rate.
            const std::size_t valuesEnd = t.argc == 2 ? st.back() : i;
            std::vector<Token> pinned(code.code.begin() + std::ptrdiff_t(first),
                                      code.code.begin() + std::ptrdiff_t(valuesEnd));
            Token guess;
            guess.op = Op::Num;
            guess.num = rate.number;
            pinned.push_back(guess);
            Token fn = t;
            fn.argc = 2;
            pinned.push_back(fn);
            // The old slice from the first argument through the call is replaced by the first
            // argument, the rate as a number literal, and the same function now taking 2
            // arguments.
            code.code.erase(code.code.begin() + std::ptrdiff_t(first),
                            code.code.begin() + std::ptrdiff_t(i) + 1);
            code.code.insert(code.code.begin() + std::ptrdiff_t(first), pinned.begin(), pinned.end());
            changed = true;
        }
        if (changed)
            changes.push_back({{f.row, f.col}, decompileFormula(code, s.id, sheetNames())});
    }
    for (const auto& [cell, text] : changes)
        SetFormulaSRC(sheet, cell.first, cell.second, text);
    return int(changes.size());
}

// ---------------------------------------------------------------- extent

int Workbook::maxRow(int sheet) const
{
    const SheetData& s = sheetRef(sheet);
    // A nonzero maxRow set through SetMaxRow overrides the computed last row; 0 means the computed
    // one is used.
    return s.maxRow > 0 ? s.maxRow : s.lastRow();
}

int Workbook::maxCol(int sheet) const
{
    const SheetData& s = sheetRef(sheet);
    return s.maxCol > 0 ? s.maxCol : s.lastCol();
}

void Workbook::SetMaxRow(int rows)
{
    if (rows < 0 || rows > kMaxRows)
        throw SheetError(SheetError::BadArgument, QStringLiteral("Número de linhas inválido"));
    // Acts on the current sheet only. Setting 0 hands the extent back to the computed last row.
    sheetRef(m_d.current).maxRow = rows;
}

void Workbook::SetMaxCol(int cols)
{
    if (cols < 0 || cols > kMaxCols)
        throw SheetError(SheetError::BadArgument, QStringLiteral("Número de colunas inválido"));
    sheetRef(m_d.current).maxCol = cols;
}

int Workbook::lastRow(int sheet) const { return sheetRef(sheet).lastRow(); }
int Workbook::lastCol(int sheet) const { return sheetRef(sheet).lastCol(); }

// ---------------------------------------------------------------- ranges

void Workbook::ClearRange(int row1, int col1, int row2, int col2, int clearType)
{
    clearRange(m_d.current, row1, col1, row2, col2, clearType);
}

// Clears values, formats or both, as the bits of clearType say. A pair of -1 for the columns means
// every column, and for the rows every row. The corners may come in either order.
void Workbook::clearRange(int sheet, int row1, int col1, int row2, int col2, int clearType)
{
    SheetData& s = sheetRef(sheet);
    if (col1 == -1 && col2 == -1) {
        col1 = 1;
        col2 = kMaxCols;
    }
    if (row1 == -1 && row2 == -1) {
        row1 = 1;
        row2 = kMaxRows;
    }
    checkCell(row1, col1);
    checkCell(row2, col2);
    if (row2 < row1)
        std::swap(row1, row2);
    if (col2 < col1)
        std::swap(col1, col2);
    BatchUpdate batch(*this);
    // clearing stores nothing new, so the walk over the stored cells holds
    s.rows.forEachIn(row1, row2, [&](int r, CellRow& cells) {
        cells.forEachIn(col1, col2, [&](int c, Cell& cell) {
            // putValue also drops any formula in the cell and tells the calculator.
            if (clearType & ClearValues)
                putValue(s, r, c, Value());
            // Style 0 is the style that unstored cells read, so this returns the cell to the
            // default look.
            if (clearType & ClearFormats)
                cell.style = 0;
        });
    });
    touch(sheet, row1, col1, row2, col2);
    if ((clearType & ClearFormats) && !m_silent)
        emit structureChanged(sheet);
}

// Fills map so that map[i] is this workbook's index for src's style i, interning as needed. From
// this workbook itself the map is the identity. The const_cast lets this const method add styles
// to this workbook's table.
void Workbook::adoptStyles(const Workbook& src, std::vector<std::uint32_t>& map) const
{
    map.assign(src.m_d.styles.size(), 0);
    auto* self = const_cast<Workbook*>(this);
    for (std::size_t i = 0; i < src.m_d.styles.size(); ++i)
        map[i] = &src == this ? std::uint32_t(i) : self->internStyle(src.m_d.styles[i]);
}

// Copies a rectangle of any sheet of src, which may be this workbook, to dstSheet with its
// top-left at dstRow, dstCol. Both rectangles are checked first, so a copy that would run off the
// sheet throws before anything is written.
void Workbook::CopyRangeEx(int dstSheet, int dstRow, int dstCol, const Workbook& src, int srcSheet, int srcRow1,
                           int srcCol1, int srcRow2, int srcCol2)
{
    SheetData& d = sheetRef(dstSheet);
    const SheetData& s = src.sheetRef(srcSheet);
    if (srcRow2 < srcRow1)
        std::swap(srcRow1, srcRow2);
    if (srcCol2 < srcCol1)
        std::swap(srcCol1, srcCol2);
    checkCell(srcRow1, srcCol1);
    checkCell(srcRow2, srcCol2);
    checkCell(dstRow, dstCol);
    checkCell(dstRow + (srcRow2 - srcRow1), dstCol + (srcCol2 - srcCol1));
    // take a snapshot first: source and destination may overlap
    struct Item {
        Value v;
        bool hasFormula;
        QString formulaText;
        CompiledFormula code;
        std::uint32_t style;
    };
    // One item per cell of the rectangle, stored or not, in row-major order; the write loop walks
    // the same order with k.
    std::vector<Item> items;
    items.reserve(std::size_t(srcRow2 - srcRow1 + 1) * std::size_t(srcCol2 - srcCol1 + 1));
    // The offset applied to relative references. Example: copying B2:C3 to E5 gives dr = 3 and dc
    // = 3, so a relative A1 in B2 becomes D4 in E5.
    const int dr = dstRow - srcRow1, dc = dstCol - srcCol1;
    const SheetNames srcNames = src.sheetNames();
    for (int r = srcRow1; r <= srcRow2; ++r)
        for (int c = srcCol1; c <= srcCol2; ++c) {
            const Cell* cell = s.cell(r, c);
            Item it{cell ? cell->value : Value(), cell && cell->formula >= 0, {}, {}, cell ? cell->style : 0};
            if (it.hasFormula) {
                it.code = src.m_d.formulas[std::size_t(cell->formula)].code;
                offsetRelativeRefs(it.code, dr, dc);
                if (&src != this)
                    it.formulaText = decompileFormula(it.code, s.id, srcNames);
            }
            items.push_back(std::move(it));
        }
    std::vector<std::uint32_t> styleMap;
    adoptStyles(src, styleMap);
    BatchUpdate batch(*this);
    std::size_t k = 0;
    for (int r = srcRow1; r <= srcRow2; ++r)
        for (int c = srcCol1; c <= srcCol2; ++c, ++k) {
            Item& it = items[k];
            const int tr = r + dr, tc = c + dc;
            if (it.hasFormula) {
                if (&src == this) {
                    // a reference to the source sheet itself stays on it unless implicit
                    for (Token& t : it.code.code)
                        if ((t.op == Op::Ref || t.op == Op::Area) && !(t.flags & ExplicitSheet) && t.sheet == s.id)
                            t.sheet = d.id;
                    putFormula(d, tr, tc, std::move(it.code));
                } else {
                    try {
                        putFormula(d, tr, tc, compileFormula(it.formulaText, d.id, sheetNames()));
                    } catch (const FormulaError&) {
                        // If the text does not compile here, for instance because it names a sheet
                        // this workbook lacks, the cell gets #REF! instead.
                        putValue(d, tr, tc, Value::fromError(ErrorCode::Ref));
                    }
                }
            } else {
                putValue(d, tr, tc, it.v);
            }
            // The style is written only when it is not the default or the cell already exists, so
            // no cell is created just to hold style 0.
            if (it.style != 0 || d.cell(tr, tc))
                d.cellForWrite(tr, tc).style = styleMap[it.style];
        }
    touch(dstSheet, dstRow, dstCol, dstRow + (srcRow2 - srcRow1), dstCol + (srcCol2 - srcCol1));
}

// Moves a rectangle of the current sheet by dRow rows and dCol columns, carrying values, styles
// and formula slots, and rewrites references to it in every formula. All four corners, before and
// after the move, are checked before anything changes.
void Workbook::MoveRange(int row1, int col1, int row2, int col2, int dRow, int dCol)
{
    SheetData& s = sheetRef(m_d.current);
    if (row2 < row1)
        std::swap(row1, row2);
    if (col2 < col1)
        std::swap(col1, col2);
    checkCell(row1, col1);
    checkCell(row2, col2);
    checkCell(row1 + dRow, col1 + dCol);
    checkCell(row2 + dRow, col2 + dCol);
    const RangePos moved{row1, col1, row2, col2};
    struct Item {
        Value v;
        int formula;
        std::uint32_t style;
    };
    std::vector<Item> items;
    BatchUpdate batch(*this);
    // lift the cells out, keeping their formula slots
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            // Lifted cells are emptied in place. The calculator is told a formula is moving before
            // its code may change below, and a value change is reported only if the cell held
            // something.
            const Cell* cell = s.cell(r, c);
            if (!cell) {
                items.push_back({Value(), -1, 0});
                continue;
            }
            Item it{cell->value, cell->formula, cell->style};
            if (it.formula >= 0)
                m_d.calc.formulaMoving(it.formula, m_d.formulas[std::size_t(it.formula)].code);
            Cell& w = s.cellForWrite(r, c);
            w.formula = -1;
            w.style = 0;
            if (!w.value.isEmpty()) {
                w.value = Value();
                m_d.calc.cellChanged(s.id, r, c);
            }
            items.push_back(std::move(it));
        }
    // references anywhere that lie wholly inside the moved block follow it;
    // those to cells the block lands on, outside the block itself, lose
    // their cells and become #REF!
    const RangePos target{row1 + dRow, col1 + dCol, row2 + dRow, col2 + dCol};
    // A reference on this sheet that lies wholly inside the moved block.
    auto follows = [&](const Token& t) {
        return (t.op == Op::Ref || t.op == Op::Area) && t.sheet == s.id && moved.contains(t.r1, t.c1) &&
               moved.contains(t.r2, t.c2);
    };
    // A reference wholly inside the landing area that does not touch the moved block at all.
    // Example: moving A1:B2 down one row lands on A2:B3. A reference to A3 becomes #REF!, one to
    // A2 follows to A3, and A1:A5, only partly inside, is left as it is.
    auto overwritten = [&](const Token& t) {
        return (t.op == Op::Ref || t.op == Op::Area) && t.sheet == s.id && target.contains(t.r1, t.c1) &&
               target.contains(t.r2, t.c2) && (t.r2 < row1 || t.r1 > row2 || t.c2 < col1 || t.c1 > col2);
    };
    for (std::size_t i = 0; i < m_d.formulas.size(); ++i) {
        FormulaSlot& f = m_d.formulas[i];
        if (!f.alive)
            continue;
        const bool changed =
            std::any_of(f.code.code.begin(), f.code.code.end(), [&](const Token& t) { return follows(t) || overwritten(t); });
        if (!changed)
            continue;
        // Lifted formulas are reported moved when they are put down below. Only the others need
        // their own moving and moved pair around the rewrite.
        const bool lifted = std::any_of(items.begin(), items.end(), [&](const Item& it) { return it.formula == int(i); });
        if (!lifted)
            m_d.calc.formulaMoving(int(i), f.code);
        for (Token& t : f.code.code)
            if (follows(t)) {
                t.r1 += dRow;
                t.r2 += dRow;
                t.c1 += dCol;
                t.c2 += dCol;
            } else if (overwritten(t)) {
                Token e;
                e.op = Op::Err;
                e.a = int(ErrorCode::Ref);
                t = e;
            }
        if (!lifted)
            m_d.calc.formulaMoved(int(i), f.code);
    }
    // put them down at the target, replacing what was there
    std::size_t k = 0;
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c, ++k) {
            Item& it = items[k];
            const int tr = r + dRow, tc = c + dCol;
            // A formula at a landing cell outside the block is removed properly, freeing its slot.
            // Cells inside the block were already cleared when they were lifted.
            if (s.cell(tr, tc) && s.cell(tr, tc)->formula >= 0)
                removeFormula(s, tr, tc);
            Cell& w = s.cellForWrite(tr, tc);
            w.value = it.v;
            w.style = it.style;
            // The lifted slot number is kept as it is, and its stored position is updated to the
            // new cell.
            w.formula = it.formula;
            if (it.formula >= 0) {
                FormulaSlot& f = m_d.formulas[std::size_t(it.formula)];
                f.row = tr;
                f.col = tc;
                m_d.calc.formulaMoved(it.formula, f.code);
            }
            m_d.calc.cellChanged(s.id, tr, tc);
        }
    // The reported rectangle spans both the old and the new place of the block.
    touch(m_d.current, std::min(row1, row1 + dRow), std::min(col1, col1 + dCol), std::max(row2, row2 + dRow),
          std::max(col2, col2 + dCol));
}

// Replaces this workbook's whole content with a copy of src's, with signals held off during the
// swap.
void Workbook::copyAll(const Workbook& src)
{
    if (&src == this)
        return;
    const bool wasSilent = m_silent;
    m_silent = true;
    // Copying Data copies the shared pointers, so each sheet is cloned afterwards; without that,
    // both workbooks would edit the same sheets.
    Data d = src.m_d;
    for (auto& s : d.sheets)
        s = std::make_shared<SheetData>(*s);
    m_d = std::move(d);
    // The copy starts out unmodified, whatever src's state.
    m_d.modified = false;
    rebuildIdIndex();
    m_silent = wasSilent;
    // views follow the new content without edit notifications
    if (!m_silent) {
        emit sheetsChanged();
        emit recalcFinished();
    }
}

// ---------------------------------------------------------------- rows, columns

void Workbook::SetRowHidden(int row1, int row2, bool hidden)
{
    SheetData& s = sheetRef(m_d.current);
    // Checking with column 1 validates only the rows. The range may come in either order and
    // applies to the current sheet.
    checkCell(row1, 1);
    checkCell(row2, 1);
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
        hidden ? (void)s.hiddenRows.insert(r) : (void)s.hiddenRows.erase(r);
    if (!m_silent)
        emit structureChanged(m_d.current);
}

void Workbook::SetColHidden(int col1, int col2, bool hidden)
{
    SheetData& s = sheetRef(m_d.current);
    checkCell(1, col1);
    checkCell(1, col2);
    for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c)
        hidden ? (void)s.hiddenCols.insert(c) : (void)s.hiddenCols.erase(c);
    if (!m_silent)
        emit structureChanged(m_d.current);
}

bool Workbook::isRowHidden(int sheet, int row) const { return sheetRef(sheet).hiddenRows.count(row) > 0; }
bool Workbook::isColHidden(int sheet, int col) const { return sheetRef(sheet).hiddenCols.count(col) > 0; }

void Workbook::setColWidth(int sheet, int col1, int col2, double chars)
{
    SheetData& s = sheetRef(sheet);
    checkCell(1, col1);
    checkCell(1, col2);
    // Written as a negated range test so that NaN is refused too.
    if (!(chars >= 0 && chars <= units::kMaxColumnChars))
        throw SheetError(SheetError::BadArgument, QStringLiteral("Largura de coluna inválida"));
    for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c)
        s.colWidths[c] = chars;
    if (!m_silent)
        emit structureChanged(sheet);
}

double Workbook::colWidth(int sheet, int col) const
{
    const SheetData& s = sheetRef(sheet);
    auto it = s.colWidths.find(col);
    return it == s.colWidths.end() ? s.defaultColWidth : it->second;
}

void Workbook::setRowHeight(int sheet, int row1, int row2, double points)
{
    SheetData& s = sheetRef(sheet);
    checkCell(row1, 1);
    checkCell(row2, 1);
    // Heights are limited to 0..409 points, and NaN is refused the same way.
    if (!(points >= 0 && points <= 409))
        throw SheetError(SheetError::BadArgument, QStringLiteral("Altura de linha inválida"));
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
        s.rowHeights[r] = points;
    if (!m_silent)
        emit structureChanged(sheet);
}

double Workbook::rowHeight(int sheet, int row) const
{
    const SheetData& s = sheetRef(sheet);
    auto it = s.rowHeights.find(row);
    return it == s.rowHeights.end() ? s.defaultRowHeight : it->second;
}

// ---------------------------------------------------------------- styles

std::uint32_t Workbook::internStyle(const Style& st)
{
    // Equal styles share one index. Styles are only ever appended here, so an index once handed
    // out keeps naming the same style.
    auto it = m_d.styleIndex.find(st);
    if (it != m_d.styleIndex.end())
        return it.value();
    const auto idx = std::uint32_t(m_d.styles.size());
    m_d.styles.push_back(st);
    m_d.styleIndex.insert(st, idx);
    return idx;
}

const Style& Workbook::style(int sheet, int row, int col) const
{
    const Cell* c = sheetRef(sheet).cell(row, col);
    // Unstored cells read style 0.
    return m_d.styles[c ? c->style : 0];
}

void Workbook::modifyStyle(int sheet, const RangePos& range, const std::function<void(Style&)>& change)
{
    SheetData& s = sheetRef(sheet);
    checkCell(range.row1, range.col1);
    checkCell(range.row2, range.col2);
    // Every cell of the range is created to hold its style, which is why the area is capped at
    // 4,000,000 cells; the count is done in 64 bits so the product cannot overflow.
    if ((long long)(range.row2 - range.row1 + 1) * (range.col2 - range.col1 + 1) > 4000000)
        throw SheetError(SheetError::BadArgument, QStringLiteral("Intervalo grande demais"));
    // memo maps each old style index to its changed one, so change runs once per distinct style.
    // Example: 10,000 cells sharing 3 styles call it 3 times.
    QHash<std::uint32_t, std::uint32_t> memo;
    for (int r = range.row1; r <= range.row2; ++r)
        for (int c = range.col1; c <= range.col2; ++c) {
            Cell& cell = s.cellForWrite(r, c);
            auto m = memo.find(cell.style);
            if (m == memo.end()) {
                Style st = m_d.styles[cell.style];
                change(st);
                m = memo.insert(cell.style, internStyle(st));
            }
            cell.style = m.value();
        }
    setModified(true);
    if (!m_silent) {
        emit cellsChanged(sheet, range.row1, range.col1, range.row2, range.col2);
        emit structureChanged(sheet);
    }
}

void Workbook::setStyle(int sheet, const RangePos& range, const Style& st)
{
    modifyStyle(sheet, range, [&st](Style& s) { s = st; });
}

void Workbook::setNumberFormat(int sheet, const RangePos& range, const QString& code)
{
    // An empty code resets the format to General.
    modifyStyle(sheet, range, [&code](Style& s) { s.numFmt = code.isEmpty() ? QStringLiteral("General") : code; });
}

void Workbook::setLocked(int sheet, const RangePos& range, bool locked)
{
    modifyStyle(sheet, range, [locked](Style& s) { s.locked = locked; });
}

// ---------------------------------------------------------------- sheet settings

void Workbook::setSheetProtected(int sheet, bool on) { sheetRef(sheet).protectedSheet = on; }
bool Workbook::sheetProtected(int sheet) const { return sheetRef(sheet).protectedSheet; }
void Workbook::setSheetHidden(int sheet, bool hidden)
{
    sheetRef(sheet).hidden = hidden;
    if (!m_silent)
        emit sheetsChanged();
}
void Workbook::setShowGridlines(int sheet, bool on) { sheetRef(sheet).showGridlines = on; }
void Workbook::setShowHeadings(int sheet, bool on) { sheetRef(sheet).showHeadings = on; }
void Workbook::setFrozen(int sheet, int rows, int cols)
{
    SheetData& s = sheetRef(sheet);
    // Negative counts are taken as 0.
    s.frozenRows = std::max(0, rows);
    s.frozenCols = std::max(0, cols);
    if (!m_silent)
        emit structureChanged(sheet);
}
void Workbook::setDefaultColWidth(int sheet, double chars) { sheetRef(sheet).defaultColWidth = chars; }
void Workbook::setDefaultRowHeight(int sheet, double points) { sheetRef(sheet).defaultRowHeight = points; }
const PageSetup& Workbook::pageSetup(int sheet) const { return sheetRef(sheet).pageSetup; }
void Workbook::setPageSetup(int sheet, const PageSetup& p) { sheetRef(sheet).pageSetup = p; }

// ---------------------------------------------------------------- selection

void Workbook::setSelection(const QString& ranges)
{
    // Replaces the current sheet's selection with the parsed list and puts the active cell at the
    // top-left of its first range.
    QList<RangePos> list;
    if (!parseRangeList(ranges, list))
        throw SheetError(SheetError::BadArgument, QStringLiteral("Seleção inválida: %1").arg(ranges));
    SheetData& s = sheetRef(m_d.current);
    s.selection = list;
    s.active = {list.first().row1, list.first().col1};
    if (!m_silent)
        emit selectionChanged();
}

void Workbook::setSelection(int row1, int col1, int row2, int col2)
{
    checkCell(row1, col1);
    checkCell(row2, col2);
    SheetData& s = sheetRef(m_d.current);
    // The corners are normalized so that row1, col1 is the top-left.
    const RangePos r{std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
    s.selection = {r};
    s.active = {r.row1, r.col1};
    if (!m_silent)
        emit selectionChanged();
}

QList<RangePos> Workbook::selection() const { return sheetRef(m_d.current).selection; }

QString Workbook::selectionText() const
{
    QStringList parts;
    for (const RangePos& r : sheetRef(m_d.current).selection)
        parts << rangeAddress(r);
    // The ranges are joined with ';'.
    return parts.join(u';');
}

void Workbook::SetActiveCell(int row, int col)
{
    checkCell(row, col);
    SheetData& s = sheetRef(m_d.current);
    s.active = {row, col};
    // If the new active cell lies outside every selected range, the selection shrinks to that
    // cell; if it lies inside one, the selection is kept.
    bool inside = false;
    for (const RangePos& r : s.selection)
        inside |= r.contains(row, col);
    if (!inside)
        s.selection = {RangePos{row, col, row, col}};
    if (!m_silent)
        emit selectionChanged();
}

CellPos Workbook::activeCell() const { return sheetRef(m_d.current).active; }

void Workbook::ShowActiveCell()
{
    if (!m_silent)
        emit showActiveCellRequested();
}

void Workbook::setTopLeft(int row, int col)
{
    checkCell(row, col);
    SheetData& s = sheetRef(m_d.current);
    s.topRow = row;
    s.leftCol = col;
}

void Workbook::GetProtection(bool& locked, bool& hidden) const
{
    // locked is set when any cell of the current selection has a locked style, and the search
    // stops at the first one. hidden is always reported false here.
    const SheetData& s = sheetRef(m_d.current);
    locked = false;
    hidden = false;
    for (const RangePos& r : s.selection) {
        // cells never written carry the default style, locked like it
        const long long area = (long long)(r.row2 - r.row1 + 1) * (r.col2 - r.col1 + 1);
        // A range of more than 1,000,000 cells is taken as locked without checking each cell.
        if (area > 1000000) {
            locked = true;
            return;
        }
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col) {
                const Cell* c = s.cell(row, col);
                if (m_d.styles[c ? c->style : 0].locked) {
                    locked = true;
                    return;
                }
            }
    }
}

void Workbook::setSelectionLocked(bool locked)
{
    // Each range is styled on its own, so a cell in two overlapping ranges is simply set twice to
    // the same state.
    for (const RangePos& r : selection())
        setLocked(m_d.current, r, locked);
}

void Workbook::setSelectionNumberFormat(const QString& code)
{
    for (const RangePos& r : selection())
        setNumberFormat(m_d.current, r, code);
}

void Workbook::setSelectionFill(const QString& color)
{
    // An empty color clears the fill. Otherwise it must be '#' plus six characters, and it is
    // stored in upper case: #a0b1c2 becomes #A0B1C2.
    if (!color.isEmpty() && !(color.size() == 7 && color.startsWith(u'#')))
        throw SheetError(SheetError::BadArgument, QStringLiteral("Cor inválida: %1").arg(color));
    for (const RangePos& r : selection())
        modifyStyle(m_d.current, r, [&color](Style& s) { s.fill = color.toUpper(); });
}

QString Workbook::ColText(int col) const
{
    checkCell(1, col);
    const SheetData& s = sheetRef(m_d.current);
    auto it = s.colTexts.find(col);
    // Returns the header text set through SetColText, or the column letters when none is set.
    return it == s.colTexts.end() ? columnLetters(col) : it->second;
}

void Workbook::SetColText(int col, const QString& text)
{
    checkCell(1, col);
    SheetData& s = sheetRef(m_d.current);
    // An empty text removes the custom header, so the letters show again.
    if (text.isEmpty())
        s.colTexts.erase(col);
    else
        s.colTexts[col] = text;
    if (!m_silent)
        emit structureChanged(m_d.current);
}

void Workbook::setShowTabs(bool on)
{
    m_d.showTabs = on;
    if (!m_silent)
        emit sheetsChanged();
}

// ---------------------------------------------------------------- edit events

bool Workbook::beginEdit(int row, int col)
{
    // Handlers can veto the edit through cancel. The signal is sent even when silent.
    bool cancel = false;
    emit editStarting(m_d.current, row, col, &cancel);
    return !cancel;
}

void Workbook::endEdit(int row, int col, QString text)
{
    // Handlers may rewrite the text before it is stored as an entry on the current sheet.
    emit editEnding(m_d.current, row, col, &text);
    SetEntrySRC(m_d.current, row, col, text);
}

// ---------------------------------------------------------------- tabbed text

QString Workbook::tabbedText(int sheet, int row1, int col1, int row2, int col2) const
{
    const SheetData& s = sheetRef(sheet);
    checkCell(row1, col1);
    checkCell(row2, col2);
    QString out;
    // A rough reservation of two characters per cell.
    out.reserve((row2 - row1 + 1) * (col2 - col1 + 1) * 2);
    for (int r = row1; r <= row2; ++r) {
        if (r > row1)
            out += QLatin1String("\r\n");
        for (int c = col1; c <= col2; ++c) {
            if (c > col1)
                out += u'\t';
            const Cell* cell = s.cell(r, c);
            if (!cell)
                continue;
            if (cell->formula >= 0) {
                out += u'=' + decompileFormula(m_d.formulas[std::size_t(cell->formula)].code, s.id, sheetNames());
                continue;
            }
            const Value& v = cell->value;
            switch (v.type) {
            case ValueType::Empty:
                break;
            case ValueType::Number:
                out += invariantNumber(v.number);
                break;
            case ValueType::Boolean:
                out += v.boolean ? QLatin1String("TRUE") : QLatin1String("FALSE");
                break;
            case ValueType::Error:
                out += errorText(v.error);
                break;
            case ValueType::Text: {
                // a text that would read back as another kind keeps a quote mark
                double d;
                const QString& t = v.text;
                // Texts that setTabbedText would read as something else get an apostrophe: empty
                // ones, ones starting with '=' or an apostrophe, numbers in either form, TRUE,
                // FALSE and error texts. Example: the text 007 is written as '007.
                if (t.isEmpty() || t.startsWith(u'=') || t.startsWith(u'\'') || parseInvariantNumber(t, d) ||
                    parseLocalNumber(t, d) ||
                    t == u"TRUE" || t == u"FALSE" || errorFromText(t) != ErrorCode::None)
                    out += u'\'';
                if (t.contains(u'\t') || t.contains(u'\r') || t.contains(u'\n')) {
                    // a separator inside a text would shift every later cell
                    QString clean = t;
                    for (QChar& ch : clean)
                        if (ch == u'\t' || ch == u'\r' || ch == u'\n')
                            ch = u' ';
                    out += clean;
                } else {
                    out += t;
                }
                break;
            }
            }
        }
    }
    return out;
}

// Tells whether text pasted at row, col stays inside the sheet, without writing anything.
// setTabbedText calls it first, so a paste that would overflow changes nothing.
bool Workbook::tabbedTextFits(int row, int col, const QString& text)
{
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols)
        return false;
    // The same walk as setTabbedText: CR LF, CR or LF ends a row, a final
    // line break ends the text.
    int r = row, c = col;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch == u'\t') {
            if (++c > kMaxCols)
                return false;
        } else if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            // A break that is the last character ends the text. Example: "a\tb\r\n" at 1,1 uses
            // only row 1, because its final CRLF does not start row 2.
            if (i >= n - 1)
                break;
            if (++r > kMaxRows)
                return false;
            c = col;
        }
    }
    return true;
}

void Workbook::setTabbedText(int sheet, int row, int col, const QString& text)
{
    SheetData& s = sheetRef(sheet);
    checkCell(row, col);
    // Empty text writes nothing, not even an empty cell.
    if (text.isEmpty())
        return;
    if (!tabbedTextFits(row, col, text))
        throw SheetError(SheetError::BadCell,
                         QStringLiteral("O texto tabulado passa da última linha ou coluna da planilha"));
    BatchUpdate batch(*this);
    int r = row, c = col, maxC = col;
    const int n = int(text.size());
    int start = 0;
    // Stores the field between from and to in the current cell. An empty field clears the cell, a
    // leading apostrophe forces text, and '=' with more after it is compiled in invariant syntax.
    // Anything else is tried in turn as a number, TRUE or FALSE, and an error text before it is
    // kept as text.
    auto putField = [&](int from, int to) {
        checkCell(r, c);
        const QString f = text.mid(from, to - from);
        if (f.isEmpty()) {
            putValue(s, r, c, Value());
        } else if (f.startsWith(u'\'')) {
            putValue(s, r, c, Value::fromText(f.mid(1)));
        } else if (f.startsWith(u'=') && f.size() > 1) {
            try {
                // A formula that fails to compile is kept as text, '=' included. A lone '=' never
                // reaches here and is stored as text.
                putFormula(s, r, c, compileFormula(f.mid(1), s.id, sheetNames()));
            } catch (const FormulaError&) {
                putValue(s, r, c, Value::fromText(f));
            }
        } else {
            double d;
            ErrorCode e = errorFromText(f);
            // invariant numbers are ours; Brazilian ones come from older texts
            if (parseInvariantNumber(f, d) || parseLocalNumber(f, d))
                putValue(s, r, c, Value::fromNumber(d));
            else if (f == u"TRUE" || f == u"FALSE")
                putValue(s, r, c, Value::fromBool(f == u"TRUE"));
            else if (e != ErrorCode::None)
                putValue(s, r, c, Value::fromError(e));
            else
                putValue(s, r, c, Value::fromText(f));
        }
        maxC = std::max(maxC, c);
    };
    for (int i = 0; i <= n; ++i) {
        // An extra line break is imagined past the end, so the last field is stored even without a
        // final break. Example: "1\t2" puts 1 at col and 2 at col+1.
        const QChar ch = i < n ? text[i] : QChar(u'\n');
        if (ch == u'\t') {
            putField(start, i);
            ++c;
            start = i + 1;
        } else if (ch == u'\r' || ch == u'\n') {
            putField(start, i);
            if (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            // A text ending in a break stops here, before the imagined one, so no empty field is
            // written on a row after it.
            if (i >= n - 1)
                break; // a final line break ends the text
            ++r;
            c = col;
            start = i + 1;
        }
    }
    // The reported rectangle runs from the start cell to the last row reached and the widest
    // column written.
    touch(sheet, row, col, r, maxC);
}

} // namespace bv::sheet
