// The grouped walk the period reports on receptions and closed trips
// share: one line per row (line 6, line 5 first at the start of a page or
// group), subtotal lines 7-8 when the group changes, totals 9-10 at the end
// and the page bottom 11-12 on every page. A report gives its form, its
// group field and the placeholders of its record line; counters run in 64
// bits, so a month above 2^31 won prints whole.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/periods/PeriodReport.h"

namespace reports {

// The sums of one group or of the whole run.
struct TripSums {
  int64_t rows = 0;
  int64_t fare = 0;       // Σ xx11
  int64_t fareExtra = 0;  // Σ (xx11 + xx24)
  int64_t deposit = 0;    // Σ xx14
  int64_t shopPay = 0;    // Σ xx23
  int64_t free = 0;       // rows with a free-service mark (xx41)
};

class GroupedTripPrinter : public PeriodReport {
 public:
  // The record line's placeholders for the current row; `keyShown` is
  // false when the row continues the group of the row above (its group
  // columns print blank).
  using RecordValues = std::function<std::vector<TemplateValue>(bool keyShown)>;

  // REQUIRES: `table` ordered by the group; `prefix` the field prefix of
  // its rows ("DRH" or "DRD"). Lines 0-4 make the page header.
  GroupedTripPrinter(const std::filesystem::path& dataFolder, xb::Table& table,
                     const ReportForm& form, std::string prefix, std::string groupField,
                     RecordValues recordValues);

  bool SubtotalsAtEnd = true;     // the last group's subtotal before the totals
  bool NoGroupSubtotals = false;  // no subtotal lines at all
  // Rows for which this answers true are neither printed nor counted.
  std::function<bool()> SkipRow;
  // When set, may give the current row's record line (line 6) already
  // filled as recordValues would fill it; nothing has it filled here.
  std::function<std::optional<std::string_view>(bool keyShown)> FilledRecordLine;

 private:
  void reportBegin() override;
  void pageStarted() override { groupStart_ = true; }
  void record() override;
  void pageFooter() override;
  void printSubtotal();
  std::vector<TemplateValue> subtotalValues() const;
  std::vector<TemplateValue> bottomValues() const;
  std::string field(const char* suffix) const { return prefix_ + suffix; }
  // The amount fields' numbers, looked up at the start of each copy.
  int groupIndex_ = -1, fare_ = -1, extra_ = -1, deposit_ = -1, shopPay_ = -1, freeMark_ = -1;

  std::string prefix_;
  std::string groupField_;
  RecordValues recordValues_;
  int64_t sequence_ = 0;
  bool started_ = false;  // a group has begun
  std::string previousKey_;
  bool groupStart_ = true;
  TripSums group_, total_;
};

}  // namespace reports
