// The side table of closing records.
#include "dispatch/closing/ClosingSideRecords.h"

#include <string>
#include <system_error>

#include "data/tables/TableProcedures.h"
#include "data/tables/TripTables.h"

namespace {

// Keeps long closing records in their own table: one function opens it, one builds the row to
// append, and one reads a row back by record number, only after checking that it still carries its
// trip's key.
const data::TableDef& sideTable() { return data::closerecTable(); }

// The trip a row belongs to: its date and reception number as stored.
std::string tripKey(std::string_view date, std::string_view number) {
  // Date and number each take a fixed ten characters, padded or cut, so "2024.05.10" and "123"
  // give a 20-character key ending in seven blanks.
  std::string key(date);
  key.resize(10, ' ');
  key += number;
  key.resize(20, ' ');
  return key;
}

}  // namespace

xb::Status openClosingSideRecords(xb::Table& side, const std::filesystem::path& folder) {
  return CLOSERECTableOpen(side, folder);
}

data::RowChange closingSideRow(std::string_view date, std::string_view number,
                               const ClosingPosting& p) {
  return data::RowChange()
      .setText("TRIP", tripKey(date, number))
      .setText("POSTED", sideRecordText(p));
}

std::optional<ClosingPosting> closingSideRecord(const std::filesystem::path& folder,
                                                uint32_t recNo, std::string_view date,
                                                std::string_view number) {
  const std::filesystem::path file = folder / sideTable().fileName;
  std::error_code ec;
  // With the error code passed, a failed lookup also reads as no table instead of throwing.
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  xb::Table side;
  if (!data::openTableFile(sideTable(), side, file).isOk() || !side.goTo(recNo).isOk() ||
      side.eof() || side.deleted() || side.getString("TRIP") != tripKey(date, number))
    return std::nullopt;
  return decodeSideRecord(side.getString("POSTED"));
}
