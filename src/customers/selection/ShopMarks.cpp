// Shop selection marks.
#include "customers/selection/ShopMarks.h"

#include "customers/selection/SelectionMark.h"
#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

// Writes shop marks one row at a time or for a whole filter. toggleMailMark toggles only where
// SLM39 sorts above "0" as text, such as "1"; on other rows it blanks the mark and still moves on,
// so Enter steps down the list alike.
xb::Status toggleMailMark(xb::Table& table, std::string_view token) {
  if (table.eof() || table.recNo() > table.recCount() || table.deleted()) return xb::Status::ok();
  if (table.getString("SLM39") > "0") return toggleMark(table, token);
  xb::RowEdit edit(table);
  if (!edit.ok()) return edit.status();
  if (xb::Status s = table.setString("SLM99", ""); !s) return s;
  if (xb::Status s = edit.commit(); !s) return s;
  return table.skip(1);
}

xb::Status markShopsPassing(xb::Table& table, const std::string& filter, std::string_view token,
                            int* count) {
  *count = 0;
  const uint32_t remembered = table.recNo();
  const int order = table.order();
  if (xb::Status s = table.setFilter(filter); !s) return s;
  // Record order gives one pass over the filtered rows. An error ends the pass with earlier marks
  // kept and counted in *count, and the order and position are still put back.
  table.setOrder(0);
  xb::Status result = table.goTop();
  while (result && !table.eof()) {
    xb::RowEdit edit(table);
    if (!edit.ok()) {
      result = edit.status();
      break;
    }
    if (result = table.setString("SLM99", token); !result) break;
    if (result = edit.commit(); !result) break;
    ++*count;
    result = table.skip(1);
  }
  (void)table.setFilter("");
  table.setOrder(order);
  (void)table.goTo(remembered);
  return result;
}
