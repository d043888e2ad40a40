// TFormDRbufferErase, the archive's erase dialog "일괄 삭제": a range of
// trip dates and whether the customers whose last trip lies in it go too.
// Enter moves from the start date to the end date and on to OK; F12 is OK.
// The opener checks the dates (checkEraseRange) before anything is erased.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFormDRbufferErase : public QDialog {
  Q_OBJECT
 public:
  explicit TFormDRbufferErase(QWidget* parent = nullptr);

  std::string DefaultFromDate, DefaultToDate;  // in: "YYYY.MM.DD"
  std::string FromDate, ToDate;                // out: as typed (accepted dialog)
  bool DeleteCustomers = false;                // out

  QLineEdit* fromEdit() const { return from_; }
  QLineEdit* toEdit() const { return to_; }
  QCheckBox* customersBox() const { return customers_; }
  QPushButton* okButton() const { return ok_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void accept() override;

 private:
  QLineEdit* from_;
  QLineEdit* to_;
  QCheckBox* customers_;
  QPushButton* ok_;
};
