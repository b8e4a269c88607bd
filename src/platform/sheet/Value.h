#pragma once
// Typed cell values of the workbook engine.
#include <QString>
#include <cstdint>

namespace bv::sheet {

enum class ErrorCode : std::uint8_t { None = 0, Null, Div0, Value, Ref, Name, Num, NA };

enum class ValueType : std::uint8_t { Empty, Number, Text, Boolean, Error };

// The longest text a cell holds, as in the common spreadsheet programs.
// Longer texts written into a cell are cut there; a formula whose text
// result would be longer gives #VALUE!.
inline constexpr int kMaxTextLength = 32767;

// "#DIV/0!" and so on; "" for ErrorCode::None.
QString errorText(ErrorCode e);
// The error named by the text (case-insensitive), or ErrorCode::None.
ErrorCode errorFromText(const QString& text);

// A text of blanks only (or none): what trimming would leave empty, told
// without building the trimmed copy.
bool isBlankText(const QString& text);

struct Value {
    ValueType type = ValueType::Empty;
    ErrorCode error = ErrorCode::None;
    bool boolean = false;
    double number = 0.0;
    QString text;

    static Value empty() { return {}; }
    static Value fromNumber(double d)
    {
        Value v;
        v.type = ValueType::Number;
        v.number = d;
        return v;
    }
    static Value fromText(const QString& s)
    {
        Value v;
        v.type = ValueType::Text;
        v.text = s;
        return v;
    }
    static Value fromBool(bool b)
    {
        Value v;
        v.type = ValueType::Boolean;
        v.boolean = b;
        return v;
    }
    static Value fromError(ErrorCode e)
    {
        Value v;
        v.type = ValueType::Error;
        v.error = e;
        return v;
    }

    bool isEmpty() const { return type == ValueType::Empty; }
    bool isNumber() const { return type == ValueType::Number; }
    bool isText() const { return type == ValueType::Text; }
    bool isBool() const { return type == ValueType::Boolean; }
    bool isError() const { return type == ValueType::Error; }
    // A cell that shows nothing: empty, or a text of blanks only. The one
    // test of blankness for every reader of a cell.
    bool isBlank() const { return isEmpty() || (isText() && isBlankText(text)); }

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }
};

// A text value cut at kMaxTextLength (never in the middle of a surrogate pair).
Value capped(const Value& v);

// Shortest text that reads back to exactly the same double ("0.1", "1e-07").
QString invariantNumber(double d);
// Parses an invariant number ("-12.5", "1e3"); nullopt-like: ok=false on failure.
bool parseInvariantNumber(const QString& s, double& out);

} // namespace bv::sheet
