// The form report driver.
#include "print/xDBReport2.h"

#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "print/PrintRun.h"

// Prints one form per page through the handlers, for a range the operator picks. For each output
// run Execute has placeAt set the table's position, then run opens the output and calls printForm
// for that record alone or for the records from there to the end. The start record is read before
// the first run, and a failed placement skips the run.
void TxDBReport2::Execute() {
  if (!Table) return;
  uint32_t startRecord = Table->recNo();
  PrtOn = std::make_unique<TxPrtOn>(DataFolder);
  PrtOn->RangeList = "ONE";
  PrtOn->FontSize = FontSize;
  PrtOn->Lpi = Lpi;
  PrtOn->Cpi = Cpi;
  PrtOn->RangeChoice = RangeChoice;
  RepeatPrintSetup(*PrtOn, FormId, [&](const std::string& range) {
    // The current record is the one the report was started on, also after a
    // run of a repeated dialog left the table elsewhere.
    if (IsRangeFromStart(range) || IsRangeSelection(range)) {
      if (placeAt(0)) run(true);
    } else if (IsRangeCurrentOnly(range)) {
      if (placeAt(startRecord)) run(false);
    } else if (IsRangeFromCurrent(range)) {
      if (placeAt(startRecord)) run(true);
    }
  });
  PrtOn.reset();
}

bool TxDBReport2::placeAt(uint32_t recNo) {
  xb::Status status = GoToRecordOrEnd(*Table, recNo);
  if (!status.isOk()) ShowError(status.message());
  return status.isOk();
}

void TxDBReport2::run(bool allRecords) {
  PrintRun printRun(*PrtOn, Title);
  if (!printRun.opened()) return;
  PrtStat = printRun.progress();
  bool printedOne = false;
  if (!Table->eof()) {
    // Each copy goes back to this record, as the copy before it leaves the table at its end.
    uint32_t first = Table->recNo();
    for (int copy = 1; copy <= PrtOn->Copies && !printRun.stopped(); ++copy) {
      if (!allRecords) {
        if (PrtOn->PrinterAborted()) break;
        printForm(printRun, printedOne);
        continue;
      }
      if (!printRun.check(Table->goTo(first))) break;
      while (!Table->eof() && !printRun.stopped() && !PrtOn->PrinterAborted()) {
        printForm(printRun, printedOne);
        if (!printRun.check(Table->skip())) break;
      }
    }
  }
  PrtStat = nullptr;
  printRun.finish();
}

void TxDBReport2::printForm(PrintRun& printRun, bool& printedOne) {
  // The flag lives across copies: two copies of three records make six forms and five breaks, with
  // none after the last.
  if (printedOne) PrtOn->NewPage();
  printedOne = true;
  printRun.showPage();
  if (OnBeforeRecord) OnBeforeRecord();
  printRun.handleEvents();
  if (OnRecord) OnRecord();
}
