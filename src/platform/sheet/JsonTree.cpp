/*
 * Parses a JSON document in one recursive pass into a flat vector of Node records owned by Tree.
 * Each container links its children through first and next indices, and strings and keys are kept
 * only as byte offsets into the stored text. Parser moves a raw cursor over the bytes and reports
 * the first problem by throwing Failure, which Tree::parse catches, clears the nodes and turns
 * into a message and a byte offset. Value, Object and Array are small handles made of a Tree
 * pointer and a node index, with -1 meaning undefined. They read nodes through Tree's private text
 * and same helpers, decoding escapes only when a string is asked for, and the root is node 0
 * because it is the first node pushed.
 */
#include "platform/sheet/JsonTree.h"

#include <QByteArrayView>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace bv::sheet::json {

namespace {

// Depth is 0 for the top value and each '{' or '[' adds one, so 64 nested containers pass and a
// 65th fails; this bounds the recursion through value, array and object.
constexpr int kMaxDepth = 64;
// Larger objects (the cell table, column maps) are checked for repeated
// entries by their reader, which knows when two spellings mean one entry.
constexpr int kMaxCheckedMembers = 64;

// Thrown from anywhere inside Parser to unwind the whole recursion at once; pos is the byte offset
// from the start of the text that goes with the message.
struct Failure {
    const char* what;
    qsizetype pos;
};

// Reads the bytes from m_p up to m_end and appends nodes to the caller's vector; m_begin stays at
// the text start, so every position stored in a node or a Failure is an offset from it.
class Parser {
public:
    Parser(const QByteArray& text, std::vector<Node>& nodes)
        : m_p(text.constData()), m_end(text.constData() + text.size()), m_begin(text.constData()), m_nodes(nodes)
    {
    }

    // The text must hold exactly one value with only JSON whitespace around it, so any byte left
    // over after it fails.
    void document()
    {
        skipSpace();
        value(0);
        skipSpace();
        if (m_p != m_end)
            fail("conteúdo após o fim do documento");
    }

private:
    [[noreturn]] void fail(const char* what) { throw Failure{what, m_p - m_begin}; }

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // Returns the index rather than a reference: emplace_back may reallocate m_nodes, so a
    // reference kept while a nested value is parsed could dangle.
    int newNode(Node::Type t)
    {
        m_nodes.emplace_back();
        m_nodes.back().type = t;
        return int(m_nodes.size() - 1);
    }

    // When fewer bytes remain than the word has, it fails without reading past m_end; the byte
    // after the word is left for the caller's next check to reject.
    bool literal(const char* word)
    {
        const auto n = qsizetype(std::strlen(word));
        if (m_end - m_p < n || std::memcmp(m_p, word, std::size_t(n)) != 0)
            return false;
        m_p += n;
        return true;
    }

    // The bytes of a string between its quotes; m_p on the opening quote.
    void string(std::int32_t& pos, std::int32_t& len, bool& escaped)
    {
        // Steps over the opening quote, so start is the first content byte.
        ++m_p;
        const char* start = m_p;
        escaped = false;
        // Each pass scans plain bytes, then handles the byte that stopped the scan: a closing
        // quote ends the loop, the end of text or a control byte fails, and a backslash is
        // validated as an escape.
        for (;;) {
            // plain characters in bulk: all but quote, backslash and controls
            while (m_p < m_end && static_cast<unsigned char>(*m_p) >= 0x20 && *m_p != '"' && *m_p != '\\')
                ++m_p;
            if (m_p == m_end)
                fail("texto sem fim");
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"')
                break;
            if (c < 0x20)
                fail("caractere de controle em um texto");
            if (c == '\\') {
                // Escapes are only validated here; escaped tells readers to run decode when the
                // text is asked for.
                escaped = true;
                ++m_p;
                if (m_p == m_end)
                    fail("texto sem fim");
                const char e = *m_p;
                if (e == 'u') {
                    if (m_end - m_p < 5)
                        fail("escape \\u incompleto");
                    for (int i = 1; i <= 4; ++i)
                        if (!std::isxdigit(static_cast<unsigned char>(m_p[i])))
                            fail("escape \\u inválido");
                    m_p += 4;
                } else if (!std::strchr("\"\\/bfnrt", e) || e == 0) {
                    fail("escape inválido");
                }
            }
            // Steps past the escape letter, or the last hex digit, and returns to the bulk scan.
            ++m_p;
        }
        // pos and len cover only the raw bytes inside the quotes; e.g. for "ab" starting at offset
        // 10, pos is 11 and len 2, and m_p ends just after the closing quote. The 32-bit casts
        // hold because Tree::parse refuses longer texts.
        pos = std::int32_t(start - m_begin);
        len = std::int32_t(m_p - start);
        ++m_p;
    }

