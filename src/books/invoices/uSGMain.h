// TFormSGMain, "세금계산서/거래명세서 (업체정보)": the register of the
// customers tax invoices and statements are issued to. Modal, opened from
// the menu for one use: a grid of the customers (the current order's column
// yellow), the card group "업체정보" with the memo, and add (F2), change
// (F3), delete (F4, after the confirmation), find (F5), order (F6), the
// issued documents (F7) and the item lines (F8, double click); in an edit
// F12 saves and Esc cancels, else Esc closes. What is decided and written
// is InvoiceCustomerEntry's; a refused save is told and the edit stays as
// typed. The window holds ASDOC and ASDOCLST open while it is shown.
#pragma once

#include "books/BookEditDialog.h"
#include "books/invoices/InvoiceCustomerEntry.h"
#include "books/invoices/SealPictureLink.h"
#include "platform/table/Table.h"

class AppContext;
class QPlainTextEdit;

class TFormSGMain : public BookEditDialog {
  Q_OBJECT
 public:
  // `context` outlives the window.
  explicit TFormSGMain(AppContext& context, QWidget* parent = nullptr);
  ~TFormSGMain() override;

  // Opens the office's seal picture; handed on to the item-lines window.
  SealPictureLink OpenSealPicture;

  void Add();
  void Change();
  void Delete();
  void Save() override;
  void Find();
  void Order();

  TxEdit* edit(const char* field) const;
  QPlainTextEdit* memo() const { return Memo88; }
  xb::Table& customers() { return customers_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openIssuedList();
  void openItemLines();
  void showCurrent() override;
  xb::Table* gridTable() override { return &customers_; }
  void fillCard(const books::InvoiceCustomer& c);
  books::InvoiceCustomer cardCustomer() const;
  void paintOrderedColumn();
  bool onRow() const;
  void focusNumber();

  AppContext& context_;
  xb::Table customers_;
  xb::Table lines_;
  books::InvoiceCustomerEntry entry_;
  books::InvoiceCustomer shown_;  // the changed row as the card showed it
  QPlainTextEdit* Memo88;
  QPushButton *BitBtnList, *BitBtnItems;
};
