// The edit of one row inside a unit of work: values to set, counters to
// move, and guards the row must still pass. A small value; build it, then
// hand it to UnitOfWork::update() or append().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/Status.h"
#include "platform/table/Table.h"

namespace data {

class RowChange {
 public:
  // Setters, applied in the order given. Text is CP949, cut to the field on
  // a character boundary; a number too wide for its field fails the change.
  RowChange& setText(std::string_view field, std::string_view value);
  RowChange& setInt(std::string_view field, int64_t value);
  RowChange& setBool(std::string_view field, bool value);
  RowChange& setMemo(std::string_view field, std::string_view text);
  // Adds `delta` to the number the row holds under the lock (statistics
  // counters, ledger sums): read, add, write, never from a stale copy.
  RowChange& add(std::string_view field, int64_t delta);

  // Guards, checked on the row as re-read under its lock before anything is
  // set: the field still holds `value` (blanks on both sides ignored, so a
  // right-aligned number key compares by its digits), else the change fails
  // and another user is said to have changed the row.
  RowChange& expectText(std::string_view field, std::string_view value);
  RowChange& expectInt(std::string_view field, int64_t value);

  bool empty() const { return ops_.empty(); }

  // Checks the guards on the current row of `t`. Fails with InvalidArgument
  // naming the table when one does not hold.
  xb::Status checkGuards(const xb::Table& t) const;
  // Applies every value to the row buffer of `t` (nothing is written).
  // Fails with InvalidArgument for a value that does not fit or a sum that
  // overflows, with the engine's error for an unknown field; the buffer may
  // then hold part of the change (the caller discards it).
  // REQUIRES: the row locked.
  xb::Status applyValues(xb::Table& t) const;

 private:
  enum class Op { Text, Int, Bool, Memo, Add, ExpectText, ExpectInt };
  struct Item {
    Op op;
    std::string field;
    std::string text;
    int64_t number = 0;
  };
  RowChange& push(Op op, std::string_view field, std::string_view text, int64_t number);

  std::vector<Item> ops_;
};

}  // namespace data
