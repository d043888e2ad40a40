// Opening and closing one output run of a report.
#include "print/PrintRun.h"

#include <QCoreApplication>

#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "print/PrintUi.h"
#include "print/xPrtOn.h"
#include "print/xPrtStat.h"

// Carries a report's output from the dialog to the result. RepeatPrintSetup() calls the driver for
// each output chosen; a PrintRun opens the sink with a progress window, showPage() and
// handleEvents() keep the windows current while pages are written, and finish() closes the output
// before it shows the result. Errors and cancelling are gathered in stopped(), which ends nothing
// by itself: the caller has to ask it.
QString PageStatusText(int pageNo) {
  return QStringLiteral("현재 인쇄중인 페이지 : %1").arg(pageNo);
}

bool IsRangeFromStart(const std::string& range) {
  return range == cp949::fromUtf8Lossy("처음부터") || range == cp949::fromUtf8Lossy("전체자료");
}

bool IsRangeFromCurrent(const std::string& range) {
  return range == cp949::fromUtf8Lossy("현재이하");
}

bool IsRangeCurrentOnly(const std::string& range) {
  return range == cp949::fromUtf8Lossy("현재위치");
}

bool IsRangeSelection(const std::string& range) {
  return range == cp949::fromUtf8Lossy("선택자료");
}

xb::Status GoToRecordOrEnd(xb::Table& table, uint32_t recNo) {
  if (recNo == 0) return table.goTop();
  if (recNo <= table.recCount()) return table.goTo(recNo);
  // goBottom() then skip() steps just past the last row; an empty table is at its end already and
  // needs no skip.
  xb::Status status = table.goBottom();
  if (!status.isOk() || table.eof()) return status;
  return table.skip();
}

bool IsOutputKind(const std::string& kind) {
  return kind == "PRT" || kind == "SCR" || kind == "TXT";
}

void RepeatPrintSetup(TxPrtOn& prtOn, const std::string& formId,
                      const std::function<void(const std::string& range)>& runRange) {
  for (;;) {
    prtOn.ShowSetup(formId);
    if (prtOn.Kind == "LOOP") continue;
    if (!IsOutputKind(prtOn.Kind)) break;
    runRange(prtOn.Range);
    if (prtOn.LoopMenu == "N") break;
    QCoreApplication::processEvents();
  }
}

PrintRun::PrintRun(TxPrtOn& sink, const QString& title) : sink_(sink) {
  opened_ = sink_.OpenOutput(title);
  if (!opened_) return;
  progress_ = std::make_unique<TFormPrtStat>(title);
  progress_->show();
}

PrintRun::~PrintRun() = default;

bool PrintRun::stopped() const {
  return tableError_ || sink_.OutputFailed() || (progress_ && progress_->Cancelled) ||
         (live_ && live_->closed());
}

void PrintRun::showPage() {
  // Setting and painting the page at every page would cost more than a
  // short page prints (a month's print runs thousands of pages a second):
  // the windows follow at most every 100 ms, the first time at once.
  constexpr qint64 kRepaintPeriodMs = 100;
  // isValid() is false until the first restart(), which lets the first call through at once.
  if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintPeriodMs) return;
  sinceRepaint_.restart();
  // Page 1 is whole only once page 2 has begun.
  if (sink_.Kind == "SCR" && sink_.PageNo > 1) followPreview();
  if (live_) return;
  progress_->SetStatus(PageStatusText(sink_.PageNo));
  progress_->repaint();
}

void PrintRun::followPreview() {
  // The preview reads the file, so the records must reach it before the page count is told.
  if (!sink_.FlushSpool()) return;
  const int whole = sink_.PageNo - 1;
  if (!live_ && !liveAsked_) {
    // Set before the answer is known: after a null answer the preview is not asked for again, and
    // the progress window stays.
    liveAsked_ = true;
    live_ = printUi().showFirstPage(sink_.SpoolPath);
    if (live_) progress_->hide();
  }
  if (live_) live_->pagesWritten(whole);
}

bool PrintRun::check(const xb::Status& status) {
  if (status.isOk()) return true;
  // Only the first error is shown; later ones still return false.
  if (!tableError_) ShowError(status.message());
  tableError_ = true;
  return false;
}

void PrintRun::handleEvents() {
  constexpr qint64 kEventPeriodMs = 20;
  if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventPeriodMs) return;
  QCoreApplication::processEvents();
  // Restarted after the events, so their own time does not count towards the next 20 ms.
  sinceEvents_.restart();
}

void PrintRun::finish() {
  progress_->close();
  progress_.reset();
  const bool written = sink_.CloseOutput();
  // A preview already shown takes the place of the final one; when the output failed it is dropped
  // without learning its page count.
  if (live_) {
    if (written) live_->finished(sink_.PageNo);
    live_.reset();
    return;
  }
  if (!written) return;
  if (sink_.Kind == "SCR") {
    printUi().showPreview(sink_.SpoolPath, sink_.PageNo);
  } else if (sink_.Kind == "TXT") {
    ShowPlain(QStringLiteral("보고서가 텍스트 화일로 생성되었습니다.\n"
                             "편집기(Editor)나 워드프로세서(WordProcessor)에서\n"
                             "불러들여 재구성이나 인쇄작업이 가능합니다.\n\n%1")
                  .arg(QString::fromStdString(sink_.TextFileName.string())));
  }
}
