// TFormCorpMainSet "환경설정": the partner-shop card's settings (duplicate-name
// check, Hangul input and captions of the four extra lines). Shows what
// CORPMAIN.INI holds (defaults for missing keys); only OK writes, all
// thirteen keys at once.
#pragma once

#include <filesystem>

#include "customers/PlacedDialog.h"
#include "customers/shops/ShopSettings.h"

class QCheckBox;
class TxEdit;

class TFormCorpMainSet : public PlacedSettingsDialog {
  Q_OBJECT
 public:
  // `programLog` is the program's LOG folder, which holds CORPMAIN.INI.
  explicit TFormCorpMainSet(std::filesystem::path programLog, QWidget* parent = nullptr);

  QCheckBox* CheckBoxDup01;
  QCheckBox* CheckBoxHan[4];  // HAN41, HAN43, HAN42, HAN44
  QCheckBox* CheckBoxChk[4];  // CHK41 ...
  TxEdit* xEditFLD[4];        // FLD41 ...

  // OK (F12): writes the settings and accepts.
  void accept() override;
};