    // Checks the JSON grammar by hand (optional minus, integer part, optional fraction and
    // exponent, each needing at least one digit) and only then converts the same span with
    // from_chars.
    void number(Node& n)
    {
        const char* start = m_p;
        if (m_p < m_end && *m_p == '-')
            ++m_p;
        auto digits = [this] {
            const char* d = m_p;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
            return m_p - d;
        };
        const char* intStart = m_p;
        const auto intDigits = digits();
        // A lone 0 is allowed but not a leading zero before more digits: "0" and "0.5" pass, "01"
        // fails, and "-" alone has no digits and fails.
        if (intDigits == 0 || (intDigits > 1 && *intStart == '0'))
            fail("número inválido");
        if (m_p < m_end && *m_p == '.') {
            ++m_p;
            if (digits() == 0)
                fail("número inválido");
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (digits() == 0)
                fail("número inválido");
        }
        double d = 0;
        // from_chars must consume exactly the span checked above; a value beyond double range such
        // as 1e400 gives an error code, and a result that is not finite is refused as well.
        const auto r = std::from_chars(start, m_p, d);
        if (r.ec != std::errc() || r.ptr != m_p || !std::isfinite(d))
            fail("número fora do intervalo");
        n.number = d;
    }

    // Dispatches on the first byte, and each branch returns the index of the node it made; a
    // container gets depth + 1, so the limit counts open containers.
    int value(int depth)
    {
        if (m_p == m_end)
            fail("documento incompleto");
        switch (*m_p) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"': {
            const int n = newNode(Node::String);
            Node& node = m_nodes[std::size_t(n)];
            string(node.textPos, node.textLen, node.escaped);
            return n;
        }
        case 't':
        case 'f': {
            const bool b = *m_p == 't';
            if (!literal(b ? "true" : "false"))
                fail("valor inválido");
            const int n = newNode(Node::Bool);
            m_nodes[std::size_t(n)].boolean = b;
            return n;
        }
        case 'n':
            if (!literal("null"))
                fail("valor inválido");
            return newNode(Node::Null);
        default:
            // A number must start with '-' or a digit; a leading '+' or '.' falls to the failure
            // below.
            if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9')) {
                const int n = newNode(Node::Number);
                number(m_nodes[std::size_t(n)]);
                return n;
            }
            fail("valor inválido");
        }
    }

    // The Array node is made before its children, so its index precedes theirs. count is written
    // only after the closing bracket, and an empty array keeps first at -1 and count at 0.
    int array(int depth)
    {
        if (depth > kMaxDepth)
            fail("aninhamento profundo demais");
        const int n = newNode(Node::Array);
        ++m_p;
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return n;
        }
        int last = -1, count = 0;
        for (;;) {
            skipSpace();
            const int child = value(depth);
            link(n, last, child);
            last = child;
            ++count;
            skipSpace();
            if (m_p == m_end)
                fail("lista sem fim");
            // After a comma another value must follow, so a trailing comma as in [1,] fails inside
            // value at the ']'.
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p != ']')
                fail("esperava ',' ou ']'");
            ++m_p;
            break;
        }
        m_nodes[std::size_t(n)].count = count;
        return n;
    }

    // Works like array, but each member is a key string, a colon and a value; the key's offsets
    // are stored on the value's own node, so an object's children carry their names.
    int object(int depth)
    {
        if (depth > kMaxDepth)
            fail("aninhamento profundo demais");
        const int n = newNode(Node::Object);
        ++m_p;
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return n;
        }
        int last = -1, count = 0;
        for (;;) {
            skipSpace();
            if (m_p == m_end || *m_p != '"')
                fail("esperava o nome de um campo");
            // Offset of this key's opening quote; when the closing brace follows this member, it
            // is the one passed to checkUniqueKeys and reported with a repeated key.
            const qsizetype keyAt = m_p - m_begin;
            std::int32_t kp, kl;
            bool ke;
            string(kp, kl, ke);
            skipSpace();
            if (m_p == m_end || *m_p != ':')
                fail("esperava ':'");
            ++m_p;
            skipSpace();
            const int child = value(depth);
            // Taken only after value returns, because parsing the value may have grown and moved
            // m_nodes.
            Node& c = m_nodes[std::size_t(child)];
            c.keyPos = kp;
            c.keyLen = kl;
            c.keyEscaped = ke;
            link(n, last, child);
            last = child;
            ++count;
            skipSpace();
            if (m_p == m_end)
                fail("objeto sem fim");
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p != '}')
                fail("esperava ',' ou '}'");
            ++m_p;
            // count must be set first, since checkUniqueKeys reads it; an empty object returns
            // earlier and is never checked.
            m_nodes[std::size_t(n)].count = count;
            checkUniqueKeys(n, keyAt);
            break;
        }
        return n;
    }

    // The first child goes in the parent's first field and each later one in the previous
    // sibling's next, so members stay in text order without a tail field in Node.
    void link(int parent, int last, int child)
    {
        if (last < 0)
            m_nodes[std::size_t(parent)].first = child;
        else
            m_nodes[std::size_t(last)].next = child;
    }

    // Escaped keys are decoded and turned back into UTF-8, so two spellings of one name compare
    // equal as bytes; plain keys are taken as they stand.
    QByteArray decodedKey(const Node& c) const
    {
        return c.keyEscaped ? decode(m_begin + c.keyPos, c.keyLen).toUtf8() : QByteArray(m_begin + c.keyPos, c.keyLen);
    }

    // If any key holds an escape, every key is decoded into owned so all compare in one form;
    // otherwise the views point straight into the text. Sorting puts equal keys side by side, so
    // one adjacent_find finds a repeat: keys b, a, b sort to a, b, b and fail.
    void checkUniqueKeys(int obj, qsizetype firstKeyAt)
    {
        const Node& o = m_nodes[std::size_t(obj)];
        if (o.count > kMaxCheckedMembers)
            return;
        bool anyEscaped = false;
        std::vector<QByteArrayView> keys;
        std::vector<QByteArray> owned;
        keys.reserve(std::size_t(o.count));
        for (int c = o.first; c >= 0; c = m_nodes[std::size_t(c)].next)
            anyEscaped = anyEscaped || m_nodes[std::size_t(c)].keyEscaped;
        if (anyEscaped)
            owned.reserve(std::size_t(o.count));
        for (int c = o.first; c >= 0; c = m_nodes[std::size_t(c)].next) {
            const Node& child = m_nodes[std::size_t(c)];
            if (anyEscaped) {
                owned.push_back(decodedKey(child));
                keys.emplace_back(owned.back());
            } else {
                keys.emplace_back(m_begin + child.keyPos, child.keyLen);
            }
        }
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
            throw Failure{"campo repetido em um objeto", firstKeyAt};
    }

