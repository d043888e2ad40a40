// The ground every book print stands on: its template, its report driver
// and the page header the prints share (lines 0-5: ".DATE", the head's
// placeholder, ".PG" at rows 1 to 6).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/table/Table.h"
#include "print/xDBReport.h"

namespace books {

// What tells one print from another.
struct ReportForm {
  const char* templateName;        // in <data folder>/sys, e.g. "slprt#93.txt"
  const char* formId;              // print settings section, e.g. "SLPRT#93"
  int lastLine;                    // template lines 0..lastLine
  int footerLines;                 // kept free at the page's end
  const char* headName = ".HEAD";  // the header's placeholder of the title
};

class BookReport {
 public:
  // REQUIRES: `table` open, outliving the report; `dataFolder` the
  // context's data folder (templates in its sys folder).
  BookReport(const std::filesystem::path& dataFolder, xb::Table& table, const ReportForm& form,
             std::string head);
  virtual ~BookReport() = default;
  BookReport(const BookReport&) = delete;
  BookReport& operator=(const BookReport&) = delete;

  // Loads the template (a missing one is told, and nothing is printed) and
  // runs the print dialog and the report. False when the template is missing.
  bool Execute();

 protected:
  // Called at the start of every copy, after page and sequence are reset.
  virtual void beginCopy() {}
  // Called after the page header's lines are printed.
  virtual void pageStarted() {}
  // The title as the page header prints it.
  virtual std::string pageHead() const { return head_; }
  virtual void record() = 0;
  virtual void pageFooter() = 0;
  // Prints `line` on the row after the last printed one.
  void print(const std::string& line);
  // True when the rows kept for the page's foot have been reached, as the
  // driver tests before each record; for a print that puts several lines
  // out of one record.
  bool pageFull() const;
  // Starts a new page with its header, for such a print once it has put
  // out the page's foot itself.
  void startPage();
  // Line `n` of the template with its placeholders filled.
  std::string line(int n, const std::vector<std::pair<std::string, std::string>>& values) const;

  std::filesystem::path dataFolder_;
  xb::Table& table_;
  TxDBReport driver_;
  std::string head_;
  int page_ = 0;
  int seq_ = 0;

 private:
  void printPageHeader();
  const ReportForm& form_;
  std::vector<std::string> lines_;
};

// Formats used by the prints.
std::string amount(int64_t value);     // "999,999,999", widened when needed
std::string bigAmount(int64_t value);  // "9,999,999,999"
std::string count(int64_t value, const char* mask);
std::string seqText(int seq);  // "%3d"

}  // namespace books
