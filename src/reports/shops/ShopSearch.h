// The find of the per-shop statistics: a shop name or a difference sought
// row by row from the first row or from the row after the current one.
#pragma once

#include <string>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

namespace reports {

struct ShopSearch {
  enum Field { Name, Difference };  // PL03, or PL06 as the engine's text
  std::string text;                 // CP949, trimmed before use
  Field field = Name;
  bool caseSensitive = false;
  bool substring = true;  // else the whole trimmed field must equal the text
  bool fromStart = true;  // else from the row after the current one
};

// Moves `table` to the first matching row in its order and sets *found.
// Without a match the walk has passed the last row and the table is left on
// its last row. Engine errors end the walk.
xb::Status findShop(xb::Table& table, const ShopSearch& search, bool* found);

// The result line: trimmed PL06, ", ", trimmed PL03 (CP949).
std::string foundText(const xb::Table& table);

}  // namespace reports
