// The find of the per-shop statistics.
#include "reports/shops/ShopSearch.h"

#include "common/xModuleText.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"

namespace reports {

namespace {

// Both the sought text and the field value must pass through here with the same flag, or equal
// words would differ by blanks or case.
std::string normalised(std::string_view text, bool caseSensitive) {
  const std::string trimmed = TrimStr(text);
  return caseSensitive ? trimmed : cp949::upperAscii(trimmed);
}

}  // namespace

xb::Status findShop(xb::Table& table, const ShopSearch& search, bool* found) {
  *found = false;
  const std::string sought = normalised(search.text, search.caseSensitive);
  // A difference is compared as text, not as a number: with substring on, "50" also matches a row
  // of "1500".
  const char* field = search.field == ShopSearch::Name ? "PL03" : "PL06";
  // Stepping off the current row first lets a repeated search go on to the next match instead of
  // finding the same row again.
  xb::Status s = search.fromStart ? table.goTop() : table.skip(1);
  for (; s && !table.eof(); s = table.skip(1)) {
    const std::string value = normalised(table.getString(field), search.caseSensitive);
    if (search.substring ? cp949::find(value, sought) != std::string::npos : value == sought) {
      *found = true;
      return xb::Status::ok();
    }
  }
  if (!s) return s;
  return table.goBottom();
}

// Reads whatever row the table stands on, so it describes a match only right after findShop has
// set *found.
std::string foundText(const xb::Table& table) {
  return TrimStr(table.getString("PL06")) + ", " + table.getTrimmed("PL03");
}

}  // namespace reports