public:
    static QString decode(const char* p, int len)
    {
        QString out;
        out.reserve(len);
        const char* end = p + len;
        const char* run = p;
        auto flush = [&](const char* upTo) {
            if (upTo > run)
                out += QString::fromUtf8(run, upTo - run);
        };
        while (p < end) {
            if (*p != '\\') {
                ++p;
                continue;
            }
            flush(p);
            const char e = p[1];
            p += 2;
            switch (e) {
            case 'b': out += QChar(u'\b'); break;
            case 'f': out += QChar(u'\f'); break;
            case 'n': out += QChar(u'\n'); break;
            case 'r': out += QChar(u'\r'); break;
            case 't': out += QChar(u'\t'); break;
            case 'u': {
                const QByteArray hex(p, 4);
                out += QChar(char16_t(hex.toUShort(nullptr, 16)));
                p += 4;
                break;
            }
            default: out += QChar(QLatin1Char(e)); break;
            }
            run = p;
        }
        flush(end);
        return out;
    }

private:
    const char* m_p;
    const char* m_end;
    const char* m_begin;
    std::vector<Node>& m_nodes;
};

} // namespace

// The earlier tree is cleared first, so after any failure root() is undefined.
bool Tree::parse(const QByteArray& text, QString& error, qsizetype& errorPos)
{
    m_nodes.clear();
    if (text.size() > std::numeric_limits<std::int32_t>::max()) {
        // positions in the tree are 32-bit
        error = QStringLiteral("documento grande demais");
        errorPos = 0;
        return false;
    }
    // Nodes hold only offsets, so the tree keeps the text and the Parser reads m_text, the buffer
    // those offsets index into.
    m_text = text;
    // Reserves one node per 16 bytes to cut reallocations; the vector still grows beyond that when
    // needed.
    m_nodes.reserve(std::size_t(text.size() / 16));
    try {
        Parser(m_text, m_nodes).document();
    } catch (const Failure& f) {
        // Drops the nodes of the partial parse, so a failed parse leaves no root.
        m_nodes.clear();
        error = QString::fromUtf8(f.what);
        errorPos = f.pos;
        return false;
    }
    return true;
}

