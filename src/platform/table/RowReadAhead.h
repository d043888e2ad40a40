// The rows a walk is about to land on, read in a few runs instead of one
// read per row: the coming rows of the order, sorted by record number, with
// rows close together read in one go.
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
#include <utility>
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
  const char* row(const TableState& st, uint32_t recNo) const;
  // Replaces what is kept with rows `recNos` (1..st.rowCount(), any order,
  // repeats allowed), read in runs of at most kRunBytes; rows whose run
  // would pass kBudgetBytes are left out. Nothing is kept unless every
  // change is told (see sync()). Fails with the read's Status, keeping
  // nothing.
  Status read(const TableState& st, std::vector<uint32_t> recNos);

  // Bytes read ahead at once, gaps between rows included.
  static constexpr size_t kBudgetBytes = size_t(256) << 10;

 private:
  // Rows at most this many bytes apart are read in one run: copying the
  // gap costs less than another read.
  static constexpr uint64_t kJoinGap = 4096;

  bool told_ = false;
  TableState::ChangeMark mark_;
  std::string bytes_;  // the runs, one after another, in its first used_ bytes
  size_t used_ = 0;
  // (record number, offset of its row in bytes_), sorted by record number.
  std::vector<std::pair<uint32_t, size_t>> at_;
  // Where row() last found its row: a walk asks for it again, then the next.
  mutable size_t hint_ = 0;
};

}  // namespace xb
