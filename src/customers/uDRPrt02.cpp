// The customer register print.
#include "customers/uDRPrt02.h"

#include <QDate>
#include <string>
#include <vector>

#include "common/xModuleText.h"
#include "customers/RegisterPrint.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "print/ReportTemplate.h"
#include "print/xDBReport.h"

namespace {

// Template lines: 0-5 page header, 6 separator, 7 record, 8-9 page footer.
constexpr int kLastLine = 12;
constexpr int kHeaderLines = 6;
constexpr int kSeparator = 6;
constexpr int kRecord = 7;
constexpr int kFooterFirst = 8;
// The title is centred to the length of this template line.
constexpr int kTitleLine = 3;

}  // namespace

// The handlers capture this method's locals by reference, so Execute must be finished with them
// before the method returns. A template that fails to load ends it before anything is printed or
// the mobile list is written.
void TDRPrt02::PrintCustomerRegister(const QString& title, bool rangeChoice) {
  std::vector<std::string> layout;
  if (!LoadTemplate(dataFolder_, "DRPRT#02.txt", layout, kLastLine)) return;
  std::vector<std::string> mobiles = newMobileList();
  TxDBReport report;
  report.Title = title;
  report.FormId = "DRPRT#02";
  report.FooterLines = 12;
  report.Landscape = true;
  report.Table = &customers_;
  report.DataFolder = dataFolder_;
  report.RangeChoice = rangeChoice;
  int page = 1, lineNo = 0;
  bool firstOfPage = true;
  auto next = [&](const std::string& text) {
    report.PrtOn->PrintLine(report.PrtOn->CurrentLine + 1, 1, text);
  };
  report.OnReportBegin = [&] {
    page = 1;
    lineNo = 0;
  };
  report.OnPageHeader = [&] {
    const std::vector<TemplateValue> values = {
        {".HEAD", CenterText(cp949::fromQStringLossy(title), int(layout[kTitleLine].size()))},
        {".DATE", QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString()},
        {".PG", PadInt(page, 3, ' ')}};
    for (int i = 0; i < kHeaderLines; ++i)
      report.PrtOn->PrintLine(i + 1, 1, FillTemplateLine(layout[i], values));
    // Counted up only after the header lines are filled, so the first page shows 1.
    ++page;
    firstOfPage = true;
  };
  report.OnRecord = [&] {
    // The page header does not reset this count, so the numbering runs on across pages.
    ++lineNo;
    // The separator stands between records only: three on a page print as record, separator,
    // record, separator, record.
    if (!firstOfPage) next(layout[kSeparator]);
    firstOfPage = false;
    next(FillTemplateLine(layout[kRecord], registerRecordValues(customers_, statistics_, lineNo)));
    addMobileNumbers(customers_, &mobiles);
  };
  report.OnPageFooter = [&] {
    next(layout[kFooterFirst]);
    next(layout[kFooterFirst + 1]);
  };
  report.Execute();
  // Written after the run, when the record handler has gathered the numbers; a failure is shown
  // once the report has already been executed.
  if (xb::Status s = writeMobileList(dataFolder_ / "LOG", mobiles); !s) ShowError(s.message());
}
