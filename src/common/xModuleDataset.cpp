// Dataset conveniences; see xModuleDataset.h.
#include "common/xModuleDataset.h"

#include "common/grids/CursorKeeper.h"
#include "common/xModuleText.h"
#include "platform/table/Table.h"

// Helpers that borrow an open table. Those that move it create a CursorKeeper first, whose
// destruction puts the order and record back on each return path, so early returns need no
// clean-up of their own.
uint32_t RecordCount(xb::Table& table, bool inIndexOrder) {
  return inIndexOrder ? table.keyCount() : table.recCount();
}

uint32_t SeekRecNo(xb::Table& table, std::string_view tagName, std::string_view key, bool stay) {
  if (TrimStr(key).empty()) return 0;
  CursorKeeper keeper(table);
  if (!table.setOrder(tagName)) return 0;
  if (!table.seek(key, false).isOk() || !table.found()) return 0;
  uint32_t recNo = table.recNo();
  if (stay) keeper.keepRow();
  return recNo;
}

std::string NextCodeByTag(xb::Table& table, std::string_view tagName, std::string_view field) {
  CursorKeeper keeper(table);
  table.setOrder(tagName);
  std::string last;
  // An empty table leaves `last` empty, which NextCode turns into "1".
  if (table.goBottom().isOk() && !table.eof()) last = table.getString(field);
  return NextCode(last, 1);
}

xb::Status SumWhere(xb::Table& table, std::string_view condition, std::string_view field,
                    int64_t* sum) {
  *sum = 0;
  if (TrimStr(condition).empty()) return xb::Status::ok();
  if (table.fieldIndex(field) < 0)
    return xb::Status::error(xb::StatusCode::NotFound,
                             QStringLiteral("합계할 필드가 없습니다: %1")
                                 .arg(QString::fromLatin1(field.data(), field.size())));
  const std::string oldFilter = table.filter();
  // Both sides get parentheses so that an .OR. in one cannot capture part of the other.
  std::string filter = oldFilter.empty()
                           ? std::string(condition)
                           : "(" + oldFilter + ") .AND. (" + std::string(condition) + ")";
  // Created before the order and filter change and destroyed after the old filter is back, so the
  // caller's row is restored under the caller's own filter.
  CursorKeeper keeper(table);
  table.setOrder(0);
  xb::Status st = table.setFilter(filter);
  if (!st.isOk()) return st;
  int64_t total = 0;
  for (st = table.goTop(); st.isOk() && !table.eof(); st = table.skip(1))
    total += table.getInt(field);
  // Done before the walk's status is looked at, so a failed walk gives the old filter back too;
  // the walk's error is then reported ahead of a restore error.
  xb::Status restored = table.setFilter(oldFilter);
  if (!st.isOk()) return st;
  if (!restored.isOk()) return restored;
  *sum = total;
  return xb::Status::ok();
}
