// The cash period list: the monthly cash tables of a range of months, then
// the totals of every summary met.
#include <vector>

#include "books/books/BookFilters.h"
#include "books/books/BookPrints.h"
#include "books/books/BookReport.h"
#include "common/xModule.h"
#include "data/tables/BookTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"

namespace books {
namespace {

// Prints the cash rows of a date range that can span several monthly tables, reopening one table
// object month after month. openFirstMonth() must succeed before Execute(), because it sets the
// month that each copy starts from. The NextSource callback then moves on to later months and,
// when none is left, prints the closing block. Rows that pass the filters are printed and also
// added to entries_, from which that block takes its totals.
const ReportForm kCashPeriod{"SLPRT#91.txt", "SLPRT#91", 13, 6};

// Months are counted as year * 12 + (month - 1), so any month text, even a
// malformed one, walks forward to an end.
int monthIndex(const std::string& date, bool first) {
  // 2024.05 becomes 2024 * 12 + 4 = 24292. Only the start of the range is raised to 1900 and
  // January, which keeps openFirstMonth() from probing for files from year 0 on.
  int year = StrToIntLoose(date.substr(0, 4));
  int month = date.size() > 5 ? StrToIntLoose(date.substr(5, 2)) : 0;
  if (first && year < 1900) year = 1900;
  if (first && month <= 0) month = 1;
  return year * 12 + (month - 1);
}

std::string monthText(int index) {
  // Reverses monthIndex(): 24292 / 12 is 2024 and 24292 % 12 + 1 is 5, giving "202405".
  return PadInt(index / 12, 4, '0') + PadInt(index % 12 + 1, 2, '0');
}

class CashPeriodReport : public BookReport {
 public:
  // The base class is initialized first, so the heading is built before from and to are moved
  // away. After that only the members hold the texts, which is why first_ and last_ read from_ and
  // to_ and must stay declared after them.
  CashPeriodReport(const std::filesystem::path& folder, xb::Table& t, std::string from,
                   std::string to, std::string summary)
      : BookReport(folder, t, kCashPeriod, cp949::fromUtf8Lossy("기간: ") + from + " ~ " + to),
        from_(std::move(from)),
        to_(std::move(to)),
        summary_(std::move(summary)),
        first_(monthIndex(from_, true)),
        last_(monthIndex(to_, false)) {
    driver_.NextSource = [this] { return nextMonth(); };
  }

  // Opens the first month of the range that has a table; false when none.
  bool openFirstMonth() {
    for (int m = first_; m <= last_; ++m) {
      if (openMonth(m)) {
        firstOpened_ = m;
        return true;
      }
    }
    return false;
  }

 private:
  struct Entry {
    std::string summary;
    int64_t rows = 0, income = 0, expense = 0;
  };

  bool openMonth(int index) {
    const std::string yyyymm = monthText(index);
    std::error_code ec;
    // A month without a file is skipped quietly, and the error code keeps the check from throwing.
    // month_ changes only after a successful open, so it names the month whose rows record()
    // dates.
    if (!std::filesystem::exists(paths::resolve(dataFolder_, "COIN\\DB" + yyyymm + ".DBF"), ec)) {
      return false;
    }
    if (!SLCOINTableOpen(table_, yyyymm, dataFolder_)) return false;
    month_ = index;
    return true;
  }

  void beginCopy() override {
    entries_.clear();
    // The copy before this one may have ended in a later month, so the first one is opened again.
    // The totals are cleared as well, or a second copy would count each row twice.
    if (month_ != firstOpened_) {
      openMonth(firstOpened_);
      (void)table_.goTop();
    }
  }

  void record() override {
    // The table holds only the day, so the month comes from month_: "202405" becomes "2024.05."
    // and day "03" makes "2024.05.03". With this fixed width, comparing texts compares dates,
    // which cuts off the days outside the range in its first and last month.
    const std::string date =
        monthText(month_).insert(4, ".").insert(7, ".") + table_.getString("SLB01");
    if (date < from_ || date > to_) return;
    const std::string summary = table_.getString("SLB02");
    // A blank summary_ lets every row through. Outer blanks are trimmed from the row's text but
    // not from summary_, so the caller must pass it already trimmed or nothing matches.
    if (!isBlank(summary_)) {
      std::string trimmed = summary;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
      size_t lead = trimmed.find_first_not_of(' ');
      trimmed = lead == std::string::npos ? std::string() : trimmed.substr(lead);
      if (trimmed != summary_) return;
    }
    const int64_t income = table_.getInt("SLB11");
    const int64_t expense = table_.getInt("SLB12");
    Entry* entry = nullptr;
    // Entries keep the order in which their summaries were first met. The pointer is used only for
    // this row, since a later emplace_back can move the entries.
    for (Entry& e : entries_) {
      if (e.summary == summary) entry = &e;
    }
    if (!entry) entry = &entries_.emplace_back(Entry{summary});
    ++entry->rows;
    entry->income += income;
    entry->expense += expense;
    ++seq_;
    print(line(6, {{".SEQ", seqText(seq_)},
                   {".SLB01", date},
                   {".SLB02", summary},
                   {".SLB03", table_.getString("SLB03")},
                   {".SLB11", amount(income)},
                   {".SLB12", amount(expense)},
                   {".SLB13", amount(table_.getInt("SLB13"))}}));
  }

  void pageFooter() override { print(line(7, {})); }

  bool nextMonth() {
    // Starts after the month now open, so gaps in the range are passed over and no month is read
    // twice within a copy.
    for (int m = month_ + 1; m <= last_; ++m) {
      if (openMonth(m)) return true;
    }
    printClosingBlock();
    return false;
  }

  void printClosingBlock() {
    print(line(7, {}));
    TxPrtOn& out = *driver_.PrtOn;
    if (out.CurrentLine + static_cast<int>(entries_.size()) + 3 > out.LastLine) out.NewPage();
    Entry total;
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      print(line(i == 0 ? 8 : 9, {{".TLB01", e.summary},
                                  {".TCNT", count(e.rows, "999,999")},
                                  {".TLB11", amount(e.income)},
                                  {".TLB12", amount(e.expense)}}));
      total.rows += e.rows;
      total.income += e.income;
      total.expense += e.expense;
    }
    // All four lines are offered the same totals. Income 500000 and expense 320000 give 180000 for
    // .HLB13.
    for (int n = 10; n <= 13; ++n) {
      print(line(n, {{".HCNT", count(total.rows, "999,999")},
                     {".HLB11", amount(total.income)},
                     {".HLB12", amount(total.expense)},
                     {".HLB13", amount(total.income - total.expense)}}));
    }
  }

  std::string from_, to_, summary_;
  int first_, last_;
  int month_ = -1;        // the month open in the table
  int firstOpened_ = -1;  // where every copy starts
  std::vector<Entry> entries_;
};

}  // namespace

bool PrintCashPeriod(const std::filesystem::path& dataFolder, xb::Table& cash,
                     const std::string& from, const std::string& to, const std::string& summary) {
  CashPeriodReport report(dataFolder, cash, from, to, summary);
  // Has to come before Execute(): a range without any table ends here with a message and false,
  // and no printing starts.
  if (!report.openFirstMonth()) {
    ShowPlain(QStringLiteral(
        "해당자료가 하나도 없으므로 보고서인쇄가\r불가능합니다. 범위설정을 다시하세요.!"));
    return false;
  }
  return report.Execute();
}

}  // namespace books
