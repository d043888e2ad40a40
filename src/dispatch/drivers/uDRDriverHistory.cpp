// The driver's trip history window.
#include "dispatch/drivers/uDRDriverHistory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/grids/HighlightModel.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "customers/TripHistory.h"
#include "dispatch/closing/TripArchive.h"
#include "dispatch/drivers/uDRPrt03.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

// Lists one driver's closed trips and lets the operator delete or print them. The constructor
// builds the grid and then scopes drh_ to the driver, and that one cursor serves the list, the
// delete question and the report. The delete itself goes through trips_ and ledgers_. Whatever may
// move drh_ or change its rows ends in refresh, which reloads the model and picks the current row.
TFormDRDriverHistory::TFormDRDriverHistory(AppContext& context, const std::string& driverName,
                                           std::function<bool()> adminCheck, QWidget* parent)
    : PlacedDialog("DRDriverHistory", parent),
      context_(context),
      name_(TrimStr(driverName)),
      adminCheck_(std::move(adminCheck)) {
  setObjectName(QStringLiteral("FormDRDriverHistory"));
  setWindowTitle(QStringLiteral("드라이버 운행이력 ( %1 )").arg(cp949::toQString(name_)));
  auto model = std::make_unique<HighlightModel>(drh_, tripHistoryColumns(TripHistoryOf::Driver));
  model->setHighlightedColumn(4, 5);  // the reception's time and the booking
  model_ = std::move(model);
  grid_ = makeRowGrid(model_.get());
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  auto* remove = new QPushButton(QStringLiteral("삭제[F4]"));
  remove->setToolTip(QStringLiteral("현재 커저위치의 운행이력을 삭제합니다."));
  auto* print = new QPushButton(QStringLiteral("인쇄[F7]"));
  print->setToolTip(QStringLiteral("드라이버 개인별 운행이력을  인쇄합니다."));
  auto* close = new QPushButton(QStringLiteral("닫기"));
  close->setObjectName(QStringLiteral("BitBtnClose"));
  // Qt makes the push buttons of a dialog auto-default, so Return could press one of them; here
  // Return belongs to onKey, which closes the window.
  for (QPushButton* b : {remove, print, close}) b->setAutoDefault(false);
  connect(remove, &QPushButton::clicked, this, &TFormDRDriverHistory::DeleteTrip);
  connect(print, &QPushButton::clicked, this, &TFormDRDriverHistory::PrintTrips);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(remove);
  buttons->addWidget(print);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* all = new QVBoxLayout(this);
  all->addWidget(grid_, 1);
  all->addLayout(buttons);
  resize(1000, 560);
  loadPosition(100, 2);
  installKeyPreview(this, [this](QObject* target, QKeyEvent* key) { return onKey(target, key); });

  // The whole padded name: "김" never lists "김철수"'s trips.
  uint32_t latest = 0;
  // If the open fails, the window stays up after the message and the first refresh is skipped.
  if (xb::Status s =
          openTripScope(drh_, context_.dataFolder(), "DRH10", FitRight(name_, 10, ' '), &latest);
      !s) {
    ShowError(s.message());
    return;
  }
  refresh(latest);
}

TFormDRDriverHistory::~TFormDRDriverHistory() = default;

int TFormDRDriverHistory::rowCount() const { return model_->rowCount(); }

void TFormDRDriverHistory::refresh(uint32_t recNo) {
  model_->refresh();
  // A record no longer listed, such as a trip just deleted, gives a negative row and the last row
  // is taken instead: with five rows left, row 4. An empty list gets no current row.
  if (const int row = model_->rowOf(recNo); row >= 0)
    grid_->setCurrentIndex(model_->index(row, 0));
  else if (model_->rowCount() > 0)
    grid_->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
}

void TFormDRDriverHistory::DeleteTrip() {
  if (!adminCheck_ || !adminCheck_()) return;
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // Besides checking the row, goTo puts drh_ on the trip, and the question below reads its fields
  // from there. The deleted test catches a trip that was removed after the list was loaded.
  if (recNo == 0 || !drh_.goTo(recNo).isOk() || drh_.eof() || drh_.deleted()) {
    ShowInfo(
        QStringLiteral("자료삭제할 운행이력이 없습니다. 화면상에서 삭제를 원하는 작업위치를\r"
                       "정확히 지정하거나 자료가 존재하는지 확인하십시오\r\r"));
    return;
  }
  // The labels are turned into CP949 first because the table's fields are in it, so the joined
  // text can be converted to a QString in one go.
  if (!AskYesNo(cp949::toQString(
          cp949::fromUtf8Lossy("접수번호 : ") + drh_.getString("DRH30") + "\r" +
          cp949::fromUtf8Lossy("고객성명 : ") + drh_.getString("DRH02") + "\r" +
          cp949::fromUtf8Lossy("업 소 명 : ") + drh_.getString("DRH13") + "\r" +
          cp949::fromUtf8Lossy("비     고 : ") + LeftBytesMbcs(drh_.getMemo("DRH21"), 24) +
          "\r\r\r" + cp949::fromUtf8Lossy("확실히 현재위치의 운행이력을 삭제하겠습니까 ?"))))
    return;
  // trips_ stays open between deletes. Each step runs only while the status is still good, so
  // nothing is deleted unless both sets of tables opened.
  xb::Status s = trips_.drh.isOpen() ? xb::Status::ok() : trips_.open(context_.dataFolder());
  if (s) s = ledgers_.open(context_.dataFolder());
  if (s) s = deleteClosedTrip(trips_, ledgers_, recNo);
  if (!s) ShowError(s.message());
  (void)drh_.goBottom();
  // This runs after a failed delete too, so the list shows what the table really holds. The last
  // trip becomes current, and 0 stands for an empty list.
  refresh(drh_.eof() ? 0 : drh_.recNo());
}

void TFormDRDriverHistory::PrintTrips() {
  // The report works on the window's own cursor, so the record number is taken beforehand and
  // refresh returns to it afterwards.
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  TDRPrt03 print;
  print.Table = &drh_;
  print.DataFolder = context_.dataFolder();
  print.RangeChoice = true;
  print.PrintDriverTrips(QStringLiteral("개인운행이력 ( %1 )").arg(cp949::toQString(name_)));
  refresh(recNo);
}

bool TFormDRDriverHistory::onKey(QObject*, QKeyEvent* key) {
  return runKeyAction({{Qt::Key_F4, [this] { DeleteTrip(); }},
                       {Qt::Key_F7, [this] { PrintTrips(); }},
                       {Qt::Key_Escape, [this] { reject(); }},
                       {Qt::Key_Return, [this] { reject(); }},
                       {Qt::Key_Enter, [this] { reject(); }}},
                      key->key());
}

void TFormDRDriverHistory::done(int result) {
  // The grid lets go of the model before the table closes; otherwise a repaint could read rows
  // from a closed cursor.
  grid_->setModel(nullptr);
  drh_.close();
  PlacedDialog::done(result);
}
