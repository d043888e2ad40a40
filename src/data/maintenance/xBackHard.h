// TFormBackHard: lists a backup archive and puts it back into the data
// folder. The work itself is RestoreRun (which removes the index files of
// the table folders under its holds); the window closes with the OK result
// only when files were restored, and the main window's clean-up then
// removes the indexes of the tables replaced (RestoredTables) should any
// be left.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/maintenance/MaintenanceDialog.h"

class AppContext;
class QPushButton;
class QTreeWidget;

class TFormBackHard : public data::MaintenanceDialog {
  Q_OBJECT
 public:
  // `tableNames`: the registry's file texts of the tables a backup takes.
  TFormBackHard(AppContext& context, std::vector<std::string> tableNames,
                data::PasswordCheck checkPassword, QWidget* parent = nullptr);

  // The open dialog; tests replace it. Gets the folder and the filter;
  // answers the chosen archive or nothing.
  std::function<std::optional<QString>(const QString& folder, const QString& filter)> OpenDialog;

  QTreeWidget* ListView = nullptr;
  QPushButton* BitBtnFile = nullptr;
  QPushButton* BitBtnOK = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  // The tables the last restore replaced.
  const std::vector<std::filesystem::path>& RestoredTables() const { return restored_; }

  void ResetFileLabel();
  // Lists `archive`; true when it could be read (then "복구하기[F12]" is enabled).
  bool ListArchive(const QString& archive);
  void EnableRestore();

 protected:
  void functionKey(int key) override;

 private:
  void BitBtnFileClick();
  void BitBtnOKClick();

  AppContext& context_;
  std::vector<std::string> tableNames_;
  data::PasswordCheck checkPassword_;
  QString archive_;
  std::vector<std::filesystem::path> restored_;
};
