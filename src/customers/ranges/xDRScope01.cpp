// The registration-date range dialog.
#include "customers/ranges/xDRScope01.h"

#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "customers/ranges/RangeKindBox.h"

// Puts a RangeKindBox above the OK and cancel row. Enter in the period's first date moves to its
// last, and in the other date fields presses OK.
TFormDRScope01::TFormDRScope01(AppContext& context, QWidget* parent)
    : RangeDialog("DRScope01", parent) {
  setObjectName(QStringLiteral("FormDRScope01"));
  range_ = new RangeKindBox(QStringLiteral("등록일자 범위지정"), context.now().date());
  auto* all = new QVBoxLayout(this);
  all->addWidget(range_);
  addButtons(all);
  onRangeEnter(range_, nullptr);
}

// The window lives only inside run, so the choice is copied out in the callback.
bool TxDRScope01::Execute(QWidget* owner) {
  return run<TFormDRScope01>(owner,
                             [this](const TFormDRScope01& window) { takeFrom(*window.range()); });
}
