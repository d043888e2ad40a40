// TFormChangeNo: asks for a customer's or partner shop's new number,
// refuses a blank, too long or taken one, and answers it with where the
// register should stand afterwards. The register renumbers itself, after
// repeating numberInUse() (NumberChange.h) under its table lock.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "common/WindowForwards.h"

namespace xb {
class Table;
}

class TFormChangeNo : public QDialog {
  Q_OBJECT
 public:
  // The check box's option is kept in the context's program LOG folder;
  // `context` outlives the dialog.
  explicit TFormChangeNo(AppContext& context, QWidget* parent = nullptr);

  // In, set before showing. `Table` is open, on the record to renumber, and
  // outlives the dialog; it has the tag `KeyTag` ("SLM05").
  xb::Table* Table = nullptr;
  std::string KeyTag;
  std::string OldNumber;  // CP949
  // Out. NewNumber is valid after OK: the typed number right-aligned to 10.
  std::string NewNumber;
  uint32_t StartRecNo = 0;  // the record current when the dialog opened
  uint32_t NextRecNo = 0;   // the record after it in the current order (the last when none)
  bool MoveToNext = false;  // the caller moves to NextRecNo after renumbering

  // OK / F12: accepts a free number, else shows why not and stays open.
  void BitBtnOKClick();

  // For tests.
  TxEdit* newNumberEdit() const { return newNo_; }
  QString resultText() const;
  QCheckBox* moveBox() const { return move_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  AppContext& context_;
  TxEdit* oldNo_;
  TxEdit* newNo_;
  QLabel* result_;
  QCheckBox* move_;
  bool prepared_ = false;
};
