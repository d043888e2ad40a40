// Template, driver and page header shared by the book prints.
#include "books/books/BookReport.h"

#include <QDate>

#include "common/xModule.h"
#include "platform/CodePage.h"
#include "print/ReportTemplate.h"

namespace books {

// Runs a book print: it loads the template, sets up the print driver and routes the driver's
// callbacks to the virtual methods of the derived report. Each page gets its header before
// pageStarted, then records, then the footer. Derived classes build text with line() and send it
// with print(), which moves down from the driver's current line.
BookReport::BookReport(const std::filesystem::path& dataFolder, xb::Table& table,
                       const ReportForm& form, std::string head)
    : dataFolder_(dataFolder), table_(table), head_(std::move(head)), form_(form) {}

bool BookReport::Execute() {
  // Loaded before the driver is set up, so a missing template stops the print before any page
  // begins.
  if (!LoadTemplate(dataFolder_, form_.templateName, lines_, form_.lastLine)) return false;
  driver_.Title = cp949::toQString(head_);
  driver_.FormId = form_.formId;
  driver_.FooterLines = form_.footerLines;
  driver_.Table = &table_;
  driver_.DataFolder = dataFolder_;
  driver_.RangeChoice = true;
  // Counters are reset in the callback, not in the constructor, so page and row numbers restart
  // whenever the driver begins the report.
  driver_.OnReportBegin = [this] {
    page_ = 0;
    seq_ = 0;
    beginCopy();
  };
  driver_.OnPageHeader = [this] {
    printPageHeader();
    pageStarted();
  };
  driver_.OnRecord = [this] { record(); };
  driver_.OnPageFooter = [this] { pageFooter(); };
  driver_.Execute();
  return true;
}

void BookReport::printPageHeader() {
  ++page_;
  const std::string today =
      QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString();
  const std::string head = pageHead();
  for (int n = 0; n <= 5; ++n) {
    driver_.PrtOn->PrintLine(
        n + 1, 1,
        line(n, {{".DATE", today}, {form_.headName, head}, {".PG", PadInt(page_, 3, ' ')}}));
  }
}

bool BookReport::pageFull() const {
  return NeedsPageBreak(driver_.PrtOn->CurrentLine, driver_.PrtOn->LastLine, form_.footerLines);
}

void BookReport::startPage() {
  driver_.PrtOn->NewPage();
  // Called directly so that a page begun by the report itself gets the same header and pageStarted
  // reset as one begun by the driver.
  driver_.OnPageHeader();
}

void BookReport::print(const std::string& text) {
  driver_.PrtOn->PrintLine(driver_.PrtOn->CurrentLine + 1, 1, text);
}

std::string BookReport::line(int n,
                             const std::vector<std::pair<std::string, std::string>>& values) const {
  // A line number past the loaded template gives an empty line instead of reading outside the
  // vector.
  return FillTemplateLine(n < static_cast<int>(lines_.size()) ? lines_[n] : std::string(), values);
}

std::string amount(int64_t value) { return MaskFormat(std::to_string(value), "999,999,999"); }
// Ten digits instead of nine, leaving room for sums.
std::string bigAmount(int64_t value) { return MaskFormat(std::to_string(value), "9,999,999,999"); }
std::string count(int64_t value, const char* mask) {
  return MaskFormat(std::to_string(value), mask);
}
std::string seqText(int seq) { return PadInt(seq, 3, ' '); }

}  // namespace books
