// The route fares window's rules on DRC: a cell written to its row (numbers
// past their field's limit refused), the delete question and the delete,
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

// Writes `value` (CP949 text; digits for the number fields, "," allowed)
// into `field` of row `recNo`. A number that does not read as one, or lies
// outside 0 .. its field's limit (DRC03 km and DRC04 minutes 999, DRC05 won
// 999,999), fails with InvalidArgument and a Korean message, and writes
// nothing.
xb::Status setRouteCell(xb::Table& drc, uint32_t recNo, std::string_view field,
                        std::string_view value);

// "출발지   -->   도착지\r\r확실히 삭제하겠습니까?" for the current row (CP949).
std::string routeDeleteQuestion(const xb::Table& drc);

// Marks row `recNo` deleted.
xb::Status deleteRoute(xb::Table& drc, uint32_t recNo);

// "position / count" through the mask "999,999", trimmed: the row's place in
// the tag order when `tagOrder`, else its record number (CP949).
std::string routePositionLabel(xb::Table& drc, bool tagOrder);
