// TxPLScope03 / TFormPLScope03 "조건설정": which shops the rising-or-falling
// print lists ("매출이 신장된 고객" or "매출이 하락된 고객") and how many.
#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

class TFormPLScope03 : public QDialog {
  Q_OBJECT
 public:
  explicit TFormPLScope03(QWidget* parent = nullptr);
  QRadioButton* risingButton() const { return rising_; }
  QRadioButton* fallingButton() const { return falling_; }
  QLineEdit* countEdit() const { return count_; }

 private:
  QRadioButton* rising_;
  QRadioButton* falling_;
  QLineEdit* count_;
};

class TxPLScope03 {
 public:
  // Shows the dialog modally over `owner`; true on OK, which sets Kind (1
  // rising, 2 falling) and Count (the count's digits as a number, 0 when
  // none). Cancel leaves both as they were.
  bool Execute(QWidget* owner);
  // What an OK of `form` gives, for Execute and tests.
  void Take(const TFormPLScope03& form);

  int Kind = 1;
  int Count = 20;
};
