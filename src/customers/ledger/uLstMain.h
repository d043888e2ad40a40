// TFormLstMain, "거래내역": the cash ledger of one owner, its entries with
// their running balance, and adding, changing and deleting entries. What
// it writes lives in CashLedger, the statement in LedgerStatement.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "platform/table/Table.h"

class AppContext;
class HighlightModel;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class TxEdit;

class TFormLstMain : public QDialog {
  Q_OBJECT
 public:
  explicit TFormLstMain(AppContext& context, QWidget* parent = nullptr);

  // Set before showing: SLLST01 of the owner, and its name (CP949).
  std::string OwnerKey;
  std::string OwnerName;

  void NewEntry();     // F2
  void ChangeEntry();  // F3
  void DeleteEntry();  // F4
  void SaveEntry();    // F12
  void CancelEntry();  // Esc while editing
  // The button "잔액을 다시 계산합니다.".
  void Recalculate();
  // The statement of a period the operator chooses.
  void PrintStatement();
  QString mode() const;
  int entries() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Esc closes only while viewing; while editing its release cancels.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showEntry();
  void setEditing(const QString& mode);
  void refresh(uint32_t recNo);
  uint32_t currentRecNo() const;
  void pickDescription();

  AppContext& context_;
  xb::Table sllst_;
  bool editing_ = false;
  HighlightModel* model_;
  QTableView* DBGridSLLST;
  QLabel* StaticTextHead;
  QLabel* StaticTextRec;
  QGroupBox* GroupBoxEntry;
  TxEdit *xEditLST02, *xEditLST03, *xEditLST09, *xEditLST04, *xEditLST06, *xEditLST05;
  QPushButton *SpeedButtonAdd, *SpeedButtonVie, *SpeedButtonRep, *SpeedButtonDel, *SpeedButtonPrt,
      *BitBtnSave, *BitBtnCancel, *BitBtnExit;
};
