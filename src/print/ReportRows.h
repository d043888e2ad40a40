// The rows a banded report walks: a table's cursor, or rows a print read
// into memory beforehand. The driver and the prints read rows only through
// this, so one printer serves both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/Status.h"

namespace xb {
class Table;
}

class ReportRows {
 public:
  virtual ~ReportRows() = default;

  virtual xb::Status goTop() = 0;
  virtual xb::Status skip() = 0;  // one row on; stays at the end
  virtual bool eof() const = 0;
  // The current row's record number (the table's row count + 1 at the end
  // of a table, 0 at the end of rows held in memory).
  virtual uint32_t recNo() const = 0;
  // The row with record number `recNo` (0: the first row); at the end when
  // it is not among the rows.
  virtual xb::Status goToRecordOrEnd(uint32_t recNo) = 0;
  // A field's number by name (any case), -1 when the rows do not hold it.
  virtual int fieldIndex(std::string_view name) const = 0;
  // The current row's field as stored (blank-padded); empty for -1 or at
  // the end.
  virtual std::string getString(int field) const = 0;
};

// The rows of a table's cursor: its order, filter, scope and row set.
class TableRows final : public ReportRows {
 public:
  // REQUIRES: `table` open, outliving this object.
  explicit TableRows(xb::Table& table) : table_(table) {}

  xb::Status goTop() override;
  xb::Status skip() override;
  bool eof() const override;
  uint32_t recNo() const override;
  xb::Status goToRecordOrEnd(uint32_t recNo) override;
  int fieldIndex(std::string_view name) const override;
  std::string getString(int field) const override;

 private:
  xb::Table& table_;
};
