// The driver list print.
#include "dispatch/drivers/uDRPrt01.h"

#include "common/xModuleText.h"
#include "dispatch/drivers/DriverPrintPage.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "print/ReportTemplate.h"
#include "print/xDBReport.h"

// Prints the driver table by giving a TxDBReport callbacks that fill template lines from the
// cursor's current row. The callbacks hold references to this method's locals, so Execute has to
// run before it returns. They share page and seq, which OnReportBegin sets back so that numbering
// restarts whenever the report begins.
void TDRPrt01::PrintDriverRegister(const QString& title) {
  std::vector<std::string> lines;
  if (!Table || !LoadTemplate(DataFolder, "DRPRT#01.txt", lines, 8)) return;
  TxDBReport report;
  prepareDriverReport(report, {title, "DRPRT#01", 12, Table, DataFolder, RangeChoice});
  report.FontSize = 8;
  report.Landscape = true;
  const std::string heading = cp949::fromQStringLossy(title);
  const std::string today = printDate();
  int page = 1, seq = 0;
  report.OnReportBegin = [&] {
    page = 1;
    seq = 0;
  };
  report.OnPageHeader = [&] {
    // The page number is used before it is raised, so the first page shows 1.
    printPageHeader(*report.PrtOn, lines, ".HEAD", heading, today, page);
    ++page;
  };
  report.OnRecord = [&] {
    std::vector<TemplateValue> values = {{".SEQ", sequenceText(++seq)}};
    for (const char* f :
         {"DRN01", "DRN02", "DRN03", "DRN04", "DRN05", "DRN06", "DRN31", "DRN32", "DRN33", "DRN34"})
      values.push_back({std::string(".") + f, Table->getString(f)});
    // DRN40 stays out of the loop above because it is read as an integer and formatted through an
    // amount mask.
    values.push_back({".DRN40", AmountFormat("999,999,999", double(Table->getInt("DRN40")))});
    printNextLine(*report.PrtOn, FillTemplateLine(templateLine(lines, 6), values));
  };
  report.OnPageFooter = [&] {
    printNextLine(*report.PrtOn, templateLine(lines, 7));
    printNextLine(*report.PrtOn, templateLine(lines, 8));
  };
  report.Execute();
}
