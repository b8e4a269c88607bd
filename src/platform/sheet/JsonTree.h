#pragma once
// A compact, read-only JSON tree for the workbook file: one pass over the
// bytes builds a flat table of nodes that point back into the text, so
// that strings are decoded only when asked for. The small value, object
// and array views offer what the loader needs.
#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <cstdint>
#include <vector>

namespace bv::sheet::json {

struct Node {
    enum Type : std::uint8_t { Null, Bool, Number, String, Array, Object };
    Type type = Null;
    bool boolean = false;
    bool escaped = false;     // String: holds escapes to decode
    bool keyEscaped = false;  // member of an object: its key holds escapes
    std::int32_t next = -1;   // next sibling in the parent
    std::int32_t first = -1;  // Array/Object: first child
    std::int32_t count = 0;   // Array/Object: children
    std::int32_t textPos = 0; // String: bytes between the quotes
    std::int32_t textLen = 0;
    std::int32_t keyPos = 0; // member of an object: its key, between the quotes
    std::int32_t keyLen = 0;
    double number = 0;
};

class Tree;
class Object;
class Array;

class Value {
public:
    enum UndefinedTag { Undefined };
    Value(UndefinedTag = Undefined) {}
    Value(const Tree* t, int n) : m_t(t), m_n(n) {}
    bool isUndefined() const { return m_n < 0; }
    bool isDouble() const { return is(Node::Number); }
    bool isString() const { return is(Node::String); }
    bool isBool() const { return is(Node::Bool); }
    bool isObject() const { return is(Node::Object); }
    bool isArray() const { return is(Node::Array); }
    double toDouble(double def = 0) const;
    bool toBool(bool def = false) const;
    QString toString() const;
    Object toObject() const;
    Array toArray() const;

private:
    bool is(Node::Type t) const;
    const Tree* m_t = nullptr;
    int m_n = -1;
};

class Object {
public:
    Object() = default;
    Object(const Tree* t, int n) : m_t(t), m_n(n) {}
    class const_iterator {
    public:
        const_iterator(const Tree* t, int n) : m_t(t), m_n(n) {}
        QString key() const;
        // whether the key is exactly `k` (plain ASCII)
        bool keyIs(const char* k) const;
        Value value() const { return Value(m_t, m_n); }
        const_iterator& operator++();
        bool operator!=(const const_iterator& o) const { return m_n != o.m_n; }
        bool operator==(const const_iterator& o) const { return m_n == o.m_n; }

    private:
        const Tree* m_t;
        int m_n;
    };
    const_iterator begin() const;
    const_iterator end() const { return const_iterator(m_t, -1); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    // The member of that name, undefined when there is none.
    Value value(QLatin1String key) const;
    int size() const;
    bool isEmpty() const { return size() == 0; }

private:
    const Tree* m_t = nullptr;
    int m_n = -1;
};

class Array {
public:
    Array() = default;
    Array(const Tree* t, int n);
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    Value operator[](int i) const { return Value(m_t, m_items[std::size_t(i)]); }
    class const_iterator {
    public:
        const_iterator(const Array* a, int i) : m_a(a), m_i(i) {}
        Value operator*() const { return (*m_a)[m_i]; }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        const Array* m_a;
        int m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    const Tree* m_t = nullptr;
    std::vector<int> m_items;
};

class Tree {
public:
    // Reads the whole text. On failure answers false and tells the byte
    // offset and what was wrong (in Portuguese); repeated keys in an
    // object of up to 64 members, control characters in strings, numbers
    // out of range, nesting deeper than 64 and anything after the document
    // are refused.
    bool parse(const QByteArray& text, QString& error, qsizetype& errorPos);
    Value root() const { return m_nodes.empty() ? Value() : Value(this, 0); }

private:
    friend class Value;
    friend class Object;
    friend class Array;
    QString text(int pos, int len, bool escaped) const;
    bool same(int pos, int len, bool escaped, QLatin1String key) const;

    QByteArray m_text;
    std::vector<Node> m_nodes;
};

} // namespace bv::sheet::json
