// The change log table and its append procedure.
#include "data/units/ChangeLog.h"

#include <vector>

#include "data/tables/TableProcedures.h"
#include "platform/table/RowEdit.h"

namespace data {

// Describes the change log and offers two ways to add a row to it: AppendChangeLog() writes it to
// an open log at once, and changeLogRow() returns it as a change for a unit of work. Both take
// their values from logValues(), so the two rows cannot drift apart.
const TableDef& sleventTable() {
  static const TableDef def{"SLEVENT.DBF",
                            {C("SLEVENT01", 10), C("SLEVENT02", 5), C("SLEVENT03", 3),
                             C("SLEVENT04", 4), C("SLEVENT05", 10), C("SLEVENT06", 10)},
                            6,
                            {},
                            0,
                            OpenUse::Plain,
                            {}};
  return def;
}

namespace {

struct LogValue {
  const char* field;
  std::string value;
};

std::vector<LogValue> logValues(std::string_view table, std::string_view job,
                                std::string_view before, std::string_view after,
                                const QDateTime& now) {
  // The date and time patterns give 10 and 5 characters, exactly the widths of SLEVENT01 and
  // SLEVENT02.
  return {
      {"SLEVENT01", now.toString(QStringLiteral("yyyy.MM.dd")).toStdString()},
      {"SLEVENT02", now.toString(QStringLiteral("HH:mm")).toStdString()},
      {"SLEVENT03", std::string(table)},
      {"SLEVENT04", std::string(job)},
      {"SLEVENT05", std::string(before)},
      {"SLEVENT06", std::string(after)},
  };
}

}  // namespace

RowChange changeLogRow(std::string_view table, std::string_view job, std::string_view before,
                       std::string_view after, const QDateTime& now) {
  RowChange change;
  for (const LogValue& v : logValues(table, job, before, after, now)) {
    change.setText(v.field, v.value);
  }
  return change;
}

}  // namespace data

using namespace data;

DATA_TABLE_PROCEDURES_OVER(SLEVENT, sleventTable)
xb::Status AppendChangeLog(std::string_view table, std::string_view job, std::string_view before,
                           std::string_view after, xb::Table& log, const QDateTime& now) {
  xb::RowEdit edit = xb::RowEdit::append(log);
  // Nothing may be set before this check, as the append itself can fail, for instance on a lock.
  if (!edit.ok()) return edit.status();
  for (const auto& [field, value] : logValues(table, job, before, after, now)) {
    // Returns before commit(), so a row with a refused value is not committed.
    if (xb::Status s = log.setString(field, value); !s) return s;
  }
  return edit.commit();
}
