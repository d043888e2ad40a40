// The closed-trip archive window.
#include "dispatch/closing/uDRBuffer.h"

#include <QColor>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/tables/TripTables.h"
#include "dispatch/closing/TripArchive.h"
#include "dispatch/closing/uDRBufferSeek.h"
#include "dispatch/closing/uDRBufferView.h"
#include "dispatch/closing/uDRbufferErase.h"
#include "dispatch/closing/uDRbufferSort.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"

// Shows closed trips in a read-only grid and runs the window's commands on them. The constructor
// opens the tables and builds the grid, and showEvent reads the settings, tells a failed open and
// selects the last trip. The grid's model and the commands share the cursor t_.drh, so the order
// set on that cursor is the order of the list. A command on one trip takes the record number from
// the grid and moves the cursor there before it reads a field. Commands that change trips or the
// order end in refreshList, which brings the model, the highlighted column and the selection back
// in step.
const char* const kNoTripToUncloseMessage =
    "마감취소할 일보내역이 없습니다. 화면상에서 취소를 원하는 작업위치를\r정확히 지정하거나 "
    "자료가 존재하는지 확인하십시오\r\r";
const char* const kNoTripToDeleteMessage =
    "삭제할 운행자료가 없습니다. 화면상에서 취소를 원하는 작업위치를\r정확히 지정하거나 자료가 "
    "존재하는지 확인하십시오\r\r";

namespace {

const char* const kWindowKey = "DRBuffer";

// Positions matter here: kCancelColumn and columnOfOrder refer to these entries by index, so a
// column inserted or moved means changing both.
std::vector<TableColumn> listColumns() {
  return {{"DRH04", QStringLiteral("접수일자"), 10},
          {"DRH15", QStringLiteral("시간"), 5},
          {"DRH22", QStringLiteral("회원번호"), 10},
          {"DRH02", QStringLiteral("고객성명"), 10},
          {"DRH12", QStringLiteral("휴대폰번호"), 14},
          {"DRH03", QStringLiteral("차량번호"), 12},
          {"DRH06", QStringLiteral("출발지"), 12},
          {"DRM01", QStringLiteral("출발지상세"), 20},
          {"DRH08", QStringLiteral("도착지"), 12},
          amountColumn("DRH11", QStringLiteral("운행요금"), 10),
          amountColumn("DRH24", QStringLiteral("추가/대기"), 10),
          {"DRH10", QStringLiteral("드라이버"), 10},
          {"DRH41", QStringLiteral("서비스"), 4},
          amountColumn("DRH14", QStringLiteral("   입금액"), 10),
          {"DRH16", QStringLiteral("입금일자"), 10},
          {"DRH13", QStringLiteral("업소명"), 16},
          amountColumn("DRH23", QStringLiteral("업소지급"), 10),
          {"DRH20", QString(), 1}};  // hidden: the cancel mark that colours a row
}

// Index of DRH20 in listColumns, counted from 0: the last of its eighteen entries.
const int kCancelColumn = 17;

// The list's model: the order's column yellow, a cancelled trip in red.
class ClosedTripModel : public HighlightModel {
 public:
  using HighlightModel::HighlightModel;
  // The mark is read from the hidden column of the same row, so one "Y" reddens the whole line.
  // The lookup names the base class and asks for DisplayRole, so it does not come back into this
  // override.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::ForegroundRole &&
        HighlightModel::data(this->index(index.row(), kCancelColumn), Qt::DisplayRole) == "Y")
      return QColor(Qt::red);
    return HighlightModel::data(index, role);
  }
};

// The list column of each order's tag; -1 where no column shows it.
int columnOfOrder(const std::string& tag) {
  if (tag == "DRH04") return 0;
  if (tag == "DRH10") return 11;
  // This tag is not the field name: the order is DRH13C and the column shows DRH13, so comparing
  // the tag with the column's field would miss it.
  if (tag == "DRH13C") return 15;
  if (tag == "DRH06") return 6;
  return -1;
}

