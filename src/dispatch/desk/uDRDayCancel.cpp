// The cancel dialog of the reception desk.
#include "dispatch/desk/uDRDayCancel.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "dispatch/reception/ReceptionCancel.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {
const char* const kCancelPositionKey = "DRDayCancel";
}

// Shows the reception's values once, as plain labels read from the cursor's current DRD row, so
// nothing here follows the table if the cursor moves while the dialog is open. The only input is
// the reason, and BitBtnOKClick is the single way to the write, from the button as well as from
// F12.
TFormDRDayCancel::TFormDRDayCancel(ReceptionTables& tables, QWidget* parent)
    : PlacedDialog(kCancelPositionKey, parent), t_(tables) {
  setWindowTitle(QStringLiteral("접수 취소"));
  setWindowFlags(Qt::Tool);
  xb::Table& d = t_.drd;
  // Read before the dialog runs and handed to cancelReception on OK, so the reception is named by
  // the record number, DRD04 and DRD30 as they stood at opening.
  loaded_ = {d.recNo(), d.getTrimmed("DRD04"), d.getTrimmed("DRD30")};
  auto* form = new QFormLayout;
  auto shown = [&](const char* caption, const std::string& text) {
    form->addRow(QString::fromUtf8(caption), new QLabel(cp949::toQString(text)));
  };
  shown("접수번호", d.getTrimmed("DRD30"));
  shown("접수시간", d.getTrimmed("DRD15"));
  shown("고객성명", d.getTrimmed("DRD02") + " " + d.getTrimmed("DRD03"));
  shown("업 소 명", d.getTrimmed("DRD13"));
  shown("출 발 지", d.getTrimmed("DRD06"));
  shown("도 착 지", d.getTrimmed("DRD08"));
  shown("운행요금", AmountFormat("9,999,999", double(d.getInt("DRD11"))));
  shown(" 드라이버", d.getTrimmed("DRD10"));
  reason_ = new QLineEdit;
  form->addRow(QStringLiteral("취소사유"), reason_);
  const OkCancelRow buttons = okCancelRow(this);
  ok_ = buttons.ok;
  // Disabled by hand at first, because textChanged does not fire for the initial empty text. From
  // then on the trimmed text decides: "   " keeps the button off, " a" turns it on.
  ok_->setEnabled(false);
  connect(reason_, &QLineEdit::textChanged, this,
          [this](const QString& text) { ok_->setEnabled(!text.trimmed().isEmpty()); });
  connect(ok_, &QPushButton::clicked, this, &TFormDRDayCancel::BitBtnOKClick);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(
      new QLabel(QStringLiteral("반드시 취소 사유를 입력해야 접수취소로 처리됩니다.")));
  layout->addLayout(buttons.row);
  loadPosition(330, 310);
  reason_->setFocus();
}

void TFormDRDayCancel::BitBtnOKClick() {
  // A disabled button sends no click, but F12 calls this slot directly; without the test it would
  // cancel with a blank reason.
  if (!ok_->isEnabled()) return;
  const xb::Status s = cancelReception(t_, loaded_, cp949::fromQStringLossy(reason_->text()));
  if (!s) {
    ShowInfo(s.message());
    return;
  }
  QApplication::beep();
  accept();
}

void TFormDRDayCancel::keyPressEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F12, [this] { BitBtnOKClick(); }}}, event->key()))
    QDialog::keyPressEvent(event);  // Esc rejects
}
