// The single-row write guard; see RowEdit.h.
#include "platform/table/RowEdit.h"

#include <utility>

#include "platform/table/FileHandle.h"
#include "platform/table/TableImpl.h"

namespace xb {

namespace {

// The engine's manner: the reason, then the table's file in brackets.
Status refused(StatusCode code, const char* text, const Table& table) {
  return Status::error(
      code, QStringLiteral("%1 (%2)").arg(QString::fromUtf8(text), shownName(table.path())));
}

// A shared table's rows are deleted by whoever shares it: most often the
// row was shown before another PC deleted it.
Status deletedRow(const Table& table) {
  return refused(
      StatusCode::InvalidArgument,
      table.mode() == OpenMode::Shared ? "다른 사용자가 삭제한 자료입니다." : "삭제된 자료입니다.",
      table);
}

}  // namespace

RowEdit::RowEdit(Table& table)
    : table_(&table), pending_(false), release_(false), recNo_(table.recNo()) {
  if (!table.isOpen()) {
    status_ = table.lock();  // the engine's own word for a closed table
    return;
  }
  if (table.eof() || table.recNo() == 0) {
    status_ = refused(StatusCode::NotFound, "현재 레코드가 없습니다.", table);
    return;
  }
  if (table.deleted()) {
    status_ = deletedRow(table);
    return;
  }
  const bool held = table.d_->writable();
  status_ = table.lock();
  // A lock granted whose re-read then failed is still ours to give back.
  release_ = !held && table.d_->writable();
  // The re-read shows what another PC did while we were positioned.
  if (status_ && table.deleted()) status_ = deletedRow(table);
  if (status_) {
    pending_ = true;
  } else {
    finish();
  }
}

RowEdit::RowEdit(Table& table, Status status, bool release, uint32_t recNo)
    : table_(&table),
      status_(std::move(status)),
      pending_(status_.isOk()),
      release_(release && status_.isOk()),
      recNo_(recNo) {}

RowEdit RowEdit::append(Table& table) {
  // Under the table lock the new row takes no lock of its own to give back.
  const bool wholeTable = table.isOpen() && table.d_->holdsTable();
  Status status = table.appendBlank();
  return RowEdit(table, std::move(status), !wholeTable, table.recNo());
}

RowEdit::~RowEdit() { finish(); }

RowEdit::RowEdit(RowEdit&& other) noexcept
    : table_(other.table_),
      status_(other.status_),
      pending_(std::exchange(other.pending_, false)),
      release_(std::exchange(other.release_, false)),
      recNo_(other.recNo_) {}

bool RowEdit::ok() const { return status_.isOk(); }
const Status& RowEdit::status() const { return status_; }
Table& RowEdit::table() const { return *table_; }

Status RowEdit::commit() { return write(&Table::commit); }
Status RowEdit::remove() { return write(&Table::deleteRecord); }

Status RowEdit::write(Status (Table::*step)(WriteAhead*)) {
  if (!status_) return status_;
  if (!pending_) return Status::ok();
  Status s = (table_->*step)(nullptr);
  if (s) pending_ = false;
  finish();
  return s;
}

void RowEdit::finish() {
  if (pending_) table_->discard();
  pending_ = false;
  if (release_) {
    // Only the row's own lock: unlock() would take the caller's others too.
    table_->d_->releaseRow(recNo_);
  }
  release_ = false;
}

}  // namespace xb
