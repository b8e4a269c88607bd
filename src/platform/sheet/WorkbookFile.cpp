// The workbook file: a UTF-8 JSON document with sorted keys, one cell per
// line, so that authored workbooks read and diff well. Cells are written
// row by row (A1, B1, ..., A2), numeric keys in numeric order.
#include "platform/sheet/Workbook.h"

#include "platform/sheet/JsonTree.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>

namespace bv::sheet {

namespace {

// Saves a Workbook as JSON text and loads it back, checking the file strictly. Writing builds the
// text by hand into one QByteArray: jsonString and Obj emit keys in the order the caller gives,
// and saveToBytes, writeStyle and writePageSetup give them in alphabetical order and leave out
// values equal to a default-constructed object's. Reading parses with json::Tree and checks the
// header in readDocument. WorkbookFile::read then fills a fresh Workbook in a fixed order: styles,
// every sheet, cells, then the view. Any bad key, type, range or duplicate throws SheetError
// BadFile through bad(). loadFromBytes moves the new data into this workbook only after reading
// and recalculation have succeeded, so a throw leaves the current data as it was.
constexpr const char* kFormatName = "bravento-workbook";
constexpr int kFormatVersion = 1;
// The limit is 256 MiB. Both load (on the file size, before reading) and readDocument (on the byte
// count, for callers of loadFromBytes) test it.
constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

// Every reading failure ends here. Because it is [[noreturn]], a branch may call it last without a
// return. Each message gets a common prefix, and the error kind is BadFile.
[[noreturn]] void bad(const QString& what)
{
    throw SheetError(SheetError::BadFile, QStringLiteral("Arquivo de planilha inválido: %1").arg(what));
}

// ---------------------------------------------------------------- writing

void jsonString(QByteArray& out, const QString& s)
{
    out += '"';
    const QByteArray u = s.toUtf8();
    for (char ch : u) {
        // The cast to unsigned keeps the bytes of multi-byte UTF-8 sequences from going negative.
        // Otherwise they would pass the c < 0x20 test and be escaped byte by byte.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// The text comes from invariantNumber and is converted to Latin-1 bytes.
void jsonNumber(QByteArray& out, double d) { out += invariantNumber(d).toLatin1(); }

// Builds one flat JSON object with keys added in sorted order by the caller.
class Obj {
public:
    // The opening brace is written at once, and the caller must call end(): nothing closes the
    // object on destruction. Obj neither sorts nor checks for duplicate keys, so each caller adds
    // keys in sorted order itself.
    explicit Obj(QByteArray& out) : m_out(out) { m_out += '{'; }
    void key(const char* k)
    {
        // Every key but the first is preceded by a separator. A nested Obj created right after
        // key() writes into the same buffer, so it becomes that key's value.
        if (m_any)
            m_out += ", ";
        m_any = true;
        jsonString(m_out, QString::fromLatin1(k));
        m_out += ": ";
    }
    void str(const char* k, const QString& v)
    {
        key(k);
        jsonString(m_out, v);
    }
    void num(const char* k, double v)
    {
        key(k);
        jsonNumber(m_out, v);
    }
    void boolean(const char* k, bool v)
    {
        key(k);
        m_out += v ? "true" : "false";
    }
    void end() { m_out += '}'; }

private:
    // This refers to the caller's buffer, so an Obj must not outlive it.
    QByteArray& m_out;
    bool m_any = false;
};

void writeStyle(QByteArray& out, const Style& s)
{
    // Each field is compared with a default-constructed Style, and only differences are written. A
    // default style comes out as {}. The keys appear alphabetically: border, fill, font, hAlign,
    // indent, keepFraction, locked, numFmt, vAlign, wrap.
    const Style d;
    Obj o(out);
    if (s.border != d.border) {
        o.key("border");
        Obj b(out);
        // Sides are compared with BorderStyle::None rather than with the default's sides, because
        // readStyle fills an absent side with "none". The sub-keys bottom, color, left, right, top
        // are in sorted order.
        if (s.border.bottom != BorderStyle::None)
            b.str("bottom", borderStyleName(s.border.bottom));
        if (s.border.color != d.border.color)
            b.str("color", s.border.color);
        if (s.border.left != BorderStyle::None)
            b.str("left", borderStyleName(s.border.left));
        if (s.border.right != BorderStyle::None)
            b.str("right", borderStyleName(s.border.right));
        if (s.border.top != BorderStyle::None)
            b.str("top", borderStyleName(s.border.top));
        b.end();
    }
    if (!s.fill.isEmpty())
        o.str("fill", s.fill);
    if (s.font != d.font) {
        o.key("font");
        Obj f(out);
        // The flags bold, italic and underline are written only when true, since the reader
        // defaults each to false.
        if (s.font.bold)
            f.boolean("bold", true);
        if (s.font.color != d.font.color)
            f.str("color", s.font.color);
        if (s.font.italic)
            f.boolean("italic", true);
        if (s.font.name != d.font.name)
            f.str("name", s.font.name);
        if (s.font.size != d.font.size)
            f.num("size", s.font.size);
        if (s.font.underline)
            f.boolean("underline", true);
        f.end();
    }
    if (s.hAlign != d.hAlign)
        o.str("hAlign", hAlignName(s.hAlign));
    if (s.indent != d.indent)
        o.num("indent", s.indent);
    if (s.keepFraction)
        o.boolean("keepFraction", true);
    // The flag is written with its own value whenever it differs from the default. The reader
    // takes true when the key is absent.
    if (s.locked != d.locked)
        o.boolean("locked", s.locked);
    if (s.numFmt != d.numFmt)
        o.str("numFmt", s.numFmt);
    if (s.vAlign != d.vAlign)
        o.str("vAlign", vAlignName(s.vAlign));
    if (s.wrap)
        o.boolean("wrap", true);
    o.end();
}

void writeValue(Obj& o, const Value& v)
{
    // Only numbers, text and booleans get a "v" key. Other types write nothing here; an error
    // value is written as "e" by saveToBytes instead.
    switch (v.type) {
    case ValueType::Number:
        o.num("v", v.number);
        break;
    case ValueType::Text:
        o.str("v", v.text);
        break;
    case ValueType::Boolean:
        o.boolean("v", v.boolean);
        break;
    default:
        break;
    }
}

// Keys are written as decimal strings. std::map iterates its int keys in ascending numeric order,
// so "2" comes before "10", unlike a plain sort of the strings.
void writeIntMap(QByteArray& out, const std::map<int, double>& m)
{
    Obj o(out);
    for (const auto& [k, v] : m) {
        const QByteArray key = QByteArray::number(k);
        o.num(key.constData(), v);
    }
    o.end();
}

// A set gives the values ascending and each only once, for example [2, 5, 9].
void writeIntList(QByteArray& out, const std::set<int>& s)
{
    out += '[';
    bool first = true;
    for (int v : s) {
        if (!first)
            out += ", ";
        first = false;
        out += QByteArray::number(v);
    }
    out += ']';
}

void writePageSetup(QByteArray& out, const PageSetup& p)
{
    // Fields are compared with a default PageSetup. fitTall and fitWide are written only when
    // non-zero, matching the reader's default of 0.
    const PageSetup d;
    Obj o(out);
    if (p.centerH)
        o.boolean("centerH", true);
    if (p.centerV)
        o.boolean("centerV", true);
    if (!p.colBreaks.isEmpty())
        o.str("colBreaks", p.colBreaks);
    if (p.fitTall)
        o.num("fitTall", p.fitTall);
    if (p.fitWide)
        o.num("fitWide", p.fitWide);
    if (!p.footer.isEmpty())
        o.str("footer", p.footer);
    if (p.gridlines)
        o.boolean("gridlines", true);
    if (!p.header.isEmpty())
        o.str("header", p.header);
    if (p.headings)
        o.boolean("headings", true);
    // When any margin differs, all six are written together. The reader's per-margin defaults
    // therefore only come into play for files edited by hand.
    if (p.marginLeft != d.marginLeft || p.marginRight != d.marginRight || p.marginTop != d.marginTop ||
        p.marginBottom != d.marginBottom || p.marginHeader != d.marginHeader || p.marginFooter != d.marginFooter) {
        o.key("margins");
        Obj m(out);
        m.num("bottom", p.marginBottom);
        m.num("footer", p.marginFooter);
        m.num("header", p.marginHeader);
        m.num("left", p.marginLeft);
        m.num("right", p.marginRight);
        m.num("top", p.marginTop);
        m.end();
    }
    // Only "landscape" is ever written; the reader takes portrait when the key is absent.
    if (p.orientation != d.orientation)
        o.str("orientation", QStringLiteral("landscape"));
    if (p.paper != d.paper)
        o.str("paper", p.paper);
    if (!p.printArea.isEmpty())
        o.str("printArea", p.printArea);
    if (!p.printHeadingRows.isEmpty())
        o.str("printHeadingRows", p.printHeadingRows);
    if (!p.printTitleCols.isEmpty())
        o.str("printTitleCols", p.printTitleCols);
    if (!p.printTitleRows.isEmpty())
        o.str("printTitleRows", p.printTitleRows);
    if (!p.rowBreaks.isEmpty())
        o.str("rowBreaks", p.rowBreaks);
    if (p.scale != d.scale)
        o.num("scale", p.scale);
    o.end();
}

// ---------------------------------------------------------------- reading

class Reader {
public:
    // m_where names the object being read (for example "estilo 3"), and it appears only in error
    // messages.
    explicit Reader(const QString& where) : m_where(where) {}

    // Rejects any key not in allowed, so misspelled or unknown fields fail the load instead of
    // being silently dropped.
    void keys(const json::Object& o, std::initializer_list<const char*> allowed) const
    {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed)
                if (it.keyIs(a))
                    ok = true;
            if (!ok)
                bad(QStringLiteral("chave desconhecida \"%1\" em %2").arg(it.key(), m_where));
        }
    }
    // An absent key returns def without any range check. A present value must be a finite JSON
    // number within [lo, hi], both ends included.
    double number(const json::Object& o, const char* k, double def, double lo, double hi) const
    {
        const json::Value v = o.value(QLatin1String(k));
        if (v.isUndefined())
            return def;
        if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < lo || v.toDouble() > hi)
            bad(QStringLiteral("valor inválido para \"%1\" em %2").arg(QLatin1String(k), m_where));
        return v.toDouble();
    }
    // Reuses number() for the type and range check, then rejects fractions: an "indent" of 2.5
    // fails. The range check has already confined d to [lo, hi], so int(d) cannot overflow.
    int integer(const json::Object& o, const char* k, int def, int lo, int hi) const
    {
        const double d = number(o, k, def, lo, hi);
        if (d != std::floor(d))
            bad(QStringLiteral("valor inválido para \"%1\" em %2").arg(QLatin1String(k), m_where));
        return int(d);
    }
    bool boolean(const json::Object& o, const char* k, bool def) const
    {
        const json::Value v = o.value(QLatin1String(k));
        if (v.isUndefined())
            return def;
        if (!v.isBool())
            bad(QStringLiteral("valor inválido para \"%1\" em %2").arg(QLatin1String(k), m_where));
        return v.toBool();
    }
    QString string(const json::Object& o, const char* k, const QString& def) const
    {
        const json::Value v = o.value(QLatin1String(k));
        if (v.isUndefined())
            return def;
        if (!v.isString())
            bad(QStringLiteral("valor inválido para \"%1\" em %2").arg(QLatin1String(k), m_where));
        return v.toString();
    }
    // An absent key yields an empty object or list, so callers can run keys() and the defaulting
    // readers on it as if the object were present.
    json::Object object(const json::Object& o, const char* k) const
    {
        const json::Value v = o.value(QLatin1String(k));
        if (v.isUndefined())
            return {};
        if (!v.isObject())
            bad(QStringLiteral("\"%1\" deveria ser um objeto em %2").arg(QLatin1String(k), m_where));
        return v.toObject();
    }
    json::Array array(const json::Object& o, const char* k) const
    {
        const json::Value v = o.value(QLatin1String(k));
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            bad(QStringLiteral("\"%1\" deveria ser uma lista em %2").arg(QLatin1String(k), m_where));
        return v.toArray();
    }

private:
    QString m_where;
};

// index is the style's zero-based position in the "styles" list, as in the file's "s" cell
// references.
Style readStyle(const json::Value& v, int index)
{
    if (!v.isObject())
        bad(QStringLiteral("estilo %1 não é um objeto").arg(index));
    const json::Object o = v.toObject();
    const Reader r(QStringLiteral("estilo %1").arg(index));
    r.keys(o, {"numFmt", "font", "fill", "border", "hAlign", "vAlign", "wrap", "indent", "locked",
               "keepFraction"});
    Style s;
    s.numFmt = r.string(o, "numFmt", s.numFmt);
    // An empty format string is rejected, and so is one longer than 255 characters. An absent key
    // keeps the Style default.
    if (s.numFmt.isEmpty() || s.numFmt.size() > 255)
        bad(QStringLiteral("formato numérico inválido no estilo %1").arg(index));
    const json::Object f = r.object(o, "font");
    r.keys(f, {"name", "size", "bold", "italic", "underline", "color"});
    s.font.name = r.string(f, "name", s.font.name);
    s.font.size = r.number(f, "size", s.font.size, 1, 409);
    s.font.bold = r.boolean(f, "bold", false);
    s.font.italic = r.boolean(f, "italic", false);
    s.font.underline = r.boolean(f, "underline", false);
    s.font.color = r.string(f, "color", s.font.color);
    s.fill = r.string(o, "fill", {});
    const json::Object b = r.object(o, "border");
    r.keys(b, {"left", "right", "top", "bottom", "color"});
    // An absent side reads as "none", and any name borderStyleFromName does not know is an error.
    auto border = [&](const char* k, BorderStyle& out) {
        const QString n = r.string(b, k, QStringLiteral("none"));
        if (!borderStyleFromName(n, out))
            bad(QStringLiteral("borda \"%1\" desconhecida no estilo %2").arg(n).arg(index));
    };
    border("left", s.border.left);
    border("right", s.border.right);
    border("top", s.border.top);
    border("bottom", s.border.bottom);
    s.border.color = r.string(b, "color", s.border.color);
    // Absent alignments are read through the same name lookup as present ones, using the names
    // "general" and "bottom".
    const QString h = r.string(o, "hAlign", QStringLiteral("general"));
    if (!hAlignFromName(h, s.hAlign))
        bad(QStringLiteral("alinhamento \"%1\" desconhecido no estilo %2").arg(h).arg(index));
    const QString va = r.string(o, "vAlign", QStringLiteral("bottom"));
    if (!vAlignFromName(va, s.vAlign))
        bad(QStringLiteral("alinhamento \"%1\" desconhecido no estilo %2").arg(va).arg(index));
    s.wrap = r.boolean(o, "wrap", false);
    s.indent = r.integer(o, "indent", 0, 0, 250);
    s.locked = r.boolean(o, "locked", true);
    s.keepFraction = r.boolean(o, "keepFraction", false);
    return s;
}

// Keys must be decimal integers in 1..maxKey, and values numbers in [0, maxValue]. The test !(x >=
// 0) also rejects NaN. m.count(k) catches two keys that parse to the same number, such as "1" and
// "01".
std::map<int, double> readIntMap(const Reader& r, const json::Object& parent, const char* key, int maxKey,
                                 double maxValue)
{
    std::map<int, double> m;
    const json::Object o = r.object(parent, key);
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        const int k = it.key().toInt(&ok);
        if (!ok || k < 1 || k > maxKey || !it.value().isDouble() || !(it.value().toDouble() >= 0) ||
            it.value().toDouble() > maxValue || m.count(k))
            bad(QStringLiteral("entrada \"%1\" inválida em \"%2\"").arg(it.key(), QLatin1String(key)));
        m[k] = it.value().toDouble();
    }
    return m;
}

