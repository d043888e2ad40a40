// Rows appended in blocks; see BulkAppend.h.
#include "platform/table/BulkAppend.h"

#include <vector>

#include "platform/table/DbfFormat.h"
#include "platform/table/FileHandle.h"
#include "platform/table/memo/MemoFormat.h"
#include "platform/table/TableImpl.h"

namespace xb {

namespace {

// Gathers rows staged in the table's own buffer into one string and writes them in blocks behind
// the last counted row, leaving the header count to the end. The calls go stage(), setters, add()
// for each row, then finish(); d.reserved equal to next_ marks a staged row that add() has not
// taken yet. A table that does not qualify for blocks gets a RowEdit per row instead. The
// destructor cuts off what finish() did not complete.
Status noStagedRow(const Table& table) {
  return Status::error(StatusCode::InvalidArgument,
                       QStringLiteral("추가할 레코드가 없습니다. (%1)").arg(shownName(table.path())));
}

}  // namespace

BulkAppend::BulkAppend(Table& table)
    : table_(table),
      inBlocks_(table.isOpen() && !table.isServed() && table.mode() == OpenMode::Exclusive &&
                table.tagCount() == 0 && !table.hasIndexFile()) {}

BulkAppend::~BulkAppend() {
  if (!inBlocks_) return;
  Table::Impl& d = *table_.d_;
  // A row staged but not added is given up here, so the table does not stay on a row the file
  // lacks.
  if (d.reserved != 0 && d.reserved == next_) {
    d.reserved = 0;
    d.dirty = false;
    d.memos.clear();
    if (d.st) d.toEof();
  }
  if (!finished_ && first_ != 0 && table_.isOpen()) dropAdded();
}

Status BulkAppend::stage() {
  if (!inBlocks_) {
    row_.emplace(RowEdit::append(table_));
    return row_->status();
  }
  Table::Impl& d = *table_.d_;
  if (!table_.isOpen()) return d.notOpen();
  if (first_ == 0) {
    // Where the rows go: behind the rows the file counts now.
    if (Status s = d.sync(); !s) return s;
    first_ = next_ = blockFirst_ = d.st->rowCount() + 1;
    // Whatever follows the counted rows, normally the end mark, is kept so that dropAdded() can
    // put the same bytes back.
    uint64_t size = 0;
    if (Status s = d.st->dbf().size(&size); !s) return namingFile(s, d.path);
    const uint64_t end = d.st->rowOffset(first_);
    tail_.assign(size > end ? size_t(size - end) : 0, '\0');
    if (Status s = d.st->dbf().readAt(end, tail_.size(), tail_.data()); !s)
      return namingFile(s, d.path);
  }
  d.reserved = next_;
  d.recNo = next_;
  d.bof = d.eof = false;
  d.row = blankRow(d.st->header());
  d.noKey();
  d.memos.clear();
  d.dirty = false;
  return Status::ok();
}

Status BulkAppend::add() {
  if (!inBlocks_) {
    if (!row_) return noStagedRow(table_);
    Status s = row_->commit();
    row_.reset();
    return s;
  }
  Table::Impl& d = *table_.d_;
  if (!table_.isOpen()) return d.notOpen();
  if (first_ == 0 || d.reserved != next_) return noStagedRow(table_);
  if (!d.memos.empty()) {
    // Memo texts in field order, as a commit writes them.
    if (!d.st->hasMemo()) return noStagedRow(table_);
    // The refs are matched to the fields by position, so both loops must walk d.memos in the same
    // order. They are written into d.row before it is copied to block_.
    std::vector<MemoFile::Value> values;
    for (const auto& [index, text] : d.memos) values.push_back({kMemoText, text});
    std::vector<MemoRef> refs;
    if (Status s = d.st->memo().append(values, &refs); !s) return namingFile(s, d.path);
    size_t next = 0;
    for (const auto& [index, text] : d.memos)
      encodeMemoRef(refs[next++], d.row.data() + d.fieldOffset(index));
  }
  block_ += d.row;
  ++next_;
  d.reserved = 0;
  d.dirty = false;
  d.memos.clear();
  d.toEof();
  // With 200-byte rows the 4194304-byte limit is reached by the 20972nd row, which writes the
  // block.
  return block_.size() >= kBlockBytes ? writeBlock(false) : Status::ok();
}

Status BulkAppend::finish() {
  if (!inBlocks_ || first_ == 0 || next_ == first_) {
    finished_ = true;
    return Status::ok();
  }
  Table::Impl& d = *table_.d_;
  if (!table_.isOpen()) return d.notOpen();
  if (Status s = writeBlock(true); !s) return s;
  // next_ is one past the last added row: first_ 101 and three rows give next_ 104 and a count of
  // 103. The count must follow the rows, or it would claim rows not yet in the file.
  if (Status s = d.st->writeRowCount(next_ - 1); !s) return namingFile(s, d.path);
  finished_ = true;
  return Status::ok();
}

Status BulkAppend::writeBlock(bool last) {
  Table::Impl& d = *table_.d_;
  const uint32_t rows = uint32_t(block_.size() / d.st->rowLength());
  // block_ may be empty here, when add() has just written a full block; the write is then the end
  // mark alone.
  if (last) block_ += kDbfFileEnd;
  if (Status s = d.st->dbf().writeAt(d.st->rowOffset(blockFirst_), block_); !s)
    return namingFile(s, d.path);
  // Known to this process at once; to others once the count takes them in.
  for (uint32_t i = 0; i < rows; ++i) {
    const char* row = block_.data() + size_t(i) * d.st->rowLength();
    if (Status s = d.st->noteAppended(blockFirst_ + i, row); !s) return namingFile(s, d.path);
  }
  blockFirst_ += rows;
  block_.clear();
  return Status::ok();
}

void BulkAppend::dropAdded() {
  // The header count never took the rows in: the file goes back to its
  // length, and its end mark, before them.
  Table::Impl& d = *table_.d_;
  const uint64_t end = d.st->rowOffset(first_);
  (void)d.st->dbf().truncate(end);
  (void)d.st->dbf().writeAt(end, tail_);
  d.st->forgetRowsAfter(first_ - 1);
  d.toEof();
}

}  // namespace xb
