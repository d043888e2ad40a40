// The customer card print.
#include "customers/card/uDRPrtA0.h"

#include <string>
#include <vector>

#include "customers/card/CardPrint.h"
#include "customers/card/CardTables.h"
#include "print/ReportTemplate.h"
#include "print/xDBReport2.h"

// Prints customer cards by handing the DRM cursor and the range choice to the report, which calls
// back for each record's lines.
void TDRPrtA0::PrintCustomerCard(const QString& title) {
  std::vector<std::string> layout;
  if (!LoadTemplate(tables_.folder, "DRPRT#A0.txt", layout, 42)) return;
  TxDBReport2 report;
  report.Title = title;
  report.FormId = "DRPRT#A0";
  report.DataFolder = tables_.folder;
  report.Table = &tables_.drm;
  report.RangeChoice = RangeChoice;
  // Captures locals by reference, which holds because Execute() runs before they go.
  report.OnRecord = [&] {
    for (const auto& [row, text] : customerCardLines(tables_, layout))
      report.PrtOn->PrintLine(row, 1, text);
  };
  report.Execute();
}
