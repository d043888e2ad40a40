// The customer text-message selection.
#include "sms/selection/uDRGuestSMS.h"

#include <QKeyEvent>
#include <QTableView>

#include "common/AppContext.h"
#include "common/xModuleText.h"
#include "customers/selection/SelectionMark.h"
#include "customers/selection/uDRGuestScope.h"
#include "customers/card/uDRGuestSeek.h"
#include "customers/card/uDRGuestSort.h"
#include "customers/registers/uDRPrt02.h"
#include "data/tables/CustomerTables.h"
#include "data/serving/ServedTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "sms/selection/GuestSmsRules.h"
#include "sms/OpenSmsSender.h"

namespace {

// Shows the customer table in a selection window and runs the commands on it: excluding from
// messages, finding, sorting, marking by conditions, printing and handing receivers to a sender.
// One customer table is shared with the dialogs and the sender, so excluding, marking and sending
// note the current record number first and refresh with a record number at the end. Statistics
// come from a second table through two handles, one for the column lookups and the register, the
// other for the conditions dialog, whose filters must not hide rows from the columns.
std::unique_ptr<xb::Table> openCustomers(AppContext& context) {
  auto table = std::make_unique<xb::Table>();
  const xb::Status opened = data::servedTablesOf(context).open(*table, data::drmTable());
  // The table is returned even when opening failed, which is why ScopeClick and SendClick test
  // isOpen() first.
  if (!opened.isOk()) ShowError(opened.message());
  return table;
}

// A column of the customer's statistics row (DRS ordered by SLM05); empty
// for a customer without one.
TableColumn statisticsColumn(xb::Table* statistics, std::string field, QString caption,
                             CellFormat format, Qt::Alignment alignment) {
  // The formatter ignores the raw value it is given and reads the statistics table instead. It
  // keeps a plain pointer, so the handle must outlive the drawing of the cells.
  return {"",
          std::move(caption),
          12,
          WidthUnit::Characters,
          alignment | Qt::AlignVCenter,
          [statistics, field, format](std::string_view, const xb::Table& row) {
            // Each cell seeks its own customer number, so the handle's position between calls does
            // not matter, but its order must stay SLM05. An OK status alone is not taken as a
            // match; found() decides.
            if (!statistics->isOpen() || !statistics->seek(row.getString("SLM05"), false).isOk() ||
                !statistics->found())
              return QString();
            return format(statistics->getString(field), *statistics);
          }};
}

std::vector<TableColumn> customerColumns(TableColumn mark, xb::Table* statistics) {
  std::vector<TableColumn> columns{std::move(mark)};
  columns.push_back({"SMS_NO", QStringLiteral("전송제외"), 8, WidthUnit::Characters,
                     Qt::AlignCenter, [](std::string_view raw, const xb::Table&) {
                       return raw == "T" ? QStringLiteral("전송제외") : QString();
                     }});
  columns.push_back({"SLM01", QStringLiteral("고객성명")});
  columns.push_back({"SLM12", QStringLiteral("휴대폰번호")});
  columns.push_back({"SLM05", QStringLiteral("고객번호")});
  columns.push_back(statisticsColumn(statistics, "DRH10", QStringLiteral("최근드라이버"),
                                     formatTrimmed, Qt::AlignLeft));
  columns.push_back({"DRM05", QStringLiteral("회원번호")});
  columns.push_back(statisticsColumn(statistics, "DRS07", QStringLiteral("거래횟수"), formatNumber,
                                     Qt::AlignRight));
  columns.push_back(statisticsColumn(statistics, "DRS08", QStringLiteral("거래금액"), formatNumber,
                                     Qt::AlignRight));
  const std::pair<const char*, const char*> fields[] = {{"SLM07", "등록일자"},
                                                        {"SLM04", "고객분류"},
                                                        {"SLM27", "전화번호"},
                                                        {"DRM01", "출발지"},
                                                        {"DRM02", "도착지"},
                                                        {"SLM21", "우편번호"},
                                                        {"SLM22", "고객주소(시,구,동)"},
                                                        {"SLM23", "고객주소(번지,호)"}};
  for (const auto& [field, caption] : fields)
    columns.push_back({field, QString::fromUtf8(caption)});
  return columns;
}

}  // namespace

TFormDRGuestSMS::TFormDRGuestSMS(AppContext& context, SmsSenderLink sender, QWidget* parent)
    : SelectionWindow(context, std::move(sender), openCustomers(context), kCustomerTokenDigits,
                      "DRGuestSMS", 100, 2, parent),
      statistics_(std::make_unique<xb::Table>()),
      scopeStatistics_(std::make_unique<xb::Table>()) {
  const data::TableSource source = data::servedTablesOf(context);
  xb::Status opened = source.open(*statistics_, data::drsTable());
  // The second handle is opened only after the first succeeded, so the message below is that of
  // the first failure, and the order is set only when both are open.
  if (opened.isOk()) opened = source.open(*scopeStatistics_, data::drsTable());
  if (!opened.isOk())
    ShowError(opened.message());
  else
    statistics_->setOrder("SLM05");
  addFindCommands(
      QStringLiteral("고객성명,전화번호,고객주소등으로 특정고객을 검색합니다."),
      QStringLiteral("선택이 인쇄로 되어있는 자료만을 관리대장을 인쇄합니다. (비선택시 전체)"),
      table_->isOpen() && statistics_->isOpen());
  addCommand(
      QStringLiteral("전송제외[F8]"), QStringLiteral("문자메세지 전송시 제외/해제를 체크합니다"),
      [this] { ExcludeClick(); }, true);
  build(QStringLiteral("고객자료 문자메세지(SMS)"),
        {QStringLiteral("* 특정고객 선택/취소는 고객자료에서 엔터(Enter)를 사용"),
         QStringLiteral("* 지정조건으로 고객을 분류하려면 다중선택[F11]을 사용")},
        QStringLiteral("...이면서 ..인 조건으로 선택합니다."),
        customerColumns(markColumn(), statistics_.get()));
}

