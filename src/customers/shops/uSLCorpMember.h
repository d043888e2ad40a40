// TFormSLCorpMember "사원정보관리": the employees of one partner shop
// (SLCMEM.DBF, filtered on the shop's number) with their customer mirror
// rows in SLM.DBF (EmployeeSave.h). F2 add, F3 change, F4 delete in browse
// mode; F12 saves and Esc cancels in the edit modes; Esc in browse mode
// closes. Commands on no current employee do nothing. When a table cannot
// be opened the construction tells the operator and ready() answers false.
#pragma once

#include <QDialog>

#include "customers/shops/EmployeeSave.h"

class AppContext;
class QComboBox;
class QLabel;
class QTableWidget;
class TxEdit;

class TFormSLCorpMember : public QDialog {
  Q_OBJECT
 public:
  // `context` outlives the window.
  TFormSLCorpMember(AppContext& context, EmployeeShop shop, QWidget* parent = nullptr);

  bool ready() const { return slcmem_.isOpen() && slm_.isOpen(); }
  bool editing() const { return mode_ != Mode::Browse; }

  QTableWidget* Grid;
  TxEdit *xEditSLCMem01, *xEditSLCMem02, *xEditSLCMem03, *xEditSLCMem04;
  QComboBox* ComboBoxSLCMem05;
  QLabel *LabelMode, *LabelCount, *LabelLastNo;

  void Add();     // F2
  void Change();  // F3
  void Delete();  // F4
  void Save();    // F12
  void Cancel();  // Esc in an edit mode

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  enum class Mode { Browse, Add, Change };
  void setMode(Mode mode);
  void reload(uint32_t stayOn);
  void showCurrent();
  bool currentRow(uint32_t* recNo);
  void assignNextNumber();
  void pickPosition();

  AppContext& context_;
  EmployeeShop shop_;
  xb::Table slcmem_, slm_;
  Mode mode_ = Mode::Browse;
};
