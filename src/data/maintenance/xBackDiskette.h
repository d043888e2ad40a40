// TFormBackDiskette: packs the office's tables and data sub-folders into
// one archive the operator names, and shows the history of backups made
// from this PC. The work itself is BackupRun; the history BackupHistory.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/maintenance/BackupHistory.h"
#include "data/maintenance/MaintenanceDialog.h"

class AppContext;
class QPushButton;
class QTableWidget;

// The computer's network name, cut to 10 bytes (CP949); empty when unknown.
std::string ComputerName();

class TFormBackDiskette : public data::MaintenanceDialog {
  Q_OBJECT
 public:
  // Loads the history from the program folder's ZIP2LOG.TMP (a damaged
  // one is kept as ZIP2LOG.BAD and the history starts empty).
  TFormBackDiskette(AppContext& context, data::PasswordCheck checkPassword,
                    QWidget* parent = nullptr);

  // The registry's file texts ("DRM.DBF/SMT"), set by the opener.
  std::vector<std::string> TableNames;
  // The save dialog; tests replace it. Gets the folder to open in, the
  // proposed name and the filter; answers the chosen full name or nothing.
  std::function<std::optional<QString>(const QString& folder, const QString& proposed,
                                       const QString& filter)>
      SaveDialog;

  QTableWidget* GridHistory = nullptr;
  QPushButton* BitBtnOK = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  // The archive chosen (and remembered in SLBACK.INI), or nothing.
  std::optional<QString> ChooseArchiveFile();
  // The backup into `archive`, steps 1 to 10; true when an archive was made.
  bool RunBackup(const QString& archive);

 protected:
  void functionKey(int key) override;

 private:
  void BitBtnOKClick();
  void showHistory();

  AppContext& context_;
  data::PasswordCheck checkPassword_;
  data::BackupHistory history_;
};
