// TFormDRRep39 "보고서 (포인트 누적현황)": the customers whose total points reach
// a threshold or lie in a range, or all of them, in an order the operator
// chooses. Each run marks its rows with a token of its own in SLM99 and
// lists those. The menu asks the administrator password before opening it.
#pragma once

#include <QDialog>
#include <functional>

#include "common/WindowForwards.h"
#include "platform/table/Table.h"
#include "reports/points/PointsSelection.h"

class TFormDRRep39 : public QDialog {
  Q_OBJECT
 public:
  // The order dialog of the statistics rows; unset: "테이블" is disabled.
  using OrderPicker = std::function<void(QWidget* owner, xb::Table& statistics)>;

  TFormDRRep39(AppContext& context, OrderPicker pickOrder, QWidget* parent = nullptr);

  // Chooses the criterion (the edits of P1 and P2 keep their numbers).
  void chooseCriterion(reports::PointsCriterion::Kind kind);
  TxEdit* thresholdEdit() const { return xEditP1; }
  TxEdit* lowEdit() const { return xEditP21; }
  TxEdit* highEdit() const { return xEditP22; }
  // Marks and prints as OK does.
  void pressOk();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void showOrderName();

  AppContext& context_;
  xb::Table listed_, all_;
  QButtonGroup* criteria_;
  TxEdit* xEditP1;
  TxEdit* xEditP21;
  TxEdit* xEditP22;
  QLineEdit* xEditName;
  QProgressBar* gauge_;
};
