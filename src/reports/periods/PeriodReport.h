// The ground every period report's print stands on: its template, the
// report driver and the page header (".TITLE" centred, ".DATE" today,
// ".PG") printed at rows 1.. of each page. Derived prints add what their
// events do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "print/ReportRows.h"
#include "print/ReportTemplate.h"
#include "print/xDBReport.h"

namespace xb {
class Table;
}

namespace reports {

class GroupTotals;

struct ReportForm {
  const char* templateFile;  // in <data folder>/sys, e.g. "DRPRT#80.txt"
  const char* formId;        // print settings section, e.g. "DRPRT#80"
  int lastLine;              // template lines 0..lastLine
  int headerLines;           // lines 0..headerLines-1 make the page header
  int titleWidthLess;        // ".TITLE" is centred in line 3's length less this
  int footerLines;
  bool landscape;
  const char* titlePlaceholder = ".TITLE";
};

class PeriodReport {
 public:
  // REQUIRES: `table` open, filtered and ordered, outliving the print.
  PeriodReport(const std::filesystem::path& dataFolder, xb::Table& table, const ReportForm& form);
  virtual ~PeriodReport() = default;
  PeriodReport(const PeriodReport&) = delete;
  PeriodReport& operator=(const PeriodReport&) = delete;

  // Loads the template (a missing one is told and nothing prints) and runs
  // the print dialog and the walk. False when the template is missing.
  bool Execute(const std::string& title);
  // The print walks `rows` (rows read into memory) instead of the table's
  // cursor. REQUIRES: `rows` outlives Execute().
  void walk(ReportRows& rows) { rows_ = &rows; }
  // Template line `n` as loaded by Execute(); empty before, or past the
  // template's last line.
  const std::string& templateLine(int n) const;

 protected:
  virtual void reportBegin() {}
  virtual void pageStarted() {}
  virtual void record() = 0;
  virtual void pageFooter() = 0;
  // Template line `n` filled, on the row after the last printed one.
  void print(int n, const std::vector<TemplateValue>& values = {});
  // A line already filled, on the row after the last printed one.
  void printFilled(std::string_view line);
  bool atEnd() const;  // the walk has passed the last row
  // What the print walks: the rows given to walk(), else the table's cursor.
  ReportRows& rows() { return *rows_; }
  // A print of one line per group: before each copy `totals` sums the
  // groups and narrows the walk to a few rows of each (see GroupTotals);
  // the table is widened again when the print ends. REQUIRES: `totals`
  // outlives Execute().
  void groupBy(GroupTotals* totals) { grouped_ = totals; }
  const std::string& title() const { return title_; }

  xb::Table& table_;

 private:
  TableRows cursor_;
  ReportRows* rows_ = &cursor_;
  void pageHeader();

  std::filesystem::path dataFolder_;
  const ReportForm& form_;
  std::string title_;
  std::vector<std::string> lines_;
  TxDBReport driver_;
  GroupTotals* grouped_ = nullptr;
  int page_ = 0;
};

// The amounts' mask of the period reports.
inline constexpr const char* kAmountMask = "999,999,999";

// "###,###,###0": digits grouped by thousands, not aligned.
std::string groupedNumber(int64_t value);
// `value` laid into a numeric mask such as "999,999,999", widened (never
// cut) when it has more digits.
std::string masked(int64_t value, std::string_view mask);
// printf "%<width>d" for a 64-bit count.
std::string padded(int64_t value, int width);

}  // namespace reports
