// The partner shop's trip history window.
#include "customers/uDRCorpHistory.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/TableModel.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/TripTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Shows the trips of one partner shop in a read-only grid. The constructor does the whole load: it
// opens the window's own trip cursor, limits it to the shop's number in the DRH13C order,
// refreshes the model and selects the last trip in that order. The model reads through drh_ for as
// long as the window is open, and done() closes the cursor.
std::vector<TableColumn> shopTripColumns() {
  auto amount = [](const char* field, const char* caption) {
    return amountColumn(field, QString::fromUtf8(caption), 9);
  };
  return {{"DRH04", QStringLiteral("접수일자"), 10},
          {"DRH15", QStringLiteral("시간"), 5},
          {"DRH22", QStringLiteral("회원번호"), 10},
          {"DRH02", QStringLiteral("고객성명"), 10},
          {"DRH12", QStringLiteral("휴대폰번호"), 13},
          {"DRH07", QStringLiteral("예약"), 5},
          {"DRH03", QStringLiteral("차량번호"), 12},
          {"DRH06", QStringLiteral("출발지"), 12},
          {"DRH08", QStringLiteral("도착지"), 12},
          amount("DRH11", "운행요금"),
          amount("DRH24", "추가/대기"),
          {"DRH10", QStringLiteral("드라이버"), 10},
          amount("DRH14", "입금액"),
          {"DRH16", QStringLiteral("입금일자"), 10},
          {"DRH13", QStringLiteral("업소명"), 14},
          amount("DRH23", "업소지급")};
}

}  // namespace

TFormDRCorpHistory::TFormDRCorpHistory(AppContext& context, const std::string& shopNumber,
                                       const std::string& shopName, QWidget* parent)
    : QDialog(parent), grid_(new QTableView) {
  // keyReleaseEvent() below relies on this to see Esc while the grid or the button has the focus.
  passKeyReleasesToWindow(this);
  setObjectName(QStringLiteral("FormDRCorpHistory"));
  setWindowTitle(QStringLiteral("과거내역 ( %1 )").arg(cp949::toQString(TrimStr(shopName))));
  // Built over a cursor that is still closed; the refresh() after opening and scoping brings in
  // the rows.
  model_ = std::make_unique<TableModel>(drh_, shopTripColumns());
  grid_->setObjectName(QStringLiteral("DBGridDRH"));
  grid_->setModel(model_.get());
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->verticalHeader()->hide();
  model_->applyColumnWidths(*grid_);
  auto* close = new QPushButton(QStringLiteral("닫기(Esc)"));
  close->setObjectName(QStringLiteral("BitBtnClose"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* all = new QVBoxLayout(this);
  all->addWidget(grid_);
  all->addWidget(close, 0, Qt::AlignRight);
  resize(1000, 560);
  FormPositionLoad(this, "DRCorpHistory", 100, 2);

  if (xb::Status s = DRHTableOpen(drh_, context.dataFolder()); !s) {
    ShowError(s.message());
    // After a failed open the window still exists, but no order or scope is set and the model is
    // not refreshed.
    return;
  }
  // Set before the scope, because scope keys are compared with the keys of the active order.
  drh_.setOrder("DRH13C");
  // A blank number becomes a key no trip holds: the list stays empty.
  const std::string key = IsBlankDate(shopNumber) ? std::string(1, '\x01') : shopNumber;
  // The same key at both ends keeps only the trips carrying that shop number.
  drh_.setScope(key, key);
  (void)drh_.goBottom();
  // An end of file after going to the bottom means the shop has no trips; 0 then stands for no
  // record. The number is taken before the refresh, so it does not depend on where the model
  // leaves the cursor.
  const uint32_t latest = drh_.eof() ? 0 : drh_.recNo();
  model_->refresh();
  // A negative row means the record is not in the list, and nothing is selected.
  if (const int row = model_->rowOf(latest); row >= 0)
    grid_->setCurrentIndex(model_->index(row, 0));
}

TFormDRCorpHistory::~TFormDRCorpHistory() = default;

int TFormDRCorpHistory::rowCount() const { return model_->rowCount(); }

void TFormDRCorpHistory::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

// The button and Esc both arrive here through reject(), so the position is saved before the window
// goes.
void TFormDRCorpHistory::done(int result) {
  FormPositionSave(this, "DRCorpHistory", y(), x());
  drh_.close();
  QDialog::done(result);
}
