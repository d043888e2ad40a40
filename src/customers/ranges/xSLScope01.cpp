// The statement period dialog.
#include "customers/ranges/xSLScope01.h"

#include <QVBoxLayout>

#include "common/AppContext.h"
#include "customers/ranges/RangeKindBox.h"

// Wraps a RangeKindBox with its fourth choice, every date, and translates between RangeKind and
// StatementKind by number. The two enums therefore have to keep the same values in the same order.
TFormSLScope01::TFormSLScope01(AppContext& context, QWidget* parent)
    : RangeDialog("SLScope01", parent) {
  setObjectName(QStringLiteral("FormSLScope01"));
  range_ = new RangeKindBox(QStringLiteral("적요일자 범위지정"), context.now().date(), "전  체");
  auto* all = new QVBoxLayout(this);
  all->addWidget(range_);
  addButtons(all);
  onRangeEnter(range_, nullptr);
}

// The statement kinds are the range kinds with "every date" as the fourth.
StatementKind TFormSLScope01::kind() const { return StatementKind(int(range_->kind())); }
std::string TFormSLScope01::from() const { return range_->from(); }
std::string TFormSLScope01::to() const { return range_->to(); }
void TFormSLScope01::choose(StatementKind k) { range_->choose(RangeKind(int(k))); }

// The results are copied one by one because Kind is a StatementKind here, which RangeChoice does
// not hold. For every date, From and To come back empty.
bool TxSLScope01::Execute(QWidget* owner) {
  return run<TFormSLScope01>(owner, [this](const TFormSLScope01& window) {
    Kind = window.kind();
    From = window.from();
    To = window.to();
  });
}
