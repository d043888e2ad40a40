// TFormSystem: the system check. The normal check packs every table and
// gives it a fresh index (NormalCheck); the precise check first copies the
// data folder aside and rebuilds tables of an old layout (PreciseCheck).
#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

#include "common/WindowForwards.h"
#include "data/maintenance/MaintenanceDialog.h"
#include "data/maintenance/MemoScan.h"
#include "data/tables/TableRegistry.h"

class TFormSystem : public data::MaintenanceDialog {
  Q_OBJECT
 public:
  explicit TFormSystem(AppContext& context, QWidget* parent = nullptr);

  // The registry, set by the opener.
  std::vector<data::TableEntry> Tables;

  QLabel* StaticTextBackUp = nullptr;
  QLabel* LabelTable = nullptr;
  QCheckBox* CheckBoxPost = nullptr;
  QCheckBox* CheckBoxFull = nullptr;
  QPushButton* BitBtnNormal = nullptr;
  QPushButton* BitBtnDetail = nullptr;
  QPushButton* BitBtnEvents = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  // "YYMMDDHHMM" of the moment the window was shown.
  const QString& BackupStamp() const { return stamp_; }

  // The run; the window closes after it (or after a refusal).
  void RunCheck(bool precise);

  // The status line shows the step and the file.
  void file(const QString& label, int percent) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void functionKey(int key) override;

 private:
  // The moment of BackupStamp, which names the precise check's copy folder.
  QDateTime stampTime() const;
  // Shows the precise check's copy folder.
  void showBackUpFolder(const std::filesystem::path& folder);
  void report(bool ok, bool precise, const std::vector<std::string>& problems,
              const QString& failure);
  // What a finished check tells when memos were found damaged or memo
  // files made: the rows, each also logged in SLEVENT.
  void reportMemoLoss(const std::vector<data::MemoDamage>& damage,
                      const std::vector<std::string>& madeMemos,
                      const std::filesystem::path& copyFolder);

  AppContext& context_;
  QString stamp_;
};
