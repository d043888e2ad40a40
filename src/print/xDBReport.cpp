// The banded report driver.
#include "print/xDBReport.h"

#include "platform/table/Table.h"
#include "print/PrintRun.h"

namespace {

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
  if (!Table) return;
  uint32_t startRecord = Table->recNo();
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
}

void TxDBReport::run(uint32_t fromRecord) {
  PrintRun printRun(*PrtOn, Title);
  if (!printRun.opened()) return;
  PrtStat = printRun.progress();
  for (int copy = 1; copy <= PrtOn->Copies; ++copy) {
    if (!printCopy(printRun, fromRecord)) break;
    if (copy < PrtOn->Copies && !PrtOn->PrinterAborted()) PrtOn->NewPage();
  }
  PrtStat = nullptr;
  printRun.finish();
}

bool TxDBReport::printCopy(PrintRun& printRun, uint32_t fromRecord) {
  if (OnWalkBegin && !printRun.check(OnWalkBegin())) return false;
  if (!printRun.check(GoToRecordOrEnd(*Table, fromRecord))) return false;
  call(OnReportBegin);
  call(OnPageHeader);
  while (!printRun.stopped()) {
    if (Table->eof()) {
      if (!NextSource) {
        call(OnPageFooter);
        return true;
      }
      if (!NextSource()) return true;
      // A next source may be empty too: test its end before printing.
      if (!printRun.check(Table->goTop())) return false;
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
    if (!printRun.check(Table->skip())) return false;
  }
  return false;
}
