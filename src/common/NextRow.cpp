// The row after the current one; see NextRow.h.
#include "common/NextRow.h"

#include "platform/table/Table.h"

uint32_t nextRecNo(xb::Table& table) {
  if (!table.skip(1) || table.eof()) (void)table.goBottom();
  return table.recNo();
}
