// The ground of the customer registers whose rows the operator marks (the
// label list and the customer register): a selection token of their own,
// the "선택" column that shows it, Enter marking a row and the selection by
// conditions (F11).
#pragma once

#include <string>

#include "customers/registers/RegisterWindow.h"

class MarkedRegisterWindow : public RegisterWindow {
  Q_OBJECT
 public:
  // Enter in the grid: marks or unmarks the current customer and moves to
  // the next row. A row another PC holds is told and stays as it was.
  void ToggleMark();
  void SelectByConditions();  // F11
  // F7: the register print "고 객 관 리 대 장" of the marked customers, else
  // of the range, else of all; the grid then shows the range again.
  void PrintRegister();

  const std::string& selectionToken() const { return token_; }

 protected:
  // Also opens the statistics cursor the selection filters and draws a fresh
  // token (no customer starts marked).
  MarkedRegisterWindow(AppContext& context, const char* positionKey, const QString& heading,
                       QWidget* parent);

  // The button "다중선택(F11)".
  void addSelectByConditionsButton();
  // The "선택" column: the mark of this window's token.
  TableColumn markColumn() const;
  // Enter in the grid (ToggleMark) and F11; false for other keys.
  bool runMarkKey(int key);

  std::string token_;

 private:
  xb::Table scopeStats_;
};
