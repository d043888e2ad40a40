// TFormSGItem, "세금계산서/거래명세서 - <company>": the item lines of one
// invoice customer, opened modally by the customers register. A grid of his
// lines in document-number order, the entry group "거래정보", the highest
// document number of all customers, and add (F2), change (F3), delete (F4),
// tax invoice (F7), statement (F8), settings (F9) and exit (F12, Esc). In
// an edit state only F12 (save) and Esc (cancel) act.
//
// The register's item-line table is filtered to the customer from showing
// to closing; every way out removes the filter again. Lines are written by
// InvoiceLineEntry under the table lock; a refused save is told and the
// entry stays as typed. Prints go through InvoicePrinting.
#pragma once

#include <string>

#include "books/BookEditDialog.h"
#include "books/invoiceforms/InvoicePrinting.h"
#include "books/invoices/InvoiceLineEntry.h"
#include "books/invoices/InvoiceSettings.h"
#include "books/invoices/SealPictureLink.h"

class AppContext;
class QVBoxLayout;

class TFormSGItem : public BookEditDialog {
  Q_OBJECT
 public:
  // `context` outlives the window.
  explicit TFormSGItem(AppContext& context, QWidget* parent = nullptr);
  ~TFormSGItem() override;

  // Set by the register before showing. The tables stay the register's.
  std::string CustomerNo;                // ASDOC01 as stored (10 bytes, CP949)
  std::string CustomerName;              // ASDOC03 as stored
  xb::Table* Customers = nullptr;        // open, on the customer's row (the buyer)
  xb::Table* ItemLines = nullptr;        // open; this window filters and moves it
  HighlightModel* ItemSource = nullptr;  // a model over ItemLines for the grid;
                                         // null: the window makes its own
  SealPictureLink OpenSealPicture;       // handed to the settings window
  books::InvoiceForms PrintForms;        // the paper forms (invoiceForms())

  // The commands, as the keys and buttons run them.
  void Add();  // NextDocumentNumber and the new-line defaults
  void Change();
  void Delete();
  void Save() override;  // SaveItemLine
  void PrintTaxInvoice();
  void PrintStatement();
  void Settings();
  // supply := price x quantity; VAT := supply x rate / 100 (half to even).
  // Run when the quantity or year field, and the supply or rate field, is left.
  void ComputeSupply();
  void ComputeVat();

  QString lastDocumentText() const;
  TxEdit* edit(const char* field) const;
  const InvoiceSettings& settings() const { return settings_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool handleKey(int key);
  void print(books::DocumentKind kind);
  void readSettings();
  void showCurrent() override;
  xb::Table* gridTable() override { return ItemLines; }
  bool onLine() const;
  books::ItemLineEntry typedLine() const;
  // The customer's filter again, on his last line (after a print, a save).
  void restoreCustomerView();

  AppContext& context_;
  bool opened_ = false;
  InvoiceSettings settings_;
  books::ItemLineEntry before_;       // the row as shown when the change began
  books::DocumentProposal proposal_;  // the number proposed for a new line
  QLabel* StaticTextLastNo;
};
