// The side table of closing records.
#include "dispatch/closing/ClosingSideRecords.h"

#include <string>
#include <system_error>

#include "data/tables/TableProcedures.h"

namespace {

const data::TableDef& sideTable() {
  using data::C;
  static const data::TableDef def{
      "CLOSEREC.DBF", {C("TRIP", 20), C("POSTED", 200)}, 0, {}, 0, data::OpenUse::Plain, {}};
  return def;
}

// The trip a row belongs to: its date and reception number as stored.
std::string tripKey(std::string_view date, std::string_view number) {
  std::string key(date);
  key.resize(10, ' ');
  key += number;
  key.resize(20, ' ');
  return key;
}

}  // namespace

xb::Status openClosingSideRecords(xb::Table& side, const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / sideTable().fileName;
  std::error_code ec;
  // Another PC may make it meanwhile: its file is then opened as it is.
  if (!std::filesystem::exists(file, ec)) (void)data::createTable(sideTable(), file);
  return data::openTableFile(sideTable(), side, file);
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
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  xb::Table side;
  if (!data::openTableFile(sideTable(), side, file).isOk() || !side.goTo(recNo).isOk() ||
      side.eof() || side.deleted() || side.getString("TRIP") != tripKey(date, number))
    return std::nullopt;
  return decodeSideRecord(side.getString("POSTED"));
}
