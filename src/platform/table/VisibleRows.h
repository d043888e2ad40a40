// Which rows of a table one cursor's filter lets through, read ahead in
// chunks and evaluated a chunk at a time, so a filtered walk reads each row
// once instead of once per positioning call.
//
// What was read is kept only while it is known to be current: sync(), at
// the start of every positioning call, drops the rows changed since the
// last call by any cursor of this process, and drops everything when
// another process wrote (the index's counter moved), when the table's
// changes are not all told (no .NSX and shared use: another PC may have
// written unseen) or too many happened. So a committed change is seen at the next positioning
// call, as Table.h promises.
//
// Used by one thread, with its cursor.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/Expression.h"
#include "platform/table/Status.h"
#include "platform/table/TableState.h"

namespace xb {

class VisibleRows {
 public:
  // Brings what is kept up to date with `st` after its refresh(). `told`:
  // every change to the table reaches `st` (an .NSX's counter, or
  // exclusive use), so what was read may be kept from one call to the next.
  void sync(const TableState& st, bool told);
  // Forgets everything (the filter changed).
  void clear();

  // Whether row recNo (1..st.rowCount()) is live and passes `filter` (an
  // empty filter passes every row). When not known, reads a run of rows
  // around recNo: going on after it (dir > 0), ending at it (dir < 0), or
  // the aligned block holding it (dir 0, for the random rows of an index
  // order). Runs grow with what was read since the last clearing, up to
  // one chunk of the row walk. Fails with the read's Status.
  // REQUIRES: sync() in this positioning call.
  Status test(const TableState& st, const Expression& filter, uint32_t recNo, int dir,
              bool* visible) {
    if (known(recNo)) {
      *visible = passes(recNo);
      return Status::ok();
    }
    return testUnknown(st, filter, recNo, dir, visible);
  }
  // Reads every row not known yet (for counts and positions); `indexOrder`:
  // the cursor walks an index order next, so rows that pass are kept.
  Status testAll(const TableState& st, const Expression& filter, bool indexOrder);
  // Reads rows `recNos` (1..st.rowCount(), any order) not known yet, rows
  // close together in one run: the rows of a range of an index order.
  Status testRows(const TableState& st, const Expression& filter, std::vector<uint32_t> recNos);
  // Learns that no row but `candidates` (sorted, 1..rowCount) passes, as
  // the index tells (filterCandidates()): the others are known refused
  // without a read, until the next clearing.
  // REQUIRES: sync() in this positioning call, rowCount == st.rowCount().
  void narrow(uint32_t rowCount, const std::vector<uint32_t>& candidates);
  // Whether the candidates were looked for since the last clearing, found
  // or not, so a filter no tag serves is not tried at every call.
  bool narrowTried() const { return narrowTried_; }
  void setNarrowTried() { narrowTried_ = true; }
  // The first row from recNo going `dir` (+1 or -1) not known to be
  // refused; 0 (going down) or a row past rows known (going up) when every
  // row on the way is.
  uint32_t notRefused(uint32_t recNo, int dir) const;
  // Rows among 1..last known to pass. REQUIRES: testAll() read them.
  uint32_t passingUpTo(uint32_t last) const;
  // The answer for a known row. REQUIRES: test() or testAll() read it.
  bool passes(uint32_t recNo) const { return bit(pass_, recNo); }
  // Whether row recNo's answer is known. REQUIRES: sync() in this call.
  bool knows(uint32_t recNo) const { return known(recNo); }
  // Learns and answers row recNo's test from its bytes `row`, read by the
  // caller and current as this class's own reads would be (the rows a walk
  // read ahead). REQUIRES: sync() in this positioning call, every change
  // told, 1 <= recNo <= st.rowCount().
  bool learn(const TableState& st, const Expression& filter, uint32_t recNo, const char* row);
  // The bytes of row recNo as read, when they are still at hand (the last
  // chunk read, or a row of an index order that passed) and current (no
  // change applied to `st` since sync(), every change told); else null.
  const char* row(const TableState& st, uint32_t recNo) const {
    return windowRows_ == 0 && keptRow_.empty() ? nullptr : rowRead(st, recNo);
  }

 private:
  // Rows of an index order that passed (in blocks up to kKeepingBlockBytes)
  // are kept up to this many bytes, so that landing on them needs no second
  // read; the latest blocks' rows win.
  // A walk in natural order lands within the last chunk read.
  static constexpr size_t kKeptBytes = 2 * TableState::kScanBytes;
  // Rows added to an index order's read block per unknown row asked for.
  static constexpr uint64_t kBlockGrowth = 4;
  // Rows at most this far apart are read in one run by testRows().
  static constexpr uint32_t kJoinRows = 64;
  // Blocks up to this many bytes keep their rows that passed. Larger ones
  // come from a long walk, which reads the rows it lands on ahead itself
  // (RowReadAhead): copying every row it tests would cost more.
  static constexpr size_t kKeepingBlockBytes = size_t(64) << 10;

  const char* rowRead(const TableState& st, uint32_t recNo) const;
  Status testUnknown(const TableState& st, const Expression& filter, uint32_t recNo, int dir,
                     bool* visible);
  // Reads rows first..last; `wholePass` (a count's pass over the table)
  // reports its progress, a walk's read-ahead does not.
  Status read(const TableState& st, const Expression& filter, uint32_t first, uint32_t last,
              bool keepPassing, bool wholePass = false);
  static bool letsThrough(const Expression& filter, const char* row) {
    return row[0] != kRowDeleted && (filter.isEmpty() || filter.test(row));
  }
  void keep(uint32_t recNo, const char* row, size_t length);
  std::vector<std::pair<uint32_t, uint32_t>>::const_iterator keptAt(uint32_t recNo) const;
  void set(uint32_t recNo, bool pass);
  void forget(uint32_t recNo);
  void cover(uint32_t rows);  // sizes the bits to `rows` rows, new ones unknown
  static bool bit(const std::vector<uint64_t>& bits, uint32_t recNo) {
    return (bits[(recNo - 1) >> 6] >> ((recNo - 1) & 63)) & 1;
  }
  bool known(uint32_t recNo) const { return recNo <= rows_ && bit(known_, recNo); }

  // One bit per row, so an index order's random rows stay in the cache.
  std::vector<uint64_t> known_, pass_;
  uint32_t rows_ = 0;  // rows the bits cover
  // The rows read since the last clearing: lowRead_..highRead_.
  uint32_t lowRead_ = UINT32_MAX, highRead_ = 0;
  uint64_t readSinceClear_ = 0;
  uint64_t missesSinceClear_ = 0;  // unknown rows asked for in an index order
  bool told_ = false;
  bool narrowTried_ = false;
  bool narrowed_ = false;  // narrow() since the last clearing
  TableState::ChangeMark mark_;
  std::string buffer_;                         // reused by every read; holds the last chunk read:
  uint32_t windowFirst_ = 0, windowRows_ = 0;  // its rows
  std::string kept_;                           // rows that passed, one after another
  // (record number, row index in kept_), sorted by record number.
  std::vector<std::pair<uint32_t, uint32_t>> keptRow_;
};

}  // namespace xb
