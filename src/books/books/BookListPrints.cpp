// The lists of rows and the totals by summary of the books.
#include <vector>

#include "books/books/BookPrints.h"
#include "books/books/BookReport.h"

namespace books {
namespace {

// Prints the books' row lists and their totals by summary, each form naming its template, form id,
// last template line and footer height. The public functions choose a form and amount fields, and
// a fresh report object runs through BookReport::Execute. That run calls back pageStarted, record
// and pageFooter. A list prints a line for each record, while a summary gathers records and prints
// a group when the summary changes or the page ends.
const ReportForm kBankList{"slprt#93.txt", "SLPRT#93", 9, 8};
const ReportForm kLoanList{"slprt#95.txt", "SLPRT#95", 9, 6};
const ReportForm kCardList{"slprt#96.txt", "SLPRT#96", 9, 6};
const ReportForm kCashSummary{"slprt#92.txt", "SLPRT#92", 11, 6};
const ReportForm kBankSummary{"slprt#94.txt", "SLPRT#94", 11, 6};

// Lines 6 separator, 7 row, 8-9 page footer.
class ListReport : public BookReport {
 public:
  ListReport(const std::filesystem::path& folder, xb::Table& t, const ReportForm& form,
             std::string head, std::vector<const char*> amounts)
      : BookReport(folder, t, form, std::move(head)), amounts_(std::move(amounts)) {}

 private:
  void pageStarted() override { rowOnPage_ = false; }
  void record() override {
    ++seq_;
    // The separator goes before a row rather than after it, so none follows the last row of a
    // page.
    if (rowOnPage_) print(line(6, {}));
    std::vector<std::pair<std::string, std::string>> values = {
        {".SEQ", seqText(seq_)},
        {".SLB01", table_.getString("SLB01")},
        {".SLB02", table_.getString("SLB02")},
        {".SLB03", table_.getString("SLB03")}};
    // The field name with a dot in front is the template's placeholder, so SLB11 fills ".SLB11".
    for (const char* field : amounts_)
      values.push_back({std::string(".") + field, amount(table_.getInt(field))});
    print(line(7, values));
    rowOnPage_ = true;
  }
  void pageFooter() override {
    print(line(8, {}));
    print(line(9, {}));
  }

  std::vector<const char*> amounts_;
  bool rowOnPage_ = false;
};

// Lines 6 separator, 7 group line, 8-11 the page's totals.
class SummaryReport : public BookReport {
 public:
  using BookReport::BookReport;

 private:
  struct Sums {
    int64_t rows = 0, income = 0, expense = 0;
  };
  // Groups and sums start again on each page, so the totals in the footer cover that page alone;
  // seq_ is left running.
  void pageStarted() override {
    hasGroup_ = false;
    group_ = {};
    pageSums_ = {};
    groupOnPage_ = false;
  }
  void record() override {
    const std::string summary = table_.getString("SLB02");
    // The finished group is printed when the first row of the next one arrives. For summaries A,
    // A, B the third row prints A with count 2 and then opens B. This relies on equal summaries
    // being adjacent.
    if (hasGroup_ && summary != groupSummary_) printGroupLine();
    if (!hasGroup_) {
      hasGroup_ = true;
      groupSummary_ = summary;
      group_ = {};
    }
    ++group_.rows;
    group_.income += table_.getInt("SLB11");
    group_.expense += table_.getInt("SLB12");
  }
  void printGroupLine() {
    ++seq_;
    // Page sums grow when a group is printed, not for each record, so a group still open is not
    // yet in them.
    pageSums_.rows += group_.rows;
    pageSums_.income += group_.income;
    pageSums_.expense += group_.expense;
    if (groupOnPage_) print(line(6, {}));
    print(line(7, {{".SEQ", seqText(seq_)},
                   {".CNT", count(group_.rows, "99,999")},
                   {".T01", groupSummary_},
                   {".T11", bigAmount(group_.income)},
                   {".T12", bigAmount(group_.expense)}}));
    groupOnPage_ = true;
    // Closing the group makes record() open a new one for the row in hand; without it the row
    // would be added under the old summary.
    hasGroup_ = false;
    group_ = {};
  }
  void pageFooter() override {
    // The last group has no following row to print it, so it is printed here, before the totals
    // that must include it. A summary that goes on over the page gets a line on both pages.
    if (hasGroup_ && group_.rows > 0) printGroupLine();
    for (int n = 8; n <= 11; ++n) {
      // All four lines receive the same values, and the template decides where each total appears.
      print(line(n, {{".SCNT", count(pageSums_.rows, "99,999")},
                     {".S11", bigAmount(pageSums_.income)},
                     {".S12", bigAmount(pageSums_.expense)}}));
    }
  }

  bool hasGroup_ = false;
  std::string groupSummary_;
  Sums group_, pageSums_;
  bool groupOnPage_ = false;
};

bool runList(const std::filesystem::path& folder, xb::Table& t, const ReportForm& form,
             const std::string& title, std::vector<const char*> amounts) {
  // A new object for each print starts with no state from an earlier one.
  ListReport report(folder, t, form, title, std::move(amounts));
  return report.Execute();
}

bool runSummary(const std::filesystem::path& folder, xb::Table& t, const ReportForm& form,
                const std::string& title) {
  SummaryReport report(folder, t, form, title);
  return report.Execute();
}

}  // namespace

bool PrintBankList(const std::filesystem::path& folder, xb::Table& book, const std::string& title) {
  return runList(folder, book, kBankList, title, {"SLB11", "SLB12", "SLB13"});
}
bool PrintLoanList(const std::filesystem::path& folder, xb::Table& book, const std::string& title) {
  return runList(folder, book, kLoanList, title, {"SLB11", "SLB12"});
}
bool PrintCardList(const std::filesystem::path& folder, xb::Table& book, const std::string& title) {
  return runList(folder, book, kCardList, title, {"SLB11", "SLB12", "SLB13", "SLB14"});
}
bool PrintCashSummary(const std::filesystem::path& folder, xb::Table& month,
                      const std::string& title) {
  return runSummary(folder, month, kCashSummary, title);
}
bool PrintBankSummary(const std::filesystem::path& folder, xb::Table& book,
                      const std::string& title) {
  return runSummary(folder, book, kBankSummary, title);
}

}  // namespace books
