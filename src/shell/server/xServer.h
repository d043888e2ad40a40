// TFormServer: the operator sets the data folder this PC works on, a local
// folder or a network share, and the window checks that it holds the
// system's tables before storing it.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class TxEdit;

class TFormServer : public QDialog {
  Q_OBJECT
 public:
  // Reads the program folder's LOG/SLUSER.INI when created.
  explicit TFormServer(QWidget* parent = nullptr);

  TxEdit* xEditServerName = nullptr;
  QCheckBox* CheckBoxHomePage = nullptr;
  QCheckBox* CheckBoxAutoSave = nullptr;
  QPushButton* BitBtnOK = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QPushButton* BitBtnAuto = nullptr;
  QPushButton* BitBtnScan = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The window widens, as far as its screen has room, until the folder
  // field shows the whole folder: one shown cut is one the operator cannot
  // check.
  void showEvent(QShowEvent* event) override;

 private:
  void widenForFolder();
  void BitBtnOKClick();
  void BitBtnAutoClick();
  void BitBtnScanClick();
};
