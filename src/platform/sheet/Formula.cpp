#include "platform/sheet/Formula.h"

#include "platform/sheet/CellRef.h"
#include "platform/sheet/Functions.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace bv::sheet {

namespace {

// Lexeme kinds; QuotedSheet already includes the trailing '!', while Bang is a '!' after an
// unquoted name.
enum class Tk { End, Num, Str, Err, Ident, QuotedSheet, LParen, RParen, Sep, Colon, Op, Bang };

struct Lexeme {
    Tk kind = Tk::End;
    // Offset of the lexeme's first character after skipped whitespace; every FormulaError the
    // parser raises for this lexeme reports it.
    int pos = 0;
    QStringView text; // identifier, operator or error: a view into the formula text
    QString owned;    // string literal or quoted sheet name, unescaped
    double num = 0;
    // Lets the parser tell "SUM(1)", a call, from "SUM (1)", where the name is not a call and
    // fails as an unknown name.
    bool spaceBefore = false;
};

// Puts a range's corners top-left / bottom-right, each keeping its marks:
// everything that reads a range (evaluation, dependencies) expects them so.
void normaliseCorners(Token& t)
{
    // Example: "B$5:A2" parses as r1=5 (Row1Abs), c1=2, r2=2, c2=1; the swaps give rows 2..5 with
    // Row2Abs and columns 1..2, which reads A2:B$5.
    if (t.r2 < t.r1) {
        std::swap(t.r1, t.r2);
        const bool a1 = t.flags & Row1Abs, a2 = t.flags & Row2Abs;
        t.flags &= ~(Row1Abs | Row2Abs);
        t.flags |= (a2 ? Row1Abs : 0) | (a1 ? Row2Abs : 0);
    }
    if (t.c2 < t.c1) {
        std::swap(t.c1, t.c2);
        const bool a1 = t.flags & Col1Abs, a2 = t.flags & Col2Abs;
        t.flags &= ~(Col1Abs | Col2Abs);
        t.flags |= (a2 ? Col1Abs : 0) | (a1 ? Col2Abs : 0);
    }
}

// '$' and '\\' may start an identifier so that "$A$1" lexes as one Ident, which parseRefPart then
// splits.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$' || c == u'\\'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'\\'; }

// Holds a reference to the formula text and a cursor; Lexeme::text views point into that text, so
// the text must outlive every lexeme taken from it.
class Lexer {
public:
    Lexer(const QString& s, bool local) : m_s(s), m_local(local) {}

