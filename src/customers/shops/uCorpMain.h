// TFormCorpMain, the partner-shop card "업소(업체) 관리": one shop at a time
// with its branch and head-office addresses, telephones and payment rule;
// adding, changing and deleting shops. It lives as long as the program
// (closing only hides it), stays on top as a tool window, and opens its own
// cursors on SLC and SLEVENT each time it is shown. What it decides lives in
// ShopCard and ShopSave; this class is the edge where their texts become
// widgets and their failures message boxes.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "customers/shops/ShopCard.h"
#include "customers/shops/ShopSettings.h"
#include "customers/shops/ShopTables.h"

class AppContext;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TxEdit;

// What the card reaches through the shell, which it must not include.
struct ShopCardLinks {
  // The user-password prompt; true when granted (no password set: true).
  std::function<bool()> askUserPassword;
};

class TFormCorpMain : public QWidget {
  Q_OBJECT
 public:
  // `context` outlives the window.
  TFormCorpMain(AppContext& context, ShopCardLinks links, QWidget* parent = nullptr);
  ~TFormCorpMain() override;

  // Shows the shop `number` (stored or typed form). A new or changed shop
  // still being typed is saved first as by F12; when that save does not
  // complete, or the number is blank or unknown, the card stays as it is.
  // REQUIRES: the window shown (callers show it first).
  void SeekShopNumber(const std::string& number);

  // The mode word: "조회", "입력" or "수정".
  QString mode() const { return shopModeWord(card_.mode()); }

  // The commands of the keys, for the buttons and tests.
  void NewShop();            // F2
  void ChangeShop();         // F3
  void DeleteShop();         // F4
  void SaveShop();           // F12
  void CancelEntry();        // Esc while entering or changing
  void StepShop(long rows);  // PgUp / PgDn
  void OpenSettings();       // the settings button
  void ShowHistory();        // the trip-history button
  void SearchShop();         // F5
  void SortShops();          // F6
  void ShowAllShops();       // F7
  void PrintShop();          // F9
  void ShowLedger();         // the cash-ledger button
  void ShowOtherDetails();   // the other-details button (kept hidden)
  void ShowEmployees();      // the employees button (kept hidden)
  void EditMemo();           // the memo button
  void ShowPicture();        // the picture button
  // Entry aids: the calendar into the date, a code list into `field`
  // (xEditSLM04, xEditSLC19, xEditSLC14 or xEditSLC15), the postcode
  // directory into the branch or head-office group.
  void PickDate();
  // Alt+F12: the branch-address tidy command, after its question.
  void TidyBranchAddresses();
  void PickCode(TxEdit* field);
  void LookUpPostcode(bool headOffice, bool byZip);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void buildWidgets();
  bool handleKey(int key, Qt::KeyboardModifiers modifiers);
  // ShowShop: draws the current row.
  void ShowShop();
  void BeginShopEdit();
  void EndShopEdit();
  void applySettings();
  void NumberFieldLeft();
  // Enter in the name or a telephone of a new shop: the duplicate warning.
  void warnDuplicate(QObject* field);
  // Focus entering a telephone field: the caret behind its prefilled part.
  void placeCaret(QObject* field);
  void fillFields(const ShopEntry& e);
  ShopEntry entryFromFields() const;
  // Every text field of the card with the entry member it shows.
  std::vector<std::pair<TxEdit*, std::string ShopEntry::*>> textEdits() const;
  ShopCard::RenumberAsk renumberAsker();

  AppContext& context_;
  ShopCardLinks links_;
  ShopTables tables_;
  ShopCard card_;
  ShopView view_;
  CorpMainSettings settings_;

  QLabel *StaticTextHead, *StaticTextRec, *StaticTextSORT, *StaticTextLAST, *StaticText7;
  QLabel* extraLabels_[4];
  QGroupBox *GroupBoxBasic, *GroupBoxBranch, *GroupBoxHead, *GroupBoxOther, *GroupBoxExtra,
      *GroupBoxPay;
  TxEdit *xEditSLM05, *xEditSLM07, *xEditSLM04, *xEditSLM01, *xEditSLC08, *xEditSLC06, *xEditSLC18,
      *xEditSLC19, *xEditSLM12, *xEditSLM13;
  TxEdit *xEditSLM22, *xEditSLM23, *xEditSLM21, *xEditSLM27, *xEditSLM27B, *xEditSLM27C,
      *xEditSLM28;
  TxEdit *xEditSLM32, *xEditSLM33, *xEditSLM31, *xEditSLM34, *xEditSLM34B, *xEditSLM34C,
      *xEditSLM35;
  TxEdit *xEditSLC09, *xEditSLC12, *xEditSLC11, *xEditSLC13, *xEditSLC14, *xEditSLC15;
  TxEdit *xEditSLC41, *xEditSLC43, *xEditSLC42, *xEditSLC44;
  TxEdit *xEditSLM53, *xEditSLM55;
  QRadioButton *RadioButton53, *RadioButton55;
  QCheckBox *CheckBoxDM21, *CheckBoxDM31;
  QPlainTextEdit* Memo88;
  QPushButton *SpeedButtonNew, *SpeedButtonRep, *SpeedButtonDel, *SpeedButtonSeek, *SpeedButtonSort,
      *SpeedButtonAll, *SpeedButtonPrnt, *SpeedButtonSet, *SpeedButtonMemo, *SpeedButtonImage,
      *SpeedButtonLst, *SpeedButtonHisAll, *SpeedButtonSawon, *SpeedButtonCom, *BitBtnSaveOk,
      *BitBtnSaveCancel, *BitBtnExit;
  QPushButton *NavFirst, *NavPrior, *NavNext, *NavLast;
};