QPushButton* commandButton(const QString& caption, const QString& hint) {
  auto* b = new QPushButton(caption);
  b->setToolTip(hint);
  // A click leaves the keyboard focus where it was, so the arrow keys go on moving through the
  // list.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

TFormDRBuffer::TFormDRBuffer(AppContext& context, ArchiveLinks links, QWidget* parent)
    : PlacedDialog(kWindowKey, parent), context_(context), links_(std::move(links)) {
  setWindowTitle(QStringLiteral(" 운행마감자료"));
  // opened_ keeps the first failure: each later step runs only if the one before it succeeded, and
  // showEvent tells the message.
  opened_ = t_.open(context_.dataFolder());
  if (opened_) opened_ = ledgers_.open(context_.dataFolder());
  if (opened_) opened_ = DRHTableOpen(seek_, context_.dataFolder());
  if (opened_) t_.drh.setOrder("DRH04");

  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  // Keeps caption, hint and slot of a button together, so the loop below can build and connect
  // them alike.
  struct Command {
    QString caption, hint;
    void (TFormDRBuffer::*slot)();
  };
  const Command commands[] = {
      {QStringLiteral("마감취소[F4]"),
       QStringLiteral("현재 위치의 마감자료를 진행중 자료로 되돌립니다."),
       &TFormDRBuffer::SpeedButtonRetClick},
      {QStringLiteral("자료검색[F5]"), QStringLiteral("자료를 검색합니다."),
       &TFormDRBuffer::SpeedButtonSeekClick},
      {QStringLiteral("정렬순서[F6]"),
       QStringLiteral("화면에 나타나는 자료의 정렬순서를 변경합니다."),
       &TFormDRBuffer::SpeedButtonSrtClick},
      {QStringLiteral("상세확인[F7]"), QStringLiteral("현재 접수자료의 내역을 보여줍니다."),
       &TFormDRBuffer::SpeedButtonViewClick},
      {QStringLiteral("고객정보로 이동[F8]"), QStringLiteral("접수자료의 고객정보로 이동합니다."),
       &TFormDRBuffer::SpeedButtonGoClick},
      {QStringLiteral("자료삭제[F9]"), QStringLiteral("현재 위치의 운행자료를 삭제합니다."),
       &TFormDRBuffer::SpeedButtonDelClick}};
  for (const Command& c : commands) {
    QPushButton* b = commandButton(c.caption, c.hint);
    connect(b, &QPushButton::clicked, this, c.slot);
    buttons->addWidget(b);
  }
  report_ = commandButton(QStringLiteral("보고서[F10]"),
                          QStringLiteral("기간별 운행(마감) 보고서를 인쇄합니다"));
  // This greys the button only; the F10 key still reaches SpeedButtonPrtClick, which tests the
  // link again.
  report_->setEnabled(bool(links_.periodReport));
  connect(report_, &QPushButton::clicked, this, &TFormDRBuffer::SpeedButtonPrtClick);
  buttons->addWidget(report_);
  buttons->addStretch();
  position_ = new QLabel;
  buttons->addWidget(position_);
  layout->addLayout(buttons);

  model_ = new ClosedTripModel(t_.drh, listColumns(), this);
  grid_ = makeRowGrid(model_);
  // Hidden from view but still in the model, where ClosedTripModel::data reads it.
  grid_->setColumnHidden(kCancelColumn, true);
  layout->addWidget(grid_);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { ShowRecordPosition(); });

  installKeyPreview(this, [this](QObject*, QKeyEvent* key) {
    // Tested before the modifier check below, which would turn away any key with Alt.
    if (key->key() == Qt::Key_F12 && (key->modifiers() & Qt::AltModifier)) {
      ButtonEraseClick();
      return true;
    }
    // Leaves combinations with Alt or Ctrl alone. Without this line Alt+F4, meant to close the
    // window, would match Key_F4 and start an un-close.
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
    return runKeyAction({{Qt::Key_F4, [this] { SpeedButtonRetClick(); }},
                         {Qt::Key_F5, [this] { SpeedButtonSeekClick(); }},
                         {Qt::Key_F6, [this] { SpeedButtonSrtClick(); }},
                         {Qt::Key_F7, [this] { SpeedButtonViewClick(); }},
                         {Qt::Key_F8, [this] { SpeedButtonGoClick(); }},
                         {Qt::Key_F9, [this] { SpeedButtonDelClick(); }},
                         {Qt::Key_F10, [this] { SpeedButtonPrtClick(); }}},
                        key->key());
  });
  resize(1000, 600);
  loadPosition(100, 2);
}

TFormDRBuffer::~TFormDRBuffer() = default;

void TFormDRBuffer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // With an error code given, a folder that cannot be created raises no exception and the window
  // still opens.
  std::error_code ec;
  std::filesystem::create_directories(context_.programLogFolder(), ec);
  // Read at each showing, so an un-close works with the settings as they were when the window was
  // last shown.
  settings_ = LoadReceptionSettings(IniFile(context_.programLogFolder() / "DRTYPE.INI"));
  if (!opened_) {
    ShowError(opened_.message());
    return;
  }
  count_ = t_.drh.recCount();
  t_.drh.setOrder("DRH04");
  // Stays 0 when the table has no row to stand on; refreshList then finds an empty list or falls
  // back to a row near the current one.
  uint32_t last = 0;
  if (t_.drh.goBottom().isOk() && !t_.drh.eof()) last = t_.drh.recNo();
  refreshList(last);
  grid_->setFocus();
}

