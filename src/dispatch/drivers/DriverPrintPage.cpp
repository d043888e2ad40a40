// The driver prints' page header and line placement.
#include "dispatch/drivers/DriverPrintPage.h"

#include <QDate>
#include <cstdio>

#include "common/xModuleText.h"
#include "print/ReportTemplate.h"
#include "print/xDBReport.h"
#include "print/xPrtOn.h"

// Fills in the parts of a report and page that the driver prints have in common. A print first
// hands its setup to the report, then prints the page header from the template, then places
// further lines by the printer's current row. The table is passed on as a pointer, so it must
// outlive the report run.
void prepareDriverReport(TxDBReport& report, const DriverReportSetup& setup) {
  report.Title = setup.title;
  report.FormId = setup.formId;
  report.FooterLines = setup.footerLines;
  report.Table = setup.table;
  report.DataFolder = setup.dataFolder;
  report.RangeChoice = setup.rangeChoice;
}

std::string printDate() {
  return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString();
}

std::string sequenceText(int seq) {
  char text[16];
  std::snprintf(text, sizeof text, "%4d", seq);
  return text;
}

// Returns a reference into `lines`, so the vector must outlive its use. The empty string is static
// for the same reason.
const std::string& templateLine(const std::vector<std::string>& lines, size_t index) {
  static const std::string kNone;
  return index < lines.size() ? lines[index] : kNone;
}

void printPageHeader(TxPrtOn& out, const std::vector<std::string>& lines, std::string_view titleKey,
                     std::string_view title, std::string_view today, int page) {
  const std::vector<TemplateValue> values = {
      {std::string(titleKey), CenterText(title, int(templateLine(lines, 3).size()))},
      {".DATE", std::string(today)},
      {".PG", PadInt(page, 3, ' ')}};
  // Six rows are printed even from a shorter template; missing lines come out empty, so the body
  // still starts at the same row.
  for (size_t i = 0; i <= 5; ++i)
    out.PrintLine(int(i) + 1, 1, FillTemplateLine(templateLine(lines, i), values));
}

void printNextLine(TxPrtOn& out, std::string_view text) {
  out.PrintLine(out.CurrentLine + 1, 1, text);
}
