// Where a register stands after its current row is dealt with.
#pragma once

#include <cstdint>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// The record after the current one in the table's current order, or the
// last row's when the current one is the last; leaves the table there.
uint32_t nextRecNo(xb::Table& table);

// PgUp/PgDn of a card: `rows` back (negative) or forward in the current
// order, staying on the first or last row instead of leaving the table.
xb::Status stepWithinTable(xb::Table& table, long rows);
