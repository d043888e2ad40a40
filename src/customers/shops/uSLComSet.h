// TFormSLComSet "환경설정": the captions of the fourteen other-detail items
// of a partner shop (SLCOM.INI [FORM] FLD02 .. FLD15 in the program's LOG
// folder). Shows the captions with their defaults; only OK writes, all
// fourteen keys at once.
#pragma once

#include <filesystem>

#include "customers/shops/OtherDetails.h"
#include "customers/PlacedDialog.h"

class TxEdit;

class TFormSLComSet : public PlacedSettingsDialog {
  Q_OBJECT
 public:
  explicit TFormSLComSet(std::filesystem::path programLog, QWidget* parent = nullptr);

  TxEdit* xEditF[kOtherDetailCount];  // xEditF02 .. xEditF15, 12 bytes each

  // OK (F12): writes the captions and accepts.
  void accept() override;
};
