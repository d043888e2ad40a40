// TxDBReport: the banded report driver. It runs a report over a table's
// records page after page: page header, one band per record, page footer,
// with the print dialog, record range, copies, page breaks, progress window
// and the three outputs. A print class sets the fields and handlers, calls
// Execute and frees the driver.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/table/Status.h"
#include "print/xPrtOn.h"

namespace xb {
class Table;
}
class PrintRun;
class ReportRows;
class TFormPrtStat;

// The page-break rule: a record starts a new page when the current line has
// passed the last line less the lines kept for the footer.
inline bool NeedsPageBreak(int currentLine, int lastLine, int footerLines) {
  return currentLine > lastLine - footerLines;
}

class TxDBReport {
 public:
  QString Title;               // printer job title and progress heading
  std::string FormId;          // print settings section, e.g. "DRPRT#02"
  int FooterLines = 0;         // lines kept free for the page footer
  xb::Table* Table = nullptr;  // REQUIRES: open, order and filter set
  // When set, walked instead of Table's cursor. REQUIRES: outlives Execute.
  ReportRows* Rows = nullptr;
  std::filesystem::path DataFolder;  // REQUIRES: the context's data folder
  bool Landscape = false;
  bool RangeChoice = false;
  std::unique_ptr<TxPrtOn> PrtOn;  // valid while Execute runs
  int FontSize = 0;
  std::function<void()> OnPageHeader;
  std::function<void()> OnRecord;
  std::function<void()> OnPageFooter;
  std::function<void()> OnReportBegin;
  // Before each copy walks the table (the output chosen): may narrow the
  // table, e.g. to a row set. A failure ends the run with its message.
  std::function<xb::Status()> OnWalkBegin;
  // At the end of the table: switch to the next source and answer true, or
  // answer false to finish. Unset for single-table reports.
  std::function<bool()> NextSource;
  // The progress window while a run goes on (handlers may read it).
  TFormPrtStat* PrtStat = nullptr;

  // Sets what every template print names: the title, the settings section,
  // the footer lines, the table walked and the data folder.
  void Prepare(const QString& title, std::string formId, int footerLines, xb::Table& table,
               std::filesystem::path dataFolder);

  // Shows the print dialog and runs the report until the operator is done.
  // Table errors end the run with a message; the table is left where the
  // last run left it.
  void Execute();

 private:
  // One output run from the first record (0) or from a record number.
  void run(uint32_t fromRecord);
  // One copy; false when the run was stopped.
  bool printCopy(PrintRun& run, uint32_t fromRecord);

  ReportRows* walked_ = nullptr;  // Rows or Table's cursor, while Execute runs
};
