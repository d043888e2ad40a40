// Locked row writes; see RowWrite.h.
#include "common/RowWrite.h"

#include <QString>

#include "platform/table/Table.h"

namespace {

xb::Status goneMeanwhile() {
  return xb::Status::error(xb::StatusCode::InvalidArgument,
                           QStringLiteral("다른 곳에서 삭제된 자료입니다. 확인요망"));
}

// Releases the row lock; a failed write first drops what it had set, so
// nothing half-set reaches the disk. The first failure is answered.
xb::Status release(xb::Table& table, xb::Status status) {
  if (!status) table.discard();
  xb::Status unlocked = table.unlock();
  return status ? unlocked : status;
}

}  // namespace

xb::Status writeCurrentRow(xb::Table& table, const RowSetter& set) {
  if (xb::Status locked = table.lock(); !locked) return locked;
  if (table.deleted()) return release(table, goneMeanwhile());
  xb::Status status = set(table);
  if (status) status = table.commit();
  return release(table, status);
}

xb::Status appendRow(xb::Table& table, const RowSetter& set) {
  if (xb::Status appended = table.appendBlank(); !appended) return appended;
  xb::Status status = set(table);
  if (status) status = table.commit();
  return release(table, status);
}

xb::Status deleteCurrentRow(xb::Table& table) {
  return writeCurrentRow(table, [](xb::Table& row) { return row.deleteRecord(); });
}
