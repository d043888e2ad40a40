// TFormDBFtoXLS: "XLS 파일 저장", the export of chosen fields of a table's
// records to an Excel file. The caller passes the table (filtered to the
// records wanted), field names with captions and its own window name; the
// ticked fields are remembered per caller.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace xb {
class Table;
}
class QCheckBox;
class QListWidget;
class QProgressBar;
class QPushButton;

class TFormDBFtoXLS : public QDialog {
  Q_OBJECT

 public:
  explicit TFormDBFtoXLS(QWidget* parent = nullptr);

  // Set by the opener before showing.
  xb::Table* Table = nullptr;
  std::string SettingsName;             // ticks go to LOG/<SettingsName>.INI
  std::vector<std::string> FieldNames;  // the table's fields, in list order
  std::vector<std::string> Captions;    // CP949 list texts and column headings
  // The file to write, asked starting in `folder`; an empty path cancels.
  // By default the save dialog (which asks nothing about existing files).
  std::function<std::filesystem::path(const std::filesystem::path& folder)> ChooseFile;

  // Fills the list from the captions and the remembered ticks. Called on
  // show; tests call it directly.
  void loadTicks();

  QListWidget* CheckListBox1;
  QCheckBox* CheckBoxCellType;
  QProgressBar* ProgressBar1;

 public slots:
  // Checks the record count and the ticks, asks for the file and writes it;
  // closes the window afterwards whatever happened.
  void BitBtnOKClick();
  void SpeedButtonAllSelClick();
  void SpeedButtonAllUnSelClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void exportTicked();
  void saveTicks();
  std::filesystem::path settingsFile() const;

  QPushButton *SpeedButtonAllSel, *SpeedButtonAllUnSel, *BitBtnOK, *BitBtnCancel;
  bool loaded_ = false;
};