// Plain strings convert straight from UTF-8; escaped ones go through Parser::decode.
QString Tree::text(int pos, int len, bool escaped) const
{
    const char* p = m_text.constData() + pos;
    return escaped ? Parser::decode(p, len) : QString::fromUtf8(p, len);
}

// Unescaped bytes are compared directly with the key, length first; escaped ones are decoded and
// compared as QStrings.
bool Tree::same(int pos, int len, bool escaped, QLatin1String key) const
{
    if (escaped)
        return text(pos, len, true) == key;
    return len == key.size() && std::memcmp(m_text.constData() + pos, key.data(), std::size_t(len)) == 0;
}

// An undefined value has index -1 and no node, so every isX test answers false for it.
bool Value::is(Node::Type t) const { return m_n >= 0 && m_t->m_nodes[std::size_t(m_n)].type == t; }

double Value::toDouble(double def) const { return isDouble() ? m_t->m_nodes[std::size_t(m_n)].number : def; }

bool Value::toBool(bool def) const { return isBool() ? m_t->m_nodes[std::size_t(m_n)].boolean : def; }

// Anything but a string gives an empty QString.
QString Value::toString() const
{
    if (!isString())
        return {};
    const Node& n = m_t->m_nodes[std::size_t(m_n)];
    return m_t->text(n.textPos, n.textLen, n.escaped);
}

// Non-objects give a default Object with index -1, whose size is 0 and whose begin equals end.
Object Value::toObject() const { return isObject() ? Object(m_t, m_n) : Object(); }

Array Value::toArray() const { return isArray() ? Array(m_t, m_n) : Array(); }

// The key is decoded again on each call.
QString Object::const_iterator::key() const
{
    const Node& n = m_t->m_nodes[std::size_t(m_n)];
    return m_t->text(n.keyPos, n.keyLen, n.keyEscaped);
}

bool Object::const_iterator::keyIs(const char* k) const
{
    const Node& n = m_t->m_nodes[std::size_t(m_n)];
    return m_t->same(n.keyPos, n.keyLen, n.keyEscaped, QLatin1String(k));
}

// The last member's next is -1, which equals end().
Object::const_iterator& Object::const_iterator::operator++()
{
    m_n = m_t->m_nodes[std::size_t(m_n)].next;
    return *this;
}

Object::const_iterator Object::begin() const
{
    return const_iterator(m_t, m_n < 0 ? -1 : m_t->m_nodes[std::size_t(m_n)].first);
}

// Walks the members in text order and returns the first whose key matches, so with repeated keys
// (possible only in objects past kMaxCheckedMembers) the earliest wins.
Value Object::value(QLatin1String key) const
{
    if (m_n < 0)
        return {};
    for (int c = m_t->m_nodes[std::size_t(m_n)].first; c >= 0; c = m_t->m_nodes[std::size_t(c)].next) {
        const Node& n = m_t->m_nodes[std::size_t(c)];
        if (m_t->same(n.keyPos, n.keyLen, n.keyEscaped, key))
            return Value(m_t, c);
    }
    return {};
}

int Object::size() const { return m_n < 0 ? 0 : m_t->m_nodes[std::size_t(m_n)].count; }

// Copies the child indices once so operator[] needs no walk along the sibling list; n must be an
// array node, which Value::toArray checks before calling.
Array::Array(const Tree* t, int n) : m_t(t)
{
    m_items.reserve(std::size_t(t->m_nodes[std::size_t(n)].count));
    for (int c = t->m_nodes[std::size_t(n)].first; c >= 0; c = t->m_nodes[std::size_t(c)].next)
        m_items.push_back(c);
}

} // namespace bv::sheet::json
