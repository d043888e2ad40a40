// The row after the current one; see NextRow.h.
#include "common/grids/NextRow.h"

#include "platform/table/Table.h"

uint32_t nextRecNo(xb::Table& table) {
  // Skipping past the last row leaves the cursor at the end of the table, on no row, so it returns
  // to the bottom.
  if (!table.skip(1) || table.eof()) (void)table.goBottom();
  return table.recNo();
}

xb::Status stepWithinTable(xb::Table& table, long rows) {
  if (xb::Status s = table.skip(rows); !s) return s;
  if (table.eof()) return table.goBottom();
  if (table.bof()) return table.goTop();
  return xb::Status::ok();
}