std::set<int> readIntList(const Reader& r, const json::Object& parent, const char* key, int maxValue)
{
    std::set<int> s;
    for (const json::Value& v : r.array(parent, key)) {
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 1 || d > maxValue || d != std::floor(d))
            bad(QStringLiteral("número inválido em \"%1\"").arg(QLatin1String(key)));
        s.insert(int(d));
    }
    return s;
}

// The document's root, once it is known to be a workbook of a version this
// program reads.
json::Object readDocument(const QByteArray& bytes, json::Tree& doc)
{
    // Checked again here because loadFromBytes can be called with bytes that never went through
    // load.
    if (bytes.size() > kMaxFileSize)
        bad(QStringLiteral("arquivo grande demais"));
    QString perr;
    qsizetype perrAt = 0;
    // The parser's message and byte position are passed into the error, so a broken file reports
    // where it broke.
    if (!doc.parse(bytes, perr, perrAt))
        bad(QStringLiteral("%1 (posição %2)").arg(perr).arg(perrAt));
    if (!doc.root().isObject())
        bad(QStringLiteral("o documento não é um objeto"));
    const json::Object root = doc.root().toObject();
    // The format name is checked before the keys, so a JSON file of another kind gets "not a
    // workbook" instead of an unknown-key message.
    if (root.value(QLatin1String("format")).toString() != QLatin1String(kFormatName))
        bad(QStringLiteral("não é uma pasta de trabalho do programa"));
    const Reader top(QStringLiteral("documento"));
    top.keys(root, {"format", "version", "activeSheet", "styles", "sheets", "showTabs"});
    const json::Value ver = root.value(QLatin1String("version"));
    // The version must be a whole number of at least 1, and files from a newer format version than
    // kFormatVersion are refused. For example, 1.5 fails the first test and 2 fails the second.
    if (!ver.isDouble() || ver.toDouble() != std::floor(ver.toDouble()) || ver.toDouble() < 1)
        bad(QStringLiteral("versão ausente ou inválida"));
    if (ver.toDouble() > kFormatVersion)
        bad(QStringLiteral("versão %1 mais nova que a suportada").arg(ver.toDouble()));
    return root;
}

