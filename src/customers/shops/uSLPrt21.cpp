// The partner-shop card print.
#include "customers/shops/uSLPrt21.h"

#include "customers/shops/ShopCardPrint.h"
#include "print/ReportTemplate.h"
#include "print/xDBReport2.h"

void TSLPrt21::Execute(const QString& title) {
  std::vector<std::string> lines;
  // The null test comes first, so without a cursor the template is not even loaded; either failure
  // ends here, before the report is set up.
  if (!Table || !LoadTemplate(DataFolder, "SLPRT#21.txt", lines, kShopCardTemplateLast)) return;
  TxDBReport2 report;
  report.Title = title;
  report.FormId = "SLPRT#21";
  report.Table = Table;
  report.DataFolder = DataFolder;
  report.RangeChoice = RangeChoice;
  // The lambda refers to the local template lines, so the report has to run before this function
  // returns. Each call fills the page from the row Table then stands on.
  report.OnRecord = [&] {
    for (const auto& [row, text] : shopCardPage(lines, *Table))
      report.PrtOn->PrintLine(row, 1, text);
  };
  report.Execute();
}