    // Returns End again and again once the text is used up, so the parser may call it past the
    // end.
    Lexeme next()
    {
        Lexeme l;
        const int n = int(m_s.size());
        while (m_i < n && (m_s[m_i] == u' ' || m_s[m_i] == u'\n' || m_s[m_i] == u'\r' || m_s[m_i] == u'\t')) {
            ++m_i;
            l.spaceBefore = true;
        }
        l.pos = m_i;
        if (m_i >= n)
            return l;
        const QChar c = m_s[m_i];
        // With local separators ',' is the decimal mark and ';' is the only argument separator;
        // otherwise '.' is the mark and both ',' and ';' separate.
        const QChar decimal = m_local ? u',' : u'.';
        // Only ASCII digits start a number; a decimal mark starts one only when a digit follows
        // it, so a lone ',' or '.' falls through to the other cases.
        if ((c.isDigit() && c.unicode() < 128) ||
            (c == decimal && m_i + 1 < n && m_s[m_i + 1].isDigit())) {
            // Digits are copied into a fixed ASCII buffer, with the decimal mark rewritten to '.',
            // so from_chars parses "1,5" in local mode as 1.5; put throws before the buffer would
            // overflow.
            char digits[64];
            int nd = 0;
            auto put = [&](char ch) {
                if (nd >= 63)
                    throw FormulaError("number too long", l.pos);
                digits[nd++] = ch;
            };
            auto isDigitAt = [&](int k) { return k < n && m_s[k].unicode() >= '0' && m_s[k].unicode() <= '9'; };
            while (isDigitAt(m_i))
                put(char(m_s[m_i++].unicode()));
            if (m_i < n && m_s[m_i] == decimal) {
                put('.');
                ++m_i;
                while (isDigitAt(m_i))
                    put(char(m_s[m_i++].unicode()));
            }
            // An exponent is taken only when at least one digit follows the optional sign.
            if (m_i < n && (m_s[m_i] == u'e' || m_s[m_i] == u'E')) {
                int j = m_i + 1;
                const int mark = nd;
                put('e');
                if (j < n && (m_s[j] == u'+' || m_s[j] == u'-'))
                    put(char(m_s[j++].unicode()));
                if (isDigitAt(j)) {
                    while (isDigitAt(j))
                        put(char(m_s[j++].unicode()));
                    m_i = j;
                } else {
                    // "2E" or "2E+" drops the 'e' again and leaves the cursor on it, so the next
                    // lexeme starts at the 'E' as an identifier.
                    nd = mark;
                }
            }
            const char* b = digits;
            if (*b == '.') {
                // ".5": from_chars wants a leading digit
                std::memmove(digits + 1, digits, std::size_t(nd));
                digits[0] = '0';
                ++nd;
            }
            const auto res = std::from_chars(digits, digits + nd, l.num);
            // Rejects partial parses and overflow to infinity, so "1e999" is a lexing error rather
            // than a huge value.
            if (res.ec != std::errc() || res.ptr != digits + nd || !std::isfinite(l.num))
                throw FormulaError("bad number", l.pos);
            l.kind = Tk::Num;
            return l;
        }
        // A doubled quote inside a string stands for one quote: "say ""hi""" yields the text say
        // "hi".
        if (c == u'"') {
            ++m_i;
            QString s;
            for (;;) {
                if (m_i >= n)
                    throw FormulaError("unterminated string", l.pos);
                if (m_s[m_i] == u'"') {
                    if (m_i + 1 < n && m_s[m_i + 1] == u'"') {
                        s += u'"';
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                s += m_s[m_i++];
            }
            l.kind = Tk::Str;
            l.owned = s;
            return l;
        }
        if (c == u'\'') {
            ++m_i;
            QString s;
            for (;;) {
                if (m_i >= n)
                    throw FormulaError("unterminated sheet name", l.pos);
                if (m_s[m_i] == u'\'') {
                    if (m_i + 1 < n && m_s[m_i + 1] == u'\'') {
                        s += u'\'';
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                s += m_s[m_i++];
            }
            // A quoted name must be followed immediately by '!', which is consumed here; a quoted
            // name is only ever a sheet prefix.
            if (m_i >= n || m_s[m_i] != u'!')
                throw FormulaError("quoted name without '!'", l.pos);
            ++m_i;
            l.kind = Tk::QuotedSheet;
            l.owned = s;
            return l;
        }
        if (c == u'#') {
            for (const char* e : {"#DIV/0!", "#VALUE!", "#NAME?", "#NULL!", "#NUM!", "#REF!", "#N/A"}) {
                const QString es = QString::fromLatin1(e);
                // Matching ignores case, but the view keeps the user's spelling for errorFromText.
                // The candidate is cut to the error's length, so "#N/Ax" matches "#N/A" and leaves
                // "x" for the next lexeme.
                if (QStringView(m_s).mid(m_i).left(es.size()).compare(es, Qt::CaseInsensitive) == 0) {
                    l.text = QStringView(m_s).mid(m_i, es.size());
                    m_i += int(es.size());
                    l.kind = Tk::Err;
                    return l;
                }
            }
            throw FormulaError("unknown error value", l.pos);
        }
        // One greedy run covers function names, TRUE/FALSE, sheet names and cell references alike;
        // the parser decides which it is.
        if (isIdentStart(c)) {
            const int start = m_i;
            while (m_i < n && isIdentChar(m_s[m_i]))
                ++m_i;
            l.kind = Tk::Ident;
            l.text = QStringView(m_s).mid(start, m_i - start);
            return l;
        }
        ++m_i;
        switch (c.unicode()) {
        case '(':
            l.kind = Tk::LParen;
            return l;
        case ')':
            l.kind = Tk::RParen;
            return l;
        case ':':
            l.kind = Tk::Colon;
            return l;
        case '!':
            l.kind = Tk::Bang;
            return l;
        case ';':
            l.kind = Tk::Sep;
            return l;
        // In local mode ',' is only valid as a decimal mark inside a number, which the number
        // branch already consumed.
        case ',':
            if (m_local)
                throw FormulaError("unexpected ','", l.pos);
            l.kind = Tk::Sep;
            return l;
        // Takes "<=" or "<>" as one two-character operator, otherwise a single "<".
        case '<':
            l.kind = Tk::Op;
            if (m_i < n && (m_s[m_i] == u'=' || m_s[m_i] == u'>'))
                ++m_i;
            l.text = QStringView(m_s).mid(l.pos, m_i - l.pos);
            return l;
        case '>':
            l.kind = Tk::Op;
            if (m_i < n && m_s[m_i] == u'=')
                ++m_i;
            l.text = QStringView(m_s).mid(l.pos, m_i - l.pos);
            return l;
        case '+': case '-': case '*': case '/': case '^': case '&': case '=': case '%':
            l.kind = Tk::Op;
            l.text = QStringView(m_s).mid(l.pos, 1);
            return l;
        default:
            throw FormulaError("unexpected character", l.pos);
        }
    }

private:
    const QString& m_s;
    bool m_local;
    int m_i = 0;
};

// One corner of a reference, with 1-based row and column and which parts carry '$'.
struct RefPart {
    int row = 0, col = 0;
    bool rowAbs = false, colAbs = false;
};

// Accepts only [$]letters[$]digits with nothing after it. Example: "$AB12" sets colAbs and gives
// col 1*26+2 = 28, row 12. Fields of out may already be set when it returns false, so callers
// discard it on failure.
bool parseRefPart(QStringView text, RefPart& out)
{
    int i = 0;
    const int n = int(text.size());
    if (i < n && text[i] == u'$') {
        out.colAbs = true;
        ++i;
    }
    long long col = 0;
    int letters = 0;
    while (i < n) {
        char16_t ch = text[i].unicode();
        if (ch >= 'a' && ch <= 'z')
            ch = char16_t(ch - 32);
        if (ch < 'A' || ch > 'Z')
            break;
        col = col * 26 + (ch - 'A' + 1);
        // More than three letters or seven digits stops early, so col and row stay small before
        // the range checks.
        if (++letters > 3)
            return false;
        ++i;
    }
    if (!letters)
        return false;
    if (i < n && text[i] == u'$') {
        out.rowAbs = true;
        ++i;
    }
    long long row = 0;
    int digits = 0;
    while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
        row = row * 10 + (text[i].unicode() - '0');
        if (++digits > 7)
            return false;
        ++i;
    }
    // Trailing characters make the whole text fail, so names such as "A1B" or "Q1.x" are not
    // references.
    if (!digits || i != n || row < 1 || row > kMaxRows || col > kMaxCols)
        return false;
    out.row = int(row);
    out.col = int(col);
    return true;
}

// Grammar, from loosest to tightest: comparison, '&', '+'/'-', '*'/'/', '^', prefix sign, postfix
// '%'. Every binary level is left-associative, so 2^3^2 is (2^3)^2, and because '^' operands go
// through parseUnary, -2^2 is (-2)^2.
class Parser {
public:
    // The first lexeme is read here, so m_cur is valid when run starts; a lexing error in it
    // escapes from the constructor.
    Parser(const QString& text, std::uint32_t host, const SheetNames& names, CompileOptions opt)
        : m_lex(text, opt.localSeparators), m_host(host), m_names(names)
    {
        // parse into a reused buffer; the result gets an exact-size copy
        std::vector<Token>& scratch = thread_local_scratch();
        scratch.clear();
        m_out.code.swap(scratch);
        advance();
    }

    // Must be called once per Parser. The result gets an exact-size copy of the code, and the
    // grown buffer stays in m_out for the destructor to hand back.
    CompiledFormula run()
    {
        if (m_cur.kind == Tk::End)
            throw FormulaError("empty formula", 0);
        parseComparison();
        if (m_cur.kind != Tk::End)
            throw FormulaError("unexpected text after the formula", m_cur.pos);
        CompiledFormula result;
        result.code.assign(m_out.code.begin(), m_out.code.end());
        result.strings = std::move(m_out.strings);
        return result;
    }

private:
    void advance() { m_cur = m_lex.next(); }
    // The operator's length is known where it is written: no strlen on
    // every test of every token.
    template <std::size_t N> bool isOp(const char (&s)[N]) const
    {
        return m_cur.kind == Tk::Op && m_cur.text == QLatin1String(s, qsizetype(N - 1));
    }

    // The flag covers every operator from Add to Percent in enum order, so concatenation,
    // comparisons and the prefix signs are marked too.
    void pushOp(Op op)
    {
        Token t;
        t.op = op;
        if (m_arrayArgs && op >= Op::Add && op <= Op::Percent)
            t.flags = ArrayOperands;
        m_out.code.push_back(t);
    }

    // Only parseComparison, prefix signs, parentheses and calls count depth, which bounds
    // recursion on inputs like "((((...".
    void enter()
    {
        if (++m_depth > 200)
            throw FormulaError("formula nested too deeply", m_cur.pos);
    }

    // Each loop turn emits the right operand's tokens before the operator, so "1=2=3" becomes 1 2
    // = 3 =.
    void parseComparison()
    {
        enter();
        parseConcat();
        for (;;) {
            Op op;
            if (isOp("="))
                op = Op::Eq;
            else if (isOp("<>"))
                op = Op::Ne;
            else if (isOp("<"))
                op = Op::Lt;
            else if (isOp("<="))
                op = Op::Le;
            else if (isOp(">"))
                op = Op::Gt;
            else if (isOp(">="))
                op = Op::Ge;
            else
                break;
            advance();
            parseConcat();
            pushOp(op);
        }
        --m_depth;
    }

    void parseConcat()
    {
        parseAdditive();
        while (isOp("&")) {
            advance();
            parseAdditive();
            pushOp(Op::Concat);
        }
    }

    void parseAdditive()
    {
        parseMultiplicative();
        for (;;) {
            if (isOp("+")) {
                advance();
                parseMultiplicative();
                pushOp(Op::Add);
            } else if (isOp("-")) {
                advance();
                parseMultiplicative();
                pushOp(Op::Sub);
            } else {
                break;
            }
        }
    }

    void parseMultiplicative()
    {
        parsePower();
        for (;;) {
            if (isOp("*")) {
                advance();
                parsePower();
                pushOp(Op::Mul);
            } else if (isOp("/")) {
                advance();
                parsePower();
                pushOp(Op::Div);
            } else {
                break;
            }
        }
    }

    void parsePower()
    {
        parseUnary();
        while (isOp("^")) {
            advance();
            parseUnary();
            pushOp(Op::Pow);
        }
    }

    // Signs nest recursively ("--1" is Neg of Neg of 1), and '%' applies after the primary, so
    // "-50%" is Neg of (50%).
    void parseUnary()
    {
        if (isOp("-") || isOp("+")) {
            enter();
            const bool neg = isOp("-");
            advance();
            parseUnary();
            pushOp(neg ? Op::Neg : Op::Plus);
            --m_depth;
            return;
        }
        parsePrimary();
        while (isOp("%")) {
            advance();
            pushOp(Op::Percent);
        }
    }

    // Without an idByName callback every sheet name is unknown; an id of 0 is taken to mean "no
    // such sheet".
    std::uint32_t resolveSheet(const QString& name, int pos)
    {
        const std::uint32_t id = m_names.idByName ? m_names.idByName(name) : 0;
        if (!id)
            throw FormulaError("unknown sheet '" + name.toStdString() + "'", pos);
        return id;
    }
    std::uint32_t resolveSheet(QStringView name, int pos) { return resolveSheet(name.toString(), pos); }

    // The sheet prefix, when present, was consumed by the caller; this handles the reference
    // itself and an optional ":second" corner, which must be an Ident with no sheet of its own.
    void emitReference(std::uint32_t sheet, bool explicitSheet, QStringView first, int pos)
    {
        RefPart a;
        if (!parseRefPart(first, a))
            throw FormulaError("bad reference", pos);
        Token t;
        t.op = Op::Ref;
        t.sheet = sheet;
        t.flags = explicitSheet ? ExplicitSheet : 0;
        t.r1 = t.r2 = a.row;
        t.c1 = t.c2 = a.col;
        if (a.rowAbs)
            t.flags |= Row1Abs | Row2Abs;
        if (a.colAbs)
            t.flags |= Col1Abs | Col2Abs;
        if (m_cur.kind == Tk::Colon) {
            advance();
            if (m_cur.kind != Tk::Ident)
                throw FormulaError("bad range", m_cur.pos);
            RefPart b;
            if (!parseRefPart(m_cur.text, b))
                throw FormulaError("bad range", m_cur.pos);
            advance();
            t.op = Op::Area;
            // Until now the single cell's marks were copied to both corners; the second corner's
            // marks come only from the text after ':'.
            t.flags &= ~(Row2Abs | Col2Abs);
            if (b.rowAbs)
                t.flags |= Row2Abs;
            if (b.colAbs)
                t.flags |= Col2Abs;
            t.r2 = b.row;
            t.c2 = b.col;
            normaliseCorners(t);
        }
        m_out.code.push_back(t);
    }

    // Dispatches on the current lexeme to emit exactly one operand's tokens.
    void parsePrimary()
    {
        // Copied before advancing, since advance overwrites m_cur; its text view stays valid
        // because it points into the formula text.
        const Lexeme l = m_cur;
        switch (l.kind) {
        case Tk::Num: {
            advance();
            Token t;
            t.op = Op::Num;
            t.num = l.num;
            m_out.code.push_back(t);
            return;
        }
        case Tk::Str: {
            advance();
            Token t;
            t.op = Op::Str;
            t.a = int(m_out.strings.size());
            m_out.strings.push_back(l.owned);
            m_out.code.push_back(t);
            return;
        }
        case Tk::Err: {
            advance();
            Token t;
            t.op = Op::Err;
            t.a = int(errorFromText(l.text.toString()));
            m_out.code.push_back(t);
            return;
        }
        case Tk::LParen: {
            enter();
            advance();
            parseComparison();
            if (m_cur.kind != Tk::RParen)
                throw FormulaError("missing ')'", m_cur.pos);
            advance();
            pushOp(Op::Paren);
            --m_depth;
            return;
        }
        case Tk::QuotedSheet: {
            const std::uint32_t id = resolveSheet(l.owned, l.pos);
            advance();
            if (m_cur.kind != Tk::Ident)
                throw FormulaError("reference expected after the sheet name", m_cur.pos);
            const QStringView ref = m_cur.text;
            const int pos = m_cur.pos;
            advance();
            emitReference(id, true, ref, pos);
            return;
        }
        case Tk::Ident: {
            advance();
            // "Name!A1": the sheet is resolved before the reference is read, so an unknown sheet
            // is reported at the name's position.
            if (m_cur.kind == Tk::Bang) {
                const std::uint32_t id = resolveSheet(l.text, l.pos);
                advance();
                if (m_cur.kind != Tk::Ident)
                    throw FormulaError("reference expected after the sheet name", m_cur.pos);
                const QStringView ref = m_cur.text;
                const int pos = m_cur.pos;
                advance();
                emitReference(id, true, ref, pos);
                return;
            }
            // A name is a call only when '(' follows with no whitespace between them.
            if (m_cur.kind == Tk::LParen && !m_cur.spaceBefore) {
                parseCall(l);
                return;
            }
            // TRUE and FALSE become constants only when not called, so "TRUE()" still goes to
            // parseCall.
            if (l.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
                l.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                Token t;
                t.op = Op::Bool;
                t.a = l.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
                m_out.code.push_back(t);
                return;
            }
            // Anything that is not a well-formed reference is an unknown name here, which also
            // covers invalid references like "A0".
            RefPart probe;
            if (!parseRefPart(l.text, probe))
                throw FormulaError("unknown name '" + l.text.toString().toStdString() + "'", l.pos);
            emitReference(m_host, false, l.text, l.pos);
            return;
        }
        default:
            throw FormulaError("value expected", l.pos);
        }
    }

    // Arguments are emitted in order and followed by one Func token carrying their count.
    void parseCall(const Lexeme& name)
    {
        enter();
        advance(); // '('
        // only SUMPRODUCT's own operands work on whole arrays; functions
        // nested in them take single values as everywhere else
        const bool outerArrays = m_arrayArgs;
        // Every nested call replaces the flag for its own arguments; the outer value comes back
        // after ')'.
        m_arrayArgs = name.text.compare(QLatin1String("SUMPRODUCT"), Qt::CaseInsensitive) == 0;
        int argc = 0;
        if (m_cur.kind == Tk::RParen) {
            advance();
        } else {
            for (;;) {
                // An empty slot emits Missing: "IF(A1,,2)" gives A1, Missing, 2 and argc 3, and
                // "F(1,)" ends with a Missing as its second argument.
                if (m_cur.kind == Tk::Sep || m_cur.kind == Tk::RParen) {
                    pushOp(Op::Missing);
                } else {
                    parseComparison();
                }
                ++argc;
                if (argc > 255)
                    throw FormulaError("too many arguments", m_cur.pos);
                if (m_cur.kind == Tk::Sep) {
                    advance();
                    continue;
                }
                if (m_cur.kind == Tk::RParen) {
                    advance();
                    break;
                }
                throw FormulaError("missing ')'", m_cur.pos);
            }
        }
        m_arrayArgs = outerArrays;
        Token t;
        t.op = Op::Func;
        t.argc = std::uint16_t(argc);
        // Unknown names still compile; their text goes to strings with its index in r1, and the
        // argument count is not checked.
        t.a = functionId(name.text.toString());
        if (t.a < 0) {
            // kept so that the text shows again; evaluates to #NAME?
            t.r1 = int(m_out.strings.size());
            m_out.strings.push_back(name.text.toString());
        } else {
            const FunctionInfo& fi = functionInfo(t.a);
            // Known functions throw at compile time when the count is outside the limits in their
            // FunctionInfo.
            if (argc < fi.minArgs || argc > fi.maxArgs)
                throw FormulaError("wrong number of arguments for " + name.text.toString().toStdString(), name.pos);
        }
        m_out.code.push_back(t);
        --m_depth;
    }

public:
    // Runs during unwinding too when run throws, so the grown buffer returns to the thread either
    // way.
    ~Parser()
    {
        thread_local_scratch().swap(m_out.code);
    }

private:
    static std::vector<Token>& thread_local_scratch();

    Lexer m_lex;
    Lexeme m_cur;
    std::uint32_t m_host;
    const SheetNames& m_names;
    CompiledFormula m_out;
    int m_depth = 0;
    bool m_arrayArgs = false;
};

// One buffer per thread, so parses on different threads never share it.
std::vector<Token>& Parser::thread_local_scratch()
{
    thread_local std::vector<Token> scratch;
    return scratch;
}

// Example: row 5, col 3, with both absolute, gives "$C$5", using columnLetters for the letters.
QString refText(int row, int col, bool rowAbs, bool colAbs)
{
    QString s;
    if (colAbs)
        s += u'$';
    s += columnLetters(col);
    if (rowAbs)
        s += u'$';
    s += QString::number(row);
    return s;
}

const char* opText(Op op)
{
    switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    case Op::Pow: return "^";
    case Op::Concat: return "&";
    case Op::Eq: return "=";
    case Op::Ne: return "<>";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
    default: return "";
    }
}

} // namespace

// A name stays bare only if it would lex as a single identifier and could not read as a cell or a
// boolean; "AB12" and "true" are quoted although their characters are plain.
QString quoteSheetName(const QString& name)
{
    bool plain = !name.isEmpty() && (name[0].isLetter() || name[0] == u'_');
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.'))
            plain = false;
    if (plain) {
        // a name that reads as a cell reference must be quoted too
        RefPart probe;
        if (parseRefPart(name, probe) || name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            plain = false;
    }
    if (plain)
        return name;
    QString q = name;
    // Inner quotes are doubled, the form the lexer's quoted-name rule undoes: "It's" becomes
    // 'It''s'.
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// Texts over 8192 characters are refused before lexing, with the limit itself as the position.
CompiledFormula compileFormula(const QString& text, std::uint32_t hostSheet, const SheetNames& names,
                               CompileOptions options)
{
    if (text.size() > 8192)
        throw FormulaError("formula too long", 8192);
    Parser p(text, hostSheet, names, options);
    return p.run();
}

// Replays the code on a string stack: each operand pushes its text and each operator pops its
// operands. User parentheses survive as Paren tokens, so no precedence rules are needed to rebuild
// the text.
QString decompileFormula(const CompiledFormula& f, std::uint32_t hostSheet, const SheetNames& names)
{
    std::vector<QString> st;
    // Popping an empty stack yields an empty string instead of failing.
    auto pop = [&st]() {
        QString s = st.empty() ? QString() : std::move(st.back());
        if (!st.empty())
            st.pop_back();
        return s;
    };
    for (const Token& t : f.code) {
        switch (t.op) {
        case Op::Num:
            st.push_back(invariantNumber(t.num));
            break;
        case Op::Str: {
            QString s = f.strings[std::size_t(t.a)];
            s.replace(u'"', QStringLiteral("\"\""));
            st.push_back(u'"' + s + u'"');
            break;
        }
        case Op::Bool:
            st.push_back(t.a ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            break;
        case Op::Err:
            st.push_back(errorText(ErrorCode(t.a)));
            break;
        case Op::Ref:
        case Op::Area: {
            QString prefix;
            // A reference whose sheet is gone or whose start lies off the sheet prints as #REF!.
            if (t.sheet == 0 || t.r1 < 1 || t.c1 < 1) {
                st.push_back(QStringLiteral("#REF!"));
                break;
            }
            // The prefix is written when the text named a sheet or when the sheet differs from the
            // one the text is produced for.
            if ((t.flags & ExplicitSheet) || t.sheet != hostSheet) {
                const QString name = names.nameById ? names.nameById(t.sheet) : QString();
                if (name.isEmpty()) {
                    st.push_back(QStringLiteral("#REF!"));
                    break;
                }
                prefix = quoteSheetName(name) + u'!';
            }
            QString s = prefix + refText(t.r1, t.c1, t.flags & Row1Abs, t.flags & Col1Abs);
            if (t.op == Op::Area)
                s += u':' + refText(t.r2, t.c2, t.flags & Row2Abs, t.flags & Col2Abs);
            st.push_back(s);
            break;
        }
        case Op::Func: {
            // Arguments were pushed first to last, so they are popped in reverse into their slots.
            std::vector<QString> args(t.argc);
            for (int i = t.argc - 1; i >= 0; --i)
                args[std::size_t(i)] = pop();
            QString s = t.a >= 0 ? QString::fromLatin1(functionInfo(t.a).name) : f.strings[std::size_t(t.r1)];
            s += u'(';
            for (int i = 0; i < t.argc; ++i) {
                if (i)
                    s += u',';
                s += args[std::size_t(i)];
            }
            s += u')';
            st.push_back(s);
            break;
        }
        case Op::Neg:
            st.push_back(u'-' + pop());
            break;
        case Op::Plus:
            st.push_back(u'+' + pop());
            break;
        case Op::Percent:
            st.push_back(pop() + u'%');
            break;
        case Op::Paren:
            st.push_back(u'(' + pop() + u')');
            break;
        // An empty string, so "IF(A1,,2)" prints back with the empty slot between its commas.
        case Op::Missing:
            st.push_back(QString());
            break;
        // Binary operators: the right operand is on top, so b is popped before a.
        default: {
            QString b = pop();
            QString a = pop();
            st.push_back(a + QLatin1String(opText(t.op)) + b);
            break;
        }
        }
    }
    return pop();
}

namespace {

// Writes v in decimal, with '-' when negative, as UTF-16 code units with no terminator, and
// returns the position after the last one.
char16_t* putInt(char16_t* out, int v)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    for (const char* p = buf; p < r.ptr; ++p)
        *out++ = char16_t(*p);
    return out;
}

// The lexer's character classes, answered without a table look-up for ASCII.
bool identStartAt(char16_t c)
{
    // For ASCII the answers match QChar::isLetter and isLetterOrNumber, so only other characters
    // go to QChar.
    if (c < 128)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' || c == u'\\';
    return isIdentStart(QChar(c));
}

bool identCharAt(char16_t c)
{
    if (c < 128)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               c == u'.' || c == u'$' || c == u'\\';
    return isIdentChar(QChar(c));
}

} // namespace

// Scans raw text without compiling it; fails only on an unclosed quote. Example: "B2*2" at row 2,
// col 3 and "B3*2" at row 3, col 3 both key their reference as \1c-1r0\2, so the keys match.
bool relativeFormulaKey(const QString& text, int row, int col, QString& key)
{
    const int n = int(text.size());
    // a reference of two characters grows to at most 2 + 2 * 11 + 2
    key.resize(qsizetype(n) * 14 + 16);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    auto copy = [&](int from, int to) {
        std::memcpy(out, in + from, std::size_t(to - from) * sizeof(char16_t));
        out += to - from;
    };
    auto isDigitAt = [&](int k) { return k < n && in[k] >= u'0' && in[k] <= u'9'; };
    int i = 0;
    while (i < n) {
        const char16_t c = in[i];
        // String literals and quoted sheet names are copied unchanged, so text inside them is
        // never taken as a reference.
        if (c == u'"' || c == u'\'') {
            int j = i + 1;
            while (j < n && in[j] != c)
                ++j;
            if (j >= n)
                return false;
            copy(i, j + 1);
            i = j + 1;
            continue;
        }
        // Whole numbers are copied first so that the "E5" in "1E5" is not read as a cell
        // reference.
        if (isDigitAt(i) || (c == u'.' && isDigitAt(i + 1))) {
            // a number, read as the lexer reads it
            const int start = i;
            while (isDigitAt(i))
                ++i;
            if (i < n && in[i] == u'.') {
                ++i;
                while (isDigitAt(i))
                    ++i;
            }
            if (i < n && (in[i] == u'e' || in[i] == u'E')) {
                int j = i + 1;
                if (j < n && (in[j] == u'+' || in[j] == u'-'))
                    ++j;
                if (isDigitAt(j)) {
                    while (isDigitAt(j))
                        ++j;
                    i = j;
                }
            }
            copy(start, i);
            continue;
        }
        if (identStartAt(c)) {
            int j = i;
            while (j < n && identCharAt(in[j]))
                ++j;
            const QStringView id = QStringView(text).mid(i, j - i);
            int k = j;
            while (k < n && (in[k] == u' ' || in[k] == u'\n' || in[k] == u'\r' || in[k] == u'\t'))
                ++k;
            RefPart p;
            // Identifiers before '(' or '!', even with whitespace between, are function or sheet
            // names and are copied as they are; everything else that parses as a reference is
            // rewritten.
            if ((k < n && (in[k] == u'(' || in[k] == u'!')) || !parseRefPart(id, p)) {
                copy(i, j);
            } else {
                *out++ = 1;
                *out++ = p.colAbs ? u'C' : u'c';
                // Relative parts are stored as offsets from the given cell, absolute ones as their
                // value: "$B3" at row 2 gives C2 and r1. Upper and lower case keep the two kinds
                // apart.
                out = putInt(out, p.colAbs ? p.col : p.col - col);
                *out++ = p.rowAbs ? u'R' : u'r';
                out = putInt(out, p.rowAbs ? p.row : p.row - row);
                *out++ = 2;
            }
            i = j;
            continue;
        }
        *out++ = in[i++];
    }
    key.resize(out - reinterpret_cast<char16_t*>(key.data()));
    return true;
}

// Each reference part without '$' moves by the offset; absolute parts stay.
void offsetRelativeRefs(CompiledFormula& f, int dRow, int dCol)
{
    for (Token& t : f.code) {
        if (t.op != Op::Ref && t.op != Op::Area)
            continue;
        if (!(t.flags & Row1Abs))
            t.r1 += dRow;
        if (!(t.flags & Row2Abs))
            t.r2 += dRow;
        if (!(t.flags & Col1Abs))
            t.c1 += dCol;
        if (!(t.flags & Col2Abs))
            t.c2 += dCol;
        // Any corner off the sheet turns the whole token into #REF!. An Err token pushes one value
        // just like a Ref or Area, so the stack shape of the code is unchanged.
        if (t.r1 < 1 || t.c1 < 1 || t.r2 > kMaxRows || t.c2 > kMaxCols || t.r2 < 1 || t.c2 < 1 ||
            t.r1 > kMaxRows || t.c1 > kMaxCols) {
            // A fresh token, so the old sheet, corners and flags go too.
            Token e;
            e.op = Op::Err;
            e.a = int(ErrorCode::Ref);
            t = e;
            continue;
        }
        // one corner fixed and the other moved past it ("A1:A$3" copied
        // five rows down reads A$3:A6)
        normaliseCorners(t);
    }
}

} // namespace bv::sheet
