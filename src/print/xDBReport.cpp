// The banded report driver.
#include "print/xDBReport.h"

#include <optional>

#include "print/PrintRun.h"
#include "print/ReportRows.h"

namespace {

// Prints a record source as bands by calling the handlers a print class has set. Execute picks the
// source and makes the print sink, and RepeatPrintSetup hands back a range for each output run.
// run opens that output and calls printCopy once per copy, which walks the source and breaks the
// pages. walked_ and PrtOn join these steps and are cleared when Execute ends. Handlers left unset
// are skipped.
void call(const std::function<void()>& handler) {
  if (handler) handler();
}

}  // namespace

void TxDBReport::Prepare(const QString& title, std::string formId, int footerLines,
                         xb::Table& table, std::filesystem::path dataFolder) {
  Title = title;
  FormId = std::move(formId);
  FooterLines = footerLines;
  Table = &table;
  DataFolder = std::move(dataFolder);
}

void TxDBReport::Execute() {
  std::optional<TableRows> cursor;
  if (!Rows) {
    if (!Table) return;
    cursor.emplace(*Table);
  }
  walked_ = Rows ? Rows : &*cursor;
  // Taken before the first run moves the cursor, so a later run from the current record still
  // starts here.
  uint32_t startRecord = walked_->recNo();
  PrtOn = std::make_unique<TxPrtOn>(DataFolder);
  PrtOn->RangeList = "ALL";
  PrtOn->FontSize = FontSize;
  PrtOn->Landscape = Landscape;
  PrtOn->RangeChoice = RangeChoice;
  RepeatPrintSetup(*PrtOn, FormId, [&](const std::string& range) {
    if (IsRangeFromStart(range)) {
      run(0);
    } else if (IsRangeFromCurrent(range)) {
      run(startRecord);
    }
  });
  PrtOn.reset();
  walked_ = nullptr;
}

void TxDBReport::run(uint32_t fromRecord) {
  PrintRun printRun(*PrtOn, Title);
  if (!printRun.opened()) return;
  PrtStat = printRun.progress();
  for (int copy = 1; copy <= PrtOn->Copies; ++copy) {
    if (!printCopy(printRun, fromRecord)) break;
    // The break goes only between copies, so the last copy leaves no empty page behind it.
    if (copy < PrtOn->Copies && !PrtOn->PrinterAborted()) PrtOn->NewPage();
  }
  PrtStat = nullptr;
  printRun.finish();
}

bool TxDBReport::printCopy(PrintRun& printRun, uint32_t fromRecord) {
  if (OnWalkBegin && !printRun.check(OnWalkBegin())) return false;
  ReportRows& rows = *walked_;
  if (!printRun.check(rows.goToRecordOrEnd(fromRecord))) return false;
  call(OnReportBegin);
  call(OnPageHeader);
  while (!printRun.stopped()) {
    if (rows.eof()) {
      if (!NextSource) {
        call(OnPageFooter);
        return true;
      }
      if (!NextSource()) return true;
      // A next source may be empty too: test its end before printing.
      if (!printRun.check(rows.goTop())) return false;
      continue;
    }
    if (NeedsPageBreak(PrtOn->CurrentLine, PrtOn->LastLine, FooterLines)) {
      call(OnPageFooter);
      PrtOn->NewPage();
      call(OnPageHeader);
      printRun.showPage();
    }
    printRun.handleEvents();
    call(OnRecord);
    if (!printRun.check(rows.skip())) return false;
  }
  return false;
}
