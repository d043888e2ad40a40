// The rows a walk is about to land on, read in a few runs instead of one
// read per row: the coming rows of the order, sorted by record number, with
// rows close together read in one go (the rows between them served too).
//
// What was read is served only while it is current, as VisibleRows keeps
// its rows: sync(), at the start of every positioning call, drops the rows
// changed since by any cursor of this process, and everything when another
// process wrote (the index's counter moved), when changes are not all told
// or too many happened; a change applied after sync() hides every row until the
// next one.
//
// Used by one thread, with its cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/TableState.h"

namespace xb {

class RowReadAhead {
 public:
  // Brings what is kept up to date with `st` after its refresh(); `told`
  // as for VisibleRows::sync().
  void sync(const TableState& st, bool told);
  void clear();

  // The bytes of row recNo when read ahead and current; else null.
  const char* row(const TableState& st, uint32_t recNo) const {
    if (hint_ < runs_.size() && runs_[hint_].holds(recNo) && current(st)) {
      return bytes_.data() + runs_[hint_].at + size_t(recNo - runs_[hint_].first) * st.rowLength();
    }
    return find(st, recNo);
  }
  // Replaces what is kept with rows `recNos` (1..st.rowCount(), in the
  // walk's order, repeats allowed), read in runs: the first of them while
  // they take, with the short gaps between them, at most kBudgetBytes; the
  // rest are left out. Nothing is kept unless every change is told (see
  // sync()). Fails with the read's Status, keeping nothing.
  Status read(const TableState& st, std::vector<uint32_t> recNos);
  // read() of `rows` rows from recNo on going `dir` (+1 or -1), as many as
  // the budget holds, within 1..st.rowCount().
  Status readOnFrom(const TableState& st, uint32_t recNo, int dir, size_t rows);
  // The way (+1 or -1) the last read's rows came as the file holds them,
  // one after another, when `recNo` is the row after them that way; else
  // 0. A walk in an index order that has followed the file so far reads on
  // that way with readOnFrom(), without looking ahead in the index.
  int followsFile(uint32_t recNo) const {
    return stride_ != 0 && recNo == uint32_t(int64_t(lastRead_) + stride_) ? stride_ : 0;
  }

  // Bytes read at once, the rows between those asked for included: small
  // enough that a walk's fresh cursor takes few new pages of memory and the
  // bytes are still in the processor's cache when the walk lands on them.
  static constexpr size_t kBudgetBytes = size_t(64) << 10;

 private:
  // Rows at most this many bytes apart are read in one run: copying the
  // gap costs less than another read.
  static constexpr uint64_t kJoinGap = 4096;

  // Rows first..first+rows-1, at offset `at` of bytes_.
  struct Run {
    uint32_t first = 0, rows = 0;
    size_t at = 0;
    bool holds(uint32_t r) const { return r - first < rows; }
  };
  bool current(const TableState& st) const {
    TableState::ChangeMark now = st.changeMark();
    return now.epoch == mark_.epoch && now.count == mark_.count;
  }
  const char* find(const TableState& st, uint32_t recNo) const;
  // Reads the runs set up, keeping nothing when it fails.
  Status readRuns(const TableState& st, size_t bytes);
  // Serves row recNo no more (a change told).
  void drop(const TableState& st, uint32_t recNo);

  bool told_ = false;
  TableState::ChangeMark mark_;
  std::string bytes_;      // the runs, one after another
  std::vector<Run> runs_;  // sorted by first row, apart from each other
  // Where row() last found its row: a walk asks for it again, then the next.
  mutable size_t hint_ = 0;
  // The last read: +1 or -1 when its rows came one after another going
  // that way (else 0), and the last of them.
  int stride_ = 0;
  uint32_t lastRead_ = 0;
};

}  // namespace xb
