// TFormDBClear: empties the office's data for a fresh start once the
// operator has typed the approval code. The clearing itself is
// DeleteAllRun.
#pragma once

#include <string>
#include <vector>

#include "common/WindowForwards.h"
#include "data/maintenance/MaintenanceDialog.h"
#include "data/tables/TableRegistry.h"

class TFormDBClear : public data::MaintenanceDialog {
  Q_OBJECT
 public:
  // The approval code the operator must type whole.
  static const char* const kApprovalCode;

  explicit TFormDBClear(AppContext& context, QWidget* parent = nullptr);

  // The registry entries to empty with their open procedures, set by the opener.
  std::vector<data::TableEntry> Tables;

  QLineEdit* EditPassWord = nullptr;
  QLabel* LabelM1 = nullptr;
  QLabel* LabelM2 = nullptr;
  QLabel* LabelM3 = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnClose = nullptr;

  // The run's current entry shows in the input field.
  void file(const QString& label, int percent) override;

 protected:
  void functionKey(int key) override;

 private:
  void BitBtnOkClick();

  AppContext& context_;
};

// True when the data folder text names a local folder the clearing may
// run on: an absolute local path, or a drive letter from B to F.
bool clearingAllowedOn(const std::string& dataFolderText);
