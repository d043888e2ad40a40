// The trip history window of one customer.
#include "customers/uDRGuestHistory.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "customers/RecordListModel.h"
#include "platform/CodePage.h"

namespace {

// Shows a given list of one customer's trips in a read-only grid. The caller supplies the open
// trip cursor and the record numbers; the constructor loads them into a RecordListModel once and
// keeps the row count. Nothing is searched or filtered here, and the window neither keeps a
// reference to the cursor nor closes it.
std::vector<TableColumn> historyColumns() {
  auto amount = [](const char* field, const char* caption) {
    return amountColumn(field, QString::fromUtf8(caption), 9);
  };
  return {{"DRH41", QStringLiteral("서비스"), 4},
          {"DRH04", QStringLiteral("접수일자"), 10},
          {"DRH15", QStringLiteral("시간"), 5},
          {"DRH07", QStringLiteral("예약"), 5},
          {"DRH03", QStringLiteral("차량번호"), 12},
          {"DRH06", QStringLiteral("출발지"), 12},
          {"DRH08", QStringLiteral("도착지"), 12},
          amount("DRH11", "운행요금"),
          amount("DRH24", "추가/대기"),
          {"DRH10", QStringLiteral("드라이버"), 8},
          amount("DRH14", "   입금액"),
          {"DRH16", QStringLiteral("입금일자"), 10},
          {"DRH13", QStringLiteral("업소명"), 14},
          amount("DRH23", "업소지급")};
}

}  // namespace

TFormDRGuestHistory::TFormDRGuestHistory(const std::string& customerName, xb::Table& drh,
                                         const std::vector<uint32_t>& trips, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FormDRGuestHistory"));
  setWindowTitle(QStringLiteral("과거내역 ( %1 )").arg(cp949::toQString(TrimStr(customerName))));
  auto* model = new RecordListModel(historyColumns(), this);
  // Column 0 is DRH41, the first entry of historyColumns(); moving that entry would highlight
  // another field.
  model->setHighlightedColumn(0);
  // The rows follow the record numbers in `trips`, so choosing the right customer's trips is up to
  // the caller.
  model->load(drh, trips);
  // Counted once after the load; rows() returns this number and does not ask the model again.
  rows_ = model->rowCount();
  auto* grid = new QTableView;
  grid->setObjectName(QStringLiteral("DBGrid1"));
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  auto* exit = new QPushButton(QStringLiteral("종료"));
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  auto* all = new QVBoxLayout(this);
  all->addWidget(grid);
  all->addWidget(exit, 0, Qt::AlignRight);
  resize(1000, 500);
  // Section names are not case-sensitive: "DRGuestHisTory" is this one.
  FormPositionLoad(this, "DRGuestHistory", 100, 2);
}

int TFormDRGuestHistory::rows() const { return rows_; }

// The button, Esc and the window's close box all end here, so the position is saved however the
// window is closed.
void TFormDRGuestHistory::done(int result) {
  FormPositionSave(this, "DRGuestHistory", y(), x());
  QDialog::done(result);
}