TFormDRGuestSMS::~TFormDRGuestSMS() = default;

void TFormDRGuestSMS::functionKey(int key) {
  if (key == Qt::Key_F8) ExcludeClick();
}

void TFormDRGuestSMS::printRegister() {
  if (!statistics_->isOpen()) return;
  // Printing uses the handle of the columns; they seek anew for each cell, so the row it leaves
  // that handle on does not matter to them.
  TDRPrt02(*table_, *statistics_, context_.dataFolder())
      .PrintCustomerRegister(QStringLiteral("고 객 관 리 대 장"), true);
}

void TFormDRGuestSMS::ScopeClick() {
  if (!table_->isOpen() || !scopeStatistics_->isOpen()) return;
  // Noted before the dialog, which works on this same table and may move it. After OK the row the
  // table then stands on is shown, after Cancel the noted one.
  const uint32_t recNo = currentRecNo();
  const bool ok =
      SelectCustomersByConditions(context_, *table_, *scopeStatistics_, tokenSlot(), true, this);
  // Cancel too has drawn a new token: the marks shown have lapsed.
  refresh(ok ? table_->recNo() : recNo);
  grid()->setFocus();
}

void TFormDRGuestSMS::ExcludeClick() {
  const uint32_t recNo = currentRecNo();
  // Zero stands for no current row. The table is moved to the grid's row first because
  // toggleExcluded gets the table alone and works on the record it stands on.
  if (recNo == 0 || !table_->goTo(recNo).isOk()) return;
  if (const xb::Status s = sms::toggleExcluded(*table_); !s.isOk()) ShowError(s.message());
  refresh(recNo);
  grid()->setFocus();
}

void TFormDRGuestSMS::SeekClick() {
  TFormDRGuestSeek seek(context_, this);
  // Accepting without a chosen record leaves the grid where it is.
  if (seek.exec() == QDialog::Accepted && seek.SelectedRecNo) refresh(seek.SelectedRecNo);
}

void TFormDRGuestSMS::runSortDialog() {
  TFormDRGuestSort sort(context_, *table_, this);
  sort.exec();
}

// Narrows the shared table to the receivers, lends it to the sender and then restores filter,
// order and popup setting. A no to the question and a failed step run through the same restoring
// lines, so nothing may return between switching the popup off and those lines.
void TFormDRGuestSMS::SendClick() {
  if (!sender_ || !table_->isOpen()) return;
  const uint32_t recNo = currentRecNo();
  const int order = table_->order();
  const bool popup = context_.popupEnabled();
  context_.setPopupEnabled(false);
  uint32_t marked = 0;
  xb::Status step = table_->countWhere(selectedFilter(token()), &marked);
  bool send = true;
  if (step.isOk()) {
    table_->setOrder(0);
    // The choice rests on the number of marks, not of receivers: with 3 marked customers who are
    // all excluded, marked is 3 and the sender gets an empty list rather than everyone. With 0
    // marks the filter takes all who may receive, and the question follows.
    step = table_->setFilter(marked > 0 ? sms::markedReceiversFilter(token())
                                        : sms::mayReceiveFilter());
    if (step.isOk() && marked == 0)
      send = AskYesNo(QStringLiteral(
          "자료수에 따라 처리시간이 오래 걸릴수 있습니다.\r\r전체 고객을 처리하시겠습니까?"));
  }
  if (!step.isOk()) {
    ShowError(step.message());
  } else if (send) {
    SmsSendRequest request;
    // A borrowed pointer: the filter is lifted right after sender_ returns, so the sender has to
    // finish reading the table within the call.
    request.dataSet = table_.get();
    request.nameField = "SLM01";
    request.phoneField = "SLM12";
    const bool secondService =
        sms::chooseSender(request, context_.programLogFolder()) == sms::SenderWindow::SecondService;
    request.initialMessage = cp949::fromUtf8Lossy(
        secondService ? "저희 택시를 이용해주셔서 감사드리며,최선을 다하여 모시도록 노력하겠습니다."
                      : "[[성명]] 메세지를 적으세요.");
    sender_(this, request);
  }
  context_.setPopupEnabled(popup);
  (void)table_->setFilter("");
  table_->setOrder(order);
  // Comes last, once the filter is gone and the order is back, so that the noted row can be shown
  // again.
  refresh(recNo);
}

void TFormDRGuestSMS::done(int result) {
  // Closed before the base class finishes the window; a cell drawn after this finds the handle
  // closed and stays empty.
  statistics_->close();
  scopeStatistics_->close();
  SelectionWindow::done(result);
}

// Adds the exclusion to the mark's condition, so a marked customer whose SMS_NO is set drops out.
std::string TFormDRGuestSMS::messengerFilter() const {
  return selectedFilter(token()) + " .and. (.NOT. SMS_NO)";
}