PageSetup readPageSetup(const Reader& r, const json::Object& so, const QString& sheetName)
{
    PageSetup p;
    // r is only used to fetch "pageSetup", which may be absent. All later messages name the page
    // setup through pr.
    const json::Object po = r.object(so, "pageSetup");
    const Reader pr(QStringLiteral("pageSetup da planilha %1").arg(sheetName));
    pr.keys(po, {"orientation", "paper", "margins", "centerH", "centerV", "scale", "fitWide", "fitTall",
                 "header", "footer", "printArea", "printTitleRows", "printTitleCols", "printHeadingRows",
                 "rowBreaks", "colBreaks", "gridlines", "headings"});
    const QString orient = pr.string(po, "orientation", QStringLiteral("portrait"));
    // Orientation must be exactly "portrait" or "landscape", and paper one of A4, Letter or Legal.
    // Comparisons are case-sensitive.
    if (orient != u"portrait" && orient != u"landscape")
        bad(QStringLiteral("orientação \"%1\" desconhecida").arg(orient));
    p.orientation = orient == u"landscape" ? PageSetup::Landscape : PageSetup::Portrait;
    p.paper = pr.string(po, "paper", p.paper);
    if (p.paper != u"A4" && p.paper != u"Letter" && p.paper != u"Legal")
        bad(QStringLiteral("papel \"%1\" desconhecido").arg(p.paper));
    const json::Object mo = pr.object(po, "margins");
    pr.keys(mo, {"left", "right", "top", "bottom", "header", "footer"});
    p.marginLeft = pr.number(mo, "left", p.marginLeft, 0, 20);
    p.marginRight = pr.number(mo, "right", p.marginRight, 0, 20);
    p.marginTop = pr.number(mo, "top", p.marginTop, 0, 20);
    p.marginBottom = pr.number(mo, "bottom", p.marginBottom, 0, 20);
    p.marginHeader = pr.number(mo, "header", p.marginHeader, 0, 20);
    p.marginFooter = pr.number(mo, "footer", p.marginFooter, 0, 20);
    p.centerH = pr.boolean(po, "centerH", false);
    p.centerV = pr.boolean(po, "centerV", false);
    p.scale = pr.integer(po, "scale", 100, 10, 400);
    p.fitWide = pr.integer(po, "fitWide", 0, 0, 1000);
    p.fitTall = pr.integer(po, "fitTall", 0, 0, 1000);
    p.header = pr.string(po, "header", {});
    p.footer = pr.string(po, "footer", {});
    p.printArea = pr.string(po, "printArea", {});
    // probe exists only so parseRangeAddress can validate printArea, and its contents are
    // discarded. The print titles and the row and column breaks are stored without such a check.
    RangePos probe;
    if (!p.printArea.isEmpty() && !parseRangeAddress(p.printArea, probe))
        bad(QStringLiteral("área de impressão inválida: %1").arg(p.printArea));
    p.printTitleRows = pr.string(po, "printTitleRows", {});
    p.printTitleCols = pr.string(po, "printTitleCols", {});
    p.printHeadingRows = pr.string(po, "printHeadingRows", {});
    p.rowBreaks = pr.string(po, "rowBreaks", {});
    p.colBreaks = pr.string(po, "colBreaks", {});
    p.gridlines = pr.boolean(po, "gridlines", false);
    p.headings = pr.boolean(po, "headings", false);
    return p;
}

