// Rows of a table read into memory for a print over a long period: the
// few fields the print uses, of the rows the table's order shows, kept in
// that order. Reading them in file order, one pass over the file, costs a
// fraction of a walk in the order over rows scattered through the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "print/ReportRows.h"
#include "reports/periods/HugePageBuffer.h"

namespace reports {

class MemoryRows final : public ReportRows {
 public:
  // `fields`: the names held (any case); other names are not held, and
  // memo fields are never held.
  explicit MemoryRows(std::vector<std::string> fields);

  // Replaces what is held by the rows `table` shows in its current order
  // (filter, scope and row set; no deleted row), in that order, rows of
  // equal key as the order puts them. Positions at the first row. The
  // table's order, scope, filter and row set stay as they were; its cursor
  // is left anywhere. A read error, or too little memory for the rows, is
  // returned with nothing held.
  // REQUIRES: `table` open.
  xb::Status read(xb::Table& table);
  // read() when the rows lie scattered (see scattered()), looking at the
  // order's rows once for both; *held tells whether it read. Not read,
  // nothing is held and the table is as it was.
  xb::Status readWhenScattered(xb::Table& table, bool* held);
  size_t size() const { return recNos_.size(); }
  // Whether the rows `table`'s order shows lie scattered through the file,
  // so that a walk in the order reads them one by one (rows appended in
  // the order, as closing appends a day's trips, are read in runs).
  // REQUIRES: `table` open.
  static xb::Status scattered(xb::Table& table, bool* scattered);
  // The current row's place among the rows held (size() at the end).
  size_t position() const { return at_; }
  // Field `field` of held row `row` as stored; empty for -1. Unlike
  // getString(), safe on several threads at once while nothing is read
  // or kept. REQUIRES: row < size().
  std::string_view fieldAt(size_t row, int field) const;
  // Keeps only the rows `keep` answers true for, each asked while it is
  // the current row, in order; then positions at the first row. A failure
  // `keep` returns stops it, holding the rows as they were.
  xb::Status keepWhere(const std::function<xb::Status(bool* keep)>& keep);

  xb::Status goTop() override;
  xb::Status skip() override;
  bool eof() const override { return at_ >= recNos_.size(); }
  uint32_t recNo() const override { return eof() ? 0 : recNos_[at_]; }
  xb::Status goToRecordOrEnd(uint32_t recNo) override;
  int fieldIndex(std::string_view name) const override;
  std::string getString(int field) const override;

 private:
  struct Held {
    std::string name;
    int tableField = -1;  // its number in the table read
    size_t width = 0;     // as the table stores it; 0 when not held
    size_t offset = 0;    // in a held row
  };
  // Whether read() takes the pass in file order: a tag's order, not a
  // unique tag's (its first-of-key rule needs the walk), no row set.
  static bool readsInFileOrder(const xb::Table& table);
  // Lays out the held fields as `table` has them.
  void layOut(const xb::Table& table);
  // The current row of `table` held as row number `row`.
  void take(const xb::Table& table, size_t row);
  // Reads in the order's own walk: a natural order, a unique tag (its
  // first-of-key rule is the order's), or rows narrowed by a row set.
  xb::Status readInOrder(xb::Table& table);
  // Reads the rows `inScope` names (the order's rows, scopeRows()) in file
  // order, each put straight into its place in the order; the file's two
  // halves on two threads.
  xb::Status readInFileOrder(xb::Table& table, const std::vector<uint32_t>& inScope);
  // Whether rows in this order lie scattered through the file.
  static bool scatteredRows(const std::vector<uint32_t>& inScope);
  // read()'s reading, with too little memory told.
  xb::Status readHeld(const xb::Table& table, const std::function<xb::Status()>& reading);
  // One pass in file order over `rows` on `cursor`, each row met put in
  // its `place` and marked in `met`. Other threads may pass over other
  // rows at the same time. Leaves `cursor` in natural order on `rows`.
  xb::Status readPass(xb::Table& cursor, const std::vector<uint32_t>& rows,
                      const std::vector<uint32_t>& place, std::vector<char>& met);
  // Keeps the rows `kept` marks, in order, closing the gaps.
  void keepOnly(const std::vector<char>& kept);
  void clear();

  std::vector<Held> fields_;
  size_t rowWidth_ = 0;           // the held fields' widths together
  HugePageBuffer bytes_;          // row i at i * rowWidth_, fields as stored
  std::vector<uint32_t> recNos_;  // of row i
  size_t at_ = 0;                 // the current row
};

}  // namespace reports
