// The trip history window of one customer.
#include "customers/card/uDRGuestHistory.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/xModuleText.h"
#include "customers/registers/RecordListModel.h"
#include "customers/TripHistory.h"
#include "platform/CodePage.h"

// Builds a window that shows a fixed set of trips: the model takes the given rows of the table
// once, here, and a read-only grid shows that model. The row count is kept from the same load for
// rows().
TFormDRGuestHistory::TFormDRGuestHistory(const std::string& customerName, xb::Table& drh,
                                         const std::vector<uint32_t>& trips, QWidget* parent)
    : PlacedDialog("DRGuestHistory", parent) {
  setObjectName(QStringLiteral("FormDRGuestHistory"));
  // The name comes as CP949 and may carry padding, so it is trimmed and decoded before it enters
  // the Unicode caption.
  setWindowTitle(QStringLiteral("과거내역 ( %1 )").arg(cp949::toQString(TrimStr(customerName))));
  auto* model = new RecordListModel(tripHistoryColumns(TripHistoryOf::Customer), this);
  model->setHighlightedColumn(0);
  model->load(drh, trips);
  rows_ = model->rowCount();
  auto* grid = new QTableView;
  grid->setObjectName(QStringLiteral("DBGrid1"));
  grid->setModel(model);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  auto* exit = new QPushButton(QStringLiteral("종료"));
  // Nothing is chosen here, so the only button closes with reject().
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  auto* all = new QVBoxLayout(this);
  all->addWidget(grid);
  all->addWidget(exit, 0, Qt::AlignRight);
  resize(1000, 500);
  // Section names are not case-sensitive: "DRGuestHisTory" is this one.
  loadPosition(100, 2);
}

int TFormDRGuestHistory::rows() const { return rows_; }