// A sheet and its settings as the file gives them, named as no sheet of
// `book` is; its cells come once every sheet is known.
std::shared_ptr<SheetData> readSheet(const json::Value& v, int number, const Workbook& book)
{
    if (!v.isObject())
        bad(QStringLiteral("planilha %1 não é um objeto").arg(number));
    const json::Object so = v.toObject();
    const Reader r(QStringLiteral("planilha %1").arg(number));
    r.keys(so, {"name", "colTexts", "maxRow", "maxCol", "hidden", "protected", "showGridlines",
                "showHeadings", "frozenRows", "frozenCols", "defaultColWidth", "defaultRowHeight",
                "colWidths", "rowHeights", "hiddenCols", "hiddenRows", "pageSetup", "cells"});
    auto s = std::make_shared<SheetData>();
    s->name = r.string(so, "name", {});
    // A name of only spaces is rejected, but the name is stored as given, untrimmed.
    if (s->name.trimmed().isEmpty())
        bad(QStringLiteral("planilha %1 sem nome").arg(number));
    // book holds only the sheets read so far, because read pushes each sheet before reading the
    // next. A later sheet reusing an earlier name is rejected when findSheet returns a positive
    // value.
    if (book.findSheet(s->name) > 0)
        bad(QStringLiteral("nome de planilha repetido: %1").arg(s->name));
    // "cells" is required, even when it is empty. It is only checked here, and its contents are
    // read later by readCells, once every sheet exists.
    if (!so.value(QLatin1String("cells")).isObject())
        bad(QStringLiteral("planilha %1 sem \"cells\"").arg(s->name));
    s->maxRow = r.integer(so, "maxRow", 0, 0, kMaxRows);
    s->maxCol = r.integer(so, "maxCol", 0, 0, kMaxCols);
    s->hidden = r.boolean(so, "hidden", false);
    s->protectedSheet = r.boolean(so, "protected", false);
    s->showGridlines = r.boolean(so, "showGridlines", true);
    s->showHeadings = r.boolean(so, "showHeadings", true);
    s->frozenRows = r.integer(so, "frozenRows", 0, 0, kMaxRows);
    s->frozenCols = r.integer(so, "frozenCols", 0, 0, kMaxCols);
    s->defaultColWidth = r.number(so, "defaultColWidth", 10, 0, 255);
    s->defaultRowHeight = r.number(so, "defaultRowHeight", 15, 0, 409);
    s->colWidths = readIntMap(r, so, "colWidths", kMaxCols, 255);
    // Column texts follow the same key rules as readIntMap: integer keys 1..kMaxCols, no key
    // repeated after parsing. The values must be strings.
    const json::Object texts = r.object(so, "colTexts");
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        bool ok = false;
        const int k = it.key().toInt(&ok);
        if (!ok || k < 1 || k > kMaxCols || !it.value().isString() || s->colTexts.count(k))
            bad(QStringLiteral("entrada \"%1\" inválida em \"colTexts\"").arg(it.key()));
        s->colTexts[k] = it.value().toString();
    }
    s->rowHeights = readIntMap(r, so, "rowHeights", kMaxRows, 409);
    s->hiddenCols = readIntList(r, so, "hiddenCols", kMaxCols);
    s->hiddenRows = readIntList(r, so, "hiddenRows", kMaxRows);
    s->pageSetup = readPageSetup(r, so, s->name);
    return s;
}

