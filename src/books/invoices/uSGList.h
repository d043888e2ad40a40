// TFormSGList "발행내역(전체)": every item line of every invoice customer in
// document-number order, beside the line's customer number and company,
// and the issued-documents report (F7). The window opens its own cursors
// on the customers and the item lines and closes them when it closes.
#pragma once

#include <QDialog>

#include "common/WindowForwards.h"
#include "platform/table/Table.h"

class TFormSGList : public QDialog {
  Q_OBJECT
 public:
  // `context` outlives the window. A table that cannot be opened is told and
  // the list stays empty.
  explicit TFormSGList(AppContext& context, QWidget* parent = nullptr);
  ~TFormSGList() override;

  // F7 and the report button: the range dialog, then the report.
  void PrintReport();

 protected:
  void done(int result) override;

 private:
  void showPosition();

  AppContext& context_;
  xb::Table customers_;  // ASDOC01 order
  xb::Table lines_;      // LST02 order
  HighlightModel* model_;
  QTableView* grid_;
  QLabel* StaticTextRec;
};