uint32_t TFormDRBuffer::currentRecNo() const {
  return model_->recNo(grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1);
}

// Does nothing when the record is not in the list, so callers may pass a number that has since
// disappeared.
void TFormDRBuffer::goToRecord(uint32_t recNo) {
  const int row = model_->rowOf(recNo);
  if (row < 0) return;
  grid_->selectRow(row);
  grid_->scrollTo(model_->index(row, 0));
  ShowRecordPosition();
}

// Reloads the model and selects record `keep`. If that record is gone, the selection stays at the
// same row position, or goes to the last row if the list became shorter.
void TFormDRBuffer::refreshList(uint32_t keep) {
  model_->refresh();
  MarkIndexColumn();
  if (model_->rowCount() == 0) {
    ShowRecordPosition();
    return;
  }
  if (model_->rowOf(keep) >= 0) {
    goToRecord(keep);
  } else {
    // With current row 9 and 9 rows left, min(9, 8) selects row 8, the new last one. Without a
    // current row the value is -1, which selects nothing, and the next line takes the last row.
    grid_->selectRow(std::min(grid_->currentIndex().row(), model_->rowCount() - 1));
    if (!grid_->currentIndex().isValid()) grid_->selectRow(model_->rowCount() - 1);
    ShowRecordPosition();
  }
}

void TFormDRBuffer::ShowRecordPosition() {
  const QModelIndex at = grid_->currentIndex();
  // Rows count from 0 and the label from 1: the first of 250 reads "1 / 250", and no current row
  // gives 0.
  position_->setText(QStringLiteral("%1 / %2").arg(at.isValid() ? at.row() + 1 : 0).arg(count_));
}

void TFormDRBuffer::MarkIndexColumn() {
  model_->setHighlightedColumn(columnOfOrder(t_.drh.orderName()));
}

// Reads the current row of t_.drh, so the caller must have moved the cursor to the trip first. The
// remarks are cut to 24 on the stored bytes, before they become a QString.
QString TFormDRBuffer::tripQuestion(const QString& ask, const QString& note) {
  auto text = [&](const char* f) { return cp949::toQString(t_.drh.getString(f)); };
  return QStringLiteral("접수번호 : ") + text("DRH30") + "\r" + QStringLiteral("고객성명 : ") +
         text("DRH02") + "\r" + QStringLiteral("업 소 명 : ") + text("DRH13") + "\r" +
         QStringLiteral("비     고 : ") +
         cp949::toQString(LeftBytesMbcs(t_.drh.getMemo("DRH21"), 24)) + "\r\r\r" + ask + "\r\r" +
         note;
}

void TFormDRBuffer::SpeedButtonRetClick() {
  const uint32_t recNo = currentRecNo();
  // An empty list gives record 0. The goTo is needed as well, because the question below reads its
  // fields from the cursor and not from the grid.
  if (recNo == 0 || !t_.drh.goTo(recNo).isOk()) {
    ShowInfo(QString::fromUtf8(kNoTripToUncloseMessage));
    return;
  }
  if (!AskYesNo(tripQuestion(QStringLiteral("확실히 현재위치의 일보내역의 마감을 취소하겠습니까 ?"),
                             QStringLiteral("마감을 취소하면 진행중인 자료로 이동합니다."))))
    return;
  std::vector<QString> notices;
  const int row = grid_->currentIndex().row();
  xb::Status s = uncloseTrip(t_, ledgers_, settings_, recNo, &notices);
  // No return on failure: the notices, the count and the list are still brought up to date.
  if (!s) ShowError(s.message());
  if (!notices.empty()) ShowInfo(QStringList(notices.begin(), notices.end()).join("\r"));
  count_ = t_.drh.recCount();
  // The argument is evaluated before refreshList reloads the model. If that record has left the
  // list, the fallback there keeps the operator at the same place.
  refreshList(model_->recNo(row));
}

void TFormDRBuffer::SpeedButtonDelClick() {
  // Asked before the cursor moves, so a refusal changes nothing.
  if (links_.adminPassword && !links_.adminPassword()) return;
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !t_.drh.goTo(recNo).isOk()) {
    ShowInfo(QString::fromUtf8(kNoTripToDeleteMessage));
    return;
  }
  if (!AskYesNo(tripQuestion(
          QStringLiteral("현재위치의 운행자료를 정말로 삭제하겠습니까 ?"),
          QStringLiteral("현재자료를 정리하더라도 이용실적,누적금액등에는 변경이 없습니다."))))
    return;
  const int row = grid_->currentIndex().row();
  if (xb::Status s = deleteClosedTrip(t_, ledgers_, recNo); !s) ShowError(s.message());
  refreshList(model_->recNo(row));
}