// Formulas filled across a sheet differ only by their references: the code
// compiled for one serves the others, moved by the offset between the
// cells, unless moving changes its shape (a reference falling off the
// sheet, a range whose corners swap), when it is compiled anew. Each
// spelling of a sheet name is looked up once: the sheets stay as they are
// while cells load.
class FilledFormulas {
public:
    // m_names is a copy whose idByName is replaced by a caching wrapper. The original lookup is
    // captured by value, so the wrapper calls it rather than itself.
    explicit FilledFormulas(const SheetNames& names) : m_names(names)
    {
        m_names.idByName = [this, byName = names.idByName](const QString& name) {
            auto it = m_idBySpelling.constFind(name);
            if (it == m_idBySpelling.cend())
                it = m_idBySpelling.insert(name, byName(name));
            return it.value();
        };
    }
    // Copying is deleted because the lambda captures this: a copy would keep filling the original
    // object's cache.
    FilledFormulas(const FilledFormulas&) = delete;
    FilledFormulas& operator=(const FilledFormulas&) = delete;

    // relativeFormulaKey fills m_key for the text at (row, col). Texts over 1024 characters, or
    // ones it declines, are compiled directly and never cached.
    CompiledFormula compile(const QString& text, std::uint32_t sheetId, int row, int col)
    {
        if (text.size() > 1024 || !relativeFormulaKey(text, row, col, m_key))
            return compileFormula(text, sheetId, m_names);
        // Appending the sheet id keeps the same text on two sheets apart, since the sheet-relative
        // references in it resolve differently.
        m_key += QChar(3);
        m_key += QString::number(sheetId);
        const auto it = m_byKey.constFind(m_key);
        if (it != m_byKey.cend()) {
            // On a hit, the cached code is copied and shifted by the distance from the cell it was
            // compiled for. For example, a formula compiled at row 2 and reused at row 5 in the
            // same column moves by (3, 0).
            CompiledFormula code = it->code;
            offsetRelativeRefs(code, row - it->row, col - it->col);
            if (sameShape(code, it->code))
                return code;
            // When the shift changes the shape, the text is compiled fresh, and the cache keeps
            // the original entry.
            return compileFormula(text, sheetId, m_names);
        }
        CompiledFormula code = compileFormula(text, sheetId, m_names);
        // A miss stores the compiled code together with its own position, which later hits measure
        // their offsets from.
        m_byKey.insert(m_key, CompiledAt{code, row, col});
        return code;
    }

private:
    struct CompiledAt {
        CompiledFormula code;
        int row, col;
    };
    // a is b shifted by offsetRelativeRefs, so both have the same number of tokens. The shape
    // differs if any token's op changed, or if an Area's corners came out inverted (r1 > r2 or c1
    // > c2).
    static bool sameShape(const CompiledFormula& a, const CompiledFormula& b)
    {
        for (std::size_t i = 0; i < a.code.size(); ++i) {
            const Token& t = a.code[i];
            if (t.op != b.code[i].op || (t.op == Op::Area && (t.r1 > t.r2 || t.c1 > t.c2)))
                return false;
        }
        return true;
    }

