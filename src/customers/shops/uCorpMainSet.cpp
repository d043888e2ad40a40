// The partner-shop card's settings dialog.
#include "customers/shops/uCorpMainSet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/edit/xEdit.h"
#include "platform/CodePage.h"

// Loads the saved card settings into check boxes and text fields and writes them back when the
// dialog is accepted. The constructor reads the settings once; accept() gathers the widgets into a
// new CorpMainSettings and hands it to the save. Widget arrays, settings arrays and kExtraLineKeys
// share one index from 0 to 3, so a reordering in one place must be made in the others too.
TFormCorpMainSet::TFormCorpMainSet(std::filesystem::path programLog, QWidget* parent)
    : PlacedSettingsDialog("SLCorpMainSet", std::move(programLog), parent) {
  setObjectName(QStringLiteral("FormCorpMainSet"));
  setWindowTitle(QStringLiteral("환경설정"));
  // Reads through the programLog_ member because the parameter was moved into the base class and
  // no longer holds the path.
  const CorpMainSettings s = loadCorpMainSettings(programLog_);

  auto* user = new QGroupBox(QStringLiteral("사용자 환경에 맞게끔 설정값을 변경합니다."));
  CheckBoxDup01 =
      new QCheckBox(QStringLiteral("1. ( 업체명 )항목 신규입력시 중복검사를 합니다."), user);
  CheckBoxDup01->setObjectName(QStringLiteral("CheckBoxDup01"));
  CheckBoxDup01->setChecked(s.dupCheck);
  (new QVBoxLayout(user))->addWidget(CheckBoxDup01);

  auto* hangul = new QGroupBox(QStringLiteral(" 기타사항의 4개항목을 한글로 입력합니다. "));
  auto* h = new QHBoxLayout(hangul);
  auto* captions = new QGroupBox(QStringLiteral(" 기타사항의 4개항목을 다음과 같이 설정합니다. "));
  auto* c = new QGridLayout(captions);
  for (int i = 0; i < 4; ++i) {
    // The key gives the object names their suffix and follows the order 41, 43, 42, 44, so the row
    // shown as "2)" is CheckBoxHan43, not 42.
    const QString key = QString::fromLatin1(kExtraLineKeys[size_t(i)]);
    CheckBoxHan[i] = new QCheckBox(QStringLiteral("%1)번 ").arg(i + 1));
    CheckBoxHan[i]->setObjectName(QStringLiteral("CheckBoxHan") + key);
    CheckBoxHan[i]->setChecked(s.hangul[size_t(i)]);
    h->addWidget(CheckBoxHan[i]);
    CheckBoxChk[i] = new QCheckBox(QStringLiteral("%1)번 항목을 다음으로 표시합니다.").arg(i + 1));
    CheckBoxChk[i]->setObjectName(QStringLiteral("CheckBoxChk") + key);
    CheckBoxChk[i]->setChecked(s.ownCaption[size_t(i)]);
    xEditFLD[i] = new TxEdit;
    xEditFLD[i]->setObjectName(QStringLiteral("xEditFLD") + key);
    xEditFLD[i]->SetMaxLength(8);
    xEditFLD[i]->SetText(s.captions[size_t(i)]);
    c->addWidget(CheckBoxChk[i], i, 0);
    c->addWidget(new QLabel(QStringLiteral("%1)").arg(i + 1)), i, 1);
    c->addWidget(xEditFLD[i], i, 2);
  }

  auto* all = new QVBoxLayout(this);
  all->addLayout(tickToApplyNote());
  all->addWidget(user);
  all->addWidget(hangul);
  all->addWidget(captions);
  all->addLayout(okCancelButtons(this, [this] { accept(); }));
  loadPosition(270, 330);
}

void TFormCorpMainSet::accept() {
  // Every field must be filled from its widget, since the save writes the whole set and a
  // forgotten one would go out as its default.
  CorpMainSettings s;
  s.dupCheck = CheckBoxDup01->isChecked();
  for (size_t i = 0; i < 4; ++i) {
    s.hangul[i] = CheckBoxHan[i]->isChecked();
    s.ownCaption[i] = CheckBoxChk[i]->isChecked();
    s.captions[i] = xEditFLD[i]->Text();
  }
  (void)saveCorpMainSettings(programLog_, s);
  QDialog::accept();
}