void TFormDRBuffer::ButtonEraseClick() {
  if (!opened_) return;
  // A mass deletion: the administrator's password first.
  if (links_.adminPassword && !links_.adminPassword()) return;
  TFormDRbufferErase dialog(this);
  // The range offered is the whole previous calendar year: in 2025 it runs from 2024.01.01 to
  // 2024.12.31.
  const std::string lastYear = std::to_string(context_.now().date().year() - 1);
  dialog.DefaultFromDate = lastYear + ".01.01";
  dialog.DefaultToDate = lastYear + ".12.31";
  if (dialog.exec() != QDialog::Accepted) return;
  const QString range =
      QString::fromStdString(dialog.FromDate) + " ~ " + QString::fromStdString(dialog.ToDate);
  // The dialog hands over the dates as typed, so they are checked before a question quotes them or
  // a row is erased.
  if (xb::Status s = checkEraseRange(dialog.FromDate, dialog.ToDate); !s) {
    ShowInfo(s.message());
    return;
  }
  if (!AskYesNo(QStringLiteral("거래기간 : ") + range + "\r\r" +
                QStringLiteral("기간에 해당하는 모든 접수내역(운행자료)을 일괄 삭제하시겠습니까?")))
    return;
  // Answering no here gives up the whole erase, the trips included, and not just the customers.
  if (dialog.DeleteCustomers &&
      !AskYesNo(QStringLiteral("최종거래 : ") + range + "\r\r" +
                QStringLiteral("해당 기간에 마지막으로 이용한 고객자료도 일괄 삭제하시겠습니까?")))
    return;
  EraseCounts done;
  xb::Status s =
      eraseClosedTrips(t_, dialog.FromDate, dialog.ToDate, dialog.DeleteCustomers, &done);
  // An erase can stop part-way, with `done` holding what was already deleted. The code therefore
  // goes on to refresh the list after a failure too.
  if (!s) {
    ShowError(s.message() +
              QStringLiteral("\n\n여기까지 삭제되었습니다: 운행자료 %1건, 고객자료 %2건, "
                             "고객실적 %3건.\n같은 기간으로 다시 실행하면 나머지를 삭제합니다.")
                  .arg(done.trips)
                  .arg(done.cards)
                  .arg(done.statistics));
  }
  t_.drh.setOrder("DRH04");
  uint32_t last = 0;
  if (t_.drh.goBottom().isOk() && !t_.drh.eof()) last = t_.drh.recNo();
  refreshList(last);
}

void TFormDRBuffer::SpeedButtonSeekClick() {
  if (!opened_) return;
  TFormDRBufferSeek dialog(seek_, context_, this);
  // The dialog searches with seek_, so the list's cursor keeps its order and row. The found record
  // number is then looked up in the list, and 0 means nothing was picked.
  if (dialog.exec() == QDialog::Accepted && dialog.FoundRecNo) goToRecord(dialog.FoundRecNo);
}

void TFormDRBuffer::SpeedButtonSrtClick() {
  if (!opened_) return;
  // Remembered as a record number because a new order moves the trip to another row.
  const uint32_t keep = currentRecNo();
  TFormDRbufferSort dialog(t_.drh, this);
  dialog.exec();
  // Runs whatever the dialog returned, since it works directly on the list's cursor.
  refreshList(keep);
}

void TFormDRBuffer::SpeedButtonViewClick() {
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !t_.drh.goTo(recNo).isOk()) return;
  // The view copies its values while it is constructed, so the cursor must already be on the trip.
  TFormDRBufferView view(t_.drh, this);
  view.exec();
}

void TFormDRBuffer::SpeedButtonGoClick() {
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !t_.drh.goTo(recNo).isOk() || !links_.showCustomer) return;
  links_.showCustomer(t_.drh.getString("DRH01"));
}

void TFormDRBuffer::SpeedButtonPrtClick() {
  if (!links_.periodReport) return;
  if (links_.adminPassword && !links_.adminPassword()) return;
  // The report reads the closed trips through its own cursors; the list
  // keeps its order and row.
  const int order = t_.drh.order();
  const uint32_t keep = currentRecNo();
  // Disabling the window takes the focus away; it goes back where it was.
  const QPointer<QWidget> focus = focusWidget();
  setEnabled(false);
  links_.periodReport(this);
  setEnabled(true);
  // QPointer turns null if the widget was destroyed while the report ran.
  if (focus) focus->setFocus();
  // Put back before the refresh, so the list and its highlighted column are built from the order
  // the operator had chosen.
  t_.drh.setOrder(order);
  refreshList(keep);
}