    SheetNames m_names;
    QHash<QString, std::uint32_t> m_idBySpelling;
    QHash<QString, CompiledAt> m_byKey;
    QString m_key;
};

// The keys of one cell of the file.
struct CellFields {
    // Undefined stands for an absent key, which later code tells apart from a present null.
    json::Value value{json::Value::Undefined}, error{json::Value::Undefined}, formula{json::Value::Undefined},
        style{json::Value::Undefined};
};

// Reads the keys of a cell in one pass; `where` spells the place out, only
// for a message.
template <typename Where> CellFields readCellFields(const json::Object& co, const Where& where)
{
    CellFields k;
    for (auto it = co.constBegin(); it != co.constEnd(); ++it) {
        if (it.keyIs("v"))
            k.value = it.value();
        else if (it.keyIs("f"))
            k.formula = it.value();
        else if (it.keyIs("s"))
            k.style = it.value();
        else if (it.keyIs("e"))
            k.error = it.value();
        else
            bad(QStringLiteral("chave desconhecida \"%1\" em %2").arg(it.key(), where()));
    }
    return k;
}

// A cell's style and value (a constant, or an error) as its keys give them.
template <typename Where>
void readCellValue(const CellFields& k, std::uint32_t styleCount, Cell& cell, const Where& where)
{
    const json::Value& st = k.style;
    const json::Value& v = k.value;
    const json::Value& e = k.error;
    if (!st.isUndefined()) {
        const double d = st.toDouble(-1);
        // "s" must be a whole number in [0, styleCount). An absent "s" leaves the Cell's own
        // default style.
        if (!st.isDouble() || d < 0 || d != std::floor(d) || d >= double(styleCount))
            bad(QStringLiteral("estilo inexistente em %1").arg(where()));
        cell.style = std::uint32_t(d);
    }
    if (v.isDouble()) {
        if (!std::isfinite(v.toDouble()))
            bad(QStringLiteral("valor inválido em %1").arg(where()));
        cell.value = Value::fromNumber(v.toDouble());
    } else if (v.isString()) {
        cell.value = capped(Value::fromText(v.toString()));
    } else if (v.isBool()) {
        cell.value = Value::fromBool(v.toBool());
    } else if (!v.isUndefined()) {
        bad(QStringLiteral("valor inválido em %1").arg(where()));
    }
    // "e" must be a string that errorFromText recognises. It may not appear together with "v",
    // matching the writer, which never emits both.
    if (!e.isUndefined()) {
        const ErrorCode code = e.isString() ? errorFromText(e.toString()) : ErrorCode::None;
        if (code == ErrorCode::None || !v.isUndefined())
            bad(QStringLiteral("erro inválido em %1").arg(where()));
        cell.value = Value::fromError(code);
    }
}

} // namespace

