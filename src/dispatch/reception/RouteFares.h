// The route fares window's rules on DRC: a row's changed cells checked and
// posted, the delete question and the delete, the position label. Each
// write locks the row and re-reads it first; a row deleted meanwhile is
// refused, never written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

// One cell the operator changed: its field and the text typed (CP949;
// digits for the number fields, "," allowed).
struct RouteCell {
  std::string field;
  std::string text;
};

// Whether `text` may go into `field`: a number that does not read as one,
// or lies outside 0 .. its field's limit (DRC03 km and DRC04 minutes 999,
// DRC05 won 999,999), or a name longer than its field (DRC12, DRC22 12
// bytes, DRC06 4) fails with InvalidArgument and a Korean reason naming
// the column.
xb::Status checkRouteCell(std::string_view field, std::string_view text);

// Writes `cells` into row `recNo` (0: a row appended) and nothing else:
// every cell checked first (a refusal sets *refusedField, when given, and
// writes nothing), then the row locked and re-read (a row deleted meanwhile
// is refused), the cells set (names trimmed) and committed.
xb::Status postRouteRow(xb::Table& drc, uint32_t recNo, const std::vector<RouteCell>& cells,
                        std::string* refusedField = nullptr);

// "출발지   -->   도착지\r\r확실히 삭제하겠습니까?" for the current row (CP949).
std::string routeDeleteQuestion(const xb::Table& drc);

// Marks row `recNo` deleted.
xb::Status deleteRoute(xb::Table& drc, uint32_t recNo);

// "position / count" through the mask "999,999", trimmed: the row's place in
// the tag order when `tagOrder`, else its record number (CP949).
std::string routePositionLabel(xb::Table& drc, bool tagOrder);
