// The caller-ID setup window.
#include "dispatch/callerid/uCIDsetup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {
// Lets the operator give each caller-ID port a serial port, a device type and four line labels,
// kept through readCidSetup and writeCidSetup. The constructor builds the fields; the first show
// fills the port lists and only then loads the stored values. values() turns the fields back into
// CP949 settings, for the clash check as well as for saving. The place of an entry in this list,
// counted from 0, is the device number that is stored, so reordering the entries would change what
// saved settings mean.
const char* const kDevices[] = {"1. 단말기 통신 드라이버 없음",
                                "2. 타원형(1회선) Quendor 단말기(신형)",
                                "3. 직사각형(1회선) Quendor 단말기(구형)",
                                "4. 직사각형(2/4회선) Quendor 단말기",
                                "5. 정사각형(2회선) 포스피아 단말기",
                                "6. 씨티아이월드(1/2/4회선) USB 단말기",
                                "7. LG LDK-50/60/100"};
}

TFormCIDsetup::TFormCIDsetup(QWidget* parent) : QDialog(parent) {
  baseCaption_ = QStringLiteral("발신자 단말기(PC-CID) 설정");
  setWindowTitle(baseCaption_);
  auto* grid = new QGridLayout(this);
  for (int port = 1; port <= kCidPortCount; ++port) {
    auto* box = new QGroupBox(QStringLiteral("COM-%1").arg(port));
    auto* form = new QFormLayout(box);
    // A reference to the member's slot, so the assignment below also fills ports_; port 1 sits in
    // slot 0.
    QComboBox*& portBox = ports_[port - 1];
    portBox = new QComboBox;
    // Editable, so that a stored or typed name that is not in the serial port list can still be
    // shown and saved.
    portBox->setEditable(true);
    form->addRow(QStringLiteral("연결포트"), portBox);
    QComboBox*& device = devices_[port - 1];
    device = new QComboBox;
    for (const char* entry : kDevices) device->addItem(QString::fromUtf8(entry));
    // The captions count from 1 and the indexes from 0: index 1 is the entry "2.".
    device->setCurrentIndex(1);
    form->addRow(QStringLiteral("기기종류"), device);
    for (int channel = 1; channel <= 4; ++channel) {
      QLineEdit*& edit = labels_[port - 1][channel - 1];
      edit = new QLineEdit;
      form->addRow(QStringLiteral("TEL%1-연결번호").arg(channel), edit);
    }
    // Two boxes to a row: port 1 goes to (0,0), port 2 to (0,1), port 3 to (1,0). The buttons take
    // row 2, so the rows above hold ports 1 to 4.
    grid->addWidget(box, (port - 1) / 2, (port - 1) % 2);
  }
  auto* test = new QPushButton(QStringLiteral("발신자 정보표시 기능 맛보기[F2]"));
  auto* ok = new QPushButton(QStringLiteral("설정완료[F12]"));
  auto* close = new QPushButton(QStringLiteral("닫기[Esc]"));
  // Otherwise Enter in a field would press one of these buttons.
  for (QPushButton* b : {test, ok, close}) b->setAutoDefault(false);
  connect(test, &QPushButton::clicked, this, [this] { done(TestResult); });
  connect(ok, &QPushButton::clicked, this, &TFormCIDsetup::BitBtnOKClick);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(test);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(close);
  grid->addLayout(buttons, 2, 0, 1, 2);
}

void TFormCIDsetup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later shows stop here; listing again would double the port entries and reload over the fields.
  if (std::exchange(listed_, true)) return;
  QStringList ports = ListSerialPorts();
  for (QComboBox* box : ports_) box->addItems(ports);
  if (!ports.isEmpty()) {
    setWindowTitle(baseCaption_ + QStringLiteral(" - ") + ports.join(QLatin1Char(' ')));
  } else {
    ShowInfo(
        QStringLiteral("본 컴퓨터에서는 사용 가능한 통신/시리얼 포트가 존재하지 않습니다.\r\r"
                       "컴퓨터 구입처에 문의하시거나 BIOS 설정을 먼저 확인바랍니다."));
  }
  // Must follow addItems: the first item added to an empty combo box becomes its text, which the
  // stored name then replaces.
  LoadCidSetup(false);
}

void TFormCIDsetup::LoadCidSetup(bool write) {
  if (write) {
    if (!writeCidSetup(values())) ShowError(QStringLiteral("설정 파일을 저장하지 못했습니다."));
    return;
  }
  CidSetupValues v = readCidSetup();
  for (int i = 0; i < kCidPortCount; ++i) {
    ports_[i]->setEditText(cp949::toQString(v[i].name));
    devices_[i]->setCurrentIndex(v[i].device);
    for (int c = 0; c < 4; ++c) labels_[i][c]->setText(cp949::toQString(v[i].labels[c]));
  }
}

CidSetupValues TFormCIDsetup::values() const {
  CidSetupValues v;
  for (int i = 0; i < kCidPortCount; ++i) {
    // Trimmed, so that blanks around a name do not hide a clash between two ports.
    v[i].name = cp949::fromQStringLossy(ports_[i]->currentText().trimmed());
    // A combo box with no selection answers -1, which is stored as 0, the entry for no driver.
    v[i].device = std::max(0, devices_[i]->currentIndex());
    for (int c = 0; c < 4; ++c) v[i].labels[c] = cp949::fromQStringLossy(labels_[i][c]->text());
  }
  return v;
}

void TFormCIDsetup::BitBtnOKClick() {
  if (cidPortsClash(values())) {
    // The window stays open: closing with OK would end the program unsaved.
    ShowInfo(
        QStringLiteral("설정오류 : 통신포트 두가지가 동일하게 설정되었습니다.\r\r"
                       "사용가능한 통신포트를 확인후 변경하시기 바랍니다. 확인요망"));
    return;
  }
  ShowInfo(
      QStringLiteral("발신자 단말기 설정을 변경한 경우,\r\r프로그램을 종료후 윈도우를 "
                     "재시작한후, 다시 실행해 주십시오."));
  LoadCidSetup(true);
  accept();
}

void TFormCIDsetup::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F2:
      done(TestResult);
      return;
    case Qt::Key_F12:
      BitBtnOKClick();
      return;
    default:
      QDialog::keyPressEvent(event);  // Esc rejects
  }
}
