// One output run of a report driver: opens the sink's output and the
// progress window, and at the end closes both and shows the result (the
// preview window, or the notice that a text file was made).
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/table/Status.h"

class TFormPrtStat;
class TxPrtOn;
namespace xb {
class Table;
}

// The progress line of the running page.
QString PageStatusText(int pageNo);

// The range texts of the print dialog (CP949).
bool IsRangeFromStart(const std::string& range);    // 처음부터, 전체자료
bool IsRangeFromCurrent(const std::string& range);  // 현재이하
bool IsRangeCurrentOnly(const std::string& range);  // 현재위치
bool IsRangeSelection(const std::string& range);    // 선택자료
// Positions a table on a record number: 0 the first record; a number past
// the last row (a start taken at the end) the end of the table.
xb::Status GoToRecordOrEnd(xb::Table& table, uint32_t recNo);

// Whether the operator chose an output that runs the report.
bool IsOutputKind(const std::string& kind);  // PRT, SCR, TXT

// Shows the print dialog of `formId` on `prtOn` until the operator closes it
// or asks for no further run ("LOOP" shows it again at once); each output
// chosen calls `runRange` with the chosen range text.
void RepeatPrintSetup(TxPrtOn& prtOn, const std::string& formId,
                      const std::function<void(const std::string& range)>& runRange);

class PrintRun {
 public:
  // Opens the output; opened() tells whether it could.
  PrintRun(TxPrtOn& sink, const QString& title);
  ~PrintRun();
  PrintRun(const PrintRun&) = delete;
  PrintRun& operator=(const PrintRun&) = delete;

  bool opened() const { return opened_; }
  TFormPrtStat* progress() const { return progress_.get(); }
  // True when the operator cancelled or an output or table error stopped
  // the run.
  bool stopped() const;
  // Shows the running page in the progress window.
  void showPage();
  // A table call's result: false, after telling the operator, on an error,
  // which also stops the run.
  bool check(const xb::Status& status);
  // Lets pending window events run, so that the cancel button is seen: at
  // most every few milliseconds, since a run of a million rows would
  // otherwise spend seconds in the event loop.
  void handleEvents();
  // Closes the progress window and the output; shows the preview ("SCR")
  // or the text-file notice ("TXT") when the output was written whole.
  // REQUIRES: opened().
  void finish();

 private:
  TxPrtOn& sink_;
  std::unique_ptr<TFormPrtStat> progress_;
  bool opened_ = false;
  bool tableError_ = false;
  QElapsedTimer sinceEvents_;
  QElapsedTimer sinceRepaint_;
};
