// Narrowing a shared cursor to a search's matches.
#include "dispatch/CursorSearch.h"

#include "platform/table/Table.h"

xb::Status narrowCursor(xb::Table& cursor, const std::string& filter, uint32_t* count) {
  *count = 0;
  xb::Status status = cursor.setFilter(filter);
  if (status.isOk()) status = cursor.countWhere(".T.", count);
  if (status.isOk()) status = cursor.goTop();
  if (!status.isOk()) clearCursorSearch(cursor);
  return status;
}

void clearCursorSearch(xb::Table& cursor) {
  // An empty filter is no expression to refuse; a closed table has none.
  (void)cursor.setFilter("");
}
