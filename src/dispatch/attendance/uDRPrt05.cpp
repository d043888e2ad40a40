// The drivers' month attendance sheet.
#include "dispatch/attendance/uDRPrt05.h"

#include <string>
#include <vector>

#include "common/xModuleText.h"
#include "dispatch/attendance/AttendanceSheet.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "print/xDBReport.h"

// Prints the month table as a paged sheet by filling numbered template lines from callbacks that a
// banded report driver calls. Records add to running sums, which the footer prints. The callbacks
// share counters that are locals of the print method, so they may run only while it does, and the
// public fields must be set before it is called.
TDRPrt05::TDRPrt05(xb::Table& month, std::filesystem::path dataFolder)
    : month_(month), dataFolder_(std::move(dataFolder)) {}

void TDRPrt05::PrintAttendanceSheet(const QString& title) {
  std::vector<std::string> layout;
  if (!LoadTemplate(dataFolder_, "DRPRT#05.txt", layout, attendance::kSheetTemplateLast)) return;
  TxDBReport report;
  report.Title = title;
  report.FormId = "DRPRT#05";
  report.FooterLines = 12;
  report.Landscape = true;
  report.Table = &month_;
  report.DataFolder = dataFolder_;
  report.RangeChoice = RangeChoice;
  int page = 1, seq = 0;
  int64_t late = 0, absent = 0;
  bool onlyHeader = false;
  // Prints a template line just below the last printed one, so records and footer need no fixed
  // row.
  auto next = [&](int line, const std::vector<TemplateValue>& values) {
    report.PrtOn->PrintLine(report.PrtOn->CurrentLine + 1, 1,
                            FillTemplateLine(layout[size_t(line)], values));
  };
  report.OnReportBegin = [&] {
    page = 1;
    seq = 0;
    late = absent = 0;
  };
  report.OnPageHeader = [&] {
    std::vector<TemplateValue> values = attendance::weekdayValues(FirstWeekday, DaysInMonth);
    values.emplace_back(".TITLE",
                        CenterText(cp949::fromQStringLossy(title), int(layout[3].size())));
    values.emplace_back(".DATE", Today.toString(QStringLiteral("yyyy.MM.dd")).toStdString());
    values.emplace_back(".PG", std::to_string(page));
    for (int line = 0; line <= 6; ++line)
      report.PrtOn->PrintLine(line + 1, 1, FillTemplateLine(layout[size_t(line)], values));
    ++page;
    onlyHeader = true;
  };
  report.OnRecord = [&] {
    ++seq;
    late += month_.getInt("DRMON03");
    absent += month_.getInt("DRMON04");
    const std::vector<TemplateValue> driver = attendance::driverValues(month_, seq);
    if (!onlyHeader) next(7, driver);
    next(8, driver);
    const std::vector<TemplateValue> times = attendance::timeValues(month_);
    next(9, times);
    next(10, times);
    onlyHeader = false;
  };
  report.OnPageFooter = [&] {
    const std::vector<TemplateValue> totals = attendance::totalValues(late, absent);
    if (month_.eof()) {
      next(11, totals);
      next(12, totals);
    }
    next(13, totals);
    next(14, totals);
  };
  report.Execute();
}
