// The closing commands of the desk.
#include "dispatch/closing/ClosingCommands.h"

#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

#include "common/xModuleText.h"
#include "dispatch/closing/LedgerRecalc.h"
#include "dispatch/desk/uDRStat.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

// Runs the closing commands from check to report. Both closing commands first test that the data
// is local, then look for something to close, ask the operator, and only then hand the work to
// TripClosing and tell its outcome. Their return value tells the desk whether to refresh, so it
// can be true even when a reception was not closed. The recalculation skips the local-data test
// and reports its progress through a callback while a modal window holds off the desk.
const char* const kClosingNetworkMessage =
    "참고 : 네트워크 버젼인 경우 서버에서만 작업이 가능합니다. 확인요망";
const char* const kNothingToCloseMessage =
    "마감할 자료가 없습니다. 화면상에서 마감을 원하는 작업위치를\r정확히 지정하거나 자료가 "
    "존재하는지 확인하십시오\r\r";
const char* const kNoAssignedReceptionsMessage =
    "드라이버가 배차된 운행 접수자료가 없습니다. 확인요망";
const char* const kCloseAllDoneMessage =
    "정상적으로 자료마감이 처리되었습니다.\r\r참고 : 주기적으로 자료를 백업(보관)하시기 "
    "바랍니다.\r         자료 백업방법은 {홈페이지-자주하는 질문과 답변} 게시판 참조";
const char* const kRecalcQuestion = "업체 매출을 재계산하시겠습니까?";
const char* const kClosedElsewhereMessage =
    "다른 PC에서 이미 마감되었거나 삭제된 접수자료입니다.\r확인 후 다시 작업바랍니다.";

namespace {

constexpr int kListedFailures = 15;  // the rest are counted, not listed

QString q(const std::string& cp) { return cp949::toQString(cp); }

// Reads the row the table stands on, so the caller must have positioned it. The memo is cut to 24
// bytes to keep the question short.
QString closeQuestion(xb::Table& drd) {
  return QStringLiteral("접수번호 : ") + q(drd.getString("DRD30")) + "\r" +
         QStringLiteral("고객성명 : ") + q(drd.getString("DRD02")) + "\r" +
         QStringLiteral("운행요금 : ") +
         QString::fromStdString(AmountFormat("#,###,###", double(drd.getInt("DRD11")))).trimmed() +
         "\r" + QStringLiteral("업 소 명  : ") + q(drd.getString("DRD13")) + "\r" +
         QStringLiteral("비     고  : ") + q(LeftBytesMbcs(drd.getMemo("DRD21"), 24)) + "\r\r\r" +
         QStringLiteral("확실히 현재위치의 접수자료를 마감하겠습니까 ?") + "\r\r" +
         QStringLiteral("자료를 마감하면 접수자료에서 운행마감자료로 이동하며,") + "\r" +
         QStringLiteral("매출 및 고객마일리지도 일괄적으로 처리됩니다.");
}

QString closeAllQuestion(uint32_t count) {
  return QStringLiteral(
             "주의 : 본 작업은 자료를 일괄처리하는 작업이므로 네트워크 버젼인 경우\r         "
             "다른 컴퓨터의 대리운전 프로그램을 모두 종료하시기 바랍니다.\r\r"
             "마감대상 자료수(배차된 운행 접수자료) : ") +
         QString::number(count) + QStringLiteral(" 건") + "\r\r" +
         QStringLiteral("확실히 입금처리된 운행 접수자료를 마감하겠습니까 ?") + "\r\r" +
         QStringLiteral("자료를 마감하면 접수자료에서 운행마감자료로 이동하며,") + "\r" +
         QStringLiteral("매출 및 고객마일리지도 일괄적으로 처리됩니다.");
}

// Rows of the reception table (entry order, no filter) passing `condition`.
uint32_t countReceptions(xb::Table& drd, const char* condition) {
  // The table is shared with the desk, so its filter is saved here and put back after the count.
  const std::string filter = drd.filter();
  (void)drd.setFilter("");
  uint32_t n = 0;
  // A failed count is taken as 0, which the caller treats as no such rows.
  if (!drd.countWhere(condition, &n)) n = 0;
  (void)drd.setFilter(filter);
  return n;
}

// A box the caller-ID popup must not cover.
template <typename Box>
auto withoutPopup(AppContext& context, Box box) {
  // The earlier state is restored rather than simply switched on, so a popup that was already off
  // stays off.
  const bool popup = context.popupEnabled();
  context.setPopupEnabled(false);
  auto answer = box();
  context.setPopupEnabled(popup);
  return answer;
}

void tellNotices(const std::vector<QString>& notices) {
  if (!notices.empty()) ShowInfo(QStringList(notices.begin(), notices.end()).join("\r"));
}

}  // namespace

