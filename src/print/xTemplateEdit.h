// TFormTemplateEdit: a plain editor for a report template that reads and
// writes the file in CP949 with CRLF lines, so that byte columns stay where
// the reports expect them.
#pragma once

#include <QWidget>
#include <filesystem>

class QPlainTextEdit;
class QPushButton;

class TFormTemplateEdit : public QWidget {
  Q_OBJECT

 public:
  // A top-level window that deletes itself when closed.
  explicit TFormTemplateEdit(std::filesystem::path file, QWidget* parent = nullptr);

  // Reads the file into the editor; false, after telling the operator, when
  // it cannot be read.
  bool load();
  // Writes the text back atomically. False, after telling the operator and
  // leaving the file unchanged, when a character has no CP949 form or the
  // file cannot be written.
  bool save();

  QPlainTextEdit* Memo1;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  // Offers to save unsaved changes; a failed save keeps the window open.
  void closeEvent(QCloseEvent* event) override;

 private:
  std::filesystem::path file_;
  QPushButton* BitBtnSave;
  QPushButton* BitBtnClose;
};
