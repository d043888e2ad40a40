// The normal check; see NormalCheck.h.
#include "data/maintenance/NormalCheck.h"

#include "data/tables/AttendanceTables.h"
#include "data/tables/BookTables.h"
#include "data/tables/CodeTables.h"
#include "data/tables/LedgerTables.h"
#include "data/maintenance/MoveList.h"
#include "data/maintenance/RunPoint.h"
#include "data/tables/TableProcedures.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/table/ScanProgress.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace data {

namespace {

std::vector<fs::path> tablesIn(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = cp949::upperAscii(entry.path().filename().string());
    if (entry.is_regular_file(ec) && name.size() > 4 && name.substr(name.size() - 4) == ".DBF")
      out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

NormalCheck::NormalCheck(fs::path dataFolder, std::vector<TableEntry> tables, bool withPostcode,
                         RunProgress& progress)
    : data_(std::move(dataFolder)),
      tables_(std::move(tables)),
      withPostcode_(withPostcode),
      progress_(progress) {}

void NormalCheck::check(const fs::path& dbf, const std::string& shown, Work work,
                        const Reopen& reopen) {
  progress_.overall(++step_, maximum_);
  const QString label = QStringLiteral("인덱스검사: ") + QString::fromStdString(shown);
  progress_.file(label, 0);
  // A large table's pack and tag builds keep the file gauge moving, so the
  // window repaints while they run.
  xb::ScanProgressScope scanning([&](uint32_t done, uint32_t total) {
    progress_.file(label, int(uint64_t(done) * 100 / total));
  });
  std::error_code ec;
  fs::path index = indexPathOf(dbf);
  if (!fs::exists(dbf, ec)) {
    fs::remove(index, ec);  // belongs to no table
    problems_.push_back(dbf.filename().string());
    return;
  }
  if (!problems_.empty() || !failure_.isEmpty()) return;
  xb::Table table;
  if (!table.open(dbf, xb::OpenMode::Exclusive)) {
    problems_.push_back(dbf.filename().string());
    return;
  }
  // Every memo is read before the pack, which keeps of a damaged one only
  // what the file still holds: the office learns which rows lost text.
  std::vector<uint32_t> damaged;
  xb::Status s = rowsWithUnreadableMemos(table, &damaged);
  if (s && !damaged.empty()) memoDamage_.push_back({dbf.filename().string(), damaged});
  if (s && work == Work::Pack) s = table.pack();
  if (work == Work::Test) fs::remove(index, ec);  // held: nobody reads it
  reachRunPoint(RunPoint::TablePacked);
  table.close();
  reachRunPoint(RunPoint::TableReleased);
  if (s && reopen && !fs::exists(index, ec)) {
    xb::Table opened;
    s = reopen(opened);
  }
  if (!s) {
    failure_ = s.message();
    problems_.push_back(dbf.filename().string());
  }
}

bool NormalCheck::run() {
  problems_.clear();
  failure_.clear();
  memoDamage_.clear();
  step_ = 0;
  // A restore cut off half-way is finished first (or the check refused).
  QString earlier;
  if (xb::Status s = finishInterruptedRestore(data_, &earlier); !s) {
    failure_ = s.message();
    return false;
  }
  if (!earlier.isEmpty()) progress_.notice(earlier);
  std::vector<fs::path> coin = tablesIn(paths::resolve(data_, "COIN"));
  std::vector<fs::path> time = tablesIn(paths::resolve(data_, "TIME"));
  std::vector<fs::path> dataTables = tablesIn(paths::resolve(data_, "DATA"));
  std::vector<fs::path> month = tablesIn(paths::resolve(data_, "MONTH"));
  // One step per table handled, so that a finished check fills the gauge.
  maximum_ = static_cast<int>(tables_.size() + coin.size() + time.size() + dataTables.size() +
                              month.size()) +
             (withPostcode_ ? 1 : 0);

  if (withPostcode_)
    check(paths::resolve(data_, "POSTCODE.DBF"), "POSTCODE.DBF", Work::Pack,
          [&](xb::Table& t) { return POSTCODETableOpen(t, data_); });
  for (const TableEntry& entry : tables_) {
    const fs::path dbf = paths::resolve(data_, tableFileOf(entry.fileText));
    std::error_code ec;
    if (entry.madeWhenNeeded && !fs::exists(dbf, ec)) {
      progress_.overall(++step_, maximum_);  // not made yet: nothing to check
      continue;
    }
    check(dbf, entry.fileText, Work::Pack, [&](xb::Table& t) { return entry.open(t, data_); });
  }
  for (const fs::path& file : coin) {
    std::string name = cp949::upperAscii(file.filename().string());
    bool book = name.size() == 12 && name.rfind("DB", 0) == 0 && digits(name.substr(2, 6));
    std::string month6 = name.substr(2, 6);
    check(file, file.filename().string(), book ? Work::Pack : Work::Test,
          book ? Reopen([&, month6](xb::Table& t) { return SLCOINTableOpen(t, month6, data_); })
               : Reopen());
  }
  for (const fs::path& file : time) {
    std::string name = cp949::upperAscii(file.filename().string());
    bool planner = name.size() == 10 && name.rfind("SL", 0) == 0 && digits(name.substr(2, 4));
    int year = planner ? std::stoi(name.substr(2, 4)) : 0;
    check(file, file.filename().string(), planner ? Work::Pack : Work::Test,
          planner ? Reopen([&, year](xb::Table& t) { return SLTIMETableOpen(t, year, data_); })
                  : Reopen());
  }
  for (const fs::path& file : dataTables) check(file, file.filename().string(), Work::Test, {});
  // The MONTH tables lose their index and are packed without tags: their
  // readers open them without an index.
  for (const fs::path& file : month) {
    std::string name = file.filename().string();
    check(file, name, Work::Test,
          [&, name](xb::Table& t) { return MONTHFilePack(t, name, data_); });
  }
  return problems_.empty() && failure_.isEmpty();
}

}  // namespace data
