// The route fares window's rules on DRC: a cell written to its row (numbers
// past their field's limit stored as 0), the delete question and the delete,
// the position label. Each write locks the row and re-reads it first; a row
// deleted meanwhile is refused, never written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// A typed number for DRC03 (km), DRC04 (minutes) or DRC05 (won): itself
// within 0 .. the field's limit (999, 999, 999999), else 0.
int64_t routeNumberOrZero(std::string_view field, int64_t value);

// Writes `value` (CP949 text; digits for the number fields, "," allowed)
// into `field` of row `recNo`. A number that does not read as one fails
// with InvalidArgument and writes nothing.
xb::Status setRouteCell(xb::Table& drc, uint32_t recNo, std::string_view field,
                        std::string_view value);

// "출발지   -->   도착지\r\r확실히 삭제하겠습니까?" for the current row (CP949).
std::string routeDeleteQuestion(const xb::Table& drc);

// Marks row `recNo` deleted.
xb::Status deleteRoute(xb::Table& drc, uint32_t recNo);

// "position / count" through the mask "999,999", trimmed: the row's place in
// the tag order when `tagOrder`, else its record number (CP949).
std::string routePositionLabel(xb::Table& drc, bool tagOrder);
