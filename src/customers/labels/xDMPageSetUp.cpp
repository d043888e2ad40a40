// The label printer's page set-up dialog.
#include "customers/labels/xDMPageSetUp.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/KeyPreview.h"
#include "platform/MessageBoxes.h"

namespace {

// Makes a field for display only. Without focus it is skipped by Tab, so the keyboard moves
// between the controls that can be changed.
QLineEdit* readOnlyBox(QFormLayout* form, const QString& label) {
  auto* edit = new QLineEdit;
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  form->addRow(label, edit);
  return edit;
}

// Converts pixels to inches with four decimals: 2480 pixels at 300 dpi give "8.2667". A resolution
// of 0, which would divide by zero, gives "0".
QString inches(int pixels, int dpi) {
  return dpi > 0 ? QString::number(double(pixels) / dpi, 'f', 4) : QStringLiteral("0");
}

}  // namespace

// Builds the controls, then loads the stored choice and shows it. Nothing is displayed before
// load(), and afterwards each change goes to setup_ first and showPage() copies it to the screen.
TFormDMPageSetUp::TFormDMPageSetUp(const std::filesystem::path& programLog, QWidget* parent)
    : QDialog(parent, Qt::Tool), setup_(programLog) {
  setObjectName(QStringLiteral("FormDMPageSetUp"));
  setWindowTitle(QStringLiteral("인쇄작업"));
  auto* form = new QFormLayout;
  EditName = readOnlyBox(form, QStringLiteral("프린터"));
  EditPixelY = readOnlyBox(form, QStringLiteral("높이 (Pixel)"));
  EditPixelX = readOnlyBox(form, QStringLiteral("넓이 (Pixel)"));
  EditInchY = readOnlyBox(form, QStringLiteral("높이 (Inch)"));
  EditInchX = readOnlyBox(form, QStringLiteral("넓이 (Inch)"));
  EditMMY = readOnlyBox(form, QStringLiteral("높이 (mm)"));
  EditMMX = readOnlyBox(form, QStringLiteral("넓이 (mm)"));
  CheckBoxLandScape = new QCheckBox(QStringLiteral("역 방 향"));
  CheckBoxLandScape->setToolTip(QStringLiteral("역방향(Landscape)으로 인쇄합니다."));
  form->addRow(CheckBoxLandScape);
  BitBtnPrtSetting = new QPushButton(QStringLiteral("프린터설정[F3]"));
  BitBtnPrtSetting->setToolTip(QStringLiteral("프린터종류를 선택하거나 설정값을 변경합니다."));
  BitBtnPrint = new QPushButton(QStringLiteral("인쇄[F5]"));
  BitBtnPrint->setToolTip(QStringLiteral("프린터로 인쇄를 시작합니다."));
  BitBtnCancel = new QPushButton(QStringLiteral("취소[Esc]"));
  BitBtnCancel->setToolTip(QStringLiteral("인쇄작업을 하지않고 복귀합니다."));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BitBtnPrtSetting, BitBtnPrint, BitBtnCancel}) buttons->addWidget(b);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(buttons);

  connect(BitBtnPrtSetting, &QPushButton::clicked, this, &TFormDMPageSetUp::BitBtnPrtSettingClick);
  connect(BitBtnPrint, &QPushButton::clicked, this, &TFormDMPageSetUp::BitBtnPrintClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // `clicked` comes only from the operator, whereas showPage() sets the box by code. With
  // `toggled` that would lead back in here.
  connect(CheckBoxLandScape, &QCheckBox::clicked, this, [this](bool ticked) {
    setup_.setLandscape(ticked);
    setup_.apply();
    showPage();
  });
  setup_.load();
  showPage();
}

// Refreshes every field from setup_, which holds the real state; the controls are never read back.
// Call it after each change of setup_.
void TFormDMPageSetUp::showPage() {
  const LabelPage& page = setup_.page();
  EditName->setText(setup_.printerName());
  EditPixelY->setText(QString::number(page.heightPx));
  EditPixelX->setText(QString::number(page.widthPx));
  EditInchY->setText(inches(page.heightPx, page.dpiY));
  // The horizontal resolution comes from the set-up itself, the vertical one from the page.
  EditInchX->setText(inches(page.widthPx, setup_.dpiX()));
  EditMMY->setText(QString::number(page.heightMM));
  EditMMX->setText(QString::number(page.widthMM));
  CheckBoxLandScape->setChecked(setup_.landscape());
}

// Goes back to the default printer before the platform's dialog opens. The reset is not undone
// when that dialog is cancelled, so the default printer then remains the choice.
void TFormDMPageSetUp::BitBtnPrtSettingClick() {
  setup_.resetToDefaultPrinter();
  // The dialog works on this printer through a bare pointer, so it has to live until the dialog is
  // finished.
  std::unique_ptr<QPrinter> printer = setup_.createPrinter();
  if (!printer) {
    ShowInfo(LabelPageSetup::noPrinterMessage());
    showPage();
    return;
  }
  QPrintDialog dialog(printer.get(), this);
  // Only name and orientation are taken over; other settings made in the platform's dialog end
  // with this printer object.
  if (dialog.exec() == QDialog::Accepted)
    setup_.takePrinterSetup(printer->printerName(),
                            printer->pageLayout().orientation() == QPageLayout::Landscape);
  showPage();
}

void TFormDMPageSetUp::BitBtnPrintClick() {
  // Without a printer there is nothing to print on: the set-up stays open
  // for the printer to be chosen.
  if (!setup_.usable()) {
    ShowInfo(LabelPageSetup::noPrinterMessage());
    return;
  }
  accept();
}

// Keys other than F3 and F5 go on to QDialog, whose handling of Esc rejects the dialog.
void TFormDMPageSetUp::keyPressEvent(QKeyEvent* event) {
  if (!runKeyAction(
          {{Qt::Key_F3, [this] { BitBtnPrtSettingClick(); }}, {Qt::Key_F5, [this] { BitBtnPrintClick(); }}},
          event->key()))
    QDialog::keyPressEvent(event);
}

void TFormDMPageSetUp::done(int result) {
  // Saved for OK and cancel alike. A failed save is reported and the dialog still closes with the
  // result it was given.
  if (!setup_.save()) ShowError(QStringLiteral("인쇄 설정(SLDM.INI)을 저장하지 못했습니다."));
  showPage();
  QDialog::done(result);
}
