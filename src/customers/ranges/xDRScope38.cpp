// The top-customer list's range and minimums dialog.
#include "customers/ranges/xDRScope38.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/edit/xEdit.h"
#include "common/xModuleText.h"
#include "customers/ranges/RangeKindBox.h"

namespace {

// Asks for a date range with a minimum amount and count, and on OK copies the range through
// takeFrom and both minimums through this helper. It keeps only the digits, so "1,250,000" becomes
// 1250000 and an empty field 0. Cutting at 18 digits keeps stoll within int64_t, whose largest
// value has 19.
int64_t wholeNumber(const std::string& text) {
  const std::string digits = DigitsOnly(text);
  return digits.empty() ? 0 : std::stoll(digits.substr(0, 18));
}

}  // namespace

TFormDRScope38::TFormDRScope38(AppContext& context, QWidget* parent)
    : RangeDialog("DRScope38", parent) {
  setObjectName(QStringLiteral("FormDRScope38"));
  range_ = new RangeKindBox(QStringLiteral("접수일자 범위지정"), context.now().date());
  amount_ = new TxEdit;
  amount_->SetTextFormat("99,999,999");
  amount_->SetText("0");
  count_ = new TxEdit;
  count_->SetMaxLength(4);
  count_->SetText("0");
  // A single "&" in a group box title marks a shortcut key, so it is doubled to show one.
  auto* limits = new QGroupBox(QStringLiteral("금액&&횟수 범위지정"));
  auto* form = new QFormLayout(limits);
  form->addRow(QStringLiteral("금액"), amount_);
  form->addRow(
      new QLabel(QStringLiteral("금액을 지정하면 지정금액이상의\n"
                                "실적금액 자료만이 나타납니다.")));
  form->addRow(QStringLiteral("횟수"), count_);
  form->addRow(
      new QLabel(QStringLiteral("횟수를 지정하면 지정횟수이상의\n"
                                "이용횟수 자료만이 나타납니다.")));
  auto* all = new QVBoxLayout(this);
  all->addWidget(range_);
  all->addWidget(limits);
  addButtons(all);
  // Enter in the last date field moves on to the amount instead of pressing OK, as the minimums
  // are still to be filled in.
  onRangeEnter(range_, amount_);
}

bool TxDRScope38::Execute(QWidget* owner) {
  return run<TFormDRScope38>(owner, [this](const TFormDRScope38& window) {
    takeFrom(*window.range());
    Amount = wholeNumber(window.amountField()->Text());
    Count = wholeNumber(window.countField()->Text());
  });
}
