// The table of the built-in functions, by name, built from the rows each
// file of functions holds (FunctionArgs.h lists them).
#include "platform/sheet/Functions.h"

#include "platform/sheet/FunctionArgs.h"

#include <QHash>
#include <algorithm>
#include <cstring>

namespace bv::sheet {

namespace {

// Every function in the order of their names: a function's id is its place.
const std::vector<FunctionInfo>& functionTable()
{
    static const std::vector<FunctionInfo> table = [] {
        std::vector<FunctionInfo> all;
        for (std::span<const FunctionInfo> part :
             {fn::mathFunctions(), fn::financialFunctions(), fn::dateFunctions(), fn::lookupFunctions(),
              fn::textFunctions()})
            all.insert(all.end(), part.begin(), part.end());
        std::sort(all.begin(), all.end(), [](const FunctionInfo& a, const FunctionInfo& b) {
            return std::strcmp(a.name, b.name) < 0;
        });
        return all;
    }();
    return table;
}

const QHash<QString, int>& functionIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const std::vector<FunctionInfo>& table = functionTable();
        for (std::size_t i = 0; i < table.size(); ++i)
            h.insert(QString::fromLatin1(table[i].name), int(i));
        return h;
    }();
    return index;
}

} // namespace

int functionId(const QString& name)
{
    return functionIndex().value(name.toUpper(), -1);
}

const FunctionInfo& functionInfo(int id)
{
    return functionTable()[std::size_t(id)];
}

} // namespace bv::sheet
