// Conveniences over an open table: counts, a seek that answers a record
// number, the next code of a tag, and a conditional sum. Each helper leaves
// the table in the order and on the record where it found it (unless said
// otherwise).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// inIndexOrder false: the table's record count (deleted rows included, as
// the file holds them). true: the number of rows of the current order,
// filter and scope applied (the ordinal position of its last row).
// REQUIRES: the table open.
uint32_t RecordCount(xb::Table& table, bool inIndexOrder);

// The record number of the first row whose key in tag tagName begins with
// key, or 0 for a blank key, an unknown tag or no match. On a match the table
// stays on that row when stay is set (in its previous order); otherwise it
// goes back to its record. A blank key does not move the table.
uint32_t SeekRecNo(xb::Table& table, std::string_view tagName, std::string_view key, bool stay);

// NextCode (step 1) of field's value on the last row in tag tagName's order;
// "1" for an empty table.
std::string NextCodeByTag(xb::Table& table, std::string_view tagName, std::string_view field);

// *sum := the sum of integer field over the rows, in natural order, that
// pass condition (and the table's own filter). An empty condition gives 0
// and leaves the table untouched. A bad condition or an unknown field fails
// (BadExpression / NotFound) with *sum 0. The filter in force before is
// restored in every case.
xb::Status SumWhere(xb::Table& table, std::string_view condition, std::string_view field,
                    int64_t* sum);
