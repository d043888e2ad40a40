// Template, driver and page header of the period reports.
#include "reports/periods/PeriodReport.h"

#include <QDate>

#include "common/xModule.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "print/PrintDate.h"
#include "reports/periods/GroupTotals.h"

namespace reports {

// Runs a period report's print from a text template. Execute() loads the template lines, copies
// the form's settings into the driver and hands it callbacks; the driver then walks the rows and
// calls back into pageHeader() and the derived print's events, whose lines go out through print()
// and printFilled(). Rows and totals must be given through walk() and groupBy() before Execute(),
// which reads them once. The form is held by reference, so it must outlive the print.
PeriodReport::PeriodReport(const std::filesystem::path& dataFolder, xb::Table& table,
                           const ReportForm& form)
    : table_(table), cursor_(table), dataFolder_(dataFolder), form_(form) {}

bool PeriodReport::Execute(const std::string& title) {
  if (!LoadTemplate(dataFolder_, form_.templateFile, lines_, form_.lastLine)) return false;
  title_ = title;
  driver_.Title = cp949::toQString(title);
  driver_.FormId = form_.formId;
  driver_.FooterLines = form_.footerLines;
  driver_.Table = &table_;
  driver_.Rows = rows_;
  driver_.DataFolder = dataFolder_;
  driver_.Landscape = form_.landscape;
  driver_.RangeChoice = false;
  driver_.OnReportBegin = [this] {
    // Reset for each report begun, so page numbers start at 1 again.
    page_ = 1;
    reportBegin();
  };
  driver_.OnPageHeader = [this] {
    pageHeader();
    pageStarted();
  };
  driver_.OnRecord = [this] { record(); };
  driver_.OnPageFooter = [this] { pageFooter(); };
  if (grouped_) {
    driver_.OnWalkBegin = [this] {
      // Released first, because the copy before may have left the walk narrowed and collect() has
      // to sum from all the rows. narrow() follows only a successful collect(); a failure goes
      // back to the driver as the status.
      grouped_->release();
      xb::Status status = grouped_->collect();
      if (status) grouped_->narrow();
      return status;
    };
  }
  driver_.Execute();
  if (grouped_) grouped_->release();
  return true;
}

void PeriodReport::pageHeader() {
  const int width =
      lines_.size() > 3 ? static_cast<int>(lines_[3].size()) - form_.titleWidthLess : 0;
  const std::vector<TemplateValue> values{
      {form_.titlePlaceholder, CenterText(title_, width)},
      {".DATE", printDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString()},
      {".PG", PadInt(page_, 3, ' ')}};
  for (int n = 0; n < form_.headerLines; ++n)
    driver_.PrtOn->PrintLine(n + 1, 1, FillTemplateLine(lines_[n], values));
  ++page_;
}

const std::string& PeriodReport::templateLine(int n) const {
  static const std::string none;
  return n >= 0 && n < static_cast<int>(lines_.size()) ? lines_[size_t(n)] : none;
}

void PeriodReport::print(int n, const std::vector<TemplateValue>& values) {
  printFilled(FillTemplateLine(templateLine(n), values));
}

void PeriodReport::printFilled(std::string_view line) {
  // CurrentLine is the last row printed, so the next line falls just below it.
  driver_.PrtOn->PrintLine(driver_.PrtOn->CurrentLine + 1, 1, line);
}

bool PeriodReport::atEnd() const { return rows_->eof(); }

std::string groupedNumber(int64_t value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : "") + GroupThousands(digits);
}

std::string masked(int64_t value, std::string_view mask) {
  if (mask != kAmountMask) return MaskFormat(std::to_string(value), mask);
  // The amounts' mask groups every three digits, so a value lays into it as
  // its digits grouped by thousands, right-aligned in the mask's width: a
  // million-row print formats five amounts a row, and this saves the text
  // round trip of MaskFormat.
  char text[32];
  char* at = text + sizeof text;
  // Negated as unsigned, since the lowest int64_t has no positive counterpart.
  uint64_t rest = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  int digits = 0;
  do {
    // Digits are written backwards from the buffer's end: -1234567 becomes "-1,234,567", ten
    // characters, so the eleven-wide mask adds one space in front.
    if (digits > 0 && digits % 3 == 0) *--at = ',';
    *--at = char('0' + rest % 10);
    rest /= 10;
    ++digits;
  } while (rest > 0);
  if (value < 0) *--at = '-';
  const size_t length = size_t(text + sizeof text - at);
  const size_t width = mask.size();
  std::string out(length < width ? width - length : 0, ' ');
  out.append(at, length);
  return out;
}

std::string padded(int64_t value, int width) { return PadInt(value, width, ' '); }

}  // namespace reports
