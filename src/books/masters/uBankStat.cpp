// The deposit book's settings dialog.
#include "books/masters/uBankStat.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "books/masters/DepositSettings.h"
#include "common/KeyPreview.h"
#include "common/xModuleSettings.h"
#include "platform/MessageBoxes.h"

// Shows the stored deposit settings in two radio buttons and a check box and writes them back on
// closing. The constructor reads the file once and fills the controls; the button and the four
// keys all lead to Apply, which builds a DepositSettings from the controls, saves it and accepts.
TFormBankStat::TFormBankStat(std::filesystem::path dataFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog), dataFolder_(std::move(dataFolder)) {
  setObjectName(QStringLiteral("FormBankStat"));
  setWindowTitle(QStringLiteral("예금관리(환경설정)"));
  const books::DepositSettings now = books::readDepositSettings(dataFolder_);
  RadioButtonBank = new QRadioButton(QStringLiteral("거래은행구분"));
  RadioButtonAll = new QRadioButton(QStringLiteral("구분안함"));
  (now.perBank ? RadioButtonBank : RadioButtonAll)->setChecked(true);
  CheckBoxAuto = new QCheckBox(QStringLiteral("2. 거래정보 입력시 자동으로 잔액계산을 합니다."));
  CheckBoxAuto->setChecked(now.autoRecompute);
  auto* mode = new QGroupBox;
  auto* modeLayout = new QVBoxLayout(mode);
  modeLayout->addWidget(new QLabel(QStringLiteral("1.예금관리의 잔액을 거래은행별로 계산하거나")));
  modeLayout->addWidget(new QLabel(QStringLiteral("거래은행구분없이 계산할 수 있습니다.")));
  auto* radios = new QHBoxLayout;
  // Both radio buttons end up as children of the group box, which makes them exclude each other;
  // Apply therefore needs to ask only RadioButtonBank.
  radios->addWidget(RadioButtonBank);
  radios->addWidget(RadioButtonAll);
  modeLayout->addLayout(radios);
  auto* ok = new QPushButton(QStringLiteral("확인"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TFormBankStat::Apply);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mode);
  layout->addWidget(CheckBoxAuto);
  layout->addWidget(ok);
  // Escape is mapped to Apply as well, in place of QDialog's usual reject().
  installKeyActions(this, {{Qt::Key_Return, [this] { Apply(); }},
                           {Qt::Key_Enter, [this] { Apply(); }},
                           {Qt::Key_Escape, [this] { Apply(); }},
                           {Qt::Key_F12, [this] { Apply(); }}});
  // The numbers are the default top, then left.
  keepFormPosition(this, "BankStat", 260, 400);
}

void TFormBankStat::Apply() {
  const books::DepositSettings chosen{RadioButtonBank->isChecked(), CheckBoxAuto->isChecked()};
  if (!books::writeDepositSettings(dataFolder_, chosen)) {
    // No return follows the message: accept() below runs either way, so the caller gets Accepted
    // even when nothing was stored.
    ShowError(QStringLiteral("예금관리 환경설정을 저장하지 못했습니다."));
  }
  accept();
}
