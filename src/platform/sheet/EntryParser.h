#pragma once
// Reading a cell entry as a Brazilian user types it.
#include "platform/sheet/Value.h"

#include <QString>

namespace bv::sheet {

// "12,5", "-1.234,50", "1234", "1,5E3", "R$ 1.234,50"; thousands groups
// must have three digits. false when the text is not such a number.
bool parseLocalNumber(const QString& text, double& out);

struct Entry {
    enum Kind { Constant, Formula } kind = Constant;
    Value value;          // Constant
    QString formula;      // Formula: text after "="
    QString impliedFormat; // format code the entry suggests ("0%", "dd/mm/yyyy"), or empty
};

// An entry: "=..." a formula; "" empty; a number (with "%" a percentage);
// a date "15/03/2031" or "15/3/31"; TRUE/FALSE/VERDADEIRO/FALSO; an error
// value; "'text" forces text; anything else is text.
Entry parseEntry(const QString& text);

} // namespace bv::sheet
