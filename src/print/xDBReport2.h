// TxDBReport2: the form report driver. It prints one record per page
// (cards, invoices, statements) over a table's records or the current record,
// with the print dialog, copies, progress window and the three outputs.
#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "print/xPrtOn.h"

namespace xb {
class Table;
}
class PrintRun;
class TFormPrtStat;

class TxDBReport2 {
 public:
  QString Title;
  std::string FormId;
  xb::Table* Table = nullptr;        // REQUIRES: open, order and filter set
  std::filesystem::path DataFolder;  // REQUIRES: the context's data folder
  bool RangeChoice = false;          // false: the current record only
  std::unique_ptr<TxPrtOn> PrtOn;    // valid while Execute runs
  int FontSize = 0;
  int Lpi = 0;
  int Cpi = 0;
  std::function<void()> OnRecord;        // prints one whole form
  std::function<void()> OnBeforeRecord;  // called before each form
  TFormPrtStat* PrtStat = nullptr;       // while a run goes on

  // Shows the print dialog and prints until the operator is done. Forms are
  // separated by page breaks; the output never ends with an empty page.
  void Execute();

 private:
  // Positions the table; false, after telling the operator, on an error.
  bool placeAt(uint32_t recNo);
  // One output run: every record from the current one, or the current
  // record alone.
  void run(bool allRecords);
  // Prints one form, after a page break when one was printed before.
  void printForm(PrintRun& run, bool& printedOne);
};
