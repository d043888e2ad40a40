// The dormant list's trip-date range dialog.
#include "customers/ranges/xDRScope36.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/edit/xEdit.h"

// Asks for a first and a last date and, on OK, copies both texts into First and Last. Enter leads
// from the first field to the last and from there to OK.
TFormDRScope36::TFormDRScope36(AppContext& context, QWidget* parent)
    : RangeDialog("DRScope36", parent) {
  setObjectName(QStringLiteral("FormDRScope36"));
  const QDate today = context.now().date();
  first_ = new TxEdit;
  last_ = new TxEdit;
  first_->SetTextFormat("9999.99.99");
  last_->SetTextFormat("9999.99.99");
  // On 17 May 2024 the fields start as "2024.05.01" and "2024.05.17".
  first_->SetText(today.toString(QStringLiteral("yyyy.MM.01")).toStdString());
  last_->SetText(today.toString(QStringLiteral("yyyy.MM.dd")).toStdString());
  auto* box = new QGroupBox(QStringLiteral("거래일자 범위지정"));
  auto* form = new QFormLayout(box);
  form->addRow(QStringLiteral("시작일자"), first_);
  form->addRow(QStringLiteral("종료일자"), last_);
  auto* all = new QVBoxLayout(this);
  all->addWidget(box);
  addButtons(all);
  onEnter(first_, last_);
  onEnter(last_, nullptr);
}

// The texts are copied while the window still exists, as run destroys it on return; after Cancel,
// First and Last keep their earlier values.
bool TxDRScope36::Execute(QWidget* owner) {
  return run<TFormDRScope36>(owner, [this](const TFormDRScope36& window) {
    First = window.firstField()->Text();
    Last = window.lastField()->Text();
  });
}
