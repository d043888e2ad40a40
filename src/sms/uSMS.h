// TFormSMS, "문자메세지 서비스(SMS)": prepares a spreadsheet for the outside
// Excel messenger (one row per recipient of the selection) and keeps a
// board of stored message texts. It sends nothing itself. The selection
// windows open it through their hidden button "BitBtnArreo".
#pragma once

#include <QDialog>
#include <filesystem>
#include <string>

#include "sms/SmsBoardFile.h"

class AppContext;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace xb {
class Table;
}

class TFormSMS : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSMS(AppContext& context, QWidget* parent = nullptr);
  ~TFormSMS() override;

  // Set by the opener before showing (field names ASCII); DataSet not owned.
  xb::Table* DataSet = nullptr;
  std::string NameField;
  std::string PhoneField;

  QLineEdit* callbackBox() const { return callback_; }
  QPlainTextEdit* memo() const { return memo_; }
  QListWidget* board() const { return board_; }
  QLabel* counterLabel() const { return counter_; }
  QLabel* lengthLabel() const { return length_; }

 public slots:
  // Adds the message to the board.
  void CommitClick();
  // Asks for the file name, then exports.
  void ExportClick();
  // Writes the spreadsheet to `file` and the duplicates file, telling the
  // outcome. True when the spreadsheet was written.
  bool ExportTo(const std::filesystem::path& file);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void memoChanged();

  AppContext& context_;
  std::filesystem::path boardFile_;
  bool boardWritable_ = true;
  bool shown_ = false;
  QLineEdit* callback_;
  QPlainTextEdit* memo_;
  QLabel* length_;
  QLabel* counter_;
  QListWidget* board_;
  QProgressBar* progress_;
};
