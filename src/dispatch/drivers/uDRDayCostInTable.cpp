// The fare-to-deposit table editor.
#include "dispatch/drivers/uDRDayCostInTable.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/tables/CodeTables.h"
#include "dispatch/drivers/DepositRules.h"
#include "platform/MessageBoxes.h"

// Edits the fare-to-deposit rows as pairs of text boxes. The constructor builds the boxes, opens
// the table, makes sure its rows exist and fills the boxes; a failure is shown there and leaves
// them empty. Ok gathers all boxes and saves them in one call, and the table stays open until the
// dialog is done.
TFormDRDayCostInTable::TFormDRDayCostInTable(AppContext& context, QWidget* parent)
    : PlacedDialog("DRDayCostInTable", parent) {
  setObjectName(QStringLiteral("FormDRDayCostInTable"));
  setWindowTitle(QStringLiteral("운행요금별 입금액"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("운행 요금")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("입 금 액")), 0, 1);
  QWidget* previous = nullptr;
  for (int i = 0; i < 10; ++i) {
    // Creates the fare before the deposit of each row, so Tab runs across a row and then down.
    for (bool deposit : {false, true}) {
      auto* e = new TxEdit;
      e->SetTextFormat("999,999,999");
      (deposit ? deposits_ : fares_).push_back(e);
      grid->addWidget(e, i + 1, deposit ? 1 : 0);
      if (previous) setTabOrder(previous, e);
      previous = e;
    }
  }
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(okCancelButtons(this, [this] { Ok(); }));
  loadPosition(287, 450);

  xb::Status s = SLWITHTableOpen(slwith_, context.dataFolder());
  if (s) s = ensureFareDepositRows(slwith_);
  if (!s) {
    ShowError(s.message());
    return;
  }
  const std::vector<FareDeposit> rows = fareDepositTable(slwith_);
  // Relies on the table giving no more rows than the ten pairs of boxes built above.
  for (size_t i = 0; i < rows.size(); ++i) {
    fares_[i]->SetText(std::to_string(rows[i].first));
    deposits_[i]->SetText(std::to_string(rows[i].second));
  }
}

// Throws std::out_of_range for a row outside 0 to 9; a negative row turns into a huge size_t.
TxEdit* TFormDRDayCostInTable::box(int row, bool deposit) const {
  return (deposit ? deposits_ : fares_).at(size_t(row));
}

void TFormDRDayCostInTable::Ok() {
  std::vector<FareDepositText> rows;
  for (size_t i = 0; i < fares_.size(); ++i)
    rows.emplace_back(fares_[i]->Text(), deposits_[i]->Text());
  // A refused save keeps the dialog open with the typed values.
  if (xb::Status s = saveFareDepositTable(slwith_, rows); !s) {
    ShowError(s.message());
    return;
  }
  accept();
}

void TFormDRDayCostInTable::keyPressEvent(QKeyEvent* event) {
  // Other keys go to QDialog, which closes the dialog on Escape.
  if (!runKeyAction({{Qt::Key_F12, [this] { Ok(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}

void TFormDRDayCostInTable::done(int result) {
  slwith_.close();
  PlacedDialog::done(result);
}