QByteArray Workbook::saveToBytes() const
{
    QByteArray out;
    // Reserving 64 KiB up front saves repeated growth for small and medium workbooks.
    out.reserve(1 << 16);
    const SheetNames names = sheetNames();
    out += "{\n";
    // The top-level keys appear in sorted order: activeSheet, format, sheets, showTabs, styles,
    // version.
    out += "  \"activeSheet\": " + QByteArray::number(m_d.current) + ",\n";
    out += "  \"format\": \"";
    out += kFormatName;
    out += "\",\n";
    out += "  \"sheets\": [";
    for (std::size_t si = 0; si < m_d.sheets.size(); ++si) {
        const SheetData& s = *m_d.sheets[si];
        // d is a default SheetData, and each optional sheet field is compared with it or with
        // zero, empty or the default flag.
        const SheetData d;
        out += si ? ",\n    {\n" : "\n    {\n";
        // "cells" sorts first among the sheet's keys and is always written, so every later field
        // can begin with the ",\n" that field() adds.
        out += "      \"cells\": {";
        bool first = true;
        // The visit covers the whole sheet, row by row. Blank cells are skipped, and returning
        // true continues the walk.
        s.forEachStored(1, 1, kMaxRows, kMaxCols, [&](int r, int c, const Cell& cell) {
            if (cell.blank())
                return true;
            out += first ? "\n        " : ",\n        ";
            first = false;
            jsonString(out, cellAddress(r, c));
            out += ": ";
            Obj o(out);
            // An error is written as "e" only for a non-formula cell. A formula cell keeps its
            // result only through writeValue, and error results are not saved.
            if (cell.formula < 0 && cell.value.isError())
                o.str("e", errorText(cell.value.error));
            if (cell.formula >= 0)
                o.str("f", decompileFormula(m_d.formulas[std::size_t(cell.formula)].code, s.id, names));
            // Style index 0 is left out, and a cell read without "s" keeps its default.
            if (cell.style)
                o.num("s", cell.style);
            writeValue(o, cell.value);
            o.end();
            return true;
        });
        // A sheet with no stored cells gets an empty {}, which the reader still requires.
        out += first ? "}" : "\n      }";
        auto field = [&out](const char* k) {
            out += ",\n      \"";
            out += k;
            out += "\": ";
        };
        if (!s.colTexts.empty()) {
            field("colTexts");
            Obj o(out);
            for (const auto& [k, v] : s.colTexts) {
                const QByteArray key = QByteArray::number(k);
                o.str(key.constData(), v);
            }
            o.end();
        }
        if (!s.colWidths.empty()) {
            field("colWidths");
            writeIntMap(out, s.colWidths);
        }
        if (s.defaultColWidth != d.defaultColWidth) {
            field("defaultColWidth");
            jsonNumber(out, s.defaultColWidth);
        }
        if (s.defaultRowHeight != d.defaultRowHeight) {
            field("defaultRowHeight");
            jsonNumber(out, s.defaultRowHeight);
        }
        if (s.frozenCols) {
            field("frozenCols");
            out += QByteArray::number(s.frozenCols);
        }
        if (s.frozenRows) {
            field("frozenRows");
            out += QByteArray::number(s.frozenRows);
        }
        if (s.hidden) {
            field("hidden");
            out += "true";
        }
        if (!s.hiddenCols.empty()) {
            field("hiddenCols");
            writeIntList(out, s.hiddenCols);
        }
        if (!s.hiddenRows.empty()) {
            field("hiddenRows");
            writeIntList(out, s.hiddenRows);
        }
        if (s.maxCol) {
            field("maxCol");
            out += QByteArray::number(s.maxCol);
        }
        if (s.maxRow) {
            field("maxRow");
            out += QByteArray::number(s.maxRow);
        }
        field("name");
        jsonString(out, s.name);
        if (s.pageSetup != d.pageSetup) {
            field("pageSetup");
            writePageSetup(out, s.pageSetup);
        }
        if (s.protectedSheet) {
            field("protected");
            out += "true";
        }
        if (!s.rowHeights.empty()) {
            field("rowHeights");
            writeIntMap(out, s.rowHeights);
        }
        if (!s.showGridlines) {
            field("showGridlines");
            out += "false";
        }
        if (!s.showHeadings) {
            field("showHeadings");
            out += "false";
        }
        out += "\n    }";
    }
    out += "\n  ],\n";
    if (!m_d.showTabs)
        out += "  \"showTabs\": false,\n";
    out += "  \"styles\": [";
    for (std::size_t i = 0; i < m_d.styles.size(); ++i) {
        out += i ? ",\n    " : "\n    ";
        writeStyle(out, m_d.styles[i]);
    }
    out += "\n  ],\n";
    out += "  \"version\": " + QByteArray::number(kFormatVersion) + "\n";
    out += "}\n";
    return out;
}

void Workbook::save(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves any existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw SheetError(SheetError::FileAccess,
                         QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, f.errorString()));
    const QByteArray bytes = saveToBytes();
    // A short write and a failed commit raise the same FileAccess error, with QSaveFile's error
    // text.
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw SheetError(SheetError::FileAccess,
                         QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, f.errorString()));
}

void Workbook::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SheetError(SheetError::FileAccess,
                         QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(path, f.errorString()));
    // The size is checked before readAll, so an oversized file is never read into memory. This is
    // a BadFile error, not FileAccess.
    if (f.size() > kMaxFileSize)
        bad(QStringLiteral("arquivo grande demais"));
    loadFromBytes(f.readAll());
}

