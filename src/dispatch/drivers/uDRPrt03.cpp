// The driver's trip history print.
#include "dispatch/drivers/uDRPrt03.h"

#include <cstdio>

#include "common/xModuleText.h"
#include "dispatch/drivers/DriverPrintPage.h"
#include "platform/CodePage.h"
#include "platform/table/Table.h"
#include "print/ReportTemplate.h"
#include "print/xDBReport.h"

namespace {
// Prints a driver's trips through report callbacks that share the page and trip numbers, the two
// running sums and pageBegun. Each record adds to the sums before its line is printed, and the
// page footer reads them, so a footer covers the trips printed up to that point.
std::string tripAmount(int64_t value) { return MaskFormat(std::to_string(value), "999,999,999"); }
}  // namespace

void TDRPrt03::PrintDriverTrips(const QString& title) {
  std::vector<std::string> lines;
  if (!Table || !LoadTemplate(DataFolder, "DRPRT#03.txt", lines, 21)) return;
  TxDBReport report;
  prepareDriverReport(report, {title, "DRPRT#03", 9, Table, DataFolder, RangeChoice});
  const std::string heading = cp949::fromQStringLossy(title);
  const std::string today = printDate();
  int page = 1, seq = 0;
  int64_t fares = 0, deposits = 0;
  bool pageBegun = true;
  report.OnReportBegin = [&] {
    page = 1;
    seq = 0;
    fares = deposits = 0;
  };
  report.OnPageHeader = [&] {
    printPageHeader(*report.PrtOn, lines, ".TITLE", heading, today, page);
    ++page;
    pageBegun = true;
  };
  report.OnRecord = [&] {
    std::vector<TemplateValue> values = {{".SEQ", sequenceText(++seq)}};
    for (int i = 1; i <= 14; ++i) {
      char field[8];
      std::snprintf(field, sizeof field, "DRH%02d", i);
      // DRH11 and DRH14 are the summed columns, so they are read as integers and masked; the other
      // twelve go out as text.
      const bool money = i == 11 || i == 14;
      values.push_back({std::string(".") + field,
                        money ? tripAmount(Table->getInt(field)) : Table->getString(field)});
    }
    fares += Table->getInt("DRH11");
    deposits += Table->getInt("DRH14");
    if (!pageBegun) printNextLine(*report.PrtOn, templateLine(lines, 5));
    printNextLine(*report.PrtOn, FillTemplateLine(templateLine(lines, 6), values));
    pageBegun = false;
  };
  report.OnPageFooter = [&] {
    const std::vector<TemplateValue> sums = {{".SUM11", tripAmount(fares)},
                                             {".SUM14", tripAmount(deposits)}};
    // Only when the cursor has run past its last row is this the closing footer.
    if (Table->eof()) {
      printNextLine(*report.PrtOn, FillTemplateLine(templateLine(lines, 7), sums));
      printNextLine(*report.PrtOn, FillTemplateLine(templateLine(lines, 8), sums));
    }
    printNextLine(*report.PrtOn, templateLine(lines, 9));
    printNextLine(*report.PrtOn, FillTemplateLine(templateLine(lines, 10), sums));
  };
  report.Execute();
}