bool closingAllowedHere(const AppFolders& folders) {
  if (pcRoleOf(folders.dataText).networkClient) return false;
  struct stat program {
  }, data{};
  // If either folder cannot be examined, closing is refused.
  if (::stat(folders.program.c_str(), &program) != 0 || ::stat(folders.data.c_str(), &data) != 0)
    return false;
  return program.st_dev == data.st_dev;
}

bool closeCurrentReceptionCommand(TripClosing& closing, ReceptionTables& t, uint32_t recNo,
                                  AppContext& context) {
  if (!closingAllowedHere(context.folders())) {
    ShowInfo(QString::fromUtf8(kClosingNetworkMessage));
    return false;
  }
  // The order matters: goTo must succeed before the row's state and DRD04 are read, and it also
  // positions the table for closeQuestion. A row with a blank DRD04 counts as nothing to close.
  if (recNo == 0 || !t.drd.goTo(recNo).isOk() || t.drd.eof() || t.drd.deleted() ||
      TrimStr(t.drd.getString("DRD04")).empty()) {
    ShowInfo(QString::fromUtf8(kNothingToCloseMessage));
    return false;
  }
  if (!withoutPopup(context, [&] { return AskYesNo(closeQuestion(t.drd)); })) return false;
  CloseOutcome out;
  if (xb::Status s = closing.closeReception(recNo, &out); !s) {
    ShowError(s.message());
    return false;
  }
  // The row was closed or deleted after the desk listed it. Returning true makes the desk refresh
  // and drop it.
  if (out.result == CloseResult::Gone) {
    ShowInfo(QString::fromUtf8(kClosedElsewhereMessage));
    return true;
  }
  tellNotices(out.notices);
  return true;
}

bool closeAllReceptionsCommand(TripClosing& closing, ReceptionTables& t, AppContext& context) {
  if (!closingAllowedHere(context.folders())) {
    ShowInfo(QString::fromUtf8(kClosingNetworkMessage));
    return false;
  }
  const uint32_t live = countReceptions(t.drd, "DRD20 <> 'Y'");
  const uint32_t cancelled = countReceptions(t.drd, "DRD20 = 'Y'");
  // With no live rows the operator is told so, but the command goes on to the question if
  // cancelled rows exist, since those are still there for the run to handle.
  if (live == 0) {
    ShowInfo(QString::fromUtf8(kNoAssignedReceptionsMessage));
    if (cancelled == 0) return false;
  }
  if (!withoutPopup(context, [&] { return AskYesNo(closeAllQuestion(live)); })) return false;
  const CloseAllReport r = closing.closeAll(context.operatingDate());
  tellNotices(r.notices);
  withoutPopup(context, [&] {
    // The result of ShowInfo is returned because withoutPopup stores what the box gives back.
    if (r.failed() == 0) return ShowInfo(QString::fromUtf8(kCloseAllDoneMessage));
    QStringList lines = {QStringLiteral("마감 처리 : %1 건, 마감하지 못한 자료 : %2 건")
                             .arg(r.closed)
                             .arg(r.failed()),
                         QString()};
    // With 20 failures, 15 are listed and the next line counts the other 5.
    for (int i = 0; i < r.failed() && i < kListedFailures; ++i) lines << r.failures[size_t(i)];
    if (r.failed() > kListedFailures)
      lines << QStringLiteral("외 %1 건").arg(r.failed() - kListedFailures);
    lines << QString() << QStringLiteral("마감하지 못한 자료는 접수자료에 그대로 남아 있습니다.");
    return ShowInfo(lines.join("\r"));
  });
  return true;
}

bool recalculateShopSalesCommand(ShopLedgers& ledgers, xb::Table& drh, QWidget* owner) {
  if (!AskYesNo(QString::fromUtf8(kRecalcQuestion))) return false;
  TFormDRStat progress(owner);
  progress.setWindowTitle(QStringLiteral("업체매출 재계산....."));
  progress.BitBtnCancel->setEnabled(false);
  progress.setModal(true);  // the desk takes no input until the run ends
  progress.show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RecalcCounts counts;
  xb::Status s = recalculateShopLedgers(ledgers, drh, &counts, [&](uint32_t done, uint32_t total) {
    // The range is set again only when the total changes; the callback may run many times.
    if (progress.GaugeData->maximum() != int(total)) {
      progress.GaugeData->setRange(0, int(total));
      progress.LabelMax->setText(QString::number(total));
    }
    progress.GaugeData->setValue(int(done));
    // Lets the window repaint during the run. User input is held back, so no click or key can
    // start another command in the middle of it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // Each override cursor needs its own restore, and it comes before ShowError so the message does
  // not appear under a wait cursor.
  QApplication::restoreOverrideCursor();
  progress.hide();
  if (!s) ShowError(s.message());
  return s.isOk();
}
