// Where a register stands after its current row is dealt with.
#pragma once

#include <cstdint>

namespace xb {
class Table;
}

// The record after the current one in the table's current order, or the
// last row's when the current one is the last; leaves the table there.
uint32_t nextRecNo(xb::Table& table);
