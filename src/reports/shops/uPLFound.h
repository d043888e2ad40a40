// TfPL210Found "자료찾기": finds a shop by name or by difference in the
// list of a per-shop statistics window and makes it the table's current
// row. The field choice is kept in SLFOUND.INI under "PL210Found".
#pragma once

#include <QDialog>
#include <filesystem>

#include "common/WindowForwards.h"
#include "reports/shops/ShopSearch.h"

class TfPL210Found : public QDialog {
  Q_OBJECT
 public:
  // `table` (the window's, filtered and ordered) outlives the dialog;
  // `logFolder` holds SLFOUND.INI.
  TfPL210Found(xb::Table& table, std::filesystem::path logFolder, QWidget* parent = nullptr);

  // The search button: walks from the first row or the row after the
  // current one; no match beeps and tells it. Afterwards the range is
  // "현재부터", so the next press continues.
  void Search();

  QLineEdit* searchBox() const { return box_; }
  QCheckBox* caseBox() const { return case_; }
  QCheckBox* substringBox() const { return substring_; }
  QRadioButton* differenceButton() const { return difference_; }
  QRadioButton* fromStartButton() const { return fromStart_; }
  QLabel* resultLabel() const { return result_; }

 protected:
  void done(int result) override;

 private:
  reports::ShopSearch request() const;

  xb::Table& table_;
  std::filesystem::path logFolder_;
  QLineEdit* box_;
  QCheckBox* case_;
  QCheckBox* substring_;
  QRadioButton* name_;
  QRadioButton* difference_;
  QRadioButton* fromCurrent_;
  QRadioButton* fromStart_;
  QLabel* result_;
};
