#pragma once
// A cell's position from its address ("B7"), for tables of test cases.
#include "platform/sheet/CellRef.h"

#include <stdexcept>

namespace bv::sheet {

inline CellPos cellAt(const char* address)
{
    CellPos p;
    if (!parseCellAddress(address, p))
        throw std::invalid_argument(address);
    return p;
}

} // namespace bv::sheet