// The reading of a file's parts into a new workbook, a friend of it.
class WorkbookFile {
public:
    // Reading follows a fixed order: styles first, so readCells can check style indices against
    // their count; then every sheet, so a formula can name one defined later in the file; then
    // cells; then the view.
    static void read(const json::Object& root, Workbook& w)
    {
        readStyles(root, w);
        const json::Value sheetsV = root.value(QLatin1String("sheets"));
        if (!sheetsV.isArray() || sheetsV.toArray().isEmpty())
            bad(QStringLiteral("nenhuma planilha"));
        const json::Array sheets = sheetsV.toArray();
        if (sheets.size() > 4096)
            bad(QStringLiteral("planilhas demais"));
        // sheets first, so that formulas can name any of them
        for (int i = 0; i < sheets.size(); ++i) {
            auto s = readSheet(sheets[i], i + 1, w);
            // Ids come from nextSheetId in file order, and rebuildIdIndex follows, so the index
            // matches the sheets before names are taken and formulas are placed.
            s->id = w.m_d.nextSheetId++;
            w.m_d.sheets.push_back(std::move(s));
        }
        w.rebuildIdIndex();
        // The total cell count is an upper bound on formulas. Reserving it avoids regrowing the
        // formula and calc stores while cells load.
        qsizetype total = 0;
        for (int i = 0; i < sheets.size(); ++i)
            total += sheets[i].toObject().value(QLatin1String("cells")).toObject().size();
        w.m_d.formulas.reserve(std::size_t(total));
        w.m_d.calc.reserve(std::size_t(total));
        FilledFormulas formulas(w.sheetNames());
        for (int i = 0; i < sheets.size(); ++i)
            readCells(sheets[i].toObject().value(QLatin1String("cells")).toObject(),
                      *w.m_d.sheets[std::size_t(i)], formulas, w);
        readView(root, int(sheets.size()), w);
    }

private:
    // With no "styles" key, or an empty list, the fresh workbook's own styles are kept. Otherwise
    // they are replaced as a whole, so "s" indices match list positions.
    static void readStyles(const json::Object& root, Workbook& w)
    {
        const json::Array styles = Reader(QStringLiteral("documento")).array(root, "styles");
        if (styles.isEmpty())
            return;
        w.m_d.styles.clear();
        w.m_d.styleIndex.clear();
        for (int i = 0; i < styles.size(); ++i) {
            const Style st = readStyle(styles[i], i);
            w.m_d.styles.push_back(st);
            // When a style is listed twice, the index maps it to its first position; later copies
            // stay in the list.
            if (!w.m_d.styleIndex.contains(st))
                w.m_d.styleIndex.insert(st, std::uint32_t(i));
        }
    }

    static void readCells(const json::Object& cells, SheetData& s, FilledFormulas& formulas, Workbook& w)
    {
        const auto styleCount = std::uint32_t(w.m_d.styles.size());
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QString key = it.key();
            CellPos pos;
            // Keys containing '$' are rejected, and so is anything parseCellAddress refuses.
            if (!parseCellAddress(key, pos) || key.contains(u'$'))
                bad(QStringLiteral("endereço de célula inválido \"%1\" na planilha %2").arg(key, s.name));
            const json::Value cv = it.value();
            if (!cv.isObject())
                bad(QStringLiteral("célula %1 da planilha %2 não é um objeto").arg(key, s.name));
            const json::Object co = cv.toObject();
            auto where = [&] { return QStringLiteral("%1!%2").arg(s.name, key); };
            const CellFields k = readCellFields(co, where);
            // This catches two keys that name the same cell, since the earlier one has already
            // left the cell non-blank.
            if (const Cell* before = s.cell(pos.row, pos.col); before && !before->blank())
                bad(QStringLiteral("célula repetida %1").arg(where()));
            readCellValue(k, styleCount, s.cellForWrite(pos.row, pos.col), where);
            if (k.formula.isUndefined())
                continue;
            if (!k.formula.isString())
                bad(QStringLiteral("fórmula inválida em %1").arg(where()));
            QString text = k.formula.toString();
            // The leading '=' is optional: "=A1+1" and "A1+1" compile alike.
            if (text.startsWith(u'='))
                text = text.mid(1);
            try {
                w.putFormula(s, pos.row, pos.col, formulas.compile(text, s.id, pos.row, pos.col));
            } catch (const FormulaError& err) {
                bad(QStringLiteral("fórmula inválida em %1: %2 (%3)")
                        .arg(where(), text, QString::fromStdString(err.what())));
            }
        }
    }

    // The sheet shown and whether the tabs are.
    static void readView(const json::Object& root, int sheets, Workbook& w)
    {
        // activeSheet is 1-based and must be a whole number from 1 to the sheet count; when
        // absent, the first sheet is shown. For example, 3 with two sheets fails.
        const json::Value active = root.value(QLatin1String("activeSheet"));
        w.m_d.current = 1;
        if (!active.isUndefined()) {
            const double a = active.toDouble(-1);
            if (!active.isDouble() || a < 1 || a > sheets || a != std::floor(a))
                bad(QStringLiteral("activeSheet inválido"));
            w.m_d.current = int(a);
        }
        const json::Value tabs = root.value(QLatin1String("showTabs"));
        if (!tabs.isUndefined() && !tabs.isBool())
            bad(QStringLiteral("showTabs inválido"));
        // An absent showTabs means the tabs are shown; any non-boolean value was rejected just
        // above.
        w.m_d.showTabs = tabs.toBool(true);
    }
};

void Workbook::loadFromBytes(const QByteArray& bytes)
{
    json::Tree doc;
    const json::Object root = readDocument(bytes, doc);
    // build into a fresh workbook and take it over only when complete
    Workbook w;
    // The temporary workbook is silent and resets its data to a fresh Data(). Automatic
    // recalculation is off, so placing each formula does not trigger a recalculation; recalcAll
    // runs once at the end instead.
    w.m_silent = true;
    w.m_d = Data();
    w.m_d.autoRecalc = false;
    WorkbookFile::read(root, w);
    w.recalcAll();
    w.m_d.autoRecalc = true;
    // The loaded workbook counts as unmodified. The id index is rebuilt again after recalculation,
    // before the data is handed over.
    w.m_d.modified = false;
    w.rebuildIdIndex();

    // Only m_d is moved over, so this workbook keeps its own m_silent. Signals are emitted only
    // when it is not silent.
    const bool wasSilent = m_silent;
    m_d = std::move(w.m_d);
    m_silent = wasSilent;
    if (!m_silent) {
        emit sheetsChanged();
        emit recalcFinished();
        emit modifiedChanged(false);
    }
}

} // namespace bv::sheet
