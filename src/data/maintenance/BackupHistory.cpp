// Backup history file; see BackupHistory.h.
#include "data/maintenance/BackupHistory.h"

#include <algorithm>

#include "platform/table/RowEdit.h"
#include "platform/table/Table.h"

namespace fs = std::filesystem;

namespace data {

namespace {

const xb::Layout& historyLayout() {
  static const xb::Layout layout = {
      {"DATETIME", 'C', 16, 0}, {"USERNAME", 'C', 10, 0}, {"DIR", 'C', 100, 0}};
  return layout;
}

// Only the presence and text type of the three fields count; other widths or extra fields still
// read as a history.
bool readsAsHistory(const xb::Table& table) {
  for (const xb::FieldDef& f : historyLayout())
    if (table.fieldType(f.name) != 'C') return false;
  return true;
}

}  // namespace

// A missing file is simply an empty history. One that does not read as a history is renamed to
// .BAD, so the next add() can start a new file under the usual name.
void BackupHistory::load() {
  rows_.clear();
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  xb::Table table;
  bool good = table.open(file_) && readsAsHistory(table);
  for (xb::Status s = good ? table.goTop() : xb::Status::ok(); good && s && !table.eof();
       s = table.skip()) {
    rows_.push_back(
        {table.getTrimmed("DATETIME"), table.getTrimmed("USERNAME"), table.getTrimmed("DIR")});
  }
  table.close();
  if (!good) {
    rows_.clear();
    fs::path bad = file_;
    bad.replace_extension(".BAD");
    fs::rename(file_, bad, ec);
    return;
  }
  // Newest first by plain text comparison, so dateTime must be written with the year leading and
  // fixed widths. Records of the same time keep their file order.
  std::stable_sort(rows_.begin(), rows_.end(), [](const BackupRecord& a, const BackupRecord& b) {
    return a.dateTime > b.dateTime;
  });
}

// Writes the whole history to a .NEW file and renames it over the old one. Until that rename the
// old file is untouched, and rows_ changes only after it, so a failure leaves both as they were.
xb::Status BackupHistory::add(const BackupRecord& record) {
  std::vector<BackupRecord> rows = rows_;
  while (rows.size() > kMaxRows - 1) rows.pop_back();
  // The oldest rows were dropped to make room, so the list stays within kMaxRows.
  rows.insert(rows.begin(), record);

  fs::path fresh = file_;
  fresh.replace_extension(".NEW");
  std::error_code ec;
  fs::remove(fresh, ec);
  xb::Status s = xb::createTable(fresh, historyLayout(), 3);
  xb::Table table;
  if (s) s = table.open(fresh, xb::OpenMode::Exclusive);
  for (size_t i = 0; s && i < rows.size(); ++i) {
    xb::RowEdit row = xb::RowEdit::append(table);
    s = row.status();
    if (s) s = table.setString("DATETIME", rows[i].dateTime);
    if (s) s = table.setString("USERNAME", rows[i].userName);
    if (s) s = table.setString("DIR", rows[i].dir);
    if (s) s = row.commit();
  }
  // Closed before the rename, so the finished file is moved and not one still in use.
  table.close();
  if (s) {
    fs::rename(fresh, file_, ec);
    if (ec)
      s = xb::Status::error(xb::StatusCode::IoError,
                            QStringLiteral("백업 기록을 저장할 수 없습니다: ") +
                                QString::fromStdString(file_.string()));
  }
  if (!s) {
    fs::remove(fresh, ec);
    return s;
  }
  rows_ = std::move(rows);
  return s;
}

}  // namespace data
