// TFormDRGuest, the customer card "고객자료관리": one customer at a time
// with its statistics, the customers it referred and its closed trips;
// adding, changing and deleting customers. It lives as long as the program
// (closing only hides it) and opens its own cursors on DRM, DRS, DRH and
// SLEVENT each time it is shown. What it decides lives in CustomerCard,
// CustomerSave, CustomerDelete and DuplicateCheck; this class is the edge
// where their texts become widgets and their failures message boxes.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "customers/card/CardTables.h"
#include "customers/card/CustomerCard.h"

class AppContext;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class RecordListModel;
class TxEdit;

class TFormDRGuest : public QWidget {
  Q_OBJECT
 public:
  // `context` outlives the window.
  explicit TFormDRGuest(AppContext& context, QWidget* parent = nullptr);
  ~TFormDRGuest() override;

  // Opens the card on customer `number` (stored or typed form) when it
  // exists; else the card stays on the row it showed. While a customer is
  // entered or changed the entry is kept and nothing moves. REQUIRES: the
  // window shown (callers show it first).
  void SeekCustomerNumber(const std::string& number);

  // The administrator's password check the all-customers list needs
  // (granted: true); without one the list stays closed.
  void setAdminCheck(std::function<bool()> check) { adminCheck_ = std::move(check); }

  // The mode text: "조회", "입력" or "수정".
  QString mode() const { return mode_; }

  // The commands of the keys, for the buttons and tests.
  void NewCustomer();            // F2
  void ChangeCustomer();         // F3
  void DeleteCustomer();         // F4
  void SaveCustomer();           // F12
  void CancelEntry();            // Esc while entering or changing
  void StepCustomer(long rows);  // PgUp / PgDn
  void SearchCustomer();         // F5
  void SortCustomers();          // F6
  void ShowAllCustomers();       // F7
  void ShowHistory();
  void PrintCard();   // F9: the current customer's card
  void ShowLedger();  // the customer's cash ledger
  // The customer's picture: the older picture window when an .OLE picture
  // exists, else the JPEG picture window.
  void ShowPicture();
  // The referrer through the quick search; true when one was chosen.
  bool PickReferrer();
  void ChangeTripCount(int delta);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void buildWidgets();
  bool handleKey(int key);
  // ShowCustomer: draws the current row and remembers what was shown.
  void ShowCustomer();
  void EnterEditMode(const QString& mode);
  void LeaveEditMode();
  void ClearCustomerFields();
  void NumberFieldLeft();
  void warnDuplicate(QObject* field, bool pressed);
  void pickDate(TxEdit* target);
  // The code-list picker for the class field.
  void pickClass();
  // The postcode directory by the first address line or by the postcode,
  // unless the card leaves it out.
  void lookUpPostcode(bool byZip);
  // False, after telling which one in Korean, when the memo or the e-mail
  // domain holds a character the code page cannot store.
  bool freeTextStorable();
  CustomerEntry entryFromFields() const;
  CustomerStats statsFromFields() const;
  void fillFields(const CardView& view);
  void drawLists(const CardView& view);
  void drawLabels(const CardView& view);
  bool editing() const;

  AppContext& context_;
  CardTables tables_;
  CustomerCard card_;
  CardView view_;
  CustomerEntry shownEntry_;
  CustomerStats shownStats_;
  QString mode_;
  std::function<bool()> adminCheck_;

  QLabel* StaticTextHead;
  QLabel* StaticTextRec;
  QLabel* StaticTextSORT;
  QLabel* StaticTextLAST;
  QLabel* StaticTextDRS07;
  QLabel* LabelDRS77;
  QGroupBox* GroupBoxCustomer;
  QGroupBox* GroupBoxReferrer;
  QGroupBox* GroupBoxPoints;
  TxEdit *xEditSLM05, *xEditSLM07, *xEditSLM04, *xEditSLM01, *xEditSLM02, *xEditDRM05;
  TxEdit *xEditSLM12, *xEditSLM27, *xEditSLM22, *xEditSLM23, *xEditSLM21, *xEditSLM18;
  TxEdit *xEditSLM51, *xEditSLM52, *xEditSLM53, *xEditDRD06, *xEditDRM01, *xEditDRD08, *xEditDRM02;
  TxEdit *xEditDRS01, *xEditDRS02, *xEditDRS03, *xEditDRS04, *xEditDRS05, *xEditDRS06, *xEditDRS07,
      *xEditDRS08;
  QComboBox* ComboBoxMailSite;
  QPlainTextEdit* Memo88;
  QCheckBox* CheckBoxExPost;
  QTableView* DBGridDRH;
  QTableView* DBGridDRS;
  RecordListModel* tripModel_;
  RecordListModel* referralModel_;
  QPushButton *BitBtnNew, *BitBtnRep, *BitBtnDel, *BitBtnSeek, *BitBtnSort, *BitBtnAll,
      *BitBtnPrtOn, *BitBtnSaveOk, *BitBtnSaveCancel, *BitBtnExit, *BitBtnImage, *BitBtnHisAll,
      *SpeedButtonLst, *BitBtnINC, *BitBtnDEC, *BitBtnReferrer;
  QPushButton *NavFirst, *NavPrior, *NavNext, *NavLast;
};
