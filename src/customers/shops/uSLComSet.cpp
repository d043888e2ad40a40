// The captions dialog of a partner shop's other details.
#include "customers/shops/uSLComSet.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/edit/xEdit.h"
#include "platform/MessageBoxes.h"

namespace {
// The fixed names of the items, whatever their captions are now.
constexpr const char* kOtherDetailItemLabels[kOtherDetailCount] = {
    "1. Computer", "2. MainBoard", "3. HardDisk",  "4. VideoCard", "5. Monitor",
    "6. I/O Card", "7. Modem/Lan", "8. SoundCard", "9. CD Drive",  "A. Printer",
    "B. ETC(1)",   "C. ETC(2)",    "D. ETC(3)",    "E. ETC(4)"};
}  // namespace

TFormSLComSet::TFormSLComSet(std::filesystem::path programLog, QWidget* parent)
    : PlacedSettingsDialog("SLComSet", std::move(programLog), parent) {
  setObjectName(QStringLiteral("FormSLComSet"));
  setWindowTitle(QStringLiteral("환경설정"));
  // The parameter has been moved into the base class, so the path is read from programLog_.
  const OtherDetailValues captions = loadOtherDetailCaptions(programLog_);

  auto* all = new QVBoxLayout(this);
  all->addWidget(new QLabel(QStringLiteral("항목명을 다음으로 변경하여 표시합니다.")));
  auto* grid = new QGridLayout;
  for (int i = 0; i < kOtherDetailCount; ++i) {
    xEditF[i] = new TxEdit;
    // Numbering starts at 02, so index 0 becomes xEditF02 and index 13 becomes xEditF15.
    xEditF[i]->setObjectName(QStringLiteral("xEditF%1").arg(i + 2, 2, 10, QLatin1Char('0')));
    xEditF[i]->SetMaxLength(12);
    xEditF[i]->SetText(captions[size_t(i)]);
    // Lays the items out in two blocks of seven rows. Index 8 lands in row 8 % 7 = 1 with its
    // label in column 2 and its field in column 3.
    grid->addWidget(new QLabel(QString::fromLatin1(kOtherDetailItemLabels[i])), i % 7, (i / 7) * 2);
    grid->addWidget(xEditF[i], i % 7, (i / 7) * 2 + 1);
  }
  all->addLayout(grid);

  all->addLayout(tickToApplyNote());
  all->addLayout(okCancelButtons(this, [this] { accept(); }));
  loadPosition(280, 300);
}

void TFormSLComSet::accept() {
  OtherDetailValues captions;
  for (int i = 0; i < kOtherDetailCount; ++i) captions[size_t(i)] = xEditF[i]->Text();
  // On failure the dialog stays open with the typed captions, so the operator can try again. The
  // caller sees Accepted only after a successful save, and TFormSLCom relies on that to reread its
  // captions.
  if (!saveOtherDetailCaptions(programLog_, captions)) {
    ShowError(QStringLiteral("항목명을 저장하지 못했습니다. LOG 폴더를 확인하십시오."));
    return;
  }
  QDialog::accept();
}
