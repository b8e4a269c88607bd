/*
 * Gives GoogleTest PrintTo overloads to call when a failed assertion prints a QString or a Value,
 * quoting texts so that empty or blank strings still show.
 */
#pragma once
// Readable QString and cell values in GoogleTest messages.
#include "platform/sheet/Value.h"

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace bv::sheet {

inline void PrintTo(const Value& v, std::ostream* os)
{
    switch (v.type) {
    case ValueType::Empty: *os << "(vazio)"; break;
    // Seventeen significant digits tell apart any two different doubles, so 0.1+0.2 prints as
    // 0.30000000000000004.
    case ValueType::Number: *os << QString::number(v.number, 'g', 17).toStdString(); break;
    case ValueType::Text: *os << '"' << v.text.toStdString() << '"'; break;
    case ValueType::Boolean: *os << (v.boolean ? "TRUE" : "FALSE"); break;
    case ValueType::Error: *os << errorText(v.error).toStdString(); break;
    }
}

} // namespace bv::sheet
