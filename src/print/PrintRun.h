// One output run of a report driver: opens the sink's output and the
// progress window, and at the end closes both and shows the result (the
// preview window, or the notice that a text file was made). A preview
// shows its first page as soon as the page is whole, where the print
// windows can (PrintUi::showFirstPage), and the pages after it as the run
// writes them.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/table/Status.h"

class LivePreview;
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
  // True when the operator cancelled, or closed a preview shown while the
  // run went on, or an output or table error stopped the run.
  bool stopped() const;
  // A page has begun: shows it in the progress window; the pages before it
  // are whole, and a preview run shows them (the progress window then
  // hides behind the preview).
  void showPage();
  // A table call's result: false, after telling the operator, on an error,
  // which also stops the run.
  bool check(const xb::Status& status);
  // Lets pending window events run, so that the cancel button is seen: at
  // most every few milliseconds, since a run of a million rows would
  // otherwise spend seconds in the event loop.
  void handleEvents();
  // Closes the progress window and the output; shows the preview ("SCR")
  // or the text-file notice ("TXT") when the output was written whole (a
  // preview shown already learns its page count and waits to be closed).
  // REQUIRES: opened().
  void finish();

 private:
  // Shows the preview on the pages whole so far, or tells it of more.
  void followPreview();

  TxPrtOn& sink_;
  std::unique_ptr<TFormPrtStat> progress_;
  bool opened_ = false;
  bool tableError_ = false;
  std::unique_ptr<LivePreview> live_;  // the preview shown while writing
  bool liveAsked_ = false;             // the print windows were asked for it
  QElapsedTimer sinceEvents_;
  QElapsedTimer sinceRepaint_;
};
