// The partner shop's trip history window.
#include "customers/shops/uDRCorpHistory.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/grids/TableModel.h"
#include "common/xModuleText.h"
#include "customers/TripHistory.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

// Lists the trips of one shop in a read-only grid and makes the latest one current. The
// constructor builds the whole window before it opens the cursor, so after a failed open the
// message is shown and the window exists without loaded trips. The model works on drh_ itself,
// which is why refresh() has to follow the open, and done() closes that cursor when the dialog
// finishes.
TFormDRCorpHistory::TFormDRCorpHistory(AppContext& context, const std::string& shopNumber,
                                       const std::string& shopName, QWidget* parent)
    : PlacedDialog("DRCorpHistory", parent), grid_(new QTableView) {
  passKeyReleasesToWindow(this);
  setObjectName(QStringLiteral("FormDRCorpHistory"));
  setWindowTitle(QStringLiteral("과거내역 ( %1 )").arg(cp949::toQString(TrimStr(shopName))));
  model_ = std::make_unique<TableModel>(drh_, tripHistoryColumns(TripHistoryOf::Shop));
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
  loadPosition(100, 2);

  // A blank number becomes a key no trip holds: the list stays empty.
  const std::string key = IsBlankDate(shopNumber) ? std::string(1, '\x01') : shopNumber;
  uint32_t latest = 0;
  if (xb::Status s = openTripScope(drh_, context.dataFolder(), "DRH13C", key, &latest); !s) {
    ShowError(s.message());
    return;
  }
  model_->refresh();
  // A negative row means the latest trip is not in the model, as with an empty list; the grid then
  // gets no current row.
  if (const int row = model_->rowOf(latest); row >= 0)
    grid_->setCurrentIndex(model_->index(row, 0));
}

// Defined here because destroying the unique_ptr needs the complete TableModel, which the header
// only forward-declares.
TFormDRCorpHistory::~TFormDRCorpHistory() = default;

int TFormDRCorpHistory::rowCount() const { return model_->rowCount(); }

void TFormDRCorpHistory::keyReleaseEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_Escape, [this] { reject(); }}}, event->key()))
    QDialog::keyReleaseEvent(event);
}

void TFormDRCorpHistory::done(int result) {
  // Closing here releases the table as soon as the dialog finishes, even if the dialog object
  // itself lives on.
  drh_.close();
  PlacedDialog::done(result);
}
